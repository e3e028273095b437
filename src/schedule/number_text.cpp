#include "schedule/number_text.h"

#include <QRegularExpression>

#include "app/text_routines.h"

namespace zunt {

std::optional<int> ReadPlainInteger(const QString& text) {
  static const QRegularExpression plain(QStringLiteral("^[+-]?[0-9]{1,9}$"));
  if (!plain.match(text).hasMatch()) return std::nullopt;
  return text.toInt();
}

std::optional<double> ReadDecimalNumber(const QString& text) {
  static const QRegularExpression decimal(
      QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)$"));
  const QString t = TrimCopy(text);
  if (!decimal.match(t).hasMatch()) return std::nullopt;
  return t.toDouble();
}

}  // namespace zunt
