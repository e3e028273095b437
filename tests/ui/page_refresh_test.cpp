// How often the pages re-read their state: an idle window reads none as the
// clock runs, and work handed over from the command line reads only the
// pages that show what it changed. Opening a page repaints that notebook,
// not the whole window.
#include <QAbstractScrollArea>
#include <QPaintEvent>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>
#include <cxxabi.h>
#include <typeinfo>

#include "commands/session/session.h"
#include "shell/command_line.h"
#include "shell/console.h"
#include "support/fake_session.h"
#include "ui/main_window.h"
#include "ui/page_on_first_show.h"
#include "ui/pages/page.h"
#include "two_race_game.h"
#include "ui_test_support.h"

using namespace zunt;
using namespace zunt::test;

namespace {

QString ClassName(const Page& page) {
  int status = 0;
  char* name = abi::__cxa_demangle(typeid(page).name(), nullptr, nullptr, &status);
  const QString result = status == 0 ? QString::fromLatin1(name) : QString::fromLatin1(typeid(page).name());
  std::free(name);
  return result.section(QStringLiteral("::"), -1);
}

// Each page's re-reads so far, by its class.
QMap<QString, int> ReReads(QWidget& window) {
  QMap<QString, int> counts;
  for (QWidget* w : window.findChildren<QWidget*>())
    if (auto* page = dynamic_cast<Page*>(w)) counts[ClassName(*page)] += page->ReReads();
  return counts;
}

// The pages that re-read between the two counts, with how often.
QMap<QString, int> Since(const QMap<QString, int>& before, const QMap<QString, int>& after) {
  QMap<QString, int> grown;
  for (auto it = after.begin(); it != after.end(); ++it)
    if (it.value() != before.value(it.key())) grown[it.key()] = it.value() - before.value(it.key());
  return grown;
}

// A window with the game "G" of the races Lyra and Vega, Vega the player's
// race and Lyra selected, a reminder pending, and the start-up done.
struct Window : test::WindowOnWorkspace {
  Window() {
    fake.clock.now = QDateTime(QDate(2026, 12, 20), QTime(10, 0, 30));
    ShowWithGameOfTwoRaces(window, fake);
    MakeVegaYourRace(window, fake);
    window.Tick();
    fake.dialogs.shown.clear();
  }
  void Seconds(int n) {
    for (int i = 0; i < n; ++i) {
      fake.clock.now = fake.clock.now.addSecs(1);
      window.Tick();
    }
  }
};

// Counts the paints of the widgets it watches, and where they were, in
// the window's coordinates.
struct Paints : QObject {
  QMap<const QObject*, int> counts;
  QMap<const QObject*, QRegion> where;
  void Watch(QWidget* w) { w->installEventFilter(this); }
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::Paint) return false;
    auto* w = static_cast<QWidget*>(o);
    ++counts[o];
    where[o] += static_cast<QPaintEvent*>(e)->region().translated(w->mapTo(w->window(), QPoint()));
    return false;
  }
};

int TabIndex(QTabWidget* notebook, const QString& title) {
  for (int i = 0; i < notebook->count(); ++i)
    if (notebook->tabText(i) == title) return i;
  return -1;
}

void Settle() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

}  // namespace

class PageRefreshTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void anIdleMinuteReReadsNoPage();
  void aLetterHandedOverReReadsOnlyThePagesOfLetters();
  void openingAPageRepaintsOnlyItsNotebook();
  void aNotebookStillLaysOutItsTabsWhenResized();
  void theHiddenPagesAreMadeWhenFirstOpened();
};

void PageRefreshTest::anIdleMinuteReReadsNoPage() {
  Window w;
  QCOMPARE(w.s.Race(), QStringLiteral("Lyra"));
  MakeEveryPage(w.window);
  const auto before = ReReads(w.window);
  QVERIFY(before.size() >= 10);
  w.Seconds(90);  // past a minute's due check
  QCOMPARE(Since(before, ReReads(w.window)), (QMap<QString, int>{}));
  QCOMPARE(w.fake.dialogs.shown, QStringList());
}

void PageRefreshTest::aLetterHandedOverReReadsOnlyThePagesOfLetters() {
  Window w;
  const auto before = ReReads(w.window);
  KeptConsole console;
  const int status = RunHandedOverVerb(
      w.s, QStringLiteral("letter"),
      {QStringLiteral("incoming"), QStringLiteral("G"), QStringLiteral("Lyra"), QStringLiteral("--text"),
       QStringLiteral("Привет")},
      console);
  QCOMPARE(status, 0);
  QCOMPARE(w.s.tables.mails.Count(), 1);
  // The mail page, and the races list, which shows the race's letter mark;
  // the game stays selected, so nothing of the game is read anew.
  QCOMPARE(Since(before, ReReads(w.window)),
           (QMap<QString, int>{{QStringLiteral("RaceMailPage"), 1}, {QStringLiteral("RacesBox"), 1}}));
}

