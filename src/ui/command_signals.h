#pragma once
// The one way a widget's signal reaches a command: the command gets the
// session and as many of the signal's arguments as it takes, and runs
// through RunCommand (pending edits first unless told not to). The context
// ends the connection with its life.
#include <QObject>
#include <concepts>
#include <functional>
#include <utility>

#include "commands/session/session.h"

namespace zunt {

template <typename Sender, typename Signal, typename Command>
QMetaObject::Connection OnSignal(Session& session, const QObject* context, Sender* sender, Signal signal,
                                 Command command, bool postFirst = true) {
  // Constrained, so Qt finds how many of the signal's arguments the command takes.
  auto slot = [&session, command = std::move(command), postFirst]<typename... Args>(const Args&... args) -> void
    requires std::invocable<const Command&, Session&, const Args&...>
  { RunCommand(session, [&] { command(session, args...); }, postFirst); };
  return QObject::connect(sender, signal, context, std::move(slot));
}

// The same for a widget's callback (a grid's Insert key, a double-click):
// a call that runs the command.
template <typename Command>
std::function<void()> CommandCall(Session& session, Command command, bool postFirst = true) {
  return [&session, command = std::move(command), postFirst] {
    RunCommand(session, [&] { command(session); }, postFirst);
  };
}

}  // namespace zunt
