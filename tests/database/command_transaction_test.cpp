// A command's writes to the store are one transaction: a failed command
// leaves the store and the tables as they were before it.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QFileInfo>
#include <QSqlDriver>

#include "app/errors.h"
#include "commands/correspondence/letter_commands.h"
#include "commands/games/games.h"
#include "commands/session/refresh.h"
#include "support/full_disk.h"
#include "support/session_fixture.h"

namespace zunt {
namespace {

using namespace fields;

class CommandTransactionTest : public test::SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    NewGameNamed(QStringLiteral("G"));
    for (const char* race : {"Vega", "Lyra"}) AddRace(QString::fromLatin1(race));
    S().yourRace = QStringLiteral("Vega");
    SelectRace(QStringLiteral("Lyra"));
    ASSERT_TRUE(RunCommand(S(), [&] { RecordIncomingLetter(S(), QStringLiteral("первое")); }));
    // Answered: the race owes no reply.
    T().races.SetValue(kYesLetter, 0);
    T().races.Post();
    ClearShown();
  }
  int StoredLetters() { return CountRows(QStringLiteral("Mails")); }
  int StoredMark() {
    QSqlQuery q = S().store->Run(QStringLiteral("SELECT YESLETTER FROM Races WHERE RACE = ?"), {QStringLiteral("Lyra")});
    return q.next() ? q.value(0).toInt() : -1;
  }
  // What the list shows, one text a letter.
  QStringList ShownLetters() {
    QStringList texts;
    for (int i = 0; i < T().mails.Count(); ++i) texts << T().mails.ValueAt(i, kMail).toString();
    return texts;
  }
  sqlite3* Handle() {
    const QVariant v = S().store->Database().driver()->handle();
    return *static_cast<sqlite3* const*>(v.constData());
  }
};