void PageRefreshTest::openingAPageRepaintsOnlyItsNotebook() {
  Window w;
  w.window.resize(1200, 800);
  Settle();
  auto* games = w.window.findChild<QWidget*>(QStringLiteral("gamesGrid"));
  auto* gameNotebook = w.window.findChild<QTabWidget*>(QStringLiteral("gameNotebook"));
  auto* raceNotebook = w.window.findChild<QTabWidget*>(QStringLiteral("raceNotebook"));
  auto* mainNotebook = w.window.findChild<QTabWidget*>(QStringLiteral("mainNotebook"));
  QVERIFY(games && gameNotebook && raceNotebook && mainNotebook);
  struct Case {
    QTabWidget* notebook;
    QWidget* elsewhere;  // a widget outside that notebook
  };
  for (const Case& c : {Case{raceNotebook, games}, Case{raceNotebook, gameNotebook}, Case{gameNotebook, raceNotebook}}) {
    // The panels take their sizes once the maximised window has settled,
    // which on a busy machine may come in the middle of the pages.
    auto* settle = w.window.findChild<QTimer*>(QStringLiteral("layoutSettleTimer"));
    QVERIFY(settle);
    QTRY_VERIFY_WITH_TIMEOUT(!settle->isActive(), 10000);
    Settle();
    Paints paints;
    paints.Watch(c.elsewhere);
    paints.Watch(mainNotebook);
    paints.Watch(c.notebook->tabBar());
    for (int i = 1; i <= c.notebook->count(); ++i) {
      c.notebook->setCurrentIndex(i % c.notebook->count());
      Settle();
      QWidget* page = c.notebook->currentWidget();
      QVERIFY(page->isVisible());
      // The page shown fills the notebook's pane.
      QCOMPARE(page->size(), c.notebook->findChild<QStackedWidget*>()->size());
    }
    QCOMPARE(paints.counts.value(c.elsewhere), 0);
    // Nor did the window's notebook paint there, under it.
    const QRect other(c.elsewhere->mapTo(&w.window, QPoint()), c.elsewhere->size());
    QCOMPARE(paints.where.value(mainNotebook).intersected(other), QRegion());
    // Its tabs did repaint.
    QVERIFY(paints.counts.value(c.notebook->tabBar()) > 0);
  }
}

void PageRefreshTest::aNotebookStillLaysOutItsTabsWhenResized() {
  Window w;
  w.window.resize(1200, 800);
  Settle();
  auto* raceNotebook = w.window.findChild<QTabWidget*>(QStringLiteral("raceNotebook"));
  auto* stack = raceNotebook->findChild<QStackedWidget*>();
  for (const QSize size : {QSize(1000, 700), QSize(1400, 900), QSize(900, 650)}) {
    w.window.resize(size);
    Settle();
    // The pane follows the notebook, and the tabs stay above it.
    QVERIFY(stack->width() >= raceNotebook->width() - 8);
    QVERIFY(stack->height() >= raceNotebook->height() - raceNotebook->tabBar()->height() - 8);
    QVERIFY(raceNotebook->tabBar()->geometry().bottom() <= stack->geometry().top());
    raceNotebook->setCurrentIndex((raceNotebook->currentIndex() + 1) % raceNotebook->count());
    Settle();
    QCOMPARE(raceNotebook->currentWidget()->size(), stack->size());
  }
}

void PageRefreshTest::theHiddenPagesAreMadeWhenFirstOpened() {
  test::WindowOnWorkspace w;
  w.window.show();
  Settle();
  // Of the notebooks' pages the start made those it shows, and the game
  // notebook's information and treaties; not the other seven, nor "Общее".
  QCOMPARE(w.window.findChildren<PageOnFirstShow*>().size(), 8);
  for (auto* later : w.window.findChildren<PageOnFirstShow*>()) QVERIFY(!later->Made());
  struct Case {
    const char* notebook;
    const char* tab;
    const char* widget;  // one of the page's widgets
  };
  for (const Case& c : {Case{"gameNotebook", "Wall", "wallGrid"}, Case{"gameNotebook", "Team", "teamNotebook"},
                        Case{"gameNotebook", "JoinReports", "joinMenu"}, Case{"mainNotebook", "Общее", "catalogueGrid"},
                        Case{"mainNotebook", "Игра", "gamesGrid"}}) {
    auto* notebook = w.window.findChild<QTabWidget*>(QString::fromLatin1(c.notebook));
    QVERIFY(notebook);
    const QString tab = QString::fromUtf8(c.tab), name = QString::fromLatin1(c.widget);
    const bool madeAtStart = !qobject_cast<PageOnFirstShow*>(notebook->widget(TabIndex(notebook, tab)));
    QVERIFY2(bool(w.window.findChild<QObject*>(name)) == madeAtStart, c.widget);
    notebook->setCurrentIndex(TabIndex(notebook, tab));
    Settle();
    QVERIFY2(w.window.findChild<QObject*>(name), c.widget);
    // Made in its place, filling the page, with the window's rules.
    auto* page = notebook->currentWidget();
    QVERIFY(page->isVisible());
    for (QAbstractScrollArea* area : page->findChildren<QAbstractScrollArea*>())
      QCOMPARE(area->minimumSize(), QSize(24, 24));
    if (auto* later = qobject_cast<PageOnFirstShow*>(page)) {
      QWidget* made = later->Page();
      QVERIFY(made->isVisible());
      QCOMPARE(made->size(), page->size());
    }
  }
}

QTEST_MAIN(PageRefreshTest)
#include "page_refresh_test.moc"
