/*
 * Turns date and time texts, or moments, into single integers that can be compared. The Split
 * functions cut by position, check the ranges and return a default result with ok false for
 * whatever they refuse; the code functions pack the accepted parts.
 */
#include "schedule/date_codes.h"

#include "app/text_routines.h"
#include "schedule/day_numbers.h"
#include "schedule/number_text.h"

namespace zunt {

// b and c must stay within 0..99 or they spill into the part above: 2024, 3, 5 gives 20240305.
int PackCode(int a, int b, int c) { return a * 10000 + b * 100 + c; }

int ExpandTwoDigitYear(int value) { return value >= 16 ? 1900 + value : 2000 + value; }

SplitDate SplitDateText(const QString& text) {
  const QString t = TrimCopy(text);
  if (t.size() != 8 && t.size() != 10) return {};
  const auto year = ReadPlainInteger(t.mid(6));
  const auto month = ReadPlainInteger(t.mid(3, 2));
  const auto day = ReadPlainInteger(t.mid(0, 2));
  if (!year || !month || !day) return {};
  // The century is settled before the day is checked, because the length of February depends on
  // it: 29.02.00 passes as a day of 2000, while 1900 had no such day.
  const int y = t.size() == 8 ? ExpandTwoDigitYear(*year) : *year;
  if (*month < 1 || *month > 12 || *day < 1 || *day > MonthLength(y, *month)) return {};
  return {true, y, *month, *day};
}

SplitTime SplitTimeText(const QString& text) {
  const QString t = TrimCopy(text);
  if (t.size() != 5 && t.size() != 8) return {};
  int second = 0;
  if (t.size() == 8) {
    const auto s = ReadPlainInteger(t.mid(6, 2));
    if (!s || *s < 0 || *s > 59) return {};
    second = *s;
  }
  const auto minute = ReadPlainInteger(t.mid(3, 2));
  const auto hour = ReadPlainInteger(t.mid(0, 2));
  if (!minute || *minute < 0 || *minute > 59 || !hour || *hour < 0 || *hour > 23) return {};
  return {true, *hour, *minute, second};
}

int DateCodeOfText(const QString& text) {
  const SplitDate d = SplitDateText(text);
  return d.ok ? PackCode(d.year, d.month, d.day) : -1;
}

int DateCodeOf(const QDateTime& moment) {
  const QDate d = moment.date();
  return PackCode(d.year(), d.month(), d.day());
}

int TimeCodeOfText(const QString& text) {
  const SplitTime t = SplitTimeText(text);
  return t.ok ? PackCode(t.hour, t.minute, t.second) : -1;
}

int TimeCodeOf(const QDateTime& moment) {
  const QTime t = moment.time();
  return PackCode(t.hour(), t.minute(), t.second());
}

// Seconds are dropped so that the code can equal that of an hh:mm text: 14:30:45 gives 143000, as
// "14:30" does.
int MinuteCodeOf(const QDateTime& moment) {
  const QTime t = moment.time();
  return PackCode(t.hour(), t.minute(), 0);
}

}  // namespace zunt
