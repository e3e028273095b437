#include "ui/notebook.h"

#include <QEvent>
#include <QTabBar>

namespace zunt {
namespace {

QSize HintOf(const QWidget* w) { return w && w->isVisibleTo(w->parentWidget()) ? w->sizeHint() : QSize(); }

}  // namespace

Notebook::Frame Notebook::Current() const {
  return {size(), HintOf(tabBar()), HintOf(cornerWidget(Qt::TopLeftCorner)), HintOf(cornerWidget(Qt::TopRightCorner)),
          tabBar()->isVisibleTo(this)};
}

bool Notebook::event(QEvent* event) {
  // A hidden notebook lays itself out when shown; only a visible one is spared.
  if (event->type() != QEvent::LayoutRequest || !isVisible()) return QTabWidget::event(event);
  const Frame now = Current();
  if (hasLaidOut_ && now == laidOut_) {
    // The pages' sizes may still matter to the splitters around.
    updateGeometry();
    return true;
  }
  laidOut_ = now;
  hasLaidOut_ = true;
  return QTabWidget::event(event);
}

}  // namespace zunt
