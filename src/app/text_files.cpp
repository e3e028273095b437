#include "app/text_files.h"

#include "app/atomic_file.h"
#include "texttools/cp1251.h"

namespace zunt {

QStringList SplitTextLines(const QString& text) {
  QStringList lines;
  qsizetype start = 0;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text.at(i);
    if (c != u'\r' && c != u'\n') continue;
    lines.append(text.mid(start, i - start));
    if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n') ++i;
    start = i + 1;
  }
  if (start < n) lines.append(text.mid(start));
  return lines;
}

QString JoinTextLines(const QStringList& lines) {
  QString text;
  for (const QString& line : lines) {
    text += line;
    text += QLatin1String("\r\n");
  }
  return text;
}

std::optional<QStringList> ReadTextLines(const QString& path) {
  const auto bytes = ReadWholeFile(path);
  if (!bytes) return std::nullopt;
  return SplitTextLines(DecodeCp1251(*bytes));
}

void WriteTextLines(const QString& path, const QStringList& lines, FileAccess access, Durability durability) {
  WriteFileAtomically(path, EncodeCp1251(JoinTextLines(lines)), access, durability);
}

}  // namespace zunt
