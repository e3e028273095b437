/*
 * Keeps the lists of the selected race, held in s.views.race, in step with the race's folder and
 * runs the commands on its reports. Choosing a report sets the turn, the turn decides which orders
 * are listed, and the last of these is chosen: SelectReport ends in SelectTurn, which ends in
 * SelectOrder. The report and turn lists have to be filled before that chain starts.
 * RereadRaceListsInPlace avoids the chain where it can, to leave the editor alone.
 */
#include "commands/reports/report_lists.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/file_masks.h"
#include "app/file_routines.h"
#include "app/folder_names.h"
#include "app/ini_file.h"
#include "app/launch.h"
#include "app/settings_access.h"
#include "app/text_files.h"
#include "app/text_routines.h"
#include "database/fields.h"
#include "commands/session/session.h"
#include "orders/client_settings.h"
#include "commands/orders/order_commands.h"
#include "commands/reports/status_history.h"
#include "orders/order_files.h"
#include "reports/report_header.h"
#include "reports/report_identification.h"
#include "reports/turn_list_file.h"
#include "schedule/date_checks.h"

namespace zunt {
namespace {

const QString kReportCaption = QStringLiteral("Отчет. Ход N : ");

bool HasRaceFolder(const Session& s) {
  return IsRaceFolderName(s.RaceGame(), s.Race());
}

}  // namespace

// A report of the same or an older turn changes nothing: with 12 stored, 12 returns at once and 13
// is written.
void AdvanceGameTurn(Session& s, int turn, const QString& shortDate) {
  Table& games = s.tables.games;
  if (games.IsEmpty() || games.Integer(fields::kNumTurn) >= turn) return;
  games.SetValue(fields::kNumTurn, turn);
  // The old date belongs to the earlier turn, so it is cleared first; a report date that cannot be
  // parsed then leaves the field null.
  games.SetValue(fields::kDateTurn, QVariant());
  const QString date = ParseReportDate(shortDate);
  if (IsDateText(date)) games.SetValue(fields::kDateTurn, QDate::fromString(date, QStringLiteral("dd.MM.yyyy")));
  games.Post();
}

namespace {

void AddTurn(Session& s, const QString& entry) {
  if (AddTurnEntry(s.views.race.turns, entry)) WriteTurnList(s.workspace, s.RaceGame(), s.Race(), s.views.race.turns);
}

// Chooses the last file: index 2 of three reports, -1 when the folder holds none.
void ReadReportList(Session& s) {
  RaceViews& v = s.views.race;
  v.reportFolder = s.workspace.RaceFolder(s.RaceGame(), s.Race());
  v.reports = ReportFiles(v.reportFolder);
  v.selectedReport = int(v.reports.size()) - 1;
}

}  // namespace

// The mask is appended as it is, so the folder must come with its closing separator.
QStringList ReportFiles(const QString& raceFolder) {
  return MatchingFiles(raceFolder + QStringLiteral("*.rep"), HiddenFiles::Skip);
}

QString SelectedReportPath(const Session& s) {
  const RaceViews& v = s.views.race;
  if (v.selectedReport < 0 || v.selectedReport >= v.reports.size()) return {};
  return v.reportFolder + v.reports[v.selectedReport];
}

// Without a usable name or an existing folder the lists stay as they were. The turns are read
// before SelectReport, which looks its turn up in them and may add it.
void LoadRaceReports(Session& s) {
  if (!HasRaceFolder(s) || !QFileInfo(s.workspace.RaceFolder(s.RaceGame(), s.Race())).isDir()) return;
  ReadReportList(s);
  s.views.race.turns = ReadTurnList(TurnListFile(s.workspace, s.RaceGame(), s.Race()));
  SelectReport(s, s.views.race.selectedReport);
}

// An index outside the list leaves the selected report and turn alone, but still resets the
// caption and reportTurn and lists the orders again.
void SelectReport(Session& s, int index) {
  RaceViews& v = s.views.race;
  v.reportCaption = kReportCaption;
  s.reportTurn = -1;
  if (index >= 0 && index < v.reports.size()) {
    v.selectedReport = index;
    ReportLine line;
    // A file whose first line names no turn shows none and adds no entry.
    if (IdentifyReportFile(SelectedReportPath(s), line, s.options.skipBulletins) && line.turn >= 0) {
      s.reportTurn = line.turn;
      AdvanceGameTurn(s, line.turn, line.shortDate);
      v.reportCaption = kReportCaption + QString::number(line.turn);
      const QString entry = TurnEntry(line.turn);
      AddTurn(s, entry);
      // Looked up after AddTurn, since a new turn has no position before that.
      v.selectedTurn = int(v.turns.indexOf(entry));
    }
  }
  SelectTurn(s, v.selectedTurn);
}

namespace {

// The orders of the selected turn.
void ListOrders(Session& s) {
  RaceViews& v = s.views.race;
  // Emptied before the checks, so that no orders of another turn stay listed when no turn is
  // selected.
  v.orders.clear();
  if (v.selectedTurn < 0 || !HasRaceFolder(s)) return;
  v.orderFolder = Workspace::SubFolder(s.workspace.RaceFolder(s.RaceGame(), s.Race()), kOrdersFolder);
  ForceFolders(v.orderFolder);
  v.orders = OrdersOfTurn(v.orderFolder, s.Race(), TurnOfEntry(v.turns[v.selectedTurn]),
                          s.tables.games.Integer(fields::kCharInto));
}

QString Selected(const QStringList& items, int index) { return index >= 0 && index < items.size() ? items[index] : QString(); }

}  // namespace

void SelectTurn(Session& s, int index) {
  SaveTypedOrder(s);  // what was typed goes to its own order before the list changes
  RaceViews& v = s.views.race;
  v.selectedTurn = index >= 0 && index < v.turns.size() ? index : -1;
  ListOrders(s);
  SelectOrder(s, int(v.orders.size()) - 1);
}

void RereadRaceListsInPlace(Session& s) {
  if (!HasRaceFolder(s)) return;
  RaceViews& v = s.views.race;
  const QString folder = s.workspace.RaceFolder(s.RaceGame(), s.Race());
  if (!QFileInfo(folder).isDir()) return;
  // The race's first report: shown as on choosing the race.
  if (v.reports.isEmpty() && !ReportFiles(folder).isEmpty()) {
    LoadRaceReports(s);
    return;
  }
  // The names are kept, not the indexes: a new file sorted in ahead of the selected one would move
  // it from, say, 1 to 2.
  const QString report = Selected(v.reports, v.selectedReport);
  const QString turn = Selected(v.turns, v.selectedTurn);
  const QString order = Selected(v.orders, v.selectedOrder);
  if (!v.reports.isEmpty()) {
    v.reports = ReportFiles(v.reportFolder);
    v.selectedReport = int(v.reports.indexOf(report));
    // The selected report is gone: the latest takes its place, and SelectReport goes on to list
    // the orders.
    if (v.selectedReport < 0) {
      SelectReport(s, int(v.reports.size()) - 1);
      return;
    }
  }
  v.turns = ReadTurnList(TurnListFile(s.workspace, s.RaceGame(), s.Race()));
  // Set directly, as SelectTurn would save the typed order and move on to the last one.
  v.selectedTurn = int(v.turns.indexOf(turn));
  ListOrders(s);
  // The order in the editor stays there with the text typed into it.
  const int kept = order.isEmpty() ? -1 : int(v.orders.indexOf(order));
  // An order still listed just gets its new index. SelectOrder runs when it has gone, or when none
  // was chosen and there are orders now.
  if (kept >= 0)
    v.selectedOrder = kept;
  else if (!order.isEmpty() || !v.orders.isEmpty())
    SelectOrder(s, int(v.orders.size()) - 1);
}

void RereadReports(Session& s) {
  if (!HasRaceFolder(s)) return;
  ReadReportList(s);
  SelectReport(s, s.views.race.selectedReport);
}

void DeleteSelectedReport(Session& s) {
  const QString path = SelectedReportPath(s);
  if (path.isEmpty()) return;
  const QString name = s.views.race.reports[s.views.race.selectedReport];
  if (!s.dialogs.OkCancel(QStringLiteral("Вы желаете удалить отчет  : \"") + name + QStringLiteral("\"  ?")) ||
      !s.dialogs.OkCancel(QStringLiteral("Последний раз спрашиваю. Удалить отчет  : \"") + name + QStringLiteral("\"  ?")))
    return;
  // The history drops the report only after its file is gone; when the removal fails, its rows
  // stay with it.
  if (!QFile::remove(path))
    s.dialogs.Message(QStringLiteral("Ошибка при удалении файла : \"") + path + u'"');
  else
    ForgetFiledReport(s, s.RaceGame(), path);
  RereadReports(s);
}

void OpenReportInClient(Session& s) {
  const QString report = SelectedReportPath(s);
  if (report.isEmpty()) return;
  // Written before the launch, so that the order directory is this race's by the time the client
  // starts.
  WriteClientOrderDirectory(s.workspace, s.RaceGame(), s.Race(), s.options.clientPath);
  RunCommandLine(s.Launching(), true, s.options.clientPath, {PathForClient(report, s.options.clientPath)});
}

void ViewReportText(Session& s) {
  const QString report = SelectedReportPath(s);
  if (report.isEmpty()) return;
  // The opener starts fine and fails a moment later when it cannot show the
  // file, so its start is watched.
  RunCommandLine(s.Launching(), true, Read(s.workspace.ProgramSettingsFile(), settings::kNotepad), {report},
                 {}, kOpenerWatchMs);
}

}  // namespace zunt
