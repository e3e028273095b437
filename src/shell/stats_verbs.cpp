// The verb that prints the history of a game's status tables.
#include "commands/reports/status_history.h"
#include "commands/session/session.h"
#include "shell/console.h"
#include "shell/reading_session.h"
#include "shell/verbs.h"

namespace zunt::verbs {

int Stats(const VerbCall& call, const Workspace& workspace, Console& c) {
  std::optional<Measure> measure;
  if (call.Has(QStringLiteral("--measure"))) {
    // Checked before the session is built, so an unknown word is refused without opening the
    // workspace.
    const QString word = call.Value(QStringLiteral("--measure"));
    measure = MeasureFromWord(word);
    if (!measure) throw WrongCommand{QStringLiteral("Неизвестный показатель : ") + word};
  }
  ReadingSession r(workspace, c);
  // arguments[0] exists because the verb's row demands one argument and ParseVerb refuses fewer.
  // An unset measure means the flag was not given.
  const auto table = HistoryTableFor(*r.session, call.arguments[0], measure, call.Value(QStringLiteral("--race")));
  if (!table) return 1;
  const QString text = call.Has(QStringLiteral("--csv")) ? CsvText(*table) : TabText(*table);
  // Skipping empty parts keeps a final newline from printing a blank line.
  for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) c.Out(line);
  return 0;
}

}  // namespace zunt::verbs
