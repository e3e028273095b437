#include "commands/reports/race_list_commands.h"

#include "app/workspace.h"
#include "database/fields.h"
#include "commands/session/refresh.h"
#include "commands/session/session.h"
#include "reports/report_header.h"
#include "commands/reports/report_lists.h"
#include "reports/status_table.h"

namespace zunt {
namespace {

using fields::kRace;

// The report's table, read when the report is valid, of the selected game
// and has rows; otherwise nothing (with the message for another game).
bool ReadTable(Session& s, GalaxyReport& report, StatusTable& table, const QString& path, bool skipBulletins = false) {
  report.processEvents = [&s] { s.dialogs.ProcessEvents(); };
  report.skipBulletins = skipBulletins || s.options.skipBulletins;
  BusyGuard busy(s.dialogs);
  table.SetReport(&report);
  if (!report.LoadReport(path) || table.ReadStatusTable() <= 0) return false;
  if (report.GameName() != s.Game()) {
    s.dialogs.Message(QStringLiteral("Error!  Этот отчет не из этой игры !"));
    return false;
  }
  return true;
}

// Runs the body with inserts of races allowed and the races in name order,
// whatever happens inside.
template <typename Body>
void WithRaceInserts(Session& s, Body body) {
  Table& races = s.tables.races;
  races.SetIndex(kRace);
  s.insertAllowed = true;
  try {
    body();
  } catch (...) {
    s.insertAllowed = false;
    races.SetIndex(fields::kRaceIndex);
    throw;
  }
  s.insertAllowed = false;
  races.SetIndex(fields::kRaceIndex);
}

// A row's race as the report writes it (dead mark and all) and its clean
// name; nothing for an empty row.
std::optional<std::pair<QString, QString>> RowRace(const StatusTable& table, int row) {
  const QString inReport = TrimBlanks(table.Cell(0, row));
  if (inReport.isEmpty()) return std::nullopt;
  QString name = inReport;
  StripDeadMark(name);
  return std::pair{inReport, name};
}

// The clean race names of the report's rows 1 to Races.
QStringList RaceNames(const StatusTable& table) {
  QStringList names;
  for (int r = 1; r <= table.Races(); ++r)
    if (const auto race = RowRace(table, r)) names << race->second;
  return names;
}

// A race of the report: added when the list lacks it; its name as the
// report writes it is stored either way.
void AddRow(Session& s, const StatusTable& table, int row) {
  const auto race = RowRace(table, row);
  if (!race) return;
  const auto& [inReport, name] = *race;
  Table& races = s.tables.races;
  if (!races.FindKey(name)) races.Append({s.Game(), name, inReport});
  races.SetValue(fields::kRaceRip, inReport);
  races.Post();
}

// Deletes the races of the game that the report does not list; the others
// keep their passwords, notes, colours and templates.
void DeleteRacesNotIn(Session& s, const QStringList& names) {
  Table& races = s.tables.races;
  s.refreshEnabled = false;
  try {
    for (int i = races.Count() - 1; i >= 0; --i) {
      if (names.contains(races.ValueAt(i, kRace).toString())) continue;
      races.MoveTo(i);
      races.Delete();
    }
  } catch (...) {
    s.refreshEnabled = true;
    throw;
  }
  s.refreshEnabled = true;
}

}  // namespace

void UpdateRacesFromLatestReport(Session& s) {
  s.insertAllowed = false;
  RaceViews& v = s.views.race;
  if (v.reports.isEmpty()) return;
  v.selectedReport = int(v.reports.size()) - 1;
  GalaxyReport report;
  StatusTable table;
  if (ReadTable(s, report, table, SelectedReportPath(s)))
    WithRaceInserts(s, [&] {
      for (int r = 1; r <= table.Races(); ++r) AddRow(s, table, r);
    });
}

void ReadRacesFromReport(Session& s) {
  s.insertAllowed = false;
  const auto file = s.dialogs.OpenFile(
      QStringLiteral("Открыть отчет G+"), s.workspace.ProgramSubFolder(kImportFolder),
      {QStringLiteral("Отчеты G+ (Саргона) (*.rep)"), QStringLiteral("Отчеты G+ (Мск) (GalRep.*)"),
       QStringLiteral("Все файлы (*)")});
  if (file) ReadRacesFromReportFile(s, *file);
}

void ReadRacesFromReportFile(Session& s, const QString& file, bool skipBulletins) {
  s.insertAllowed = false;
  GalaxyReport report;
  StatusTable table;
  if (!ReadTable(s, report, table, file, skipBulletins)) return;
  WithRaceInserts(s, [&] {
    DeleteRacesNotIn(s, RaceNames(table));
    for (int r = 1; r <= table.Races(); ++r) {
      AddRow(s, table, r);
      s.dialogs.ProcessEvents();
    }
  });
  RefreshRace(s);
}

}  // namespace zunt
