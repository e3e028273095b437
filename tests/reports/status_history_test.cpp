// The history of the status tables: filled at import, once for reports
// filed before, emptied with a report or a game, read beside a window.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "commands/reports/report_import.h"
#include "commands/reports/report_lists.h"
#include "commands/reports/status_history.h"
#include "database/schema.h"
#include "reports/report_fixture.h"
#include "reports/status_rows.h"
#include "reports/status_table.h"
#include "reports/report_header.h"
#include "shell/console_seams.h"

namespace zunt {
namespace {

const QString kCorpus = QStringLiteral(ZUNT_CORPUS);

QStringList CorpusReports() { return test::CorpusReportFiles(kCorpus + QStringLiteral("/Andromeda")); }

class StatusHistoryTest : public test::SessionTest {
 protected:
  ImportResult ImportAll(bool overwrite = false) {
    ImportResult r;
    EXPECT_TRUE(RunCommand(S(), [&] {
      r = ImportReports(S(), [](const QString&) { return true; }, ConsoleImportQuestions(dialogs, overwrite, true));
    })) << dialogs.shown.join(u'\n').toStdString();
    return r;
  }
  // The corpus into "!!Import" under names that do not collide.
  void PutCorpus() {
    for (const QString& f : CorpusReports()) {
      const QFileInfo info(f);
      QFile::copy(f, dir(QStringLiteral("!!Import/")) + info.dir().dirName() + u'-' + info.fileName());
    }
  }
  void PutReport(const QString& name, const QString& race, int turn, const QStringList& players,
                 const QString& game = QStringLiteral("Andromeda")) {
    dir.Write(QStringLiteral("!!Import/") + name, test::ReportText(race, game, turn, {}, players));
  }
  GameHistory History(const QString& game = QStringLiteral("Andromeda")) {
    GameHistory h;
    EXPECT_TRUE(RunCommand(S(), [&] { h = ReadGameHistory(S(), game); })) << dialogs.shown.join(u'\n').toStdString();
    return h;
  }
  const StatusRow* Find(const GameHistory& h, const QString& race, int turn) {
    for (const StatusRow& r : h.rows)
      if (r.race == race && r.turn == turn) return &r;
    return nullptr;
  }
  int Rows(const QString& game = QStringLiteral("Andromeda")) {
    return CountRows(schema::kStatusHistory, QStringLiteral("WHERE GAME = ?"), {game});
  }
};

// Each corpus report's table, as `zunt players` reads it, is in the history:
// every figure of every row of every turn, the first report's relation, and
// the disagreements between reports of one turn counted.
TEST_F(StatusHistoryTest, TheCorpusGameHoldsTheFiguresOfEveryReport) {
  PutCorpus();
  const ImportResult r = ImportAll();
  ASSERT_EQ(r.Filed(), CorpusReports().size());
  const GameHistory h = History();
  QSet<QPair<QString, int>> seen;
  QSet<QString> owners;
  for (const QString& file : CorpusReports()) {
    GalaxyReport report;
    ASSERT_TRUE(report.LoadReport(file));
    owners.insert(report.RaceOwner());
    StatusTable table;
    table.SetReport(&report);
    const int rows = table.ReadStatusTable();
    ASSERT_GT(rows, 0) << file.toStdString();
    for (int row = 1; row <= rows; ++row) {
      const QString race = table.Cell(0, row);
      const StatusRow* kept = Find(h, race, report.NumTurn());
      ASSERT_NE(kept, nullptr) << race.toStdString() << " " << report.NumTurn();
      seen.insert({race, report.NumTurn()});
      EXPECT_EQ(kept->written, race);
      EXPECT_FALSE(kept->dead);
      const std::array<int, kFigureCount> columns{1, 2, 3, 4, 5, 6, 7, 9};
      for (int f = 0; f < kFigureCount; ++f) {
        const QString cell = table.Cell(columns[f], row);
        const auto value = kept->figures[f];
        if (cell.isEmpty()) {
          EXPECT_FALSE(value.has_value());
          continue;
        }
        ASSERT_TRUE(value.has_value()) << race.toStdString();
        const QString text = f == int(Figure::Planets) ? QString::number(qint64(*value)) : QString::number(*value, 'f', 2);
        EXPECT_EQ(text, cell) << file.toStdString() << " " << race.toStdString() << " column " << columns[f];
      }
    }
  }
  EXPECT_EQ(h.rows.size(), seen.size());
  EXPECT_EQ(Rows(), seen.size());
  QStringList own(owners.begin(), owners.end());
  own.sort();
  EXPECT_EQ(h.ownRaces, own);
  EXPECT_EQ(h.Turns(), (QList<int>{0, 1, 2, 3, 4, 5, 6}));
}

// Reports filed before the history existed are read in at its first use,
// with a progress bar, giving what the import gives; a second use reads
// nothing again.
TEST_F(StatusHistoryTest, ReportsFiledBeforeAreReadInOnceWithAProgressBar) {
  PutCorpus();
  ImportAll();
  const GameHistory imported = History();
  S().store->Run(QStringLiteral("DELETE FROM \"%1\"").arg(schema::kStatusHistory));
  S().store->Run(QStringLiteral("DELETE FROM \"%1\"").arg(schema::kStatusReports));
  ClearShown();
  const GameHistory filled = History();
  ASSERT_FALSE(dialogs.shown.isEmpty());
  EXPECT_TRUE(dialogs.shown.first().startsWith(
      QStringLiteral("Progress: Таблицы \"Status of Players\" отчетов игры \"Andromeda\" читаются в историю")))
      << dialogs.shown.first().toStdString();
  EXPECT_EQ(filled.rows.size(), imported.rows.size());
  for (qsizetype i = 0; i < filled.rows.size(); ++i) {
    EXPECT_EQ(filled.rows[i].race, imported.rows[i].race);
    EXPECT_EQ(filled.rows[i].turn, imported.rows[i].turn);
    EXPECT_TRUE(filled.rows[i].SameFigures(imported.rows[i]));
  }
  EXPECT_EQ(filled.ownRaces, imported.ownRaces);
  ClearShown();
  History();
  EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.join(u'\n').toStdString();
}

// A store whose history has the earlier layout (a rowid table with an
// index on the report) gets the present one when opened, and the history
// is read again from the filed reports: the same rows, nothing left over.
TEST_F(StatusHistoryTest, AnEarlierLayoutOfTheHistoryIsMadeAnewAndReadAgain) {
  PutCorpus();
  ImportAll();
  const GameHistory imported = History();
  for (const QString& sql : schema::OldStatusHistoryStatements()) S().store->Run(sql);
  S().store->Run(QStringLiteral("CREATE TABLE \"%1\" (GAME TEXT NOT NULL, REPORT TEXT NOT NULL, OWNER TEXT, "
                                "TURN INTEGER, FULL INTEGER, ROWS INTEGER, DISAGREE INTEGER)")
                     .arg(schema::kStatusReports));
  S().store->Run(QStringLiteral("CREATE TABLE \"%1\" (GAME TEXT NOT NULL, TURN INTEGER NOT NULL, RACE TEXT NOT NULL, "
                                "RACE_RIP TEXT, DEAD INTEGER, POS INTEGER, D REAL, W REAL, S REAL, C REAL, P REAL, "
                                "I REAL, PLANETS REAL, V REAL, R TEXT, T TEXT, REPORT TEXT)")
                     .arg(schema::kStatusHistory));
  S().store->Run(QStringLiteral("CREATE INDEX \"%1_by_GAME_REPORT\" ON \"%1\" (GAME, REPORT)").arg(schema::kStatusHistory));
  S().store->Run(QStringLiteral("INSERT INTO \"%1\" (GAME, TURN, RACE, REPORT) VALUES ('Andromeda', 99, 'Gone', 'x')")
                     .arg(schema::kStatusHistory));
  S().store->Run(QStringLiteral("INSERT INTO \"%1\" (GAME, REPORT, TURN) VALUES ('Andromeda', 'x', 99)")
                     .arg(schema::kStatusReports));
  session.reset();
  Start();
  EXPECT_EQ(S().store->Column(schema::StatusHistoryLayoutQuery()), QStringList{QStringLiteral("0")});
  EXPECT_EQ(Rows(), 0);
  const GameHistory again = History();
  EXPECT_EQ(HistoryTable(again, std::nullopt), HistoryTable(imported, std::nullopt));
  EXPECT_EQ(again.ownRaces, imported.ownRaces);
  EXPECT_EQ(again.disagreements, imported.disagreements);
  EXPECT_EQ(Rows(), imported.rows.size());
}

// A race marked "_RIP" is one race with its living turns, its name as
// written kept and the dead flag set.
TEST_F(StatusHistoryTest, ADeadRaceKeepsItsLineAndIsMarkedDead) {
  NewGameNamed(QStringLiteral("Andromeda"));
  PutReport(QStringLiteral("a.rep"), QStringLiteral("Orion"), 1, {QStringLiteral("Orion"), QStringLiteral("Vega")});
  PutReport(QStringLiteral("b.rep"), QStringLiteral("Orion"), 2, {QStringLiteral("Orion"), QStringLiteral("Vega_RIP")});
  ImportAll();
  const GameHistory h = History();
  ASSERT_EQ(h.rows.size(), 4);
  const StatusRow* alive = Find(h, QStringLiteral("Vega"), 1);
  const StatusRow* dead = Find(h, QStringLiteral("Vega"), 2);
  ASSERT_TRUE(alive && dead);
  EXPECT_FALSE(alive->dead);
  EXPECT_TRUE(dead->dead);
  EXPECT_EQ(dead->written, QStringLiteral("Vega_RIP"));
  const QList<RaceSeries> series = SeriesOf(h, Measure::Population);
  ASSERT_EQ(series.size(), 2);
  EXPECT_EQ(series[1].race, QStringLiteral("Vega"));
  EXPECT_TRUE(series[1].dead);
  EXPECT_EQ(series[1].points.size(), 2);
  EXPECT_FALSE(series[0].dead);
  EXPECT_TRUE(series[0].own);
  EXPECT_FALSE(series[1].own);
}

// A report filed again under its name replaces its rows: the same count,
// the new figures.
TEST_F(StatusHistoryTest, AReportFiledAgainReplacesItsRows) {
  NewGameNamed(QStringLiteral("Andromeda"));
  PutReport(QStringLiteral("a.rep"), QStringLiteral("Orion"), 1, {QStringLiteral("Orion"), QStringLiteral("Vega")});
  ImportAll();
  EXPECT_EQ(Rows(), 2);
  QByteArray text = test::ReportText(QStringLiteral("Orion"), QStringLiteral("Andromeda"), 1, {},
                                     {QStringLiteral("Orion"), QStringLiteral("Vega")});
  text.replace("100.00 100.00 2", "100.00 250.00 2");
  dir.Write(QStringLiteral("!!Import/a.rep"), text);
  const ImportResult r = ImportAll(true);
  ASSERT_EQ(r.Filed(), 1);
  EXPECT_EQ(Rows(), 2);
  EXPECT_EQ(CountRows(schema::kStatusReports), 1);
  const GameHistory h = History();
  ASSERT_EQ(h.rows.size(), 2);
  EXPECT_EQ(h.rows[0].Value(Figure::Industry), 250.0);
}

// Two races' reports of one turn give one row per race; a report that
// disagrees is counted; deleting the first report lets the other give the
// rows of its turn.
TEST_F(StatusHistoryTest, ADeletedReportsTurnIsFilledFromTheOtherReportsOfIt) {
  NewGameNamed(QStringLiteral("Andromeda"));
  AddRace(QStringLiteral("Orion"));
  AddRace(QStringLiteral("Vega"));
  PutReport(QStringLiteral("a.rep"), QStringLiteral("Orion"), 1, {QStringLiteral("Orion"), QStringLiteral("Vega")});
  QByteArray vega = test::ReportText(QStringLiteral("Vega"), QStringLiteral("Andromeda"), 1, {},
                                     {QStringLiteral("Orion"), QStringLiteral("Vega")});
  vega.replace("Vega 1.00 1.00 1.00 1.00 100.00 100.00 2", "Vega 1.00 1.00 1.00 1.00 100.00 100.00 3");
  dir.Write(QStringLiteral("!!Import/b.rep"), vega);
  ImportAll();
  GameHistory h = History();
  EXPECT_EQ(h.rows.size(), 2);
  EXPECT_EQ(h.disagreements, 1);
  EXPECT_EQ(Find(h, QStringLiteral("Vega"), 1)->Value(Figure::Planets), 2.0);
  SelectRace(QStringLiteral("Orion"));
  ASSERT_EQ(S().views.race.reports.size(), 1);
  dialogs.okCancel = {true, true};
  ASSERT_TRUE(RunCommand(S(), [&] { DeleteSelectedReport(S()); }));
  EXPECT_EQ(CountRows(schema::kStatusReports), 1);
  h = History();
  ASSERT_EQ(h.rows.size(), 2);
  EXPECT_EQ(Find(h, QStringLiteral("Vega"), 1)->Value(Figure::Planets), 3.0);
  EXPECT_EQ(h.disagreements, 0);
  EXPECT_EQ(h.ownRaces, QStringList{QStringLiteral("Vega")});
}

// Deleting a game removes its history and no other game's.
TEST_F(StatusHistoryTest, ADeletedGameTakesItsHistory) {
  NewGameNamed(QStringLiteral("Andromeda"));
  NewGameNamed(QStringLiteral("Beta"));
  PutReport(QStringLiteral("a.rep"), QStringLiteral("Orion"), 1, {QStringLiteral("Orion")});
  PutReport(QStringLiteral("b.rep"), QStringLiteral("Orion"), 1, {QStringLiteral("Orion"), QStringLiteral("Vega")},
            QStringLiteral("Beta"));
  ImportAll();
  EXPECT_EQ(Rows(QStringLiteral("Andromeda")), 1);
  EXPECT_EQ(Rows(QStringLiteral("Beta")), 2);
  SelectGame(QStringLiteral("Beta"));
  dialogs.okCancel = {true, true};
  ASSERT_TRUE(RunCommand(S(), [&] { DeleteSelectedGame(S()); })) << dialogs.shown.join(u'\n').toStdString();
  EXPECT_EQ(Rows(QStringLiteral("Beta")), 0);
  EXPECT_EQ(CountRows(schema::kStatusReports, QStringLiteral("WHERE GAME = 'Beta'")), 0);
  EXPECT_EQ(Rows(QStringLiteral("Andromeda")), 1);
}

// Over a store opened for reading, a history behind the reports on disk is
// read from the reports, and nothing is written.
TEST_F(StatusHistoryTest, AReadOnlyStoreReadsTheReportsItsHistoryLacks) {
  PutCorpus();
  ImportAll();
  const GameHistory full = History();
  S().store->Run(QStringLiteral("DELETE FROM \"%1\" WHERE REPORT LIKE 'Draco/%'").arg(schema::kStatusReports));
  const int rowsBefore = Rows();
  std::unique_ptr<Session> reading = BuildSession(ws, Session::Seams{dialogs, desktop, clock, locale});
  reading->store = Store::OpenForReading(ws.ProgramFolder() + kStoreFileName);
  GameHistory h;
  ASSERT_TRUE(RunCommand(*reading, [&] { h = ReadGameHistory(*reading, QStringLiteral("Andromeda")); }, false));
  EXPECT_EQ(h.rows.size(), full.rows.size());
  EXPECT_EQ(h.ownRaces, full.ownRaces);
  EXPECT_EQ(Rows(), rowsBefore);
  EXPECT_EQ(HistoryTable(h, std::nullopt), HistoryTable(full, std::nullopt));
}

}  // namespace
}  // namespace zunt
