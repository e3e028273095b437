/*
 * Checks calendar values and derives weekdays and distances from one serial day count. DayNumber
 * trusts its arguments: DaysBetween validates both dates before calling it, while WeekdayIndex
 * tests only the year.
 */
#include "schedule/day_numbers.h"

#include "schedule/date_codes.h"

namespace zunt {

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int MonthLength(int year, int month) {
  static constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return -1;
  if (month == 2 && IsLeapYear(year)) return 29;
  return kLengths[month - 1];
}

bool CheckDayOfMonth(int year, int month, int day) {
  return month >= 1 && month <= 12 && day >= 1 && day <= MonthLength(year, month);
}

bool CheckClockTime(int hour, int minute, int second) {
  return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

int DayNumber(int y, int m, int d) {
  // Integer division truncates toward zero, as the formula asks;
  // 3 * x / 4 is 0.75 * x truncated and (4m + 23) / 10 is 0.4m + 2.3.
  if (m <= 2) return 365 * y + d + 31 * (m - 1) + (y - 1) / 4 - 3 * ((y - 1) / 100 + 1) / 4;
  // From March on, counting each earlier month as 31 days is too much, and (4m + 23) / 10 takes
  // the excess back: March has 62 - 3 = 59 days before it, with the leap day coming from y / 4.
  // January and February use y - 1 above, as their year's leap day is still ahead.
  return 365 * y + d + 31 * (m - 1) - (4 * m + 23) / 10 + y / 4 - 3 * (y / 100 + 1) / 4;
}

std::optional<int> WeekdayIndex(int year, int month, int day) {
  if (year < kFirstGregorianYear) return std::nullopt;
  // 1 January 2001 is 730851, which leaves 2, a Monday.
  return DayNumber(year, month, day) % 7;
}

// Takes day, month, year, the reverse of WeekdayIndex; swapped arguments would still compile.
int IsoWeekday(int day, int month, int year) {
  const int w = WeekdayIndex(year, month, day).value_or(0);
  if (w == 0) return 6;
  if (w == 1) return 7;
  return w - 1;
}

int IsoWeekday(const DateParts& date) { return IsoWeekday(date.day, date.month, date.year); }

std::optional<int> DaysBetween(int y1, int m1, int d1, int y2, int m2, int d2) {
  if (y1 < kFirstGregorianYear || y2 < kFirstGregorianYear) return std::nullopt;
  if (!CheckDayOfMonth(y1, m1, d1) || !CheckDayOfMonth(y2, m2, d2)) return std::nullopt;
  return DayNumber(y2, m2, d2) - DayNumber(y1, m1, d1);
}

int DaysBetweenTexts(const QString& first, const QString& second) {
  const auto a = SplitDateText(first);
  const auto b = SplitDateText(second);
  if (!a.ok || !b.ok) return -1;
  const auto days = DaysBetween(a.year, a.month, a.day, b.year, b.month, b.day);
  // SplitDateText lets years before 1583 through, so the difference can still be empty here.
  if (!days || *days < 0) return -1;
  return *days;
}

}  // namespace zunt
