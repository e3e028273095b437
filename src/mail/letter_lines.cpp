/*
 * Text filters for received letters: one drops a leading command line that holds a password, the
 * other takes game and race out of a relay subject.
 */
#include "mail/letter_lines.h"

#include <QRegularExpression>

namespace zunt {
namespace {

// The keyword, then game and race and at least one more word (the password).
constexpr int kWordsWithPassword = 4;

bool CarriesPassword(const QString& line) {
  // Any white space separates words and empty parts are dropped, so a CR still ending the line
  // adds none: "#mail Andromeda Lupus\r" counts three and is kept.
  const QStringList words = line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
  if (words.size() < kWordsWithPassword) return false;
  const QString keyword = words.first();
  return keyword.compare(QLatin1String("#galaxy"), Qt::CaseInsensitive) == 0 ||
         keyword.compare(QLatin1String("#mail"), Qt::CaseInsensitive) == 0;
}

}  // namespace

QStringList WithoutPasswordLine(const QStringList& lines) {
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (lines[i].trimmed().isEmpty()) continue;
    // Only the first non-blank line is judged; a keyword line further down stays in the letter.
    if (!CarriesPassword(lines[i])) return lines;
    QStringList kept = lines;
    kept.removeAt(i);
    return kept;
  }
  return lines;
}

std::optional<RelayOrigin> RelaySender(const QString& subject) {
  static const QRegularExpression relay(
      QStringLiteral("^\\s*\\[[^\\[\\]]+\\]\\s+(\\S+)\\s+message\\s+relay\\s+(\\S+)\\s*$"),
      QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch match = relay.match(subject);
  if (!match.hasMatch()) return std::nullopt;
  return RelayOrigin{match.captured(1), match.captured(2)};
}

}  // namespace zunt
