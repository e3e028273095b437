// The zunt executable run from a shell, as mail filters and cron run it.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>

#include "support/session_fixture.h"

namespace zunt {
namespace {

const QString kCorpus = QStringLiteral(ZUNT_CORPUS);

struct Ran {
  int status = -1;
  QString out, err;
};

// Runs the built executable and collects its exit code and both output streams. DISPLAY is
// removed, so the commands must work without an X display; a non-empty runtime replaces
// XDG_RUNTIME_DIR, which keeps the run apart from the desktop session's own runtime folder.
Ran Zunt(const QStringList& arguments, const QString& runtime = {}) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  if (!runtime.isEmpty()) env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
  env.remove(QStringLiteral("DISPLAY"));
  p.setProcessEnvironment(env);
  p.start(QStringLiteral(ZUNT_BINARY), arguments);
  // A failed or overlong run is recorded but does not end the test here, since ASSERT needs a
  // function returning void; the caller still gets whatever was read.
  EXPECT_TRUE(p.waitForFinished(60000));
  return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardOutput()), QString::fromLocal8Bit(p.readAllStandardError())};
}

// Checks the commands that only read reports, comparing tab-separated fields, blanks included. The
// bulletin is the counterexample: identify still lists it, with turn -1 and exit code 0, while
// header refuses it with 1.
TEST(CommandLine, IdentifyHeaderAndPlayersReadReports) {
  const QString draco = kCorpus + QStringLiteral("/Andromeda/turn004/Draco.rep");
  const QString bulletin = kCorpus + QStringLiteral("/as-written/Draco-turn003.rep");
  Ran r = Zunt({QStringLiteral("identify"), draco, bulletin});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.split(u'\n', Qt::SkipEmptyParts),
            (QStringList{draco + QStringLiteral("\tDraco\tAndromeda\t4\t\t\t004-Draco.rep"),
                         bulletin + QStringLiteral("\t\t\t-1\t\t\tDraco-turn003.rep")}));

  r = Zunt({QStringLiteral("header"), draco});
  EXPECT_EQ(r.status, 0);
  const QStringList header = r.out.split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(header.size(), 10);
  EXPECT_EQ(header.mid(1, 9), (QStringList{QStringLiteral("GameName\tAndromeda"), QStringLiteral("RaceOwner\tDraco"),
                                           QStringLiteral("ItsFullReport\tfalse"), QStringLiteral("NumTurn\t4"),
                                           QStringLiteral("SizeMap\t320"), QStringLiteral("Races\t10"),
                                           QStringLiteral("Planets\t170"), QStringLiteral("VersionRep\t1.0"),
                                           QStringLiteral("DateRep\t")}));
  EXPECT_EQ(Zunt({QStringLiteral("header"), bulletin}).status, 1);

  r = Zunt({QStringLiteral("players"), draco});
  const QStringList players = r.out.split(u'\n', Qt::SkipEmptyParts);
  // players[11] below needs twelve lines, so a shorter output must end the test here.
  ASSERT_EQ(players.size(), 12);
  EXPECT_EQ(players[1], QStringLiteral("Draco\t1.20\t1.28\t1.00\t1.00\t1600.00\t1600.00\t3\t-"));
  EXPECT_EQ(players[10], QStringLiteral("RacesL\t8"));
  EXPECT_EQ(players[11], QStringLiteral("SumPop\t13329.71"));

  r = Zunt({QStringLiteral("--help")});
  EXPECT_EQ(r.status, 0);
  for (const char* command : {"identify", "header", "players", "import", "--overwrite", "--skip"})
    EXPECT_TRUE(r.out.contains(QString::fromLatin1(command))) << command;
}

class CommandLineImport : public test::SessionTest {};

// Takes one import folder through three outcomes: a report filed, one held back by an existing
// copy, and a file of no known game. A second run with --overwrite then replaces the copy, and the
// reopened tables show the new turn.
TEST_F(CommandLineImport, FilesReportsOfKnownGamesWithoutQuestions) {
  NewGameNamed(QStringLiteral("Andromeda"));
  for (const char* race : {"Draco", "Lupus"}) AddRace(QString::fromLatin1(race));
  session.reset();  // the command line opens the tables itself
  for (const char* race : {"Draco", "Lupus"}) {
    QFile f(kCorpus + QStringLiteral("/Andromeda/turn004/") + QString::fromLatin1(race) + QStringLiteral(".rep"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    dir.Write(QStringLiteral("!!Import/") + QString::fromLatin1(race) + QStringLiteral(".rep"), f.readAll());
  }
  // Takes the name the Lupus report would be filed under, 004 being its turn, so the first run
  // meets a conflict.
  dir.Write(QStringLiteral("Andromeda/Lupus/004-Lupus.rep"), "an earlier copy");
  dir.Write(QStringLiteral("!!Import/notes.txt"), "not a report");
  test::TempFolder runtime;
  Ran r = Zunt({QStringLiteral("import"), QStringLiteral("--workspace"), dir.path()}, runtime.path());
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
  // Sorted so that the order in which files are handled does not matter; the summary lands last
  // because Cyrillic letters sort after Latin ones. Its numbers: Draco filed makes 1, Lupus and
  // notes.txt staying make 2.
  lines.sort();
  EXPECT_EQ(lines, (QStringList{QStringLiteral("Draco.rep\tfiled\t") + dir(QStringLiteral("Andromeda/Draco/004-Draco.rep")),
                                QStringLiteral("Lupus.rep\tkept-existing\t") + dir(QStringLiteral("Andromeda/Lupus/004-Lupus.rep")),
                                QStringLiteral("notes.txt\tunknown-game\tТакая игра = \"\" не найдена !"),
                                QStringLiteral("Разложено отчетов: 1, оставлено в \"!!Import\": 2")}));
  EXPECT_TRUE(r.err.contains(QStringLiteral("Такая игра = \"\" не найдена !")));
  EXPECT_EQ(dir.Read(QStringLiteral("Andromeda/Lupus/004-Lupus.rep")), QByteArray("an earlier copy"));

  r = Zunt({QStringLiteral("import"), QStringLiteral("--workspace"), dir.path(), QStringLiteral("--overwrite")}, runtime.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.out.contains(QStringLiteral("Lupus.rep\tfiled")));
  EXPECT_NE(dir.Read(QStringLiteral("Andromeda/Lupus/004-Lupus.rep")), QByteArray("an earlier copy"));

  Start();  // the selected report advanced the game's turn
  SelectGame(QStringLiteral("Andromeda"));
  EXPECT_EQ(T().games.Integer(QStringLiteral("NUMTURN")), 4);
}

// The test makes neither new nor ws, so the import must create the whole path, the table file and
// the import folder. The workspace is given as one argument with an equals sign here, unlike
// above.
TEST(CommandLine, ImportCreatesANewWorkspace) {
  test::TempFolder dir;
  test::TempFolder runtime;
  const QString ws = dir(QStringLiteral("new/ws"));
  Ran r = Zunt({QStringLiteral("import"), QStringLiteral("--workspace=") + ws}, runtime.path());
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_TRUE(QFileInfo::exists(ws + QStringLiteral("/Zunt.db")));
  EXPECT_TRUE(QFileInfo(ws + QStringLiteral("/!!Import")).isDir());
  // An unknown option exits with 2, apart from the 1 that header gives for the bulletin.
  EXPECT_EQ(Zunt({QStringLiteral("import"), QStringLiteral("--bogus")}, runtime.path()).status, 2);
}

}  // namespace
}  // namespace zunt
