// The search in the window: made on first use, a query typed, a hit
// entered (its game, race, page and row selected) and Alt+Left back.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest>

#include "commands/correspondence/letter_commands.h"
#include "commands/games/games.h"
#include "commands/session/session.h"
#include "database/fields.h"
#include "support/fake_session.h"
#include "ui/main_window.h"
#include "ui_test_support.h"

using namespace zunt;
using namespace zunt::test;

// Takes one search from an empty workspace to a jump and back, on a real main window over a fake
// session. The setup gives game Alpha two races and three letters, then leaves the window on Beta,
// so that entering a hit has to change the game and going back has somewhere to return to. The
// stages share one session and one dialog, and each relies on the state the one before it left, so
// their order matters.
class SearchWindowTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void searchesJumpsAndGoesBack();
};

void SearchWindowTest::searchesJumpsAndGoesBack() {
  QTemporaryDir dir;
  FakeSession fake{dir.path()};
  MainWindow window{fake.session};
  Session& s = fake.session;
  window.show();
  for (const char* game : {"Alpha", "Beta"}) {
    // The name must be queued before the action is triggered, since the new game command takes it
    // from there instead of asking.
    fake.dialogs.inputs.push_back(QString::fromLatin1(game));
    ActionNamed(window, "newGame")->trigger();
  }
  QVERIFY(RunCommand(s, [&] {
    // The races are appended under s.Game(), so Alpha has to be current first; Beta was the last
    // game made.
    SelectGameNamed(s, QStringLiteral("Alpha"));
    s.insertAllowed = true;
    for (const char* race : {"Lyra", "Vega"}) s.tables.races.Append({s.Game(), QString::fromLatin1(race)});
    s.insertAllowed = false;
  }));
  // Set before the letters are recorded: it is the receiving side in the hit's "Lyra → Vega".
  s.yourRace = QStringLiteral("Vega");
  QVERIFY(RunCommand(s, [&] {
    RecordIncomingLetterFor(s, QStringLiteral("Alpha"), QStringLiteral("Lyra"), QStringLiteral("первое письмо"));
    // The letter sought is the middle one of three, so a cursor merely left on the first or last
    // record would not pass for a jump to the hit.
    RecordIncomingLetterFor(s, QStringLiteral("Alpha"), QStringLiteral("Lyra"), QStringLiteral("Лупус обещал мир"));
    RecordIncomingLetterFor(s, QStringLiteral("Alpha"), QStringLiteral("Lyra"), QStringLiteral("последнее письмо"));
    SelectGameNamed(s, QStringLiteral("Beta"));
  }));
  auto* gameNotebook = Named<QTabWidget>(window, "gameNotebook");
  auto* raceNotebook = Named<QTabWidget>(window, "raceNotebook");
  gameNotebook->setCurrentIndex(1);
  // Entering the hit must bring up page 1 of this notebook, so it starts on page 0 to make both
  // the jump and the return visible.
  raceNotebook->setCurrentIndex(0);
  fake.dialogs.shown.clear();

  // Nothing of the search is made before it is asked for.
  QVERIFY(!window.findChild<QDialog*>(QStringLiteral("searchDialog")));
  ActionNamed(window, "searchRecords")->trigger();
  auto* dialog = window.findChild<QDialog*>(QStringLiteral("searchDialog"));
  QVERIFY(dialog && dialog->isVisible());
  auto* query = Named<QLineEdit>(*dialog, "searchQuery");
  // Upper case with a star has to find "Лупус": the match ignores case and takes the start of a
  // word. The results are read right after Return, with no wait for the search.
  query->setText(QStringLiteral("ЛУП*"));  // typed: QTest types Latin-1 only
  QTest::keyClick(query, Qt::Key_Return);
  auto* results = Named<QTreeWidget>(*dialog, "searchResults");
  QCOMPARE(results->topLevelItemCount(), 1);
  QTreeWidgetItem* hit = results->topLevelItem(0);
  QCOMPARE((QStringList{hit->text(0), hit->text(1), hit->text(2)}),
           (QStringList{QStringLiteral("Alpha"), QStringLiteral("Lyra → Vega"), QStringLiteral("письмо")}));
  // The snippet is a label set on column 5, not the item's own text. The whole word found is bold,
  // not just the three letters typed.
  auto* snippet = qobject_cast<QLabel*>(results->itemWidget(hit, 5));
  QVERIFY(snippet);
  QCOMPARE(snippet->text(), QStringLiteral("<b>Лупус</b> обещал мир"));
  QCOMPARE(Named<QLabel>(*dialog, "searchCount")->text(), QStringLiteral("Найдено: 1"));

  // Enter on the hit: its game, race, page and letter.
  QTest::keyClick(results, Qt::Key_Return);
  QVERIFY(!dialog->isVisible());  // out of the record's way
  QCOMPARE(s.Game(), QStringLiteral("Alpha"));
  QCOMPARE(s.Race(), QStringLiteral("Lyra"));
  QCOMPARE(raceNotebook->currentIndex(), 1);
  // Lines() reads the letter of the current record, so this shows that the table's cursor stands
  // on the hit; the grid's row is then compared with that same position.
  QCOMPARE(s.tables.mails.Lines(fields::kMail), QStringList{QStringLiteral("Лупус обещал мир")});
  auto* letters = Named<QTableView>(window, "mailGrid");
  if (letters) QCOMPARE(letters->currentIndex().row(), s.tables.mails.Position());

  // Alt+Left: back where the player was.
  ActionNamed(window, "searchBack")->trigger();
  QCOMPARE(s.Game(), QStringLiteral("Beta"));
  QCOMPARE(gameNotebook->currentIndex(), 1);
  QCOMPARE(raceNotebook->currentIndex(), 0);
  QVERIFY2(fake.dialogs.Said().isEmpty(), qPrintable(fake.dialogs.Said().join(u'\n')));

  // Nothing found is said in the dialog, shown again with its hits.
  ActionNamed(window, "searchRecords")->trigger();
  // The pointers from the first opening are used again, so the dialog must have been hidden by the
  // jump, not destroyed.
  QVERIFY(dialog->isVisible());
  QCOMPARE(results->topLevelItemCount(), 1);
  query->setText(QStringLiteral("нетакогослова"));
  QTest::keyClick(query, Qt::Key_Return);
  // The earlier hit must be gone, not left standing beside the message that nothing was found.
  QCOMPARE(results->topLevelItemCount(), 0);
  QCOMPARE(Named<QLabel>(*dialog, "searchCount")->text(), QStringLiteral("Ничего не найдено"));
}

QTEST_MAIN(SearchWindowTest)
#include "search_window_test.moc"
