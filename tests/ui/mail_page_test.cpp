// The mail list as a player uses it: the player's race chosen, a letter
// taken from the clipboard, the reply; the grids show what they mean.
#include <QAction>
#include <QLineEdit>
#include <QApplication>
#include <QTabWidget>
#include <QGroupBox>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>

#include "database/fields.h"
#include "commands/session/session.h"
#include "support/fake_session.h"
#include "ui/dialogs/cipher_dialog.h"
#include "ui/main_window.h"
#include "ui/table_model.h"
#include "two_race_game.h"
#include "ui_test_support.h"

using namespace zunt;
using namespace zunt::test;

namespace {

int RowOfRace(const Session& s, const QString& race) {
  for (int i = 0; i < s.tables.races.Count(); ++i)
    if (s.tables.races.ValueAt(i, fields::kRace).toString() == race) return i;
  return -1;
}

// Vega made the player's race (password "pw"), then a letter from Lyra
// taken from the clipboard; what was said before the letter is forgotten.
void LetterFromLyraToVega(MainWindow& window, FakeSession& fake) {
  Session& s = fake.session;
  s.tables.races.MoveTo(RowOfRace(s, QStringLiteral("Vega")));
  fake.dialogs.inputs.push_back(QStringLiteral("pw"));
  fake.dialogs.okCancel = {false};
  ActionNamed(window, "makeYourRace")->trigger();
  s.tables.races.MoveTo(RowOfRace(s, QStringLiteral("Lyra")));
  fake.desktop.clipboard = QStringLiteral("Привет от Lyra");
  fake.dialogs.shown.clear();
  ActionNamed(window, "recordIncomingLetter")->trigger();
}

}  // namespace

class MailPageTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void anIncomingLetterAndItsReply();
  void typingIntoANewLetterStaysAtTheCursor();
  void theCipherDialogGivesTheLetterBack();
  void aMemberAddedWithTheNavigatorIsTypedIntoTheRoster();
  void theWallTeamAndTreatyPagesEachOnce();
  void aCellsRolesTogetherAreItsRolesOneByOne();
};

