// The history of the status tables built for a workspace of reports filed
// before it existed: 100 games of 30 turns, one report of 30 races each turn
// (3,000 reports of about 10 KB, 90,000 rows). Prints the best time of a few
// runs (--runs N, 3 by default) against `cat` of the same files to
// /dev/null in the same run, and the ratio (goal: within 2).
#include <QCoreApplication>
#include <QProcess>
#include <QSqlQuery>
#include <cstdio>

#include "app/atomic_file.h"
#include "app/file_routines.h"
#include "commands/reports/status_history.h"
#include "reports/status_rows.h"
#include "database/schema.h"
#include "history_bench_common.h"

namespace {

using namespace zunt;

constexpr int kGames = 100;
constexpr int kTurns = 30;
constexpr int kRaces = 30;

QString GameName(int g) { return QStringLiteral("Game%1").arg(g, 3, 10, QChar(u'0')); }

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int runs = bench::RunsFromArgs(argc, argv, 3);
  bench::BenchSession b;
  Session& s = *b.session;
  const Workspace& workspace = *b.workspace;
  QStringList files;
  try {
    Transaction tx(*s.store);
    for (int g = 0; g < kGames; ++g) {
      const QString game = GameName(g);
      s.store->Run(QStringLiteral("INSERT INTO games (CODE, GAME, GAMEINDEX, NUMTURN) VALUES (?, ?, ?, ?)"),
                   {g + 1, game, game.toUpper(), kTurns});
      const QString folder = workspace.RaceFolder(game, QStringLiteral("Race000"));
      ForceFolders(folder);
      for (int t = 1; t <= kTurns; ++t) {
        const QString file = folder + QStringLiteral("%1-Race000.rep").arg(t, 3, 10, QChar(u'0'));
        WriteFileAtomically(file, bench::StatusReport(game, QStringLiteral("Race000"), t, kRaces), FileAccess::Default,
                            Durability::SyncedLater);
        files << file;
      }
    }
    tx.Commit();
  } catch (const ZuntError& e) {
    bench::Die(qPrintable(e.text()));
  }
  const auto empty = [&] {
    s.store->Run(QStringLiteral("DELETE FROM \"%1\"").arg(schema::kStatusHistory));
    s.store->Run(QStringLiteral("DELETE FROM \"%1\"").arg(schema::kStatusReports));
  };
  const double building = bench::BestSeconds(runs, empty, [&] {
    if (!RunCommand(s, [&] {
          for (int g = 0; g < kGames; ++g) BringHistoryUpToDate(s, GameName(g));
        }))
      bench::Die("the history was not built");
  });
  QSqlQuery count = s.store->Run(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(schema::kStatusHistory));
  const int rows = count.next() ? count.value(0).toInt() : -1;
  if (rows != kGames * kTurns * kRaces) bench::Die("the history lacks rows");
  // The part of it that reads the reports, without the store.
  qsizetype read = 0;
  const double reading = bench::BestSeconds(runs, nullptr, [&] {
    read = 0;
    for (const QString& file : files) read += ReadReportStatus(file, true).rows.size();
  });
  if (read != rows) bench::Die("the reports read give other rows");
  const double cat = bench::BestSeconds(runs, nullptr, [&] {
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(QStringLiteral("cat"), files);
    if (!p.waitForFinished(600000) || p.exitCode() != 0) bench::Die("cat failed");
  });
  std::printf("%d games x %d turns x %d races: history of %d rows from %d reports built in %.3f s (best of %d); "
              "reading the tables alone %.3f s; cat of the reports %.3f s; ratio %.2f (goal: within 2)\n",
              kGames, kTurns, kRaces, rows, int(files.size()), building, runs, reading, cat, cat > 0 ? building / cat : 0.0);
  return 0;
}
