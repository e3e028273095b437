#include "ui/unix_signals.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace zunt {
namespace {

int g_pipe[2] = {-1, -1};
QPointer<QWidget> g_window;
bool g_caught = false;  // a signal came before there was a window to close

// Only async-signal-safe work here: the event loop does the rest.
void OnSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(g_pipe[0], &byte, 1);
}

// How often, and how long apart, a close the window did not finish is tried
// again: a command of the window may have been running when the signal came.
constexpr int kCloseTries = 30;
constexpr int kCloseRetryMs = 2000;

void CloseWindow(int triesLeft) {
  if (!g_window) return;
  g_window->close();
  if (triesLeft <= 0) return;
  QTimer::singleShot(kCloseRetryMs, QCoreApplication::instance(), [triesLeft] {
    if (!g_window) return;
    std::fputs("zunt: the window did not close on the signal; closing it again\n", stderr);
    if (g_window->isVisible())
      CloseWindow(triesLeft - 1);
    else
      QCoreApplication::quit();  // closed, but the event loop went on
  });
}

void OnCaught() {
  char byte;
  [[maybe_unused]] const ssize_t n = ::read(g_pipe[1], &byte, 1);
  if (g_window) {
    CloseWindow(kCloseTries);
    return;
  }
  // Before the window: a message box of the start-up ends, and the window,
  // when it comes, closes at once.
  g_caught = true;
  QCoreApplication::exit(1);
}

}  // namespace

void CatchTerminationSignals() {
  if (g_pipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0) return;
  auto* notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, OnCaught);
  struct sigaction action = {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

void CloseOnTerminationSignals(QWidget* window) {
  CatchTerminationSignals();
  g_window = window;
  if (g_caught) QTimer::singleShot(0, window, &QWidget::close);
}

}  // namespace zunt
