#pragma once
// Menus and pop-up menus are tables of items: object name, caption and the
// command it runs. Every action gets its object name, so a test fires it by
// name and checks the texts the command shows.
#include <QList>
#include <QString>
#include <functional>

class QAction;
class QMenu;

namespace zunt {

class Session;

struct MenuItem {
  QString name;  // the action's object name; empty for a separator
  QString caption;
  // Run through RunCommand (pending edits first); empty for an item whose
  // command is not there yet, shown disabled.
  std::function<void(Session&)> command;
};

// A separator row of a menu table.
inline MenuItem Separator() { return {}; }

// Adds the items to the menu; the actions it made, separators included.
QList<QAction*> AddMenuItems(QMenu* menu, Session& session, const QList<MenuItem>& items);

}  // namespace zunt
