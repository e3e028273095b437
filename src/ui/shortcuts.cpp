#include "ui/shortcuts.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMainWindow>
#include <QMenu>
#include <QShortcut>

namespace zunt {
namespace {

QAction* Named(QMainWindow& window, const char* name) {
  return window.findChild<QAction*>(QString::fromLatin1(name));
}

// Works wherever the focus is in the window, also for an action that lives
// in a list's pop-up menu.
void WindowWide(QMainWindow& window, const char* name, const QKeySequence& keys) {
  if (QAction* action = Named(window, name)) {
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    window.addAction(action);
  }
}

// Works while the list whose pop-up menu holds the action has the focus.
void OnItsList(QMainWindow& window, const char* name, const QKeySequence& keys) {
  QAction* action = Named(window, name);
  if (!action) return;
  for (QObject* owner = action->parent(); owner; owner = owner->parent()) {
    auto* menu = qobject_cast<QMenu*>(owner);
    if (!menu || !menu->parentWidget() || qobject_cast<QMenu*>(menu->parentWidget())) continue;
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    menu->parentWidget()->addAction(action);
    return;
  }
}

void OpenFocusedPopUp() {
  QWidget* focus = QApplication::focusWidget();
  if (!focus) return;
  QPoint at = focus->rect().center();
  if (auto* view = qobject_cast<QAbstractItemView*>(focus); view && view->currentIndex().isValid())
    at = view->viewport()->mapTo(view, view->visualRect(view->currentIndex()).center());
  QContextMenuEvent event(QContextMenuEvent::Keyboard, at, focus->mapToGlobal(at));
  QApplication::sendEvent(focus, &event);
}

}  // namespace

void InstallShortcuts(QMainWindow& window) {
  WindowWide(window, "newGame", QKeySequence(Qt::CTRL | Qt::Key_N));
  WindowWide(window, "importReports", QKeySequence(Qt::CTRL | Qt::Key_I));
  WindowWide(window, "rereadLists", QKeySequence(Qt::Key_F5));
  WindowWide(window, "newEmptyOrder", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
  for (const char* send : {"sendOrder", "sendLetter", "wallSend", "teamSend"})
    OnItsList(window, send, QKeySequence(Qt::CTRL | Qt::Key_Return));
  auto* popUp = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), &window);
  QObject::connect(popUp, &QShortcut::activated, &window, &OpenFocusedPopUp);
}

}  // namespace zunt
