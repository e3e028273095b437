/*
 * Keeps a game's list of races to join and turns it into the file of report paths that the client
 * reads. The stored list is a field of the current games record, and the view holds a copy that is
 * read back after each change. JoinReports works through the races table, moving its cursor, and
 * then starts the client. WriteJoinListFor gets its data by queries and folder listings, leaves
 * the cursor alone and returns the list without starting anything. In both, the main race's report
 * comes first.
 */
#include "commands/orders/join_commands.h"

#include <QFile>
#include <QSqlQuery>

#include "app/folder_names.h"
#include "app/launch.h"
#include "app/text_files.h"
#include "database/fields.h"
#include "commands/games/games.h"
#include "commands/session/refresh.h"
#include "commands/session/session.h"
#include "orders/client_settings.h"
#include "commands/reports/report_lists.h"

namespace zunt {
namespace {

using namespace fields;

bool TablesOpen(const Session& s) { return s.tables.games.IsOpen() && s.tables.races.IsOpen(); }

// The races table in its display order again, whatever ended the join.
struct DisplayOrder {
  explicit DisplayOrder(Table& races) : races_(races) {}
  // An exception leaving a destructor would end the program, so a failure to restore the order is
  // swallowed.
  ~DisplayOrder() {
    try {
      races_.SetIndex(kRaceIndex);
    } catch (...) {
    }
  }
  Table& races_;
};

// The latest report in a race's folder, for a race of the game's list whose
// names can be folder names; nothing otherwise.
std::optional<QString> LatestReportOf(Session& s, const QString& game, const QString& race) {
  // The names become part of a path below, so they are checked before anything else is done with
  // them.
  if (!IsRaceFolderName(game, race)) return std::nullopt;
  QSqlQuery q = s.OpenStore().Run(QStringLiteral("SELECT COUNT(*) FROM Races WHERE GAME = ? AND RACE = ?"), {game, race});
  if (!q.next() || q.value(0).toInt() == 0) return std::nullopt;
  const QString folder = s.workspace.RaceFolder(game, race);
  const QStringList reports = ReportFiles(folder);
  if (reports.isEmpty()) return std::nullopt;
  // This relies on ReportFiles putting the latest report last, and on the race folder's path
  // ending in a separator.
  return folder + reports.last();
}

void WriteListFile(Session& s, const QStringList& list) {
  // The old file goes first, so a failed write does not leave an earlier list to be taken for the
  // new one.
  QFile::remove(JoinListFile(s));
  // The client reads the list in Windows-1251.
  WriteCp1251TextLines(JoinListFile(s), list);
}

}  // namespace

QString JoinListFile(const Session& s) { return s.workspace.ProgramFile(QStringLiteral("~ListRep.!!!")); }

void ReadJoinList(Session& s) { s.views.join = s.tables.games.Lines(kJoinRaces); }

void AddRaceToJoinList(Session& s) {
  if (!TablesOpen(s) || s.tables.games.IsEmpty()) return;
  Table& games = s.tables.games;
  QStringList lines = games.Lines(kJoinRaces);
  lines << s.Race();
  games.SetLines(kJoinRaces, lines);
  games.Post();
  // The view is filled from the table after Post, not from the local lines, so it shows what was
  // stored.
  s.views.join = games.Lines(kJoinRaces);
}

void RemoveJoinListEntry(Session& s, int index) {
  Table& games = s.tables.games;
  if (!games.IsOpen()) return;
  QStringList lines = games.Lines(kJoinRaces);
  // An index outside the list, such as -1, changes nothing.
  if (index < 0 || index >= lines.size()) return;
  lines.removeAt(index);
  games.SetLines(kJoinRaces, lines);
  games.Post();
  s.views.join = games.Lines(kJoinRaces);
}

void ClearJoinList(Session& s) {
  Table& games = s.tables.games;
  if (!games.IsOpen()) return;
  // An empty list is not written again, which spares a needless Post.
  if (!games.Lines(kJoinRaces).isEmpty()) {
    games.SetLines(kJoinRaces, {});
    games.Post();
  }
  s.views.join.clear();
}

// On success the race and its last report stay selected and the table stays in RACE order, so the
// caller has to restore the display order. On false the list is unchanged, though the cursor may
// have moved.
bool AppendLatestReport(Session& s, QStringList& list, const QString& race) {
  if (!TablesOpen(s)) return false;
  Table& races = s.tables.races;
  races.SetIndex(kRace);
  if (!races.FindKey(race)) return false;  // the races after-scroll rule reads its reports
  const RaceViews& v = s.views.race;
  if (v.reports.isEmpty()) return false;
  // Positions count from 0: of three reports, number 2 is selected.
  SelectReport(s, int(v.reports.size()) - 1);
  list << PathForClient(SelectedReportPath(s), s.options.clientPath);
  return true;
}

void JoinReports(Session& s, int index) {
  // Removed before the checks, so a run that stops early leaves no list from the time before.
  QFile::remove(JoinListFile(s));
  const QStringList entries = s.tables.games.Lines(kJoinRaces);
  if (entries.isEmpty() || index < 0 || index >= entries.size() || !TablesOpen(s)) return;
  DisplayOrder restore(s.tables.races);
  QStringList list;
  const QString main = entries[index];
  if (!AppendLatestReport(s, list, main)) return;
  // This must come before the loop: Race and RaceGame still mean the main race here, while the
  // loop selects others.
  WriteClientOrderDirectory(s.workspace, s.RaceGame(), s.Race(), s.options.clientPath);
  for (qsizetype i = 0; i < entries.size(); ++i)
    if (i != index) AppendLatestReport(s, list, entries[i]);
  // The loop may have ended on another race, so the main one is selected again before the client
  // starts.
  s.tables.races.SetIndex(kRace);
  s.tables.races.FindKey(main);
  WriteListFile(s, list);
  RunCommandLine(s.Launching(), true, s.options.clientPath,
                 {u'@' + PathForClient(JoinListFile(s), s.options.clientPath)});
}

std::optional<QStringList> WriteJoinListFor(Session& s, const QString& game, const QString& mainRace) {
  QSqlQuery q = s.OpenStore().Run(QStringLiteral("SELECT JOINRACES FROM games WHERE GAME = ?"), {game});
  if (!q.next()) {
    s.dialogs.Message(UnknownGameText(game));
    return std::nullopt;
  }
  const QStringList entries = SplitTextLines(q.value(0).toString());
  // The match is exact, including letter case, and the first matching entry counts as the main
  // race.
  const qsizetype index = entries.indexOf(mainRace);
  if (index < 0) {
    s.dialogs.Message(QStringLiteral("Расы \"") + mainRace + QStringLiteral("\" нет в списке для объединения отчетов игры \"") +
                      game + u'"');
    return std::nullopt;
  }
  // The main race must have a report, while the others are simply left out below when they have
  // none. No file is written until all refusals are past.
  const auto main = LatestReportOf(s, game, mainRace);
  if (!main) {
    s.dialogs.Message(QStringLiteral("Раса = \"") + mainRace + QStringLiteral("\" не найдена или у нее нет отчетов"));
    return std::nullopt;
  }
  const QString client = s.options.clientPath;
  QStringList list{PathForClient(*main, client)};
  for (qsizetype i = 0; i < entries.size(); ++i) {
    if (i == index) continue;
    if (const auto report = LatestReportOf(s, game, entries[i])) list << PathForClient(*report, client);
  }
  WriteClientOrderDirectory(s.workspace, game, mainRace, client);
  WriteListFile(s, list);
  return list;
}

}  // namespace zunt