void MailPageTest::anIncomingLetterAndItsReply() {
  QTemporaryDir dir;
  FakeSession fake{dir.path()};
  MainWindow window{fake.session};
  Session& s = fake.session;
  ShowWithGameOfTwoRaces(window, fake);

  auto* races = Named<QTableView>(window, "racesGrid");
  auto* mails = Named<QTableView>(window, "mailGrid");
  QVERIFY(races && mails);
  LetterFromLyraToVega(window, fake);
  QCOMPARE(s.yourRace, QStringLiteral("Vega"));
  const QModelIndex lyraName = races->model()->index(RowOfRace(s, QStringLiteral("Lyra")), 0);
  QCOMPARE(races->model()->data(lyraName, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));

  ActionNamed(window, "replyToLetter")->trigger();
  QVERIFY2(fake.dialogs.Said().isEmpty(), qPrintable(fake.dialogs.Said().join(u'\n')));
  QCOMPARE(mails->model()->rowCount(), 2);
  // The incoming letter's number on yellow, the reply's not.
  QCOMPARE(mails->model()->data(mails->model()->index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
  QVERIFY(!mails->model()->data(mails->model()->index(1, 0), Qt::BackgroundRole).isValid());
  QCOMPARE(mails->model()->data(mails->model()->index(1, 0), Qt::DisplayRole).toString(), QStringLiteral("2"));
  QVERIFY(s.tables.mails.Lines(fields::kMail).first().startsWith(QStringLiteral("#mail G Lyra G pw")));
  // Answered: the race is no longer shown as owed a letter.
  QVERIFY(races->model()->data(lyraName, Qt::ForegroundRole).value<QColor>() != QColor(Qt::red));

  // What is typed into the letter is stored when another race is chosen.
  QPlainTextEdit* memo = nullptr;
  for (auto* m : window.findChildren<QPlainTextEdit*>())
    if (m->toPlainText().startsWith(QStringLiteral("#mail "))) memo = m;
  QVERIFY(memo);
  memo->setFocus();
  memo->moveCursor(QTextCursor::End);
  QTest::keyClicks(memo, QStringLiteral("P.S. typed"));
  s.tables.races.MoveTo(RowOfRace(s, QStringLiteral("Vega")));
  QSqlQuery q = s.store->Run(QStringLiteral("SELECT MAIL FROM Mails WHERE NUM = 2"));
  QVERIFY(q.next());
  QVERIFY2(q.value(0).toString().endsWith(QStringLiteral("P.S. typed")), qPrintable(q.value(0).toString()));

  // The navigator bar deletes the current letter once the player agrees.
  s.tables.races.MoveTo(RowOfRace(s, QStringLiteral("Lyra")));
  QCOMPARE(mails->model()->rowCount(), 2);
  fake.dialogs.okCancel = {false, true};
  ActionNamed(window, "mailNavigatorDelete")->trigger();
  QCOMPARE(mails->model()->rowCount(), 2);
  ActionNamed(window, "mailNavigatorDelete")->trigger();
  QCOMPARE(mails->model()->rowCount(), 1);
  QCOMPARE(fake.dialogs.Said().last(), QStringLiteral("OkCancel(confirmation): Удалить запись ?"));
  ActionNamed(window, "mailNavigatorFirst")->trigger();
  QCOMPARE(s.tables.mails.Integer(fields::kItsIn), 1);
}

// The new letter's text ends in an empty line, which reads back without
// it: the first key typed must not show the text anew, sending the cursor
// to the start.
void MailPageTest::typingIntoANewLetterStaysAtTheCursor() {
  QTemporaryDir dir;
  FakeSession fake{dir.path()};
  MainWindow window{fake.session};
  Session& s = fake.session;
  ShowWithGameOfTwoRaces(window, fake);
  window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  MakeVegaYourRace(window, fake);
  ActionNamed(window, "newLetter")->trigger();
  QPlainTextEdit* memo = nullptr;
  for (auto* m : window.findChildren<QPlainTextEdit*>())
    if (m->toPlainText().startsWith(QStringLiteral("#mail "))) memo = m;
  QVERIFY(memo);
  QVERIFY(memo->toPlainText().endsWith(u'\n'));
  memo->setFocus();
  QTextCursor cursor = memo->textCursor();
  cursor.setPosition(memo->toPlainText().indexOf(u'\n'));  // the end of the first line
  memo->setTextCursor(cursor);
  QTest::keyClicks(memo, QStringLiteral(" typed"));
  QCOMPARE(memo->toPlainText().section(u'\n', 0, 0), QStringLiteral("#mail G Lyra G pw typed"));
  QCOMPARE(s.tables.mails.Lines(fields::kMail).value(0), QStringLiteral("#mail G Lyra G pw typed"));
}

// A Cyrillic letter enciphered, the result pasted back and deciphered.
void MailPageTest::theCipherDialogGivesTheLetterBack() {
  CipherDialog dialog;
  auto* source = dialog.findChild<QPlainTextEdit*>(QStringLiteral("cipherSource"));
  auto* result = dialog.findChild<QPlainTextEdit*>(QStringLiteral("cipherResult"));
  QVERIFY(source && result);
  auto* resultBox = qobject_cast<QGroupBox*>(result->parentWidget());
  QVERIFY(resultBox);
  const QString letter = QStringLiteral("Привет от расы Vega\n\n\tСоюз, turn 12 !");
  source->setPlainText(letter);
  dialog.findChild<QPushButton*>(QStringLiteral("encipher"))->click();
  QCOMPARE(resultBox->title(), QStringLiteral("Результат :  Шифровка"));
  const QString enciphered = result->toPlainText();
  QVERIFY(enciphered != letter);
  QCOMPARE(enciphered.split(u'\n').size(), 3);
  source->setPlainText(enciphered);
  dialog.findChild<QPushButton*>(QStringLiteral("decipher"))->click();
  QCOMPARE(result->toPlainText(), letter);
  QCOMPARE(resultBox->title(), QStringLiteral("Результат :  Расшифровка"));
  dialog.findChild<QPushButton*>(QStringLiteral("cipherHelp"))->click();
  QCOMPARE(result->toPlainText().split(u'\n'), CipherHelpLines());
}

// The navigator's insert opens the new row's first cell for typing.
void MailPageTest::aMemberAddedWithTheNavigatorIsTypedIntoTheRoster() {
  QTemporaryDir dir;
  FakeSession fake{dir.path()};
  MainWindow window{fake.session};
  window.show();
  fake.dialogs.inputs.push_back(QStringLiteral("G"));
  ActionNamed(window, "newGame")->trigger();
  auto* roster = Named<QTableView>(window, "rosterGrid");
  window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  auto* games = Named<QTabWidget>(window, "gameNotebook");
  for (int i = 0; i < games->count(); ++i)
    if (games->tabText(i) == QLatin1String("Team")) games->setCurrentIndex(i);
  auto* team = Named<QTabWidget>(window, "teamNotebook");
  team->setCurrentIndex(1);
  fake.dialogs.shown.clear();
  ActionNamed(window, "rosterNavigatorInsert")->trigger();
  QVERIFY2(fake.dialogs.Said().isEmpty(), qPrintable(fake.dialogs.Said().join(u'\n')));
  QWidget* focus = QApplication::focusWidget();
  QVERIFY2(focus && (focus == roster || roster->isAncestorOf(focus)), focus ? qPrintable(focus->objectName()) : "none");
  QTest::keyClicks(focus, QStringLiteral("Ann"));
  QTest::keyClick(focus, Qt::Key_Return);
  // The record is stored once the editor has closed, a moment later.
  QTRY_VERIFY_WITH_TIMEOUT(fake.session.tables.roster.GetState() == Table::State::Browse, 5000);
  QSqlQuery q = fake.session.store->Run(QStringLiteral("SELECT NICK, GAME FROM LTeam"));
  QVERIFY(q.next());
  QCOMPARE(q.value(0).toString(), QStringLiteral("Ann"));
  QCOMPARE(q.value(1).toString(), QStringLiteral("G"));
}

// Each of the game's three other channels driven once through its menu.
void MailPageTest::theWallTeamAndTreatyPagesEachOnce() {
  QTemporaryDir dir;
  FakeSession fake{dir.path()};
  MainWindow window{fake.session};
  Session& s = fake.session;
  ShowWithGameOfTwoRaces(window, fake);
  s.yourRace = QStringLiteral("Vega");
  s.tables.races.First();  // Lyra

  fake.desktop.clipboard = QStringLiteral("всем от Lyra");
  ActionNamed(window, "wallRecordIncoming")->trigger();
  ActionNamed(window, "wallNewOwn")->trigger();
  auto* wall = Named<QTableView>(window, "wallGrid");
  QCOMPARE(wall->model()->rowCount(), 2);
  QCOMPARE(wall->model()->data(wall->model()->index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(Qt::blue));
  QCOMPARE(wall->model()->data(wall->model()->index(0, 0), Qt::ForegroundRole).value<QColor>(), QColor(Qt::cyan));

  auto* nick = Named<QLineEdit>(window, "nickField");
  QVERIFY(nick);
  nick->setText(QStringLiteral("Bob"));
  Q_EMIT nick->textEdited(QStringLiteral("Bob"));
  ActionNamed(window, "teamNewOwn")->trigger();
  QCOMPARE(s.tables.team.Text(fields::kRaceFrom), QStringLiteral("Bob"));

  fake.dialogs.inputs.push_back(QStringLiteral("3"));
  fake.dialogs.inputs.push_back(std::nullopt);
  ActionNamed(window, "newTreaty")->trigger();
  auto* treaties = Named<QTableView>(window, "treatyGrid");
  QCOMPARE(treaties->model()->rowCount(), 1);
  // On turn 0 a treaty to turn 3 has three turns left: aqua.
  QCOMPARE(treaties->model()->data(treaties->model()->index(0, 4), Qt::BackgroundRole).value<QColor>(),
           QColor(0, 255, 255));
  QVERIFY2(fake.dialogs.Said().filter(QStringLiteral("Message")).isEmpty(), qPrintable(fake.dialogs.Said().join(u'\n')));
}

// A view asks a cell's roles at once: the same values as one by one, with
// the grid's paint run once for them all.
void MailPageTest::aCellsRolesTogetherAreItsRolesOneByOne() {
  QTemporaryDir dir;
  FakeSession fake{dir.path()};
  MainWindow window{fake.session};
  ShowWithGameOfTwoRaces(window, fake);
  LetterFromLyraToVega(window, fake);

  int painted = 0;
  for (const char* name : {"gamesGrid", "racesGrid", "mailGrid"}) {
    auto* model = dynamic_cast<TableModel*>(Named<QTableView>(window, name)->model());
    QVERIFY(model);
    QVERIFY(model->paint);
    QCOMPARE_GT(model->rowCount(), 0);
    const auto inner = model->paint;
    int calls = 0;
    model->paint = [&](int row, int column) {
      ++calls;
      return inner(row, column);
    };
    const int roles[] = {Qt::DisplayRole, Qt::ForegroundRole, Qt::EditRole, Qt::BackgroundRole, Qt::FontRole};
    for (int row = 0; row < model->rowCount(); ++row)
      for (int column = 0; column < model->columnCount(); ++column) {
        const QModelIndex cell = model->index(row, column);
        QModelRoleData together[] = {QModelRoleData(roles[0]), QModelRoleData(roles[1]), QModelRoleData(roles[2]),
                                     QModelRoleData(roles[3]), QModelRoleData(roles[4])};
        calls = 0;
        model->multiData(cell, together);
        QVERIFY(calls <= 1);
        for (const QModelRoleData& one : together) {
          QCOMPARE(one.data(), model->data(cell, one.role()));
          if (one.role() != Qt::DisplayRole && one.role() != Qt::EditRole && one.data().isValid()) ++painted;
        }
      }
    model->paint = inner;
  }
  // The incoming letter's number is on yellow, its race owed an answer.
  QVERIFY(painted >= 2);
}

QTEST_MAIN(MailPageTest)
#include "mail_page_test.moc"

