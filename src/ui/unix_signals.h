#pragma once
class QWidget;

namespace zunt {

// SIGTERM, SIGHUP and SIGINT are caught from now on, before anything is
// opened: one that comes before the window is there waits for it (or ends
// a message box shown before it), instead of killing the program unsaved.
void CatchTerminationSignals();

// A caught signal, also one caught before, closes the window the normal
// way, so a logout or a kill saves what is open.
void CloseOnTerminationSignals(QWidget* window);

}  // namespace zunt
