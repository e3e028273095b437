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

// A writing verb whose work is one command on the session, printed.
template <class Command>
WritingVerb Printing(Command command) {
  return WritingVerb{false, [command = std::move(command)](Session& s, Dialogs&, Console& out) {
                       return Printed(command(s), out);
                     }};
}

}  // namespace zunt
