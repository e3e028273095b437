#pragma once
// The keyboard shortcuts of the window, given to the menu actions they run
// (so the menus show them): new game, import, re-read, new empty order, and
// Ctrl+Return for the send command of the list that has the focus. Shift+F10
// opens the pop-up menu of the focused list, as the Menu key does.
class QMainWindow;

namespace zunt {

void InstallShortcuts(QMainWindow& window);

}  // namespace zunt
