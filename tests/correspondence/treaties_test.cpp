/*
 * Checks treaties between two races, from the colours of their cells to the text, the export file
 * and the note kept for the client program. A new treaty takes its last turn from a dialog or a
 * command-line word, is stored as a row with a generated text, and in the dialog path then
 * proposes a comment for the client's ini file. Dialog answers are queued in the order in which
 * the questions come, so a test must push the last turn before the comment.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "commands/correspondence/treaty_commands.h"
#include "orders/client_settings.h"
#include "texttools/cp1251.h"
#include "commands/games/race_colours.h"
#include "support/session_fixture.h"

namespace zunt {
namespace {

using namespace fields;

// On turn 25: d = TURN2 - 25.
TEST(TreatyCellPaint, ByStateAndTurnsLeft) {
  // State 0 is grey whatever the turns. In state 1 the turns left decide: 0 or fewer give yellow
  // on red, 1 red on yellow, 2 and 3 black on aqua, 4 the default background. An end turn of 0
  // gives 0 - 25 = -25 and so looks like an expired treaty. The Prim column stays plain in state
  // 1, and so does the Turn1 cell in state 2.
  const struct {
    int inWork, turn2;
    TreatyColumn column;
    CellPaint paint;
  } cases[] = {
      {0, 40, TreatyColumn::Turn2, {Paint::Grey, Paint::Default, false}},
      {0, 40, TreatyColumn::Prim, {Paint::Grey, Paint::Default, false}},
      {1, 24, TreatyColumn::Turn2, {Paint::Yellow, Paint::Red, true}},
      {1, 25, TreatyColumn::Turn2, {Paint::Yellow, Paint::Red, true}},
      {1, 0, TreatyColumn::Turn2, {Paint::Yellow, Paint::Red, true}},  // no end turn
      {1, 26, TreatyColumn::Turn2, {Paint::Red, Paint::Yellow, true}},
      {1, 27, TreatyColumn::Turn2, {Paint::Black, Paint::Aqua, true}},
      {1, 28, TreatyColumn::Turn2, {Paint::Black, Paint::Aqua, true}},
      {1, 29, TreatyColumn::Turn2, {Paint::Black, Paint::Default, true}},
      {1, 29, TreatyColumn::Race1, {Paint::Black, Paint::Default, true}},
      {1, 29, TreatyColumn::Race2, {Paint::Black, Paint::Default, true}},
      {1, 26, TreatyColumn::Prim, {}},
      {2, 26, TreatyColumn::Turn1, {}},
  };
  for (const auto& c : cases) {
    const CellPaint p = TreatyCellPaint(c.inWork, c.turn2 - 25, c.column);
    EXPECT_EQ(int(p.text), int(c.paint.text)) << c.inWork << ' ' << c.turn2 << ' ' << int(c.column);
    EXPECT_EQ(int(p.background), int(c.paint.background)) << c.turn2;
    EXPECT_EQ(p.bold, c.paint.bold) << c.turn2;
  }
}

class TreatiesTest : public test::SessionTest {
 protected:
  // The game stands on turn 5, A is the own race and B, the selected one, is the other party. The
  // turn matters below, as it is the earliest last turn a treaty may have.
  void SetUp() override {
    SessionTest::SetUp();
    NewGameNamed(QStringLiteral("G"));
    T().games.SetValue(kNumTurn, 5);
    T().games.Post();
    for (const char* race : {"A", "B"}) AddRace(QString::fromLatin1(race));
    S().yourRace = QStringLiteral("A");
    SelectRace(QStringLiteral("B"));
    ClearShown();
  }
  bool Run(const std::function<void()>& body) { return RunCommand(S(), body); }
};

TEST_F(TreatiesTest, TheNewTreatyAsksForItsLastTurn) {
  const struct {
    // No value means that the dialog was cancelled, which is not the same as an empty answer.
    std::optional<QString> answer;
    QString said;
    // The total in the table after the case, not what the case adds, as all cases share one store.
    int treaties;
  } cases[] = {
      {std::nullopt, {}, 0},
      {QStringLiteral(" 1x "), QStringLiteral("Message: Это НЕ число = \"1x\""), 0},
      {QStringLiteral("4"), QStringLiteral("Message: Окончание раньше текущего хода = \"4\""), 0},
      // A treaty made ends with the comment for the client, here cancelled.
      {QStringLiteral(" 5 "), QStringLiteral("Input: Комментарий к расе в GComm | Введите (для B) | по 5-й"), 1},
      {QStringLiteral("15"), QStringLiteral("Input: Комментарий к расе в GComm | Введите (для B) | по 15-й"), 2},
  };
  for (const auto& c : cases) {
    ClearShown();
    dialogs.inputs.push_back(c.answer);
    // The comment is asked for only once a treaty exists, so a second answer is queued just for
    // those cases.
    if (c.treaties > 0) dialogs.inputs.push_back(std::nullopt);
    // Cancelling and bad answers are handled inside the command, so it succeeds even when no
    // treaty is made.
    ASSERT_TRUE(Run([&] { NewTreaty(S()); }));
    EXPECT_EQ(dialogs.Said().value(0), QStringLiteral("Input: Новый договор с расой B | По какой ход ? | 15"));
    // For the cancelled case there is no second line, and value(1) then gives the empty text that
    // the case expects.
    EXPECT_EQ(dialogs.Said().value(1), c.said);
    EXPECT_EQ(CountRows(QStringLiteral("trusts")), c.treaties);
  }
  // The cursor is on the treaty made last, the one that runs to turn 15.
  Table& t = T().treaties;
  EXPECT_EQ(t.Text(kRace1), QStringLiteral("A"));
  EXPECT_EQ(t.Text(kRace2), QStringLiteral("B"));
  EXPECT_EQ(t.Integer(kTurn1), 5);
  EXPECT_EQ(t.Integer(kTurn2), 15);
  EXPECT_EQ(t.Integer(kInWork), 1);
  EXPECT_EQ(t.Text(kPrim), QStringLiteral("В процессе заключения"));
  const QStringList text = t.Lines(kTrust);
  // Stops the test on a wrong size, since the lines below are read by index up to 14.
  ASSERT_EQ(text.size(), 16);
  EXPECT_EQ(text[0], QStringLiteral("Договор между расами : B и A"));
  EXPECT_EQ(text[1], QStringLiteral("Дата-время регистрации : 06.04.2002 10:00:00"));
  EXPECT_EQ(text[7], QStringLiteral("по 15-й ход включительно с условием"));
  EXPECT_EQ(text[14], QStringLiteral("Подтверждение от A (дата-время-ход) :"));

  S().yourRace.clear();
  ClearShown();
  dialogs.inputs.push_back(QStringLiteral("20"));
  // Unlike a bad answer, a missing own race ends the command with a thrown refusal, so Run gives
  // false.
  EXPECT_FALSE(Run([&] { NewTreaty(S()); }));
  EXPECT_EQ(dialogs.Said().last(), QStringLiteral("Message: Не задана Ваша Раса"));
}

// The command line gives the last turn as a word; it is refused as the
// dialog refuses the answer typed, and a turn that is a number is taken.
TEST_F(TreatiesTest, TheCommandLinesLastTurnIsRefusedAsTheDialogsAnswer) {
  // " 1x " is quoted trimmed in the message. "-1" is a number, so it is refused as too early, not
  // as a non-number.
  const struct {
    const char* word;
    const char* said;
  } cases[] = {
      {"x", "Message: Это НЕ число = \"x\""},
      {" 1x ", "Message: Это НЕ число = \"1x\""},
      {"", "Message: Это НЕ число = \"\""},
      {"4", "Message: Окончание раньше текущего хода = \"4\""},
      {"-1", "Message: Окончание раньше текущего хода = \"-1\""},
  };
  for (const auto& c : cases) {
    ClearShown();
    std::optional<QStringList> text;
    ASSERT_TRUE(Run([&] { text = NewTreatyFor(S(), QStringLiteral("G"), QStringLiteral("B"), QString::fromUtf8(c.word)); }));
    // The command itself succeeds; the refusal shows in the missing text. The whole dialog list is
    // compared next, so no question may have been asked either.
    EXPECT_FALSE(text) << c.word;
    EXPECT_EQ(dialogs.Said(), QStringList{QString::fromUtf8(c.said)}) << c.word;
    EXPECT_EQ(CountRows(QStringLiteral("trusts")), 0) << c.word;
  }
  ClearShown();
  std::optional<QStringList> text;
  // The blanks are cut, and 5 is accepted because a treaty may end on the current turn.
  ASSERT_TRUE(Run([&] { text = NewTreatyFor(S(), QStringLiteral("G"), QStringLiteral("B"), QStringLiteral(" 5 ")); }));
  ASSERT_TRUE(text);
  EXPECT_EQ(text->value(7), QStringLiteral("по 5-й ход включительно с условием"));
  EXPECT_EQ(CountRows(QStringLiteral("trusts")), 1);
}

TEST_F(TreatiesTest, NotesSortsAndTheExportNames) {
  dialogs.inputs.push_back(QStringLiteral("15"));
  dialogs.inputs.push_back(std::nullopt);
  ASSERT_TRUE(Run([&] { NewTreaty(S()); }));
  ASSERT_TRUE(Run([&] { ApplyTreatyNote(S(), QStringLiteral("Заключен?")); }));
  // A fixed date that differs from the session's 06.04.2002, so the file name must take it from
  // the row.
  T().treaties.SetValue(kDate1, QDate(2002, 2, 1));
  T().treaties.Post();
  ASSERT_EQ(StandardTreatyNotes().size(), 8);
  EXPECT_EQ(StandardTreatyNotes().first(), QStringLiteral("Ждем подтверждения "));
  QStringList written;
  ASSERT_TRUE(Run([&] { written = ExportTreaties(S()); }));
  ASSERT_EQ(written.size(), 1);
  // The note "Заключен?" ends the name as "Заключенли": the question mark, which Windows does not
  // allow in file names, is replaced by "ли". Turns are padded to three digits.
  EXPECT_EQ(written[0], dir(QStringLiteral("!!Export/G_t_A_B_[turn1=005_turn2=015]_(01_02_2002)_Заключенли.txt")));
  EXPECT_EQ(dialogs.Said().last(), QStringLiteral("Message: Готово"));

  // Runs parallel to the sort items: the item at place i must select the index at place i. A new
  // sort item needs its index added here at the same place.
  const QStringList indexes{kTurn2, kRace2, kRace1, kTurn1, kDate1};
  for (qsizetype i = 0; i < TreatySortItems().size(); ++i) {
    SelectTreatySort(S(), TreatySortItems()[i]);
    EXPECT_EQ(T().treaties.Index(), indexes[i]);
  }
}

// An entry is a colour, a comma and a comment. A missing colour becomes clYellow, and "по N-й" is
// added after the old comment, with a blank between only if there was one. An empty turn is not
// caught: it gives "по -й".
TEST(ProposedClientNote, FromTheEntryThereNow) {
  const struct {
    const char* entry;
    const char* turn;
    const char* colour;
    const char* comment;
  } cases[] = {
      {"", "25", "clYellow", "по 25-й"},
      {" clRed,Мир ", "25", "clRed", "Мир по 25-й"},
      {"clBlue", "25", "clBlue", "по 25-й"},
      {",Мир", "25", "clYellow", "Мир по 25-й"},
      {"clRed,Мир", "", "clRed", "Мир по -й"},
  };
  for (const auto& c : cases) {
    const ClientRaceNote note = ProposedClientNote(QString::fromUtf8(c.entry), QString::fromUtf8(c.turn));
    EXPECT_EQ(note.colour, QString::fromUtf8(c.colour)) << c.entry;
    EXPECT_EQ(note.comment, QString::fromUtf8(c.comment)) << c.entry;
  }
}

// The comment lands in section "Races"; every other byte of the file stays.
TEST_F(TreatiesTest, TheCommentGoesToTheClientsFileAndNothingElseChanges) {
  // Written here as UTF-8 and converted to Windows-1251 for the file, which lies in the own race's
  // folder, A, inside the game's.
  const QByteArray before = "; client's own\r\n[Common]\r\nOwnKey=1\r\n\r\n[Races]\r\nB=clRed,Мир\r\nC=clBlue\r\n";
  dir.Write(QStringLiteral("G/A/GComm.ini"), EncodeCp1251(QString::fromUtf8(before)));
  dialogs.inputs.push_back(QStringLiteral("20"));
  dialogs.inputs.push_back(QStringLiteral(" Мир навсегда "));
  ASSERT_TRUE(Run([&] { NewTreaty(S()); }));
  // The proposal is built from B's present entry: the old comment "Мир" with the new last turn.
  EXPECT_EQ(dialogs.Said().last(), QStringLiteral("Input: Комментарий к расе в GComm | Введите (для B) | Мир по 20-й"));
  // The typed comment is trimmed and replaces the old one whole, while the colour clRed stays.
  // Comparing the entire file also guards the comment line, the other section and C's entry.
  EXPECT_EQ(DecodeCp1251(dir.Read(QStringLiteral("G/A/GComm.ini"))),
            QString::fromUtf8("; client's own\r\n[Common]\r\nOwnKey=1\r\n\r\n[Races]\r\nB=clRed,Мир навсегда\r\nC=clBlue\r\n"));
}

}  // namespace
}  // namespace zunt
