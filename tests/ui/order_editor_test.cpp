// Orders in the window: made from the order list's menu, typed into the
// editor, saved a moment after typing stops, there again after another race.
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableView>
#include <QtTest>

#include "app/text_files.h"
#include "database/fields.h"
#include "commands/session/session.h"
#include "reports/report_fixture.h"
#include "support/fake_session.h"
#include "ui/main_window.h"
#include "ui_test_support.h"

using namespace zunt;
using namespace zunt::test;

class OrderEditorTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void anOrderIsMadeTypedAndKept() {
    QTemporaryDir dir;
    FakeSession fake(dir.path());
    MainWindow window(fake.session);
    window.show();
    Session& s = fake.session;
    fake.dialogs.inputs.push_back(QStringLiteral("Andromeda"));
    ActionNamed(window, "newGame")->trigger();
    s.insertAllowed = true;
    for (const char* race : {"Lyra", "Vega"}) s.tables.races.Append({QStringLiteral("Andromeda"), QString::fromLatin1(race)});
    s.insertAllowed = false;
    const QString root = dir.path() + u'/';
    for (const char* race : {"Lyra", "Vega"}) {
      const QString name = QString::fromLatin1(race);
      QDir().mkpath(root + QStringLiteral("Andromeda/") + name);
      QFile report(root + QStringLiteral("Andromeda/%1/005-%1.rep").arg(name));
      QVERIFY(report.open(QIODevice::WriteOnly));
      report.write(ReportText(name, QStringLiteral("Andromeda"), 5));
    }
    auto* races = Named<QTableView>(window, "racesGrid");
    const auto selectRace = [&](int row) { races->setCurrentIndex(races->model()->index(row, 0)); };
    selectRace(0);
    selectRace(1);  // Vega, with its report now
    QCOMPARE(s.Race(), QStringLiteral("Vega"));
    auto* warning = Named<QLabel>(window, "noOrderWarning");
    QVERIFY(warning->isVisibleTo(&window));  // no order for the latest turn

    fake.dialogs.shown.clear();
    ActionNamed(window, "newEmptyOrder")->trigger();
    QCOMPARE(fake.dialogs.shown, QStringList{QStringLiteral("Message: Внимание!  Пароль для этой расы не задан.")});
    auto* orders = Named<QListWidget>(window, "orderList");
    QCOMPARE(orders->count(), 1);
    QCOMPARE(orders->item(0)->text(), QStringLiteral("Vega05.ord"));
    auto* editor = Named<QPlainTextEdit>(window, "orderText");
    QCOMPARE(editor->toPlainText().section(u'\n', 0, 0), QStringLiteral("#order Andromeda  turn 5"));