// However it ends early, nothing of it is stored and the lists show the
// store again; a command that ends well keeps all of it.
TEST_F(CommandTransactionTest, AFailedCommandLeavesTheStoreAndTheListsAsBefore) {
  const struct {
    const char* title;
    std::function<void()> end;
    bool ok;
    QString shown;
  } cases[] = {
      {"ends well", [] {}, true, {}},
      {"a refusal", [] { throw MyInvalid(QStringLiteral("нельзя")); }, false, QStringLiteral("Message: нельзя")},
      {"a file that cannot be written", [] { throw FileError(QStringLiteral("Ошибка записи файла : \"x\"")); }, false,
       QStringLiteral("ErrorBox: Ошибка записи файла : \"x\"")},
      {"a failure of the store", [] { throw StoreError(QStringLiteral("Ошибка базы данных")); }, false,
       QStringLiteral("ErrorBox: Ошибка базы данных")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    const int before = StoredLetters();
    const QStringList shownBefore = ShownLetters();
    ClearShown();
    EXPECT_EQ(RunCommand(S(), [&] {
                RecordIncomingLetter(S(), QStringLiteral("второе"));
                c.end();
              }),
              c.ok);
    EXPECT_EQ(StoredLetters(), before + (c.ok ? 1 : 0));
    EXPECT_EQ(StoredMark(), c.ok ? 1 : 0);
    EXPECT_EQ(ShownLetters(), c.ok ? shownBefore + QStringList{QStringLiteral("второе")} : shownBefore);
    EXPECT_EQ(T().races.Integer(kYesLetter), c.ok ? 1 : 0);
    EXPECT_EQ(dialogs.shown, c.shown.isEmpty() ? QStringList() : QStringList{c.shown});
    // Back to the state of the next case.
    if (c.ok) {
      T().races.SetValue(kYesLetter, 0);
      T().races.Post();
    }
  }
}

// A command run inside another (a page's command while a command runs)
// joins it: its failure undoes its own part, the outer command goes on and
// keeps the rest.
TEST_F(CommandTransactionTest, ANestedCommandThatFailsUndoesItsOwnPartOnly) {
  EXPECT_TRUE(RunCommand(S(), [&] {
    RecordIncomingLetter(S(), QStringLiteral("внешнее 1"));
    EXPECT_FALSE(RunCommand(S(), [&] {
      RecordIncomingLetter(S(), QStringLiteral("внутреннее"));
      throw FileError(QStringLiteral("сбой"));
    }));
    RecordIncomingLetter(S(), QStringLiteral("внешнее 2"));
  }));
  EXPECT_EQ(ShownLetters(), (QStringList{QStringLiteral("первое"), QStringLiteral("внешнее 1"), QStringLiteral("внешнее 2")}));
  EXPECT_EQ(S().store->Column(QStringLiteral("SELECT MAIL FROM Mails ORDER BY NUM")), ShownLetters());
  EXPECT_EQ(S().store->Column(QStringLiteral("SELECT NUM FROM Mails ORDER BY NUM")),
            (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
}

// A disk that fills while the letter is written (a real file-size limit):
// the command fails, nothing of it is stored or shown, and the next letter
// is stored as any.
TEST_F(CommandTransactionTest, ADiskThatFillsFailsTheWholeCommandAndPoisonsNothing) {
  const QString store = S().store->Path();
  const qint64 largest = std::max(QFileInfo(store).size(), QFileInfo(store + QStringLiteral("-wal")).size());
  bool ok = true;
  {
    const test::FileSizeLimit limit(largest + 128 * 1024);
    ok = RunCommand(S(), [&] { RecordIncomingLetter(S(), QStringLiteral("длинное письмо ").repeated(40000)); });
  }
  EXPECT_FALSE(ok);
  ASSERT_EQ(dialogs.shown.size(), 1);
  // said as the disk it is: a write error of the store
  EXPECT_TRUE(dialogs.shown[0].startsWith(QStringLiteral("ErrorBox: Ошибка записи файла : \"") + store))
      << dialogs.shown[0].toStdString();
  EXPECT_EQ(StoredLetters(), 1);
  EXPECT_EQ(StoredMark(), 0);
  EXPECT_EQ(ShownLetters(), QStringList{QStringLiteral("первое")});
  EXPECT_TRUE(RunCommand(S(), [&] { RecordIncomingLetter(S(), QStringLiteral("короткое")); }));
  EXPECT_EQ(S().store->Column(QStringLiteral("SELECT MAIL FROM Mails ORDER BY NUM")),
            (QStringList{QStringLiteral("первое"), QStringLiteral("короткое")}));
}

// A letter SQLite refuses to take (here: longer than the connection allows)
// fails its command; the letter after it is stored through the same kept
// statement.
TEST_F(CommandTransactionTest, ALetterTheStoreRefusedLeavesTheNextOneToBeStored) {
  sqlite3_limit(Handle(), SQLITE_LIMIT_LENGTH, 100000);
  EXPECT_FALSE(RunCommand(S(), [&] { RecordIncomingLetter(S(), QString(200000, u'x')); }));
  ASSERT_EQ(dialogs.shown.size(), 1);
  EXPECT_FALSE(dialogs.shown[0].contains(QStringLiteral("Parameter count mismatch")));
  ClearShown();
  EXPECT_TRUE(RunCommand(S(), [&] { RecordIncomingLetter(S(), QStringLiteral("следующее")); }))
      << dialogs.shown.join(u'\n').toStdString();
  EXPECT_EQ(ShownLetters(), (QStringList{QStringLiteral("первое"), QStringLiteral("следующее")}));
  EXPECT_EQ(StoredLetters(), 2);
}

// A game the failed command made leaves the list, and the views go with
// the cursor to the game it lands on.
TEST_F(CommandTransactionTest, AGameAFailedCommandMadeLeavesTheListAndTheViews) {
  EXPECT_FALSE(RunCommand(S(), [&] {
    CreateGame(S(), QStringLiteral("Nova"));
    EXPECT_EQ(S().Game(), QStringLiteral("Nova"));
    throw FileError(QStringLiteral("сбой"));
  }));
  EXPECT_EQ(T().games.Count(), 1);
  EXPECT_EQ(S().Game(), QStringLiteral("G"));
  EXPECT_EQ(T().races.Count(), 2);
  EXPECT_EQ(CountRows(QStringLiteral("games")), 1);
}

}  // namespace
}  // namespace zunt
