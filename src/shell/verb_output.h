#pragma once
// What a verb prints of a command's result: a path, lines or a number a
// line, exit status 0; nothing and status 1 when the command refused (its
// message already went to standard error).
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

#include "shell/console.h"
#include "shell/verb_table.h"
#include "commands/session/session.h"

namespace zunt {

inline void Print(Console& out, const QString& line) { out.Out(line); }
inline void Print(Console& out, const QStringList& lines) {
  for (const QString& line : lines) out.Out(line);
}
inline void Print(Console& out, int number) { out.Out(QString::number(number)); }

template <class T>
int Printed(const std::optional<T>& result, Console& out) {
  if (!result) return 1;
  Print(out, *result);
  return 0;
}

// What a verb brought, as the window it was handed to says it in its
// status bar: "Новое письмо: Orion (Andromeda)".
inline QString ArrivalText(const QString& what, const QString& who, const QString& game) {
  return what + QStringLiteral(": ") + who + QStringLiteral(" (") + game + u')';
}

// A writing verb whose work is one command on the session, printed; once
// it is done, what it brought is announced (unless that is empty).
template <class Command>
WritingVerb Printing(Command command, QString arrival = {}) {
  return WritingVerb{false, [command = std::move(command), arrival](Session& s, Dialogs&, Console& out) {
                       const auto result = command(s);
                       if (result && !arrival.isEmpty()) s.Announce(arrival);
                       return Printed(result, out);
                     }};
}

}  // namespace zunt
