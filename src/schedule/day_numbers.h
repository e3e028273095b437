#pragma once
// Gregorian calendar arithmetic on plain numbers.
#include <QString>
#include <optional>

namespace zunt {

struct DateParts {
  quint16 day = 0;
  quint16 month = 0;
  quint16 year = 0;
};

constexpr int kFirstGregorianYear = 1583;

bool IsLeapYear(int year);
// -1 for a month outside 1..12.
int MonthLength(int year, int month);
bool CheckDayOfMonth(int year, int month, int day);
bool CheckClockTime(int hour, int minute, int second);

// A serial count of days; consecutive days differ by 1 (1 January 2001 is
// 730851).
int DayNumber(int year, int month, int day);

// 0 = Saturday, 1 = Sunday, 2 = Monday .. 6 = Friday; nothing before 1583.
std::optional<int> WeekdayIndex(int year, int month, int day);
// 1 = Monday .. 7 = Sunday, for valid dates from 1583 on.
int IsoWeekday(const DateParts& date);
int IsoWeekday(int day, int month, int year);

// Second minus first, in days; nothing for dates before 1583 or invalid ones.
std::optional<int> DaysBetween(int y1, int m1, int d1, int y2, int m2, int d2);
// Days from the first date text to the second when both are dates and the
// second is not earlier; -1 otherwise.
int DaysBetweenTexts(const QString& first, const QString& second);

}  // namespace zunt
