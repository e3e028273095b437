#include "ui/panel_sizes.h"

#include <QEvent>
#include <QSplitter>
#include <QTimer>

#include <algorithm>

namespace zunt {

PanelSizes::PanelSizes(QList<Panel> panels, QObject* parent) : QObject(parent) {
  for (qsizetype i = 0; i < panels.size(); ++i) {
    const Panel& p = panels[i];
    kept_.append({p, 0, 0, false});
    p.splitter->setStretchFactor(p.pane, 0);
    p.splitter->setStretchFactor(1 - p.pane, 1);
    p.splitter->installEventFilter(this);
    // A size the player drags is the size to keep.
    connect(p.splitter, &QSplitter::splitterMoved, this, [this, i] {
      Kept& k = kept_[i];
      if (!k.applied) return;
      k.wanted = Shown(k);
      k.share = 0;
    });
  }
}

void PanelSizes::SetWanted(const QList<int>& sizes) {
  for (qsizetype i = 0; i < kept_.size() && i < sizes.size(); ++i) {
    kept_[i].wanted = sizes[i];
    kept_[i].share = 0;
    kept_[i].applied = false;
  }
}

void PanelSizes::SetFirstStart(const QList<int>& defaults) {
  SetWanted(defaults);
  for (Kept& k : kept_) k.share = k.panel.firstStartShare;
}

int PanelSizes::Shown(const Kept& k) const {
  const QList<int> panes = k.panel.splitter->sizes();
  return panes.size() == 2 ? panes[k.panel.pane] : k.wanted;
}

void PanelSizes::ApplyOne(Kept& k) {
  QSplitter* sp = k.panel.splitter;
  const QList<int> panes = sp->sizes();
  if (panes.size() != 2) return;
  const int total = panes[0] + panes[1];
  if (total <= 0) return;
  const int size = std::clamp(k.share > 0 ? qRound(k.share * total) : k.wanted, 0, total);
  sp->setSizes(k.panel.pane == 0 ? QList<int>{size, total - size} : QList<int>{total - size, size});
  k.wanted = size;
  k.applied = true;
}

int PanelSizes::Estimated(const Kept& k) const {
  // A page never shown has no room of its own yet: the room its notebook
  // gives the page shown instead.
  QSplitter* sp = k.panel.splitter;
  for (const QWidget* w = sp->parentWidget(); w; w = w->parentWidget())
    if (w->isVisible()) return qRound(k.share * (sp->orientation() == Qt::Vertical ? w->height() : w->width()));
  return k.wanted;
}

void PanelSizes::Apply() {
  applying_ = true;
  for (Kept& k : kept_)
    if (k.panel.splitter->isVisible()) ApplyOne(k);
}

QList<int> PanelSizes::Current() const {
  QList<int> sizes;
  for (const Kept& k : kept_) {
    if (k.applied && k.panel.splitter->isVisible())
      sizes << Shown(k);
    else if (!k.applied && k.share > 0)
      // Never less than the default: a window closed before it had its
      // size must not leave the next start smaller panels.
      sizes << std::max(k.wanted, Estimated(k));
    else
      sizes << k.wanted;
  }
  return sizes;
}

bool PanelSizes::eventFilter(QObject* watched, QEvent* event) {
  if (applying_ && event->type() == QEvent::Resize) {
    for (qsizetype i = 0; i < kept_.size(); ++i) {
      if (kept_[i].panel.splitter != watched || kept_[i].applied) continue;
      // After the splitter has laid out its panes at their first real size.
      QTimer::singleShot(0, this, [this, i] {
        Kept& k = kept_[i];
        if (!k.applied && k.panel.splitter->isVisible()) ApplyOne(k);
      });
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace zunt
