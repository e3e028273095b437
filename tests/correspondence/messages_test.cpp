/*
 * Checks wall and team messages from skeleton text to stored row, mail request, export file and
 * game archive. The tests run the commands inside a session whose fixture captures what the
 * dialogs say and which mails are asked for, then compare the tables, the ini file and the folders
 * with exact expected values. Most commands work on shared session state: the own race, the nick,
 * the selected race and the row under each table's cursor. A test therefore sets these first, and
 * clears the captured dialog lines before the step whose words it checks.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "app/ini_file.h"
#include "app/text_files.h"
#include "commands/correspondence/game_archive.h"
#include "commands/correspondence/letter_commands.h"
#include "commands/correspondence/message_commands.h"
#include "commands/session/refresh.h"
#include "support/session_fixture.h"

namespace zunt {
namespace {

using namespace fields;

TEST(MessageSkeletons, ByteForByte) {
  EXPECT_EQ(WallSkeleton(QStringLiteral("G"), QStringLiteral("pw"), QStringLiteral("Vega"), QStringLiteral("06.04.2002 10:00:00"), 12),
            (QStringList{QStringLiteral("#wall G pw"), QStringLiteral("Привет"), QString(), QString(), QString(),
                         QStringLiteral("Пока"), QStringLiteral("   С уважением, Vega"),
                         QStringLiteral("   Дата : 06.04.2002 10:00:00   Ход N : 12"), QStringLiteral("#end"), QString()}));
  // A team message carries no "#wall" and "#end" lines. Without a turn number the last label
  // stays, with its trailing space and nothing after it.
  EXPECT_EQ(TeamSkeleton(QStringLiteral("Bob"), QStringLiteral("Vega"), QStringLiteral("06.04.2002 10:00:00"), std::nullopt),
            (QStringList{QStringLiteral("Привет"), QString(), QString(), QString(), QStringLiteral("Пока"),
                         QStringLiteral("   Bob [Vega]"), QStringLiteral("Дата  : 06.04.2002 10:00:00"),
                         QStringLiteral("Ход N : "), QString()}));
}

// Each test starts in game "G" on turn 5, with "Vega" as the own race and "Lyra" selected. The
// nick is left for the test to set, as some tests need it unset.
class MessagesTest : public test::SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    NewGameNamed(QStringLiteral("G"));
    T().games.SetValue(kNumTurn, 5);
    T().games.Post();
    for (const char* race : {"Vega", "Lyra"}) AddRace(QString::fromLatin1(race));
    S().yourRace = QStringLiteral("Vega");
    S().yourRacePassword = QStringLiteral("pw");
    SelectRace(QStringLiteral("Lyra"));
    // Drops whatever the setup itself made the dialogs say, so that checks of the whole list see
    // the test's own messages only.
    ClearShown();
  }
  // True when the body ends normally. A refusal thrown inside it is shown as a dialog message and
  // gives false; a command that merely says something and returns still gives true.
  bool Run(const std::function<void()>& body) { return RunCommand(S(), body); }
  void AddMember(const char* nick, const char* email) {
    T().roster.Insert();
    T().roster.SetValue(kNick, QString::fromUtf8(nick));
    T().roster.SetValue(kEmail, QString::fromUtf8(email));
    // The code comes from the row count, so members added one after another get different codes.
    T().roster.SetValue(kCode, T().roster.Count());
    T().roster.Post();
  }
};

// A letter, wall or team message over 4 MB is refused before anything is
// written; one of just 4 MB is kept whole. UTF-8 bytes count, not characters.
TEST_F(MessagesTest, MessagesOver4MegabytesAreRefusedWithoutAWrite) {
  // The team channel refuses to record without a nick, so one is set here; otherwise its cases
  // would fail for a reason other than size.
  S().nick = QStringLiteral("Bob");
  AddMember("Ann", "ann@x");
  // 4 * 1024 * 1024 = 4194304 bytes. Half as many Cyrillic letters, 2097152 at two bytes each,
  // reach exactly this limit, and one letter more makes 4194306.
  constexpr int kLimit = 4 * 1024 * 1024;
  const struct {
    const char* title;
    QString text;
    bool kept;
  } texts[] = {
      {"4 MB of Latin letters", QString(kLimit, u'a'), true},
      {"one byte more", QString(kLimit + 1, u'a'), false},
      {"2 MB of Cyrillic letters, two bytes each", QString(kLimit / 2, u'ж'), true},
      {"one Cyrillic letter more", QString(kLimit / 2 + 1, u'ж'), false},
  };
  // One set of sizes runs through all three ways of recording. Each entry pairs a command with the
  // table it must write to, held by reference so that counts are always current.
  const struct {
    const char* title;
    Table& table;
    std::function<void(const QString&)> record;
  } channels[] = {
      {"letter", T().mails, [&](const QString& text) { RecordIncomingLetter(S(), text); }},
      {"wall", T().wall, [&](const QString& text) { RecordIncomingMessage(S(), Channel::Wall, text, QStringLiteral("Lyra")); }},
      {"team", T().team, [&](const QString& text) { RecordIncomingMessage(S(), Channel::Team, text, QStringLiteral("Ann")); }},
  };
  for (const auto& channel : channels) {
    for (const auto& t : texts) {
      SCOPED_TRACE(std::string(channel.title) + ": " + t.title);
      ClearShown();
      // Kept messages stay in the table from case to case, so the check is on growth by one or
      // none, not on an absolute count.
      const int before = channel.table.Count();
      EXPECT_EQ(Run([&] { channel.record(t.text); }), t.kept);
      EXPECT_EQ(channel.table.Count(), before + (t.kept ? 1 : 0));
      if (t.kept) {
        // The text column is found as the last field of each table's definition, so this check
        // depends on that column order. A plain comparison inside EXPECT_TRUE keeps a failure from
        // printing two texts of up to 4 MB.
        EXPECT_TRUE(channel.table.Lines(channel.table.Def().fields.last().name).value(0) == t.text);
      } else {
        EXPECT_EQ(dialogs.shown, QStringList{QStringLiteral("Message: Письмо больше 4 МБ — не записано")});
      }
    }
  }
}

// The wall and the team each count from 1. The wall gets number 1 while Lyra is selected and
// number 2 after the switch to Vega, so the number does not restart with the race; the team then
// starts at 1 again.
TEST_F(MessagesTest, WallAndTeamAreNumberedEachOnItsOwnWhateverTheRace) {
  S().nick = QStringLiteral("Bob");
  AddMember("Ann", "ann@x");
  int number = 0;
  ASSERT_TRUE(Run([&] { number = RecordIncomingMessage(S(), Channel::Wall, QStringLiteral("всем"), S().Race()); }));
  EXPECT_EQ(number, 1);
  SelectRace(QStringLiteral("Vega"));
  ASSERT_TRUE(Run([&] { number = NewOwnMessage(S(), Channel::Wall); }));
  EXPECT_EQ(number, 2);
  EXPECT_EQ(T().wall.Text(kRaceFrom), QStringLiteral("Vega"));
  EXPECT_EQ(T().wall.Lines(kWall).first(), QStringLiteral("#wall G pw"));
  EXPECT_EQ(T().wall.Lines(kWall).mid(8), (QStringList{QStringLiteral("#end"), QString()}));
  // No text or sender is passed here. The sender then comes from the roster, where Ann is the only
  // member, although the own nick is Bob.
  ASSERT_TRUE(Run([&] { number = RecordIncomingMessage(S(), Channel::Team); }));
  EXPECT_EQ(number, 1);
  EXPECT_EQ(T().team.Text(kRaceFrom), QStringLiteral("Ann"));
  EXPECT_EQ(T().team.Integer(kItsIn), 1);
  ASSERT_TRUE(Run([&] { number = NewOwnMessage(S(), Channel::Team); }));
  EXPECT_EQ(number, 2);
  EXPECT_EQ(T().team.Text(kRaceFrom), QStringLiteral("Bob"));
  EXPECT_EQ(T().races.Integer(kYesLetter), 0);  // messages owe no answer
}

// The two channels need different things: the wall asks for the own race, the team for the own
// nick. Both are cleared, so each message shows which one its channel looks at.
TEST_F(MessagesTest, RecordingIsRefusedWithoutYourRaceOrNick) {
  S().yourRace.clear();
  S().nick.clear();
  EXPECT_FALSE(Run([&] { NewOwnMessage(S(), Channel::Wall); }));
  EXPECT_FALSE(Run([&] { RecordIncomingMessage(S(), Channel::Team); }));
  EXPECT_EQ(dialogs.Said(), (QStringList{QStringLiteral("Message: Не задана Ваша Раса"),
                                         QStringLiteral("Message: Не задан Ваш Nick")}));
  // One sum covers both tables: 0 means that neither refused command left a row behind.
  EXPECT_EQ(CountRows(QStringLiteral("Wall")) + CountRows(QStringLiteral("Team")), 0);
}

// Typing stores the trimmed nick at once, without waiting for the field to be left. Leaving the
// field also returns the text to show: "  Bob " gives "Bob", and blanks alone give the own race,
// "Vega", which is written to the ini file too.
TEST_F(MessagesTest, TheNickIsWrittenAtEveryChangeAndFilledWhenLeftEmpty) {
  const QString ini = dir(QStringLiteral("G/G.ini"));
  NickTyped(S(), QStringLiteral("  Bo"));
  EXPECT_EQ(ReadIniString(ini, QStringLiteral("NOW"), QStringLiteral("YourNickInTeamNow"), {}), QStringLiteral("Bo"));
  NickTyped(S(), QStringLiteral("  Bob "));
  EXPECT_EQ(ReadIniString(ini, QStringLiteral("NOW"), QStringLiteral("YourNickInTeamNow"), {}), QStringLiteral("Bob"));
  EXPECT_EQ(NickLeft(S(), QStringLiteral("  Bob ")), QStringLiteral("Bob"));
  EXPECT_EQ(NickLeft(S(), QStringLiteral("   ")), QStringLiteral("Vega"));
  EXPECT_EQ(ReadIniString(ini, QStringLiteral("NOW"), QStringLiteral("YourNickInTeamNow"), {}), QStringLiteral("Vega"));
  // No half-written file is ever left beside it.
  EXPECT_EQ(QDir(dir(QStringLiteral("G"))).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("G.ini")});
}

TEST_F(MessagesTest, TheTeamAddressesKeepAPlaceForAMemberWithout) {
  AddMember("Ann", " ann@x ");
  AddMember("Bob", "");
  AddMember("Cid", "cid@x");
  RebuildTeamEmailList(S());
  // Every member adds an address and a semicolon, even when the address is empty. Bob's missing
  // one gives the double semicolon, so the third place still belongs to the third member. Blanks
  // around an address are cut.
  EXPECT_EQ(S().teamEmailList, QStringLiteral("ann@x;;cid@x;"));
  EXPECT_EQ(T().roster.Position(), 0);
}

// Each command names what the incoming message is not; nothing leaves.
TEST_F(MessagesTest, SendingAnIncomingMessageIsRefusedInTheCommandsOwnWords) {
  S().nick = QStringLiteral("Bob");
  AddMember("Ann", "ann@x");
  // The two incoming rows recorded here stay current in their tables, and the commands below act
  // on them.
  ASSERT_TRUE(Run([&] { RecordIncomingMessage(S(), Channel::Wall, QStringLiteral("всем"), S().Race()); }));
  ASSERT_TRUE(Run([&] { RecordIncomingMessage(S(), Channel::Team); }));
  const struct {
    const char* name;
    Channel channel;
    void (*command)(Session&, Channel);
    const char* said;
  } cases[] = {
      {"send wall", Channel::Wall, SendMessage, "Message: Бестолочь! Это не исходящая стенка."},
      {"save and send wall", Channel::Wall, SaveAndSendMessage, "Message: Бестолочь! Это не исходящее письмо."},
      {"send team", Channel::Team, SendMessage, "Message: Бестолочь! Это не исходящее сообщение."},
      {"save and send team", Channel::Team, SaveAndSendMessage, "Message: Бестолочь! Это не исходящее сообщение."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClearShown();
    // The refusal is a message followed by a normal return, so the command counts as successful
    // and Run gives true.
    ASSERT_TRUE(Run([&] { c.command(S(), c.channel); }));
    EXPECT_EQ(dialogs.Said(), QStringList{QString::fromUtf8(c.said)});
  }
  // Checked once after all four cases: neither a mail request nor an export file may have come
  // from any of them.
  EXPECT_TRUE(desktop.mailRequests.isEmpty());
  EXPECT_TRUE(QDir(dir(QStringLiteral("!!Export"))).entryList(QDir::Files).isEmpty());
}

TEST_F(MessagesTest, ExportNamesSendingAndTheClosingQuestion) {
  S().nick = QStringLiteral("Bob");
  SelectRace(QStringLiteral("Vega"));
  ASSERT_TRUE(Run([&] { NewOwnMessage(S(), Channel::Wall); }));
  // The number and date are changed from what the command filled in, so the expected name proves
  // that it is built from the stored row. The turn, 5, is the game's.
  T().wall.SetValue(kNum, 3);
  T().wall.SetValue(kDate99, QDate(2002, 2, 1));
  T().wall.Post();
  EXPECT_EQ(MessageExportName(S(), Channel::Wall), QStringLiteral("_w_Vega_Turn_5_(01.02.2002)_3.txt"));
  ASSERT_TRUE(Run([&] { NewOwnMessage(S(), Channel::Team); }));
  T().team.SetValue(kNum, 3);
  T().team.SetValue(kDate99, QDate(2002, 2, 1));
  T().team.Post();
  EXPECT_EQ(MessageExportName(S(), Channel::Team), QStringLiteral("_t_Bob_Turn_5_(01.02.2002)_3.txt"));

  T().games.SetValue(kEmailMail, QStringLiteral("server@galaxy"));
  // In the subject "###1" becomes the race and "###2" the word "Wall", giving "Vega -> Wall".
  T().games.SetValue(kTopicMail, QStringLiteral("###1 -> ###2"));
  T().games.Post();
  SelectRace(QStringLiteral("Vega"));
  T().wall.Last();
  // Answers the question whether to delete the exported file once the mail has been requested.
  dialogs.okCancel = {true};
  ASSERT_TRUE(Run([&] { SaveAndSendMessage(S(), Channel::Wall); }));
  // The subject is accepted percent-encoded or plain, since the request may hold the address in
  // either form.
  EXPECT_TRUE(desktop.mailRequests.last().startsWith("mailto:server@galaxy?Subject=Vega%20-%3E%20Wall") ||
              desktop.mailRequests.last().startsWith("mailto:server@galaxy?Subject=Vega -> Wall"))
      << desktop.mailRequests.last().toStdString();
  EXPECT_EQ(dialogs.Said().last(), QStringLiteral("OkCancel(confirmation): Удалить файл(стенку) из Экспорта ?"));

  // The team's mail goes to the session's address list as it stands, closing semicolon included,
  // not to the game's server address.
  S().teamEmailList = QStringLiteral("ann@x;");
  T().team.Last();
  ASSERT_TRUE(Run([&] { SendMessage(S(), Channel::Team); }));
  EXPECT_TRUE(desktop.mailRequests.last().startsWith("mailto:ann@x;?Subject=")) << desktop.mailRequests.last().toStdString();

  // The new incoming row becomes current, so the same command that has just sent a message must
  // now refuse.
  ASSERT_TRUE(Run([&] { RecordIncomingMessage(S(), Channel::Team, QStringLiteral("x"), QStringLiteral("Ann")); }));
  ClearShown();
  ASSERT_TRUE(Run([&] { SendMessage(S(), Channel::Team); }));
  EXPECT_EQ(dialogs.Said(), QStringList{QStringLiteral("Message: Бестолочь! Это не исходящее сообщение.")});

  // A nick that would lead elsewhere is refused.
  T().team.SetValue(kRaceFrom, QStringLiteral("../x"));
  T().team.Post();
  ClearShown();
  // The name is built from the sender stored in the row, not from the session's nick, so "../x"
  // reaches it. Here the refusal is thrown, hence false, and the message quotes the rejected name.
  EXPECT_FALSE(Run([&] { SaveMessageToExport(S(), Channel::Team); }));
  EXPECT_TRUE(dialogs.Said().value(0).startsWith(QStringLiteral("Message: Сообщение не сохранено : Имя \"_t_../x_Turn_5")))
      << dialogs.Said().join(u'\n').toStdString();
}

// The game archive now holds the wall and the team as they were kept.
TEST_F(MessagesTest, TheGameArchiveWritesTheWallAndTheTeam) {
  S().nick = QStringLiteral("Bob");
  ASSERT_TRUE(Run([&] { RecordIncomingMessage(S(), Channel::Wall, QStringLiteral("всем"), QStringLiteral("Lyra")); }));
  ASSERT_TRUE(Run([&] { NewOwnMessage(S(), Channel::Team); }));
  ASSERT_TRUE(Run([&] { ArchiveGame(S()); }));
  const QStringList wall = QDir(dir(QStringLiteral("G/!!WALL"))).entryList(QDir::Files);
  const QStringList team = QDir(dir(QStringLiteral("G/!!TEAM"))).entryList(QDir::Files);
  // Turns are padded to three digits and message numbers to four. The wall puts the sender before
  // the turn and the number after it; the team puts the number first.
  EXPECT_EQ(wall, QStringList{QStringLiteral("G_w_Lyra_turn005_0001_06_04_2002.txt")});
  EXPECT_EQ(team, QStringList{QStringLiteral("G_t_0001_Bob_turn005_06_04_2002.txt")});
  EXPECT_EQ(ReadTextLines(dir(QStringLiteral("G/!!WALL/")) + wall.value(0)), QStringList{QStringLiteral("всем")});
}

}  // namespace
}  // namespace zunt
