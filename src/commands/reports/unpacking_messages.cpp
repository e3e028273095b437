/*
 * Turns the lists of refused and renamed entries into message texts, one line per entry, with the
 * refused box before the renamed one.
 */
#include "commands/reports/unpacking_messages.h"

#include <QStringList>

#include "app/dialogs.h"

namespace zunt {

QString ShownEntry(const QString& name) {
  constexpr qsizetype kLongest = 80;
  if (name.size() <= kLongest) return name;
  // A name of 200 characters keeps its first 50 and last 20 and ends in " (200 символов)", the
  // length before the cut.
  return name.left(50) + QStringLiteral("…") + name.right(20) + QStringLiteral(" (%1 символов)").arg(name.size());
}

void ShowRefusedAndRenamed(Dialogs& d, const QString& source, const QList<RefusedEntry>& refused,
                           const QList<RenamedEntry>& renamed, const std::function<QString(const QString&)>& shown) {
  if (!refused.isEmpty()) {
    QStringList lines;
    for (const RefusedEntry& r : refused) lines << u'"' + shown(r.entry) + QStringLiteral("\" - ") + r.reason;
    d.Message(source + QStringLiteral(" не извлечены :\n") + lines.join(u'\n'));
  }
  if (!renamed.isEmpty()) {
    QStringList lines;
    // Both names are cut by ShownEntry here; the caller's function applies to refused entries
    // alone.
    for (const RenamedEntry& r : renamed)
      lines << u'"' + ShownEntry(r.entry) + QStringLiteral("\" -> \"") + ShownEntry(r.placedAs) + u'"';
    d.Message(source + QStringLiteral(" файлы, чьи имена в \"!!Import\" уже заняты, извлечены под новыми именами :\n") +
              lines.join(u'\n'));
  }
}

}  // namespace zunt
