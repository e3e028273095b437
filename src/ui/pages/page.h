#pragma once
// A page of the main window: it builds its widgets, calls commands and shows
// its own part of the session's state, re-reading it only when a command
// changed a kind of state the page shows.
#include <QWidget>
#include <functional>

#include "commands/session/changes.h"
#include "ui/command_signals.h"

namespace zunt {

class Session;

class Page : public QWidget {
 public:
  // shows: the kinds of change the page's Show() reads; none for a page
  // whose widgets follow their tables themselves.
  Page(Session& session, Changes shows, QWidget* parent = nullptr);

  // How often the page re-read its state after a change.
  int ReReads() const { return reReads_; }

 protected:
  // Shows the page's state. A page compares what it shows with the state
  // and repaints only what changed.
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

 private:
  int reReads_ = 0;
};

}  // namespace zunt
