// `zunt stats`: the history of a game's status tables on the command line.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include "reports/report_fixture.h"
#include "support/temp_folder.h"
#include "support/zunt_process.h"

namespace zunt {
namespace {

using namespace test::process;

// The folder comes from a macro set outside the source, which must expand to a string literal for
// QStringLiteral to take it.
const QString kCorpus = QStringLiteral(ZUNT_CORPUS);

// Called once to fill the import folder and again to compare, so both passes walk the same
// reports.
QStringList CorpusReports() { return test::CorpusReportFiles(kCorpus + QStringLiteral("/Andromeda")); }

// The empty piece after the last line break is dropped, and so are blank lines between rows. A row
// with only a tab after its turn, such as "0\t", is not empty and stays.
QStringList Lines(const QString& out) { return out.split(u'\n', Qt::SkipEmptyParts); }

// Every row `zunt players` prints for every corpus report is the row
// `zunt stats` prints for that race and turn (the relation is each
// reader's own: it is the first filed report's).
TEST(StatsVerb, TheCorpusHistoryAgreesWithPlayersOfEveryReport) {
  test::TempFolder ws, runtime;
  // QFile::copy creates no folders, so the target has to exist before the first report is copied.
  QDir().mkpath(ws(QStringLiteral("!!Import")));
  for (const QString& f : CorpusReports()) {
    const QFileInfo info(f);
    // The report's folder name goes in front of its file name because reports of different turns
    // may be named alike. QFile::copy never overwrites: a second file of the same name would
    // return false and end the test here.
    ASSERT_TRUE(QFile::copy(f, ws(QStringLiteral("!!Import/")) + info.dir().dirName() + u'-' + info.fileName()));
  }
  Ran r = Zunt({QStringLiteral("import"), QStringLiteral("--create-games"), QStringLiteral("--workspace"), ws.path()},
               runtime.path());
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  r = Zunt({QStringLiteral("stats"), QStringLiteral("Andromeda"), QStringLiteral("--workspace"), ws.path()}, runtime.path());
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  const QStringList stats = Lines(r.out);
  ASSERT_FALSE(stats.isEmpty());
  // These positions are relied on below: cells 2 to 8 are D to #, cell 9 is R and cell 10 is V.
  EXPECT_EQ(stats[0], QStringLiteral("Races\tTurn\tD\tW\tS\tC\tP\tI\t#\tR\tV"));
  QHash<QString, QStringList> byRaceAndTurn;  // "race turn" -> cells
  for (const QString& line : stats.mid(1)) {
    const QStringList cells = line.split(u'\t');
    // Checked before any cell is used by its number. The split keeps empty cells, so a row with
    // nothing under V still counts 11.
    ASSERT_EQ(cells.size(), 11) << line.toStdString();
    // Has to come before the insert, which would silently replace the earlier row of the same race
    // and turn.
    EXPECT_FALSE(byRaceAndTurn.contains(cells[0] + u' ' + cells[1])) << "twice: " << line.toStdString();
    byRaceAndTurn.insert(cells[0] + u' ' + cells[1], cells);
  }
  int compared = 0;
  for (const QString& file : CorpusReports()) {
    // The turn is what follows the first four characters of the report's folder name. A name with
    // no number there gives 0, and the rows are then looked up under turn 0.
    const int turn = QFileInfo(file).dir().dirName().mid(4).toInt();
    const Ran players = Zunt({QStringLiteral("players"), file});
    ASSERT_EQ(players.status, 0);
    for (const QString& line : Lines(players.out)) {
      // The heading and the totals are no race, so the history has no row for them. The tab in the
      // match keeps a race whose name merely begins this way.
      if (line.startsWith(QLatin1String("RacesL\t")) || line.startsWith(QLatin1String("SumPop\t"))) continue;
      const QStringList cells = line.split(u'\t');
      const QString key = cells[0] + u' ' + QString::number(turn);
      ASSERT_TRUE(byRaceAndTurn.contains(key)) << key.toStdString();
      const QStringList kept = byRaceAndTurn.value(key);
      // A players row has no turn cell, so its D to # start at 1 where the history's start at 2. R
      // is left out of the comparison.
      EXPECT_EQ(kept.mid(2, 7), cells.mid(1, 7)) << file.toStdString() << ": " << line.toStdString();
      // A players row too short to have a tenth cell gives an empty string here, which must then
      // match an empty V.
      EXPECT_EQ(kept[10], cells.value(9)) << key.toStdString();
      ++compared;
    }
  }
  // Guards against a loop that passes because it skipped nearly everything.
  EXPECT_GT(compared, 400);
  // Only one race, case-blind; a game or race that is not there is said so.
  r = Zunt({QStringLiteral("stats"), QStringLiteral("Andromeda"), QStringLiteral("--race"), QStringLiteral("draco"),
            QStringLiteral("--measure"), QStringLiteral("D"), QStringLiteral("--workspace"), ws.path()},
           runtime.path());
  EXPECT_EQ(r.status, 0);
  // The heading has the race's own spelling, though "draco" was typed. Turn 0 keeps its row with
  // an empty cell.
  EXPECT_EQ(Lines(r.out), (QStringList{QStringLiteral("Turn\tDraco"), QStringLiteral("0\t"), QStringLiteral("1\t1.05"),
                                       QStringLiteral("2\t1.10"), QStringLiteral("3\t1.15"), QStringLiteral("4\t1.20"),
                                       QStringLiteral("5\t1.25"), QStringLiteral("6\t1.30")}))
      << r.out.toStdString();
}

// The CSV is exact: the measure's table a column a race, or every column.
TEST(StatsVerb, TheCsvIsExact) {
  test::TempFolder ws, runtime;
  const QStringList players{QStringLiteral("Orion"), QStringLiteral("Vega_RIP")};
  QByteArray one = test::ReportText(QStringLiteral("Orion"), QStringLiteral("Beta"), 1, {}, players);
  QByteArray two = test::ReportText(QStringLiteral("Orion"), QStringLiteral("Beta"), 2, {}, players);
  // Only Orion's row changes, so turn 2 differs for one race and not the other. If the fixture's
  // text no longer held this row, replace would do nothing and the expected figures below would
  // fail.
  two.replace("Orion 1.00 1.00 1.00 1.00 100.00 100.00 2 War", "Orion 1.50 2.00 1.25 1.00 180.50 150.00 4 -");
  ws.Write(QStringLiteral("!!Import/1.rep"), one);
  ws.Write(QStringLiteral("!!Import/2.rep"), two);
  Ran r = Zunt({QStringLiteral("import"), QStringLiteral("--create-games"), QStringLiteral("--workspace"), ws.path()},
               runtime.path());
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  const struct {
    QStringList flags;
    const char* out;
  } cases[] = {
      {{QStringLiteral("--csv")},
       "Races,Turn,D,W,S,C,P,I,#,R,V\n"
       "Orion,1,1.00,1.00,1.00,1.00,100.00,100.00,2,War,\n"
       "Orion,2,1.50,2.00,1.25,1.00,180.50,150.00,4,-,\n"
       "Vega_RIP,1,1.00,1.00,1.00,1.00,100.00,100.00,2,War,\n"
       "Vega_RIP,2,1.00,1.00,1.00,1.00,100.00,100.00,2,War,\n"},
      {{QStringLiteral("--csv"), QStringLiteral("--measure"), QStringLiteral("M")}, "Turn,Orion,Vega\n1,200.00,200.00\n2,487.50,200.00\n"},
      {{QStringLiteral("--measure=население"), QStringLiteral("--csv"), QStringLiteral("--race"), QStringLiteral("vega")},
       "Turn,Vega\n1,100.00\n2,100.00\n"},
      {{QStringLiteral("--measure"), QStringLiteral("#")}, "Turn\tOrion\tVega\n1\t2\t2\n2\t4\t2\n"},
  };
  for (const auto& c : cases) {
    r = Zunt(QStringList{QStringLiteral("stats"), QStringLiteral("Beta"), QStringLiteral("--workspace"), ws.path()} + c.flags,
             runtime.path());
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    // The whole output is compared, so the final line break and any blank line count too.
    EXPECT_EQ(r.out, QString::fromUtf8(c.out)) << c.flags.join(u' ').toStdString();
  }
  r = Zunt({QStringLiteral("stats"), QStringLiteral("Gamma"), QStringLiteral("--workspace"), ws.path()}, runtime.path());
  // Status 1 answers a well-formed command whose game or race is not found; the unknown measure
  // below gives 2.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, QStringLiteral("Такая игра = \"Gamma\" не найдена !\n"));
  r = Zunt({QStringLiteral("stats"), QStringLiteral("Beta"), QStringLiteral("--race"), QStringLiteral("Lyra"),
            QStringLiteral("--workspace"), ws.path()},
           runtime.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, QStringLiteral("Раса = \"Lyra\" не найдена\n"));
  r = Zunt({QStringLiteral("stats"), QStringLiteral("Beta"), QStringLiteral("--measure"), QStringLiteral("Q"),
            QStringLiteral("--workspace"), ws.path()},
           runtime.path());
  EXPECT_EQ(r.status, 2);
  // Only the beginning is fixed, since more text may follow the first line.
  EXPECT_TRUE(r.err.startsWith(QStringLiteral("Неизвестный показатель : Q\n"))) << r.err.toStdString();
}

}  // namespace
}  // namespace zunt
