#pragma once
// A page of the main window: it builds its widgets, calls commands and shows
// its own part of the session's state, repainting when that part changed.
#include <QWidget>
#include <functional>

#include "ui/command_signals.h"

namespace zunt {

class Session;

class Page : public QWidget {
 public:
  explicit Page(Session& session, QWidget* parent = nullptr);

 protected:
  // Shows the page's state; runs after every command. A page compares what
  // it shows with the state and repaints only what changed.
  virtual void Show() = 0;
  // Runs a command through the session (pending edits first unless told not
  // to); for a widget that needs to know how it ended.
  bool Run(const std::function<void()>& body, bool postFirst = true);
  // A signal of the page's widgets runs the command (see OnSignal).
  template <typename Sender, typename Signal, typename Command>
  void On(Sender* sender, Signal signal, Command command, bool postFirst = true) {
    OnSignal(s_, this, sender, signal, std::move(command), postFirst);
  }
  // A widget's callback that runs the command (see CommandCall).
  template <typename Command>
  std::function<void()> Call(Command command, bool postFirst = true) {
    return CommandCall(s_, std::move(command), postFirst);
  }
  // The page's one widget, filling it.
  void SetContent(QWidget* content);
  Session& s_;
};

}  // namespace zunt
