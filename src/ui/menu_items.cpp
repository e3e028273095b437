#include "ui/menu_items.h"

#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>

#include "commands/session/session.h"

namespace zunt {
namespace {

// Marks the actions whose shortcut is for the whole window.
constexpr char kWindowWideProperty[] = "zuntWindowWide";

// The widget whose pop-up menu holds the menu: the first owner that is no menu.
QWidget* ListOf(QMenu* menu) {
  QWidget* owner = menu->parentWidget();
  while (qobject_cast<QMenu*>(owner)) owner = owner->parentWidget();
  return owner;
}

void GiveShortcut(QAction* action, QMenu* menu, const MenuShortcut& shortcut) {
  action->setShortcut(shortcut.keys);
  if (shortcut.scope == ShortcutScope::WindowWide) {
    // The window is not there yet: InstallShortcuts gives these to it.
    action->setShortcutContext(Qt::WindowShortcut);
    action->setProperty(kWindowWideProperty, true);
    return;
  }
  QWidget* list = ListOf(menu);
  if (!list) qFatal("shortcut of \"%s\" on a menu of no list", qPrintable(action->objectName()));
  action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  list->addAction(action);
}

QMenu* Named(QMenu* menu, const QString& name) {
  menu->setObjectName(name);
  menu->menuAction()->setObjectName(name);
  return menu;
}

bool IsSeparator(const MenuItem& item) { return item.name.isEmpty() && item.caption.isEmpty() && !item.command; }

// A part that Qt builds itself and names "qt_...": a tool bar's overflow
// button, a calendar's month button, or the menu such a button opens. (Not
// every widget below one: a notebook's own page stack is named so too.)
bool IsQtsOwnPart(const QObject* object) {
  const auto qtNamed = [](const QObject* o) { return o && o->objectName().startsWith(QLatin1String("qt_")); };
  return qtNamed(object) || (qobject_cast<const QMenu*>(object) && qtNamed(object->parent()));
}

// Shown to the player somewhere that is not Qt's own part.
bool IsPlayers(const QAction* action) {
  if (action->isSeparator()) return false;
  const QList<QObject*> shownIn = action->associatedObjects();
  return std::any_of(shownIn.cbegin(), shownIn.cend(), [](const QObject* w) { return !IsQtsOwnPart(w); });
}

}  // namespace

EnabledWhen WhileNotEmpty(Table Tables::*table) {
  return [table](const Session& s) { return !(s.tables.*table).IsEmpty(); };
}

QList<QAction*> AddMenuItems(QMenu* menu, Session& session, const QList<MenuItem>& items) {
  QList<QAction*> actions;
  for (const MenuItem& item : items) {
    if (IsSeparator(item)) {
      actions << menu->addSeparator();
      continue;
    }
#ifndef NDEBUG
    if (item.name.isEmpty()) qFatal("menu row \"%s\" has no object name", qPrintable(item.caption));
#endif
    QAction* action = menu->addAction(item.caption);
    action->setObjectName(item.name);
    actions << action;
    if (!item.command) {
      action->setEnabled(false);
      continue;
    }
    const EnabledWhen enabledWhen = item.enabledWhen;
    // The check runs again at every trigger: a shortcut (or a test firing
    // the action by name) on a state where it fails runs nothing.
    QObject::connect(action, &QAction::triggered, menu, [&session, enabledWhen, command = item.command] {
      if (!enabledWhen || enabledWhen(session)) RunCommand(session, [&] { command(session); });
    });
    if (!item.shortcut.keys.isEmpty()) GiveShortcut(action, menu, item.shortcut);
    if (!enabledWhen) continue;
    // Disabled only while the menu shows it so: a state kept after the menu
    // closes would go stale and could block the shortcut when the list fills.
    QObject::connect(menu, &QMenu::aboutToShow, action,
                     [&session, action, enabledWhen] { action->setEnabled(enabledWhen(session)); });
    QObject::connect(menu, &QMenu::aboutToHide, action, [action] { action->setEnabled(true); });
  }
  return actions;
}

QMenu* AddSubMenu(QMenu* parent, const QString& name, const QString& caption) {
  return Named(parent->addMenu(caption), name);
}

QMenu* AddSubMenu(QMenuBar* parent, const QString& name, const QString& caption) {
  return Named(parent->addMenu(caption), name);
}

void ShareListShortcut(QWidget* list, const QString& name, QWidget* editor) {
  for (QAction* action : list->actions())
    if (action->objectName() == name) return editor->addAction(action);
  qFatal("no shortcut \"%s\" on the list \"%s\"", qPrintable(name), qPrintable(list->objectName()));
}

void AttachWindowWideShortcuts(QWidget& window) {
  for (QAction* action : window.findChildren<QAction*>())
    if (action->property(kWindowWideProperty).toBool()) window.addAction(action);
}

QStringList ActionNameFaults(const QObject& root) {
  QStringList faults;
  QMap<QString, int> uses;
  for (const QAction* action : root.findChildren<QAction*>()) {
    // Separators, actions shown nowhere (a tool bar's own toggle) and Qt's own are not the player's.
    if (!IsPlayers(action)) continue;
    if (action->objectName().isEmpty())
      faults << QStringLiteral("action \"%1\" has no object name").arg(action->text());
    else
      ++uses[action->objectName()];
  }
  for (auto it = uses.cbegin(); it != uses.cend(); ++it)
    if (it.value() > 1) faults << QStringLiteral("%1 actions are named \"%2\"").arg(it.value()).arg(it.key());
  return faults;
}

}  // namespace zunt
