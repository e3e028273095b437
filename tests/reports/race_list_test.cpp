/*
 * Checks how the race table of a report changes the game's list of races.
 * UpdateRacesFromLatestReport works from the report in the selected race's folder and only adds
 * races or marks them dead; ReadRacesFromReport asks for a file and also removes the races it does
 * not list. The tests write a report, run one of the commands through RunCommand and compare the
 * list that Races() gives.
 */
#include <gtest/gtest.h>

#include "commands/reports/race_list_commands.h"
#include "reports/report_fixture.h"

namespace zunt {
namespace {

// Starts with the one race Vega and its password "pw", so that a test can tell a race that was
// kept from one that was made anew.
class RaceListTest : public test::SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    NewGameNamed(QStringLiteral("Andromeda"));
    AddRace(QStringLiteral("Vega"), QStringLiteral("Vega"), QStringLiteral("pw"));
    ClearShown();
  }
  // Gives each race as "name/name in the report", in the order of the table's current index. A
  // dead race reads "Vega/Vega_RIP": the first part stays, and only the second takes the mark.
  QStringList Races() {
    QStringList names;
    for (int i = 0; i < T().races.Count(); ++i)
      names << T().races.ValueAt(i, fields::kRace).toString() + u'/' + T().races.ValueAt(i, fields::kRaceRip).toString();
    return names;
  }
  // A report whose "Players:" count differs from its table rows.
  QByteArray Report(const char* game, int players, const QStringList& rows) {
    // The text is first made with a count equal to its rows, then the count is replaced: two rows
    // and players 4 turn "Players: 2" into "Players: 4". The rows stay untouched.
    QByteArray text = test::ReportText(QStringLiteral("Vega"), QString::fromLatin1(game), 5, {}, rows);
    return text.replace("Players: " + QByteArray::number(rows.size()), "Players: " + QByteArray::number(players));
  }
};

TEST_F(RaceListTest, TheLatestReportAddsRacesAndMarksTheDeadOnes) {
  dir.Write(QStringLiteral("Andromeda/Vega/004-Vega.rep"),
            Report("Andromeda", 3, {QStringLiteral("Lyra"), QStringLiteral("Vega_RIP"), QStringLiteral("Orion")}));
  SelectRace(QStringLiteral("Vega"));
  ASSERT_TRUE(RunCommand(S(), [&] { UpdateRacesFromLatestReport(S()); }));
  // "Vega_RIP" is matched with the Vega already in the list, so its row is changed and no fourth
  // one appears.
  EXPECT_EQ(Races(), (QStringList{QStringLiteral("Lyra/Lyra"), QStringLiteral("Orion/Orion"), QStringLiteral("Vega/Vega_RIP")}));
  // Text() reads the current row, so Vega is selected again before its password is checked.
  SelectRace(QStringLiteral("Vega"));
  EXPECT_EQ(T().races.Text(QStringLiteral("PSW")), QStringLiteral("pw"));  // kept, not duplicated
  // The command has to leave the table as the rest of the program expects it: no inserting, and
  // sorted by its usual index.
  EXPECT_FALSE(S().insertAllowed);
  EXPECT_EQ(T().races.Index(), QStringLiteral("RACEINDEX"));
  // A new race owes no letter: 0 is stored, not an empty value.
  EXPECT_EQ(CountRows(QStringLiteral("Races"), QStringLiteral("WHERE YESLETTER IS NULL")), 0);
  EXPECT_EQ(CountRows(QStringLiteral("Races"), QStringLiteral("WHERE YESLETTER = 0 AND RACE IN ('Lyra', 'Orion')")), 2);
}

