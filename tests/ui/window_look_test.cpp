// What the window shows as a player sees it: a column shown again has its
// width, the selected row keeps its warning colours, texts are not cut,
// every field of the team page has a visible label, and the reset of the
// layout gives the order editor its first-start room, and the navigator
// buttons show the icons built in, each its own.
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QtTest>

#include "database/fields.h"
#include "commands/session/session.h"
#include "support/fake_session.h"
#include "two_race_game.h"
#include "ui/main_window.h"
#include "ui/selected_row_delegate.h"
#include "ui_test_support.h"

using namespace zunt;
using namespace zunt::test;

namespace {

void ShowPage(MainWindow& window, const char* notebook, const QString& title) {
  auto* tabs = Named<QTabWidget>(window, notebook);
  for (int i = 0; i < tabs->count(); ++i)
    if (tabs->tabText(i) == title) tabs->setCurrentIndex(i);
}

// The grid as painted, in the grid's own pixels.
QImage Painted(QTableView* grid) { return grid->viewport()->grab().toImage(); }

// Vega's treaty with Lyra to that turn, made through the menu.
void NewTreatyWithLyra(WindowOfTwoRaces& w, const char* lastTurn) {
  w.s.yourRace = QStringLiteral("Vega");
  w.s.tables.races.First();  // Lyra
  w.fake.dialogs.inputs.push_back(QString::fromLatin1(lastTurn));
  w.fake.dialogs.inputs.push_back(std::nullopt);  // no note in the client
  ActionNamed(w.window, "newTreaty")->trigger();
}

}  // namespace

class WindowLookTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void theOwnerColumnComesBackWithItsWidth();
  void theSelectedRowKeepsItsWarningColours();
  void aTreatysNoteIsShownWhole();
  void theNickFieldHasALabel();
  void theResetGivesTheOrderEditorItsShare();
  void theNavigatorButtonsShowTheirOwnIcons();
  void aColumnFitsTheTextsScrolledIntoView();
};

// Hidden when the grid was first shown, the column gets its width when the
// race filter is turned off, each time.
void WindowLookTest::theOwnerColumnComesBackWithItsWidth() {
  WindowOfTwoRaces w;
  ShowPage(w.window, "raceNotebook", QStringLiteral("Почта"));
  auto* grid = Named<QTableView>(w.window, "mailGrid");
  auto* filter = Named<QCheckBox>(w.window, "mailRaceFilter");
  QVERIFY(grid && filter && grid->isVisible());
  const int owner = 1;  // "Хозяин"
  QVERIFY(filter->isChecked());
  QVERIFY(grid->isColumnHidden(owner));
  for (int round = 0; round < 2; ++round) {
    filter->click();
    QVERIFY(!filter->isChecked());
    QVERIFY(!grid->isColumnHidden(owner));
    QVERIFY2(grid->columnWidth(owner) >= grid->horizontalHeader()->sectionSizeHint(owner),
             qPrintable(QString::number(grid->columnWidth(owner))));
    QVERIFY(grid->horizontalHeader()->sectionSizeHint(owner) > 0);
    filter->click();
    QVERIFY(grid->isColumnHidden(owner));
  }
}

