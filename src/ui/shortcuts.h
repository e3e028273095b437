#pragma once
// The window's keyboard: the menu rows' window-wide shortcuts given to the
// window, and Shift+F10 opening the pop-up menu of the focused list, as the
// Menu key does. The actions' names are checked here too: a row without a
// name or two actions of one name stop a debug build at start-up.
class QMainWindow;

namespace zunt {

void InstallShortcuts(QMainWindow& window);

}  // namespace zunt
