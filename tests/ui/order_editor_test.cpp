// Orders in the window: made from the order list's menu, typed into the
// editor, saved a moment after typing stops, there again after another race.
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
};

QTEST_MAIN(OrderEditorTest)
#include "order_editor_test.moc"
