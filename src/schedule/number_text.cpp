#include "schedule/number_text.h"

#include <QRegularExpression>
#include <charconv>
#include <string>

#include "app/text_routines.h"

namespace zunt {

std::optional<int> ReadPlainInteger(const QString& text) {
  static const QRegularExpression plain(QStringLiteral("^[+-]?[0-9]{1,9}$"));
  if (!plain.match(text).hasMatch()) return std::nullopt;
  return text.toInt();
}

std::optional<double> ReadDecimalNumber(const QString& text) {
  // [+-]?([0-9]+(\.[0-9]*)?|\.[0-9]+), checked by hand: the status tables
  // read thousands of figures, and a pattern match costs more than the rest.
  const QString t = TrimCopy(text);
  qsizetype i = 0;
  const bool negative = !t.isEmpty() && t[0] == u'-';
  if (!t.isEmpty() && (t[0] == u'+' || t[0] == u'-')) ++i;
  std::string digits;
  digits.reserve(size_t(t.size()));
  int before = 0, after = 0;
  bool point = false;
  for (; i < t.size(); ++i) {
    const QChar c = t[i];
    if (c >= u'0' && c <= u'9') {
      (point ? after : before) += 1;
      digits += char(c.unicode());
    } else if (c == u'.' && !point) {
      point = true;
      digits += '.';
    } else {
      return std::nullopt;
    }
  }
  if (before == 0 && after == 0) return std::nullopt;
  double value = 0;
  const char* end = digits.data() + digits.size();
  if (std::from_chars(digits.data(), end, value, std::chars_format::fixed).ptr != end) return std::nullopt;
  return negative ? -value : value;
}

}  // namespace zunt