// The games grid's name cell warns of a turn within hours, the treaty
// grid's end turn of a treaty ending soon: selected, each keeps its colour;
// the other cells of the row take the tint, and a frame marks the row.
void WindowLookTest::theSelectedRowKeepsItsWarningColours() {
  WindowOfTwoRaces w;
  w.window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&w.window));
  // Saturday 10:00, a turn at 12:00 today: the game's name on yellow.
  w.s.tables.games.SetValue(fields::kTurns, QStringLiteral("6"));
  w.s.tables.games.SetValue(fields::kTimeTurn, QStringLiteral("12:00"));
  w.s.tables.games.Post();
  NewTreatyWithLyra(w, "3");
  ShowPage(w.window, "gameNotebook", QStringLiteral("Договора"));

  const struct {
    const char* grid;
    int coloured;  // the column with a colour of its own
    QColor colour;
    int plain;     // a column without one
  } cases[] = {
      {"gamesGrid", 0, QColor(255, 255, 0), 1},
      {"treatyGrid", 4, QColor(0, 255, 255), 2},
  };
  for (const auto& c : cases) {
    auto* grid = Named<QTableView>(w.window, c.grid);
    QVERIFY(grid && grid->isVisible());
    QCOMPARE(grid->model()->rowCount(), 1);
    QVERIFY(grid->selectionModel()->isRowSelected(0, {}));
    grid->setFocus();
    const QRect coloured = grid->visualRect(grid->model()->index(0, c.coloured));
    const QRect plain = grid->visualRect(grid->model()->index(0, c.plain));
    // A page just turned to is laid out a moment later.
    QTRY_VERIFY(grid->viewport()->rect().contains(coloured) && grid->viewport()->rect().contains(plain));
    const QImage image = Painted(grid);
    // Right of the cell's text, inside the frame and the focus line.
    const auto inside = [](const QRect& r) { return QPoint(r.right() - 8, r.center().y()); };
    QCOMPARE(image.pixelColor(inside(coloured)), c.colour);
    const QPalette palette = grid->palette();
    QCOMPARE(image.pixelColor(inside(plain)), SelectedRowDelegate::Tint(palette, QPalette::Active));
    QCOMPARE(image.pixelColor(QPoint(coloured.center().x(), coloured.top())),
             palette.color(QPalette::Active, QPalette::Highlight));
    QCOMPARE(image.pixelColor(QPoint(plain.center().x(), plain.bottom())),
             palette.color(QPalette::Active, QPalette::Highlight));
  }
}

// A new treaty's note "В процессе заключения" fits its column.
void WindowLookTest::aTreatysNoteIsShownWhole() {
  WindowOfTwoRaces w;
  ShowPage(w.window, "gameNotebook", QStringLiteral("Договора"));
  auto* grid = Named<QTableView>(w.window, "treatyGrid");
  QVERIFY(grid && grid->isVisible());
  NewTreatyWithLyra(w, "3");
  QVERIFY2(grid->model()->rowCount() == 1, qPrintable(w.fake.dialogs.Said().join(u'\n')));
  const QModelIndex note = grid->model()->index(0, 5);
  const QString text = note.data().toString();
  QCOMPARE(text, QStringLiteral("В процессе заключения"));
  QTRY_VERIFY2(grid->columnWidth(5) > grid->fontMetrics().horizontalAdvance(text),
               qPrintable(QString::number(grid->columnWidth(5))));

  // A width the player gives a column stays, whatever comes in.
  grid->horizontalHeader()->resizeSection(5, 30);
  NewTreatyWithLyra(w, "4");
  QCOMPARE(grid->model()->rowCount(), 2);
  QCoreApplication::processEvents();  // the columns are fitted once the changes are in
  QCOMPARE(grid->columnWidth(5), 30);
}

void WindowLookTest::theNickFieldHasALabel() {
  WindowOfTwoRaces w;
  ShowPage(w.window, "gameNotebook", QStringLiteral("Team"));
  auto* nick = Named<QLineEdit>(w.window, "nickField");
  auto* label = Named<QLabel>(w.window, "nickLabel");
  QVERIFY(nick && label);
  QVERIFY(nick->isVisible() && label->isVisible());
  QCOMPARE(label->buddy(), nick);
  QCOMPARE(label->text(), QStringLiteral("Ваш Nick : "));
  QVERIFY(label->geometry().right() < nick->geometry().left());
}

