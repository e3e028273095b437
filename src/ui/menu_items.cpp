#include "ui/menu_items.h"

#include <QMenu>

#include "commands/session/session.h"

namespace zunt {

QList<QAction*> AddMenuItems(QMenu* menu, Session& session, const QList<MenuItem>& items) {
  QList<QAction*> actions;
  for (const MenuItem& item : items) {
    if (item.name.isEmpty()) {
      actions << menu->addSeparator();
      continue;
    }
    QAction* action = menu->addAction(item.caption);
    action->setObjectName(item.name);
    if (item.command) {
      QObject::connect(action, &QAction::triggered, menu,
                       [&session, command = item.command] { RunCommand(session, [&] { command(session); }); });
    } else {
      action->setEnabled(false);
    }
    actions << action;
  }
  return actions;
}

}  // namespace zunt
