/*
 * Judges typed dates, times and numbers leniently and rewrites the accepted dates and times with
 * uniform separators. Fields are cut at fixed positions, read by WholeField and then range-checked
 * by the calendar helpers. The two Normalize functions run the same test before they touch the
 * text, so a refused text stays unchanged.
 */
#include "schedule/date_checks.h"

#include <cmath>
#include <optional>

#include "app/text_routines.h"
#include "schedule/date_codes.h"
#include "schedule/day_numbers.h"
#include "schedule/number_text.h"

namespace zunt {
namespace {

// The whole part of a field, without its sign.
std::optional<int> WholeField(const QString& field) {
  const auto value = ReadDecimalNumber(field);
  if (!value) return std::nullopt;
  const double whole = std::trunc(std::fabs(*value));
  // The bound keeps the cast below within int; a sign or fraction has already gone, so "-5" and
  // "5.7" both read as 5.
  if (whole > 1e9) return std::nullopt;
  return static_cast<int>(whole);
}

}  // namespace

std::optional<QDate> DateOfText(const QString& text) {
  const QString t = TrimCopy(text);
  // Eight characters mean a two-digit year and ten or more a four-digit one; nine fit neither
  // form.
  if (t.size() < 8 || t.size() == 9) return std::nullopt;
  const auto day = WholeField(t.mid(0, 2));
  const auto month = WholeField(t.mid(3, 2));
  auto year = WholeField(t.size() >= 10 ? t.mid(6, 4) : t.mid(6, 2));
  if (!day || !month || !year) return std::nullopt;
  if (t.size() == 8) *year = ExpandTwoDigitYear(*year);
  if (*year < kFirstGregorianYear || !CheckDayOfMonth(*year, *month, *day)) return std::nullopt;
  return QDate(*year, *month, *day);
}

bool IsDateText(const QString& text) { return DateOfText(text).has_value(); }

bool IsTimeText(const QString& text) {
  const QString t = TrimCopy(text);
  if (t.size() != 5 && t.size() != 8) return false;
  const auto hour = WholeField(t.mid(0, 2));
  const auto minute = WholeField(t.mid(3, 2));
  const auto second = t.size() == 8 ? WholeField(t.mid(6, 2)) : std::optional<int>(0);
  return hour && minute && second && CheckClockTime(*hour, *minute, *second);
}

bool IsNumberText(const QString& text) { return ReadDecimalNumber(text).has_value(); }

bool NormalizeDateText(QString& text) {
  if (!IsDateText(text)) return false;
  Trim(text);
  if (text.size() > 7) {
    text[2] = u'.';
    text[5] = u'.';
  }
  return true;
}

bool NormalizeTimeText(QString& text) {
  if (!IsTimeText(text)) return false;
  Trim(text);
  // Trimmed text that passed has 5 or 8 characters, so index 2 exists, and index 5 only in the
  // longer form.
  text[2] = u':';
  if (text.size() == 8) text[5] = u':';
  return true;
}

}  // namespace zunt
