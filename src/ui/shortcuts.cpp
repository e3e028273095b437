/*
 * Checks the window's action names, then attaches the menu shortcuts and Shift+F10, which sends
 * the focused widget the context menu event a keyboard would cause.
 */
#include "ui/shortcuts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMainWindow>
#include <QShortcut>

#include "ui/menu_items.h"

namespace zunt {
namespace {

void OpenFocusedPopUp() {
  QWidget* focus = QApplication::focusWidget();
  if (!focus) return;
  QPoint at = focus->rect().center();
  // The menu opens at the current cell if there is one, else at the widget's centre; visualRect
  // counts from the viewport, so the point is mapped to the view.
  if (auto* view = qobject_cast<QAbstractItemView*>(focus); view && view->currentIndex().isValid())
    at = view->viewport()->mapTo(view, view->visualRect(view->currentIndex()).center());
  QContextMenuEvent event(QContextMenuEvent::Keyboard, at, focus->mapToGlobal(at));
  QApplication::sendEvent(focus, &event);
}

void CheckActionNames(const QMainWindow& window) {
  const QStringList faults = ActionNameFaults(window);
  if (faults.isEmpty()) return;
#ifndef NDEBUG
  qFatal("%s", qPrintable(faults.join(u'\n')));
#else
  qWarning("%s", qPrintable(faults.join(u'\n')));
#endif
}

}  // namespace

void InstallShortcuts(QMainWindow& window) {
  CheckActionNames(window);
  AttachWindowWideShortcuts(window);
  auto* popUp = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), &window);
  QObject::connect(popUp, &QShortcut::activated, &window, &OpenFocusedPopUp);
}

}  // namespace zunt
