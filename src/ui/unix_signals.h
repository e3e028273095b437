#pragma once
class QWidget;

namespace zunt {

// SIGTERM and SIGHUP close the window the normal way, so a logout or a
// kill saves what is open.
void CloseOnTerminationSignals(QWidget* window);

}  // namespace zunt
