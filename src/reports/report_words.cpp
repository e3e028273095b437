/*
 * Splits report lines into words at tabs and spaces and reads whole numbers from them, with digit
 * limits that keep every value inside an int.
 */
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

QStringList ReportWords(const QString& text) {
  QStringList words;
  qsizetype start = -1;
  const CharSet& separators = ReportSeparators();
  // Runs one step past the last character, so a word that ends with the text is closed like the
  // others.
  for (qsizetype i = 0; i <= text.size(); ++i) {
    const bool separator = i == text.size() || separators.Contains(text.at(i));
    if (!separator) {
      if (start < 0) start = i;
    } else if (start >= 0) {
      words << text.mid(start, i - start);
      start = -1;
    }
  }
  return words;
}

std::optional<int> ReportNumber(const QString& word) {
  // Nine digits stay below the int limit, so a ten-digit word gives nothing.
  static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]{1,9}$"));
  if (!number.match(word).hasMatch()) return std::nullopt;
  return word.toInt();
}

int LeadingNumber(const QString& word) {
  // "12abc" gives 12.
  qsizetype n = 0;
  while (n < word.size() && n < 9 && word.at(n).isDigit() && word.at(n).unicode() < 128) ++n;
  return n == 0 ? 0 : word.left(n).toInt();
}

}  // namespace zunt
