// The panel sizes: applied once the window has its size, kept when the
// window grows, kept for pages never shown, taken from a dragged splitter.
#include <QSplitter>
#include <QTabWidget>
#include <QtTest>

#include "ui/panel_sizes.h"

using namespace zunt;

namespace {

// A window with a splitter on the page shown and one on a page not shown.
struct Layout {
  QTabWidget window;
  QSplitter* shown = new QSplitter(Qt::Vertical);
  QSplitter* hidden = new QSplitter(Qt::Horizontal);
  PanelSizes* sizes;
  // With shares: a first start, no sizes saved.
  explicit Layout(double shownShare = 0, double hiddenShare = 0) {
    for (QSplitter* s : {shown, hidden}) {
      s->addWidget(new QWidget);
      s->addWidget(new QWidget);
    }
    window.addTab(shown, QStringLiteral("a"));
    window.addTab(hidden, QStringLiteral("b"));
    sizes = new PanelSizes({{shown, 0, shownShare}, {hidden, 1, hiddenShare}}, &window);
    if (shownShare > 0 || hiddenShare > 0)
      sizes->SetFirstStart({120, 70});
    else
      sizes->SetWanted({120, 70});
    window.resize(600, 400);
    window.show();
  }
  int Shown(QSplitter* s, int pane) { return s->sizes().value(pane); }
};

}  // namespace

class PanelSizesTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void beforeTheyAreAppliedTheSizesReadAreTheOnesSaved() {
    Layout l;
    QVERIFY(QTest::qWaitForWindowExposed(&l.window));
    QCOMPARE(l.sizes->Current(), (QList<int>{120, 70}));  // a close now keeps them
  }

  void appliedSizesStayWhenTheWindowGrowsAndHiddenPagesGetTheirsWhenShown() {
    Layout l;
    QVERIFY(QTest::qWaitForWindowExposed(&l.window));
    l.sizes->Apply();
    QCOMPARE(l.Shown(l.shown, 0), 120);
    QCOMPARE(l.sizes->Current(), (QList<int>{120, 70}));
    l.window.resize(900, 700);  // maximised, say
    QTRY_COMPARE(l.shown->height() > 600, true);
    QCOMPARE(l.Shown(l.shown, 0), 120);
    l.window.setCurrentIndex(1);
    QTRY_COMPARE(l.Shown(l.hidden, 1), 70);
    QCOMPARE(l.sizes->Current(), (QList<int>{120, 70}));
  }

  // No sizes saved: each pane with a share gets it of its splitter, also on
  // a page shown later; the others their default. Closed before any was
  // laid out, the share of the room there is now is saved, never less than
  // the default.
  void aFirstStartGivesTheSharesOfTheRoom() {
    Layout l(0.5, 0.25);
    QVERIFY(QTest::qWaitForWindowExposed(&l.window));
    const QWidget* stack = l.hidden->parentWidget();
    QCOMPARE(l.sizes->Current(), (QList<int>{std::max(120, qRound(0.5 * stack->height())),
                                             std::max(70, qRound(0.25 * stack->width()))}));
    l.window.resize(100, 100);
    QTRY_VERIFY(stack->width() < 100);
    QCOMPARE(l.sizes->Current(), (QList<int>{120, 70}));
    l.window.resize(600, 400);
    QTRY_VERIFY(stack->width() > 500);
    l.sizes->Apply();
    const int room = l.shown->height() - l.shown->handleWidth();
    QCOMPARE(l.Shown(l.shown, 0), qRound(0.5 * room));
    // The page not shown yet is saved as its share of the room its notebook has.
    QCOMPARE(l.sizes->Current(), (QList<int>{qRound(0.5 * room), qRound(0.25 * stack->width())}));
    l.window.setCurrentIndex(1);
    const int across = l.hidden->width() - l.hidden->handleWidth();
    QTRY_COMPARE(l.Shown(l.hidden, 1), qRound(0.25 * across));
    QCOMPARE(l.sizes->Current().value(1), qRound(0.25 * across));

    Layout defaults(0.5, 0);
    QVERIFY(QTest::qWaitForWindowExposed(&defaults.window));
    defaults.sizes->Apply();
    defaults.window.setCurrentIndex(1);
    QTRY_COMPARE(defaults.Shown(defaults.hidden, 1), 70);
  }

  void aSplitterThePlayerDragsKeepsItsNewSize() {
    Layout l;
    QVERIFY(QTest::qWaitForWindowExposed(&l.window));
    l.sizes->Apply();
    QSplitterHandle* handle = l.shown->handle(1);
    const QPoint start = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, start);
    QTest::mouseMove(handle, start + QPoint(0, 40));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, start + QPoint(0, 40));
    QTRY_COMPARE(l.sizes->Current().value(0), l.Shown(l.shown, 0));
    QVERIFY(l.Shown(l.shown, 0) > 120);
    l.window.setCurrentIndex(1);  // a page turned away keeps the size dragged
    QTRY_VERIFY(!l.shown->isVisible());
    QVERIFY(l.sizes->Current().value(0) > 120);
  }
};

QTEST_MAIN(PanelSizesTest)
#include "panel_sizes_test.moc"
