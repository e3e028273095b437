#pragma once
// Small pieces the windows are built from.
#include <QAbstractScrollArea>
#include <QEvent>
#include <QGroupBox>
#include <QMenu>
#include <QVBoxLayout>
#include <functional>
#include <utility>

class QSplitter;

namespace zunt {

// A dialog made when first asked for (most starts never open it, and making
// it cost the start its time), kept for the next time; its arguments name
// its parent, which owns it.
template <class Dialog, class... Args>
Dialog& MadeOnUse(Dialog*& dialog, Args&&... args) {
  if (!dialog) dialog = new Dialog(std::forward<Args>(args)...);
  return *dialog;
}

// A titled group holding one widget.
inline QGroupBox* Box(const QString& title, QWidget* content) {
  auto* box = new QGroupBox(title);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(content);
  return box;
}

// Widgets one above the other, without margins.
inline QWidget* Column(std::initializer_list<QWidget*> widgets) {
  auto* w = new QWidget;
  auto* layout = new QVBoxLayout(w);
  layout->setContentsMargins(0, 0, 0, 0);
  for (QWidget* x : widgets) layout->addWidget(x);
  return w;
}

// Widgets side by side, without margins, the last one stretched when asked.
QWidget* Row(std::initializer_list<QWidget*> widgets, bool stretchAtEnd = false);

// Two panes, a list above and its text below, sharing a splitter's room
// equally, then as the window grows.
void SplitEvenly(QSplitter* splitter);

// The panel sizes are the player's: the lists and text boxes in the widget
// may be made as small as the player drags them, not just down to room for
// scroll bars.
void LetScrollAreasShrink(QWidget* widget);

// A pop-up menu of a list or grid, owned by it, shown at the mouse.
inline QMenu* AttachMenu(QAbstractScrollArea* view, const QString& objectName = {}) {
  auto* menu = new QMenu(view);
  menu->setObjectName(objectName);
  view->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(view, &QWidget::customContextMenuRequested, menu,
                   [view, menu](const QPoint& p) { menu->popup(view->viewport()->mapToGlobal(p)); });
  return menu;
}

// Calls back when the widget receives an event of the type (a double-click,
// the focus coming or going); the widget still handles the event.
void OnEvent(QWidget* widget, QEvent::Type type, std::function<void()> call);

}  // namespace zunt