// Sizes saved are shown as saved; the reset brings the first-start layout,
// in which the order editor has most of its page.
void WindowLookTest::theResetGivesTheOrderEditorItsShare() {
  QTemporaryDir dir;
  QFile ini(dir.filePath(QStringLiteral("Zunt.ini")));
  QVERIFY(ini.open(QIODevice::WriteOnly));
  ini.write("[PROPERTY_PRG]\r\nOrdHeight=110\r\n");
  ini.close();
  FakeSession fake{dir.path()};
  MainWindow window{fake.session};
  QSignalSpy started(&window, &MainWindow::StartUpDone);
  window.show();
  window.Tick();
  QVERIFY(started.count() > 0 || started.wait(5000));
  auto* order = Named<QSplitter>(window, "OrdHeight");
  QVERIFY(order && order->isVisible());
  QCOMPARE(order->sizes().value(1), 110);
  ActionNamed(window, "resetLayout")->trigger();
  const int room = order->sizes().value(0) + order->sizes().value(1);
  QVERIFY(room > 200);
  QCOMPARE(order->sizes().value(1), qRound(0.6 * room));
}

// Whatever icon theme the desktop has: a missing resource would leave a
// button blank, a wrong one would show two buttons alike.
void WindowLookTest::theNavigatorButtonsShowTheirOwnIcons() {
  WindowOfTwoRaces w;
  MakeEveryPage(w.window);
  int bars = 0;
  for (QToolBar* bar : w.window.findChildren<QToolBar*>()) {
    if (!bar->objectName().endsWith(QLatin1String("Navigator"))) continue;
    ++bars;
    QCOMPARE(bar->actions().size(), 9);
    QSet<QByteArray> seen;
    for (QAction* action : bar->actions()) {
      const QImage image = action->icon().pixmap(bar->iconSize()).toImage().convertToFormat(QImage::Format_ARGB32);
      QVERIFY2(!image.isNull(), qPrintable(action->objectName()));
      int drawn = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) drawn += qAlpha(image.pixel(x, y)) > 128;
      QVERIFY2(drawn >= 8, qPrintable(action->objectName()));
      const QByteArray pixels(reinterpret_cast<const char*>(image.constBits()), int(image.sizeInBytes()));
      QVERIFY2(!seen.contains(pixels), qPrintable(action->objectName()));
      seen.insert(pixels);
      QCOMPARE(action->text(), action->toolTip());
    }
  }
  QVERIFY(bars >= 3);
}

// A long topic far below the rows in view widens its column once it is
// scrolled into view, not before.
void WindowLookTest::aColumnFitsTheTextsScrolledIntoView() {
  WindowOfTwoRaces w;
  // Settled as the player first sees it: maximised, its panels laid out.
  QSignalSpy started(&w.window, &MainWindow::StartUpDone);
  w.window.FinishStartUp();
  QVERIFY(started.wait(5000));
  ShowPage(w.window, "raceNotebook", QStringLiteral("Почта"));
  Named<QCheckBox>(w.window, "mailRaceFilter")->click();  // the letters of the whole game
  const QString topic = QStringLiteral("Длинная тема, далеко внизу списка");
  QVERIFY(RunCommand(w.s, [&] {
    for (int n = 1; n <= 1500; ++n)
      w.s.OpenStore().Run(QStringLiteral("INSERT INTO Mails (GAME, NUM, RACEOWN, RACESLAVE, TOPIC) VALUES ('G', ?, "
                                         "'Vega', 'Lyra', ?)"),
                          {n, n == 1500 ? topic : QStringLiteral("т")});
  }));
  ActionNamed(w.window, "rereadLists")->trigger();
  auto* grid = Named<QTableView>(w.window, "mailGrid");
  QCOMPARE(grid->model()->rowCount(), 1500);
  const int column = 6;  // "Тема"
  QCOMPARE(grid->model()->index(1499, column).data().toString(), topic);
  w.s.tables.mails.First();
  QCoreApplication::processEvents();
  const int wide = grid->fontMetrics().horizontalAdvance(topic);
  QVERIFY2(grid->columnWidth(column) < wide, qPrintable(QString::number(grid->columnWidth(column))));
  grid->scrollToBottom();
  QTRY_VERIFY2(grid->columnWidth(column) > wide, qPrintable(QString::number(grid->columnWidth(column))));
}

QTEST_MAIN(WindowLookTest)
#include "window_look_test.moc"
