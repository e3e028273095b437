// The real program killed (SIGKILL) at random moments of its work, hundreds
// of times: what it stored is whole or absent, no report is lost and no
// turn entry missing once the next run has started.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <random>

#include "app/settings_access.h"
#include "reports/report_fixture.h"
#include "reports/turn_list_file.h"
#include "support/session_fixture.h"
#include "support/zunt_process.h"

namespace zunt {
namespace {

using namespace test::process;

struct Outcome {
  bool finished = false;  // on its own, before the kill
  int status = -1;
};

// Runs the verb; kills it after the time given, unless it ended before.
// The lock a killed run leaves goes with it: taking over a dead run's lock
// is the lock's own business, tested with it.
Outcome RunKilledAfter(const QString& workspace, const QStringList& arguments, const QByteArray& input, int killMs,
                   const QString& runtime) {
  QProcess p;
  p.setProcessEnvironment(ZuntEnvironment(runtime));
  p.setStandardOutputFile(QProcess::nullDevice());
  p.setStandardErrorFile(QProcess::nullDevice());
  p.start(QStringLiteral(ZUNT_BINARY), arguments + QStringList{QStringLiteral("--workspace"), workspace});
  EXPECT_TRUE(p.waitForStarted());
  if (!input.isNull()) {
    p.write(input);
    p.closeWriteChannel();
  }
  Outcome run;
  run.finished = p.waitForFinished(killMs);
  if (!run.finished) {
    p.kill();
    p.waitForFinished();
    QFile::remove(workspace + QStringLiteral("Zunt.lock"));
  }
  run.status = run.finished && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  return run;
}

// How long one whole run takes here, to spread the kills over it.
int Duration(const std::function<Outcome()>& run) {
  QElapsedTimer timer;
  timer.start();
  const Outcome r = run();
  EXPECT_TRUE(r.finished && r.status == 0);
  return int(std::max<qint64>(timer.elapsed(), 20));
}

class KillTest : public test::SessionTest {
 protected:
  test::TempFolder runtime;
  std::mt19937 random{20240305};
  int Within(int ms) { return std::uniform_int_distribution<int>(0, ms)(random); }
};

// A letter, a wall message and a team message of 2.5 MB, each recorded
// 70 times and killed at a random moment: a new row is whole, and only a
// letter stored marks its race as owed a reply.
TEST_F(KillTest, AKilledMessageIsStoredWholeWithItsMarkOrNotAtAll) {
  NewGameNamed(QStringLiteral("Andromeda"));
  for (const char* race : {"Draco", "Lupus"}) AddRace(QString::fromLatin1(race));
  const QString settings = ws.GameSettingsFile(QStringLiteral("Andromeda"));
  Write(settings, settings::kYourRace, QStringLiteral("Draco"));
  Write(settings, settings::kYourNick, QStringLiteral("Bob"));
  session.reset();
  const QString line = QStringLiteral("Строка письма, одна из многих, и все одинаковые");
  constexpr int kLines = 30000;
  const QByteArray text = (line + u'\n').toUtf8().repeated(kLines);
  // Stored with CR LF: a letter's lines between them, a message's each ended.
  const qsizetype letter = kLines * line.size() + (kLines - 1) * 2, message = kLines * (line.size() + 2);
  const struct {
    const char* table;
    const char* memo;
    QStringList verb;
    bool marks;
    qsizetype whole;
  } channels[] = {
      {"Mails", "MAIL", {QStringLiteral("letter"), QStringLiteral("incoming"), QStringLiteral("Andromeda"), QStringLiteral("Lupus")}, true, letter},
      {"Wall", "WALL", {QStringLiteral("wall"), QStringLiteral("incoming"), QStringLiteral("Andromeda"), QStringLiteral("Lupus")}, false, message},
      {"Team", "MAIL", {QStringLiteral("team"), QStringLiteral("incoming"), QStringLiteral("Andromeda"), QStringLiteral("Ann")}, false, message},
  };
  const QString w = dir.path();
  const QString mark = QStringLiteral("SELECT YESLETTER FROM Races WHERE RACE = 'Lupus'");
  for (const auto& c : channels) {
    SCOPED_TRACE(c.table);
    const QString count = QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(QString::fromLatin1(c.table));
    const QString lengths = QStringLiteral("SELECT length(\"%1\") FROM \"%2\" ORDER BY rowid")
                                .arg(QString::fromLatin1(c.memo), QString::fromLatin1(c.table));
    const int duration = Duration([&] { return RunKilledAfter(w, c.verb, text, 120000, runtime.path()); });
    // Read whole from the pipe, however the writer fed it.
    const QString whole = StoreSql(w, lengths).value(0);
    ASSERT_EQ(whole, QString::number(c.whole));
    int stored = 0, killedBefore = 0;
    for (int kill = 0; kill < 70; ++kill) {
      StoreSql(w, QStringLiteral("UPDATE Races SET YESLETTER = 0"));
      const int before = StoreSql(w, count).value(0).toInt();
      const Outcome r = RunKilledAfter(w, c.verb, text, Within(duration * 6 / 5), runtime.path());
      const int added = StoreSql(w, count).value(0).toInt() - before;
      ASSERT_TRUE(added == 0 || added == 1) << kill << ": " << added;
      // Told stored (exit 0) only when it is.
      if (r.finished) {
        EXPECT_EQ(r.status, 0) << kill;
        EXPECT_EQ(added, 1) << kill;
      }
      if (added == 1) {
        EXPECT_EQ(StoreSql(w, lengths).last(), whole) << kill;
      }
      if (c.marks) {
        EXPECT_EQ(StoreSql(w, mark).value(0), added == 1 ? QStringLiteral("1") : QStringLiteral("0")) << kill;
      }
      stored += added;
      if (!r.finished && added == 0) ++killedBefore;
    }
    // The kills fell both before and after the commit.
    EXPECT_GT(stored, 0);
    EXPECT_GT(killedBefore, 0);
    EXPECT_EQ(StoreSql(w, QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE length(\"%2\") != %3")
                         .arg(QString::fromLatin1(c.table), QString::fromLatin1(c.memo), whole)),
              QStringList{QStringLiteral("0")});
  }
}

// 100 imports of 32 reports each, killed at a random moment, each followed
// by an import left to finish: every report is filed, none is left or lost,
// and each race's turns list holds the turn of every report in its folder.
TEST_F(KillTest, AKilledImportLosesNoReportAndNoTurnEntry) {
  NewGameNamed(QStringLiteral("Andromeda"));
  const QStringList races{QStringLiteral("Aquila"), QStringLiteral("Corvus"), QStringLiteral("Draco"), QStringLiteral("Lupus")};
  for (const QString& race : races) AddRace(race);
  session.reset();
  const QString w = dir.path();
  constexpr int kTurns = 8;  // 808 turns at most: three digits
  int round = 0;
  const auto put = [&] {
    for (const QString& race : races)
      for (int t = 1; t <= kTurns; ++t)
        dir.Write(QStringLiteral("!!Import/%1-%2.rep").arg(race).arg(round * kTurns + t),
                  test::ReportText(race, QStringLiteral("Andromeda"), round * kTurns + t));
    ++round;
  };
  const QStringList import{QStringLiteral("import")};
  put();
  const int duration = Duration([&] { return RunKilledAfter(w, import, {}, 120000, runtime.path()); });
  for (int kill = 0; kill < 100; ++kill) {
    put();
    RunKilledAfter(w, import, {}, Within(duration * 6 / 5), runtime.path());
    const Outcome after = RunKilledAfter(w, import, {}, 120000, runtime.path());
    ASSERT_TRUE(after.finished && after.status == 0) << kill;
    EXPECT_TRUE(QDir(dir(QStringLiteral("!!Import"))).entryList(QDir::Files | QDir::Hidden).isEmpty()) << kill;
    for (const QString& race : races) {
      const QStringList reports = QDir(dir(QStringLiteral("Andromeda/") + race)).entryList({QStringLiteral("*.rep")}, QDir::Files);
      ASSERT_EQ(reports.size(), round * kTurns) << kill << " " << race.toStdString();
      QStringList turns;
      for (const QString& name : reports) turns << QStringLiteral("Turn=") + name.left(3);
      turns.sort();
      ASSERT_EQ(ReadTurnList(TurnListFile(ws, QStringLiteral("Andromeda"), race)), turns) << kill << " " << race.toStdString();
    }
    ASSERT_FALSE(QFileInfo::exists(PendingTurnListsNote(ws, QStringLiteral("Andromeda")))) << kill;
  }
  // The history the charts draw holds every filed report's table, whatever
  // the kills cut off: a row for each race and turn, and a header.
  const test::process::Ran stats = test::process::Zunt(
      {QStringLiteral("--workspace"), w, QStringLiteral("stats"), QStringLiteral("Andromeda"), QStringLiteral("--csv")},
      runtime.path());
  ASSERT_EQ(stats.status, 0) << stats.err.toStdString();
  EXPECT_EQ(stats.out.split(u'\n', Qt::SkipEmptyParts).size(), 1 + races.size() * round * kTurns);
}

// Imports that replace every filed report with new figures, killed at a
// random moment, each followed by one left to finish: the history holds
// the figures of the reports on disk, never those of the reports replaced.
TEST_F(KillTest, AKilledImportOfReplacingReportsLeavesTheHistoryOfTheFilesOnDisk) {
  NewGameNamed(QStringLiteral("Andromeda"));
  AddRace(QStringLiteral("Orion"));
  session.reset();
  const QString w = dir.path();
  constexpr int kTurns = 16;
  const auto put = [&](int round) {
    for (int t = 1; t <= kTurns; ++t) {
      QByteArray text = test::ReportText(QStringLiteral("Orion"), QStringLiteral("Andromeda"), t);
      text.replace("100.00 100.00 2", "100.00 " + QByteArray::number(100 + round) + ".00 2");
      dir.Write(QStringLiteral("!!Import/Orion-%1.rep").arg(t), text);
    }
  };
  const QStringList import{QStringLiteral("import"), QStringLiteral("--overwrite")};
  const QStringList stats{QStringLiteral("--workspace"), w, QStringLiteral("stats"), QStringLiteral("Andromeda"),
                          QStringLiteral("--csv")};
  put(0);
  const int duration = Duration([&] { return RunKilledAfter(w, import, {}, 120000, runtime.path()); });
  for (int round = 1; round <= 40; ++round) {
    put(round);
    RunKilledAfter(w, import, {}, Within(duration * 6 / 5), runtime.path());
    ASSERT_TRUE(RunKilledAfter(w, import, {}, 120000, runtime.path()).finished) << round;
    const test::process::Ran shown = test::process::Zunt(stats, runtime.path());
    ASSERT_EQ(shown.status, 0) << round << shown.err.toStdString();
    QStringList onDisk;
    const QString folder = dir(QStringLiteral("Andromeda/Orion"));
    const QStringList reports = QDir(folder).entryList({QStringLiteral("*.rep")}, QDir::Files, QDir::Name);
    ASSERT_EQ(reports.size(), kTurns) << round;
    for (const QString& name : reports) {
      QFile f(folder + u'/' + name);
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      const QByteArray text = f.readAll();
      const qsizetype at = text.indexOf("100.00 ", text.indexOf("Orion 1.00")) + 7;
      onDisk << QString::fromLatin1(text.mid(at, text.indexOf(' ', at) - at));
    }
    // The column I of each turn's line (Races, Turn, D, W, S, C, P, I, ...).
    QStringList stored;
    for (const QString& line : shown.out.split(u'\n', Qt::SkipEmptyParts).mid(1)) stored << line.split(u',').value(7);
    // The files' names begin with their turn: in the table's order.
    ASSERT_EQ(stored, onDisk) << round;
  }
}

}  // namespace
}  // namespace zunt
