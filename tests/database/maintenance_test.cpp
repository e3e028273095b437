/*
 * Exercises the two commands that work on the whole store, packing and deleting everything,
 * through RunCommand and with answers queued in the fake dialogs. The fixture fills three games
 * with two races each, one catalogue entry and one letter, so every count below follows from those
 * numbers. The last test builds its session by hand, because it needs a start that fails, and
 * checks that both commands then refuse with a single message.
 */
#include <gtest/gtest.h>

#include "commands/games/games.h"
#include "commands/games/maintenance.h"
#include "support/session_fixture.h"

namespace zunt {
namespace {

class MaintenanceTest : public test::SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    for (const QString& g : {QStringLiteral("Gamma"), QStringLiteral("alpha"), QStringLiteral("Beta")}) {
      NewGameNamed(g);
      AddRace(QStringLiteral("R1"));
      AddRace(QStringLiteral("R2"));
    }
    T().catalogue.Append({1, QStringLiteral("Союзы")});
    S().store->Run(QStringLiteral("INSERT INTO Mails (GAME, NUM) VALUES ('Beta', 1)"));
    // Creating games and races may leave entries in the dialog log, and the tests compare that log
    // as a whole.
    ClearShown();
  }
};

TEST_F(MaintenanceTest, PackingKeepsEveryRecordInOrderAndSelectsTheFirstGame) {
  dialogs.okCancel = {true, true};
  SelectGame(QStringLiteral("Gamma"));
  RunCommand(S(), [&] { DeleteSelectedGame(S()); });
  ClearShown();
  ASSERT_TRUE(RunCommand(S(), [&] { PackAndReindex(S()); })) << dialogs.shown.join(u'\n').toStdString();
  EXPECT_EQ(dialogs.shown, (QStringList{QStringLiteral("Beep: default"), QStringLiteral("Message: Готово !")}));
  EXPECT_EQ(T().games.Count(), 2);
  // By plain character codes "Beta" would come before "alpha"; the list puts alpha first.
  EXPECT_EQ(T().games.ValueAt(0, fields::kGame).toString(), QStringLiteral("alpha"));
  EXPECT_EQ(S().Game(), QStringLiteral("alpha"));
  // The race list follows the selected game and has its 2 races, while CountRows below counts the
  // whole table: 6 races less the 2 of Gamma make 4.
  EXPECT_EQ(T().races.Count(), 2);
  EXPECT_EQ(T().catalogue.Count(), 1);
  EXPECT_EQ(CountRows(QStringLiteral("Races")), 4);
  for (Table* t : T().InOrder()) EXPECT_TRUE(t->IsOpen()) << t->Name().toStdString();
}

TEST_F(MaintenanceTest, DeletingEverythingAsksTwiceAndKeepsTheCatalogue) {
  // Answers are used in the order of the questions: yes to the first, no to the last, after which
  // all three games must still be there.
  dialogs.okCancel = {true, false};
  RunCommand(S(), [&] { DeleteEverything(S()); });
  EXPECT_EQ(dialogs.shown, (QStringList{QStringLiteral("Beep: default"),
                                        QStringLiteral("OkCancel(confirmation): Вы желаете удалить ВСЕ из Базы Данных ?"),
                                        QStringLiteral("OkCancel(warning): Последний раз спрашиваю. Удалить ВСЕ ?")}));
  EXPECT_EQ(CountRows(QStringLiteral("games")), 3);

  ClearShown();
  dialogs.okCancel = {true, true};
  ASSERT_TRUE(RunCommand(S(), [&] { DeleteEverything(S()); }));
  EXPECT_EQ(dialogs.shown.last(), QStringLiteral("Message: Готово ! Но все каталоги с играми удалите самостоятельно !"));
  for (const char* table : {"games", "Races", "Mails"}) EXPECT_EQ(CountRows(QString::fromLatin1(table)), 0) << table;
  EXPECT_EQ(T().catalogue.Count(), 1);
  EXPECT_TRUE(T().games.IsEmpty());
  // The records go but the game folders stay, which is what the closing message tells the user.
  EXPECT_TRUE(dir.Exists(QStringLiteral("Beta")));
}

// The tables never opened (a broken store at start): both commands say so
// and touch nothing.
TEST(MaintenanceAfterAFailedStart, SaysTheStoreIsNotOpen) {
  test::TempFolder dir;
  // A run of the letter x lacks the header SQLite expects, so the file exists but cannot be opened
  // as a database.
  dir.Write(QStringLiteral("Zunt.db"), QByteArray(4096, 'x'));
  const Workspace ws(dir.path());
  test::FakeDialogs dialogs;
  test::FakeDesktop desktop;
  test::FakeClock clock;
  test::FakeLocale locale;
  const auto session = BuildSession(ws, {dialogs, desktop, clock, locale});
  ASSERT_FALSE(RunCommand(*session, [&] { StartSession(*session); }, false));
  for (const auto& command : {PackAndReindex, DeleteEverything}) {
    // Cleared in each round, since the failed start and the command before have left their own
    // messages.
    dialogs.shown.clear();
    EXPECT_FALSE(RunCommand(*session, [&] { command(*session); }));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0], QStringLiteral("ErrorBox: База данных не открыта : \"") + dir(QStringLiteral("Zunt.db")) +
                                    QStringLiteral("\". Команда не выполнена; закройте программу и проверьте этот файл."));
  }
  EXPECT_EQ(dir.Read(QStringLiteral("Zunt.db")), QByteArray(4096, 'x'));
}

}  // namespace
}  // namespace zunt
