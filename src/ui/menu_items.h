#pragma once
// Menus and pop-up menus are tables of rows: object name, caption, the
// command it runs, its keyboard shortcut and when it is enabled. Every action
// gets its object name, so a test fires it by name and checks the texts the
// command shows.
#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QObject;
class QWidget;

namespace zunt {

class Session;
class Table;
struct Tables;

// Where a row's shortcut works.
enum class ShortcutScope {
  WindowWide,  // wherever the focus is in the window, also for a pop-up menu's action
  OnItsList,   // while the list whose pop-up menu holds the action has the focus
};

struct MenuShortcut {
  QKeySequence keys;  // empty for none
  ShortcutScope scope = ShortcutScope::WindowWide;
};

// Whether a row's command can act now. The row is disabled while its menu
// is shown and the check fails; every trigger (a click, the shortcut, a test
// firing it by name) checks again and runs nothing when it fails. Empty:
// always enabled.
using EnabledWhen = std::function<bool(const Session&)>;

struct MenuItem {
  QString name;  // the action's object name; empty only for a separator
  QString caption;
  // Run through RunCommand (pending edits first); empty for an item whose
  // command is not there yet, shown disabled.
  std::function<void(Session&)> command;
  MenuShortcut shortcut = {};
  EnabledWhen enabledWhen = {};
};

// A separator row of a menu table.
inline MenuItem Separator() { return {}; }

// Enabled while the table has a record: the commands on the current record
// do nothing on an empty table.
EnabledWhen WhileNotEmpty(Table Tables::*table);

// Adds the rows to the menu; the actions it made, separators included. A
// row with a caption or a command but no name stops a debug build.
QList<QAction*> AddMenuItems(QMenu* menu, Session& session, const QList<MenuItem>& items);

// A sub-menu (of a menu or of the menu bar) whose action carries the
// menu's object name too.
QMenu* AddSubMenu(QMenu* parent, const QString& name, const QString& caption);
QMenu* AddSubMenu(QMenuBar* parent, const QString& name, const QString& caption);

// The shortcut a row of the list's pop-up menu has on the list (the row of
// that object name) works from the editor of the list's current record too.
void ShareListShortcut(QWidget* list, const QString& name, QWidget* editor);

// Gives the window the window-wide shortcuts of the rows below it, so they
// work wherever the focus is (a pop-up menu's action is not in the window).
void AttachWindowWideShortcuts(QWidget& window);

// What is wrong with the names of the actions the player can reach below
// the root (shown in a menu, the menu bar, a tool bar or the window): an
// action without a name, or two actions of one name. Empty when all is well.
QStringList ActionNameFaults(const QObject& root);

}  // namespace zunt