    editor->setFocus();
    editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor, QStringLiteral("; my orders"));
    const QString file = root + QStringLiteral("Andromeda/Vega/!!ORD/Vega05.ord");
    // Saved a moment after typing stops, with no command and no focus change:
    // a kill then loses nothing.
    QTRY_VERIFY_WITH_TIMEOUT(ReadTextLines(file).value_or(QStringList()).join(u'\n').endsWith(QStringLiteral("; my orders")),
                             2000);
    QVERIFY(editor->hasFocus());

    selectRace(0);  // Lyra: no order of its own
    QCOMPARE(s.Race(), QStringLiteral("Lyra"));
    QCOMPARE(orders->count(), 0);
    QCOMPARE(editor->toPlainText(), QString());
    QVERIFY(warning->isVisibleTo(&window));
    selectRace(1);
    QCOMPARE(orders->count(), 1);
    QVERIFY(editor->toPlainText().endsWith(QStringLiteral("; my orders")));
    QVERIFY(!warning->isVisibleTo(&window));  // Vega has its order now
    window.close();
  }

  // A list loads the row the keys move to, as a click does: the order
  // highlighted is the one in the editor and the one "Удалить Приказ" asks
  // about. "Новый приказ" gives the keys to the editor.
  void theKeysLoadWhatTheyHighlight() {
    QTemporaryDir dir;
    FakeSession fake(dir.path());
    MainWindow window(fake.session);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    Session& s = fake.session;
    fake.dialogs.inputs.push_back(QStringLiteral("Andromeda"));
    ActionNamed(window, "newGame")->trigger();
    const QString folder = dir.path() + QStringLiteral("/Andromeda/Vega/");
    QVERIFY(QDir().mkpath(folder));
    for (int turn : {4, 5}) {
      QFile report(folder + QStringLiteral("00%1-Vega.rep").arg(turn));
      QVERIFY(report.open(QIODevice::WriteOnly));
      report.write(ReportText(QStringLiteral("Vega"), QStringLiteral("Andromeda"), turn));
    }
    s.insertAllowed = true;
    for (const char* race : {"Lyra", "Vega"})
      s.tables.races.Append({QStringLiteral("Andromeda"), QString::fromLatin1(race), QString::fromLatin1(race), {}, {},
                             {}, QStringLiteral("pw")});
    s.insertAllowed = false;
    auto* races = Named<QTableView>(window, "racesGrid");
    races->setCurrentIndex(races->model()->index(0, 0));
    races->setCurrentIndex(races->model()->index(1, 0));  // Vega, with its reports now
    QCOMPARE(s.Race(), QStringLiteral("Vega"));
    auto* turns = Named<QListWidget>(window, "turnList");
    auto* orders = Named<QListWidget>(window, "orderList");
    auto* reports = Named<QListWidget>(window, "reportList");
    auto* editor = Named<QPlainTextEdit>(window, "orderText");
    const auto secondLine = [editor] { return editor->toPlainText().section(u'\n', 1, 1); };

    // Each new order is typed into at once, below its heading.
    for (const QString& typed : {QStringLiteral("first"), QStringLiteral("second")}) {
      orders->setFocus();
      ActionNamed(window, "newEmptyOrder")->trigger();
      QCOMPARE(QApplication::focusWidget(), editor);
      QCOMPARE(editor->textCursor().blockNumber(), 1);
      QTest::keyClicks(editor, typed);
      QCOMPARE(secondLine(), typed);
    }
    QCOMPARE(orders->count(), 2);
    QCOMPARE(orders->currentRow(), 1);
    const QString firstOrder = folder + QStringLiteral("!!ORD/") + orders->item(0)->text();
    const QString secondOrder = folder + QStringLiteral("!!ORD/") + orders->item(1)->text();

    // Up: the first order in the editor, what was just typed kept in the second.
    orders->setFocus();
    QTest::keyClick(orders, Qt::Key_Up);
    QCOMPARE(orders->currentRow(), 0);
    QCOMPARE(secondLine(), QStringLiteral("first"));
    QCOMPARE(ReadTextLines(secondOrder).value_or(QStringList()).value(1), QStringLiteral("second"));
    fake.dialogs.okCancel = {false};
    fake.dialogs.shown.clear();
    ActionNamed(window, "deleteOrder")->trigger();
    QCOMPARE(fake.dialogs.shown, QStringList{QStringLiteral("OkCancel(confirmation): Вы желаете удалить приказ  : \"") +
                                             orders->item(0)->text() + QStringLiteral("\"  ?")});
    QVERIFY(QFileInfo::exists(firstOrder));
    QTest::keyClick(orders, Qt::Key_Down);
    QCOMPARE(orders->currentRow(), 1);
    QCOMPARE(secondLine(), QStringLiteral("second"));

    // Up in the reports: the report of turn 4, whose turn has no order.
    auto* reportsBox = qobject_cast<QGroupBox*>(reports->parentWidget());
    QCOMPARE(reportsBox->title(), QStringLiteral("Отчет. Ход N : 5"));
    reports->setFocus();
    QTest::keyClick(reports, Qt::Key_Up);
    QCOMPARE(reports->currentRow(), 0);
    QCOMPARE(reportsBox->title(), QStringLiteral("Отчет. Ход N : 4"));
    QCOMPARE(turns->count(), 2);
    QCOMPARE(turns->currentItem()->text(), QStringLiteral("Turn=004"));
    QCOMPARE(orders->count(), 0);
    QCOMPARE(editor->toPlainText(), QString());

    // The key to turn 5 in the turns list lists its orders again.
    turns->setFocus();
    const int five = turns->row(turns->findItems(QStringLiteral("Turn=005"), Qt::MatchExactly).value(0));
    QTest::keyClick(turns, five < turns->currentRow() ? Qt::Key_Up : Qt::Key_Down);
    QCOMPARE(turns->currentRow(), five);
    QCOMPARE(orders->count(), 2);
    QCOMPARE(secondLine(), QStringLiteral("second"));
    window.close();
  }
};

QTEST_MAIN(OrderEditorTest)
#include "order_editor_test.moc"
