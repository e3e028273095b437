// The join list and the joined start of the game client.
#include <gtest/gtest.h>

#include "app/ini_file.h"
#include "app/text_files.h"
#include "database/fields.h"
#include "commands/orders/join_commands.h"
#include "reports/report_fixture.h"

namespace zunt {
namespace {

// One game with three races: Vega and Lyra have reports of turns 3 and 4, Orion has none. That
// lets the tests tell the latest report from an older one, and a race with reports from one
// without.
class JoinTest : public test::SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    NewGameNamed(QStringLiteral("Andromeda"));
    for (const char* race : {"Vega", "Lyra", "Orion"}) AddRace(QString::fromLatin1(race));
    // The first arg puts the race into both %1, the second puts the turn, padded to three digits,
    // into %2: Vega and 4 give Andromeda/Vega/004-Vega.rep.
    for (int turn : {3, 4})
      for (const char* race : {"Vega", "Lyra"})
        dir.Write(QStringLiteral("Andromeda/%1/%2-%1.rep").arg(QString::fromLatin1(race)).arg(turn, 3, 10, QChar(u'0')),
                  test::ReportText(QString::fromLatin1(race), QStringLiteral("Andromeda"), turn));
    S().options.clientPath = dir(QStringLiteral("GComm/gcomm"));
    dir.Write(QStringLiteral("GComm/gcomm"), "#!/bin/sh\n");
    QFile::setPermissions(dir(QStringLiteral("GComm/gcomm")), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // For the test with a Windows client, where the path of the .exe becomes an argument of the
    // program started.
    desktop.onPath[QStringLiteral("wine")] = QStringLiteral("/usr/bin/wine");
    ClearShown();
  }
  // AddRaceToJoinList gets no race name and works on the selected race, so each call also moves
  // the race selection. A failed ASSERT here leaves only this helper, not the test that called it.
  void Add(const char* race) {
    SelectRace(QString::fromLatin1(race));
    ASSERT_TRUE(RunCommand(S(), [&] { AddRaceToJoinList(S()); }));
  }
  // Turn 4 is the newest that SetUp writes.
  QString Latest(const char* race) { return dir(QStringLiteral("Andromeda/%1/004-%1.rep").arg(QString::fromLatin1(race))); }
  QStringList ListFile() { return ReadTextLines(dir(QStringLiteral("~ListRep.!!!"))).value_or(QStringList{QStringLiteral("<none>")}); }
};

TEST_F(JoinTest, TheListTakesRacesAndLosesThemAgain) {
  // Vega goes in twice: the list keeps duplicates and the order of adding.
  for (const char* race : {"Vega", "Lyra", "Vega"}) Add(race);
  EXPECT_EQ(S().views.join, (QStringList{QStringLiteral("Vega"), QStringLiteral("Lyra"), QStringLiteral("Vega")}));
  // The list is held both in the views and in a field of the game record; the two must agree.
  EXPECT_EQ(T().games.Lines(fields::kJoinRaces), S().views.join);
  // Positions count from 0, so 1 takes out Lyra and leaves both entries of Vega.
  RunCommand(S(), [&] { RemoveJoinListEntry(S(), 1); });
  EXPECT_EQ(S().views.join, (QStringList{QStringLiteral("Vega"), QStringLiteral("Vega")}));
  RunCommand(S(), [&] { RemoveJoinListEntry(S(), 5); });  // no such entry
  EXPECT_EQ(S().views.join.size(), 2);
  RunCommand(S(), [&] { ClearJoinList(S()); });
  EXPECT_TRUE(S().views.join.isEmpty());
  EXPECT_TRUE(T().games.Lines(fields::kJoinRaces).isEmpty());
}

// Vega, Lyra, Vega with the first selected: the latest reports of Vega,
// Lyra and Vega again; only the selected position is skipped.
TEST_F(JoinTest, JoiningListsTheLatestReportsAndStartsTheClientOnTheList) {
  for (const char* race : {"Vega", "Lyra", "Vega", "Orion"}) Add(race);  // Orion has no report
  // Moves the selection away from Vega, so that the check of S().Race() below shows that
  // JoinReports itself brought it back.
  SelectRace(QStringLiteral("Orion"));
  ASSERT_TRUE(RunCommand(S(), [&] { JoinReports(S(), 0); }));
  EXPECT_EQ(ListFile(), (QStringList{Latest("Vega"), Latest("Lyra"), Latest("Vega")}));
  // The main race's GComm.ini must name that race's own order folder.
  EXPECT_EQ(ReadIniString(dir(QStringLiteral("Andromeda/Vega/GComm.ini")), QStringLiteral("Game"),
                          QStringLiteral("OrderDirectory"), QString()),
            dir(QStringLiteral("Andromeda/Vega/!!ORD/")));
  ASSERT_EQ(desktop.started.size(), 1);
  EXPECT_EQ(desktop.started[0].program, dir(QStringLiteral("GComm/gcomm")));
  // The client gets one argument, the list file with "@" before its path, not the single reports.
  EXPECT_EQ(desktop.started[0].arguments, QStringList{QStringLiteral("@") + dir(QStringLiteral("~ListRep.!!!"))});
  EXPECT_EQ(S().Race(), QStringLiteral("Vega"));  // the races list stands on the main race
  EXPECT_EQ(T().races.Index(), QStringLiteral("RACEINDEX"));
  EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(JoinTest, AMainRaceWithoutAReportRunsNothingAndLeavesNoList) {
  // Orion is entry 0 and so the main race. Vega has reports, but that does not make up for the
  // main race having none.
  for (const char* race : {"Orion", "Vega"}) Add(race);
  // With an old list in place, the check below proves that it is removed and not merely left
  // unwritten.
  dir.Write(QStringLiteral("~ListRep.!!!"), "an old list\r\n");
  ASSERT_TRUE(RunCommand(S(), [&] { JoinReports(S(), 0); }));
  EXPECT_FALSE(dir.Exists(QStringLiteral("~ListRep.!!!")));
  EXPECT_TRUE(desktop.started.isEmpty());
  RunCommand(S(), [&] { JoinReports(S(), -1); });  // no entry selected
  EXPECT_TRUE(desktop.started.isEmpty());
}

// A Windows client gets the list and every line of it in wine's form.
TEST_F(JoinTest, AWindowsClientGetsWinePaths) {
  // The path is taken by value because replace() changes it in place: /a/b becomes Z:\a\b.
  const auto wine = [](QString path) { return QStringLiteral("Z:") + path.replace(u'/', u'\\'); };
  for (const char* race : {"Lyra", "Vega"}) Add(race);
  dir.Write(QStringLiteral("GComm/GComm.exe"), "MZ");
  S().options.clientPath = dir(QStringLiteral("GComm/GComm.exe"));
  // Entry 1 is Vega, so Vega leads the list and Lyra, added before it, follows.
  ASSERT_TRUE(RunCommand(S(), [&] { JoinReports(S(), 1); }));
  EXPECT_EQ(ListFile(), (QStringList{wine(Latest("Vega")), wine(Latest("Lyra"))}));
  // The .exe path keeps its Unix form as wine's own argument; only the list path, which the client
  // reads, is converted.
  EXPECT_EQ(desktop.started[0].arguments,
            (QStringList{dir(QStringLiteral("GComm/GComm.exe")), QStringLiteral("@") + wine(dir(QStringLiteral("~ListRep.!!!")))}));
  EXPECT_EQ(ReadIniString(dir(QStringLiteral("Andromeda/Lyra/GComm.ini")), QStringLiteral("Game"),
                          QStringLiteral("OrderDirectory"), QString()),
            QString());  // only the main race's
}

// The command-line form gives the same list without moving the cursors.
TEST_F(JoinTest, TheCommandLineFormWritesTheSameListFromAnyGame) {
  for (const char* race : {"Vega", "Lyra", "Vega", "Orion"}) Add(race);
  NewGameNamed(QStringLiteral("Beta"));  // another game is selected
  // The main race is given by name and Vega is in the list twice. The expected order Vega, Lyra,
  // Vega means its first entry is taken; skipping position 2 instead would give Vega, Vega, Lyra.
  const auto lines = WriteJoinListFor(S(), QStringLiteral("Andromeda"), QStringLiteral("Vega"));
  ASSERT_TRUE(lines.has_value());
  EXPECT_EQ(*lines, (QStringList{Latest("Vega"), Latest("Lyra"), Latest("Vega")}));
  EXPECT_EQ(ListFile(), *lines);
  EXPECT_EQ(S().Game(), QStringLiteral("Beta"));
  // Two different refusals: Cygnus is not in the list at all, while Orion is in it but has no
  // report.
  for (const auto& [race, says] : {std::pair{"Cygnus", "Расы \"Cygnus\" нет в списке для объединения отчетов игры \"Andromeda\""},
                                   std::pair{"Orion", "Раса = \"Orion\" не найдена или у нее нет отчетов"}}) {
    // Without this the second case would still see the message of the first.
    ClearShown();
    EXPECT_FALSE(WriteJoinListFor(S(), QStringLiteral("Andromeda"), QString::fromLatin1(race)).has_value());
    EXPECT_EQ(dialogs.shown, QStringList{QStringLiteral("Message: ") + QString::fromUtf8(says)});
  }
}

}  // namespace
}  // namespace zunt