TEST_F(RaceListTest, OnlyAsManyRowsAsPlayersAreWritten) {
  // Three rows but a count of 2: A and B are added and C is dropped. Vega stays although the
  // report does not list it, since this command removes no race.
  dir.Write(QStringLiteral("Andromeda/Vega/004-Vega.rep"),
            Report("Andromeda", 2, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
  // The opposite case: a count of 4 with two rows gives just X and Y, with no empty races to make
  // up the number.
  dir.Write(QStringLiteral("chosen.rep"), Report("Andromeda", 4, {QStringLiteral("X"), QStringLiteral("Y")}));
  SelectRace(QStringLiteral("Vega"));
  RunCommand(S(), [&] { UpdateRacesFromLatestReport(S()); });
  EXPECT_EQ(Races(), (QStringList{QStringLiteral("A/A"), QStringLiteral("B/B"), QStringLiteral("Vega/Vega")}));

  // Reading a chosen report replaces the list; races it does not list go.
  dialogs.files.push_back(dir(QStringLiteral("chosen.rep")));
  RunCommand(S(), [&] { ReadRacesFromReport(S()); });
  EXPECT_EQ(Races(), (QStringList{QStringLiteral("X/X"), QStringLiteral("Y/Y")}));
  // The dialog starts in "!!Import", wherever the chosen file lies.
  EXPECT_TRUE(dialogs.shown.last().startsWith(QStringLiteral("OpenFile: Открыть отчет G+ | ") + dir(QStringLiteral("!!Import/"))));
}

TEST_F(RaceListTest, AReportOfAnotherGameOrNoReportWritesNothing) {
  // The report is found in the right folder, but its text names another game; the text decides.
  dir.Write(QStringLiteral("Andromeda/Vega/004-Vega.rep"), Report("Other", 1, {QStringLiteral("Lyra")}));
  SelectRace(QStringLiteral("Vega"));
  RunCommand(S(), [&] { UpdateRacesFromLatestReport(S()); });
  EXPECT_EQ(dialogs.shown, QStringList{QStringLiteral("Message: Error!  Этот отчет не из этой игры !")});
  EXPECT_EQ(Races(), QStringList{QStringLiteral("Vega/Vega")});

  ClearShown();
  // A file without a report is passed over without a message and leaves the list alone.
  dir.Write(QStringLiteral("junk.rep"), "nothing here\r\n");
  dialogs.files.push_back(dir(QStringLiteral("junk.rep")));
  RunCommand(S(), [&] { ReadRacesFromReport(S()); });
  // An empty answer stands for a dialog the player cancelled.
  dialogs.files.push_back(std::nullopt);
  RunCommand(S(), [&] { ReadRacesFromReport(S()); });
  EXPECT_EQ(dialogs.shown.size(), 2);  // the two file dialogs only
  EXPECT_EQ(Races(), QStringList{QStringLiteral("Vega/Vega")});
}

// Reading a report's list keeps what is known of every race it lists
// (password, notes, colour mark, template); only races it lacks go.
TEST_F(RaceListTest, ReadingAListKeepsTheRacesItListsWithTheirData) {
  // Orion has a password too, but the report does not list it, so it goes with its data.
  AddRace(QStringLiteral("Orion"), QStringLiteral("Orion"), QStringLiteral("secret"));
  SelectRace(QStringLiteral("Vega"));
  T().races.SetLines(fields::kInfo, {QStringLiteral("союзник")});
  T().races.SetLines(fields::kLetter, {QStringLiteral("Привет, Vega")});
  T().races.SetValue(fields::kYesLetter, 1);
  // Stores the edited row before the command works on the same table.
  T().races.Post();
  dir.Write(QStringLiteral("chosen.rep"), Report("Andromeda", 2, {QStringLiteral("Vega_RIP"), QStringLiteral("Lyra")}));
  dialogs.files.push_back(dir(QStringLiteral("chosen.rep")));
  ASSERT_TRUE(RunCommand(S(), [&] { ReadRacesFromReport(S()); }));
  EXPECT_EQ(Races(), (QStringList{QStringLiteral("Lyra/Lyra"), QStringLiteral("Vega/Vega_RIP")}));
  SelectRace(QStringLiteral("Vega"));
  EXPECT_EQ(T().races.Text(fields::kPassword), QStringLiteral("pw"));
  EXPECT_EQ(T().races.Lines(fields::kInfo), QStringList{QStringLiteral("союзник")});
  EXPECT_EQ(T().races.Lines(fields::kLetter), QStringList{QStringLiteral("Привет, Vega")});
  EXPECT_EQ(T().races.Integer(fields::kYesLetter), 1);
  // Asks the database itself, so a row merely hidden from the table would be found.
  EXPECT_EQ(CountRows(QStringLiteral("Races"), QStringLiteral("WHERE RACE = 'Orion'")), 0);
  EXPECT_EQ(T().races.Index(), QStringLiteral("RACEINDEX"));
}

}  // namespace
}  // namespace zunt
