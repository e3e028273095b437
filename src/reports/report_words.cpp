#include "reports/report_words.h"

#include <QRegularExpression>

namespace zunt {

const CharSet& ReportSeparators() {
  static const CharSet set(QStringLiteral("\t "));
  return set;
}

QString ReportWord(const QString& text, int n) {
  QString word;
  GetWord(ReportSeparators(), text, n, word);
  return word;
}

std::optional<int> ReportNumber(const QString& word) {
  static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]{1,9}$"));
  if (!number.match(word).hasMatch()) return std::nullopt;
  return word.toInt();
}

int LeadingNumber(const QString& word) {
  qsizetype n = 0;
  while (n < word.size() && n < 9 && word.at(n).isDigit() && word.at(n).unicode() < 128) ++n;
  return n == 0 ? 0 : word.left(n).toInt();
}

}  // namespace zunt
