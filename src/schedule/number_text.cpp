#include "schedule/number_text.h"

#include <charconv>
#include <string>

#include "app/text_routines.h"

namespace zunt {

std::optional<int> ReadPlainInteger(const QString& text) {
  // ^[+-]?[0-9]{1,9}$ (the end may stand before one last line break),
  // checked by hand: a pattern match loads the expression compiler, which
  // the window's start would otherwise pay for the turn days of each game.
  qsizetype end = text.size();
  if (end > 0 && text[end - 1] == u'\n') --end;
  qsizetype i = 0;
  if (i < end && (text[i] == u'+' || text[i] == u'-')) ++i;
  const qsizetype digits = end - i;
  if (digits < 1 || digits > 9) return std::nullopt;
  for (; i < end; ++i)
    if (text[i] < u'0' || text[i] > u'9') return std::nullopt;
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
