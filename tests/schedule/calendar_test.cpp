/*
 * Checks the date and time code: strict readers that turn text into packed integers, looser checks
 * that only accept or refuse, rewriting to standard separators, day and weekday arithmetic, and
 * the reading of decimal numbers. The strict readers report failure as -1, the checks as false,
 * and several of the calculations as an empty optional. The day numbers underlie the differences
 * between dates, so they are tested across month, year and leap boundaries as well as against
 * known values.
 */
#include <gtest/gtest.h>

#include "schedule/date_checks.h"
#include "schedule/date_codes.h"
#include "schedule/day_numbers.h"
#include "schedule/number_text.h"
#include "support/printers.h"

namespace zunt {
namespace {

// A date code is year × 10000 + month × 100 + day, so 06.04.2002 becomes 20020406. Blanks around
// the text are dropped, but each part needs its full width and nothing may follow the year.
TEST(DateCodes, StrictDateTexts) {
  // Two-digit years split between 15 and 16: 15 is read as 2015, 16 as 1916. 1900 is no leap year
  // while 2000 is one, so 29 February passes only in the latter.
  struct Case {
    const char* text;
    int code;
  } cases[] = {
      {"06.04.2002", 20020406}, {" 06.04.2002 ", 20020406}, {"6.4.2002", -1},
      {"29.02.2000", 20000229}, {"29.02.2004", 20040229},   {"29.02.1900", -1},
      {"31.04.2002", -1},       {"01.01.15", 20150101},     {"01.01.16", 19160101},
      {"01-02/2003", 20030201}, {"01.02.200", -1},          {"01.02.2003 12:00", -1},
      {"00.01.2002", -1},       {"01.13.2002", -1},         {"01.01.1582", 15820101},
      {"", -1},                 {"ab.cd.efgh", -1},         {"01. 2.2002", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(DateCodeOfText(QString::fromUtf8(c.text)), c.code) << c.text;
  const SplitDate bad = SplitDateText(QStringLiteral("31.04.2002"));
  EXPECT_FALSE(bad.ok);
  // A refused date leaves no partial result behind: the parts are zero even though 31, 4 and 2002
  // could each be read.
  EXPECT_EQ(bad.year + bad.month + bad.day, 0);
}

// A time code is hour × 10000 + minute × 100 + second, with missing seconds taken as 0, so 08:00
// gives 80000. Midnight is a valid 0, so failure has to be told by -1 and not by zero.
TEST(DateCodes, StrictTimeTexts) {
  struct Case {
    const char* text;
    int code;
  } cases[] = {
      {"24:00", -1},   {"23:60", -1},          {"23:59:59", 235959}, {"08:00", 80000},
      {"14:30", 143000}, {"7:30", -1},         {"12.30", 123000},    {"12:30:60", -1},
      {"-1:30", -1},   {"12:30:5", -1},        {"", -1},             {" 00:00 ", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(TimeCodeOfText(QString::fromUtf8(c.text)), c.code) << c.text;
}

TEST(DateCodes, OfClockValues) {
  const QDateTime moment(QDate(2002, 4, 6), QTime(14, 30, 15, 999));
  EXPECT_EQ(DateCodeOf(moment), 20020406);
  // Milliseconds are dropped, not rounded: 15.999 seconds count as 15.
  EXPECT_EQ(TimeCodeOf(moment), 143015);
  // The minute code keeps the same six-digit scale with the seconds set to 0, so it compares
  // directly with a time code.
  EXPECT_EQ(MinuteCodeOf(moment), 143000);
  EXPECT_EQ(PackCode(1, 2, 3), 10203);
}

// Unlike DateCodeOfText, this check lets a time follow the date, and it refuses 1582, which the
// strict reader takes.
TEST(DateChecks, LenientDateTexts) {
  struct Case {
    const char* text;
    bool valid;
  } cases[] = {
      {"06.04.2002", true},        {"01.02.2003 12:00", true}, {"01/02/2002", true},
      {"1/2/2002", false},         {"01.02.200", false},       {"01.01.1582", false},
      {"01.01.1583", true},        {"29.02.1900", false},      {"31.12.99", true},
      {"-1.02.2002", true},        {"1..02.2002", true}, {"1.x2.2002", false},      {"01.02.20", true},
      {"1 .02.2002", true},        {"aa.02.2002", false},      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsDateText(QString::fromUtf8(c.text)), c.valid) << c.text;
}

TEST(DateChecks, LenientTimesAndNumbers) {
  EXPECT_TRUE(IsTimeText(QStringLiteral("12:30")));
  // Either a point or a colon separates the parts, but hours still need two digits.
  EXPECT_TRUE(IsTimeText(QStringLiteral("12.30.59")));
  EXPECT_FALSE(IsTimeText(QStringLiteral("24:00")));
  EXPECT_FALSE(IsTimeText(QStringLiteral("7:30")));
  EXPECT_FALSE(IsTimeText(QStringLiteral("12:30:60")));
  // A digit on one side of the point is enough; a point alone, a decimal comma or an unfinished
  // exponent is refused.
  for (const char* t : {"12", " -3 ", "1.5", ".5", "7."}) EXPECT_TRUE(IsNumberText(QString::fromUtf8(t))) << t;
  for (const char* t : {"", "1,5", "1e", "x", "1 2", "."}) EXPECT_FALSE(IsNumberText(QString::fromUtf8(t))) << t;
}

// Success also trims the text and puts points in dates and colons in times; on failure the
// caller's text stays exactly as it was.
TEST(DateChecks, NormalizeRewritesSeparatorsOnlyWhenValid) {
  QString date = QStringLiteral(" 01/02/2002 ");
  EXPECT_TRUE(NormalizeDateText(date));
  EXPECT_EQ(date, QStringLiteral("01.02.2002"));
  QString bad = QStringLiteral("1/2/2002");
  EXPECT_FALSE(NormalizeDateText(bad));
  EXPECT_EQ(bad, QStringLiteral("1/2/2002"));
  QString time = QStringLiteral("12.30");
  EXPECT_TRUE(NormalizeTimeText(time));
  EXPECT_EQ(time, QStringLiteral("12:30"));
  QString seconds = QStringLiteral("12.30.15");
  EXPECT_TRUE(NormalizeTimeText(seconds));
  EXPECT_EQ(seconds, QStringLiteral("12:30:15"));
  QString shortTime = QStringLiteral("7:30");
  EXPECT_FALSE(NormalizeTimeText(shortTime));
  EXPECT_EQ(shortTime, QStringLiteral("7:30"));
}

TEST(DayNumbers, MatchTheKnownDays) {
  EXPECT_EQ(DayNumber(2001, 1, 1), 730851);
  // 460 days after the first value: 365 for 2001, 90 for January to March, and 5 more to 6 April.
  EXPECT_EQ(DayNumber(2002, 4, 6), 731311);
  // Consecutive days differ by one across month, year and leap boundaries.
  for (int y : {1583, 1600, 1700, 1900, 2000, 2002, 2034, 2035, 2100}) {
    for (int m = 1; m <= 12; ++m) {
      // The last day comes from MonthLength, so a disagreement between it and DayNumber shows up
      // here. 1700, 1900 and 2100 have no 29 February, 1600 and 2000 do.
      const int last = MonthLength(y, m);
      // December is followed by January of the next year.
      const int nextY = m == 12 ? y + 1 : y, nextM = m == 12 ? 1 : m + 1;
      EXPECT_EQ(DayNumber(nextY, nextM, 1) - DayNumber(y, m, last), 1) << y << "-" << m;
    }
  }
  // A month out of range gives -1 here, not an empty optional.
  EXPECT_EQ(MonthLength(2002, 13), -1);
  EXPECT_FALSE(CheckDayOfMonth(2002, 0, 1));
  EXPECT_TRUE(CheckClockTime(23, 59, 59));
  EXPECT_FALSE(CheckClockTime(24, 0, 0));
}

// Two numberings are in use: Monday is 2 for WeekdayIndex, but 1 for IsoWeekday, whose Sunday is
// 7. The arguments differ too, year first in the one and day first in the other.
TEST(DayNumbers, Weekdays) {
  EXPECT_EQ(WeekdayIndex(2001, 1, 1), 2);  // Monday
  EXPECT_EQ(IsoWeekday(6, 4, 2002), 6);
  EXPECT_EQ(IsoWeekday(7, 4, 2002), 7);
  EXPECT_EQ(IsoWeekday(DateParts{8, 4, 2002}), 1);
  EXPECT_FALSE(WeekdayIndex(1582, 1, 1).has_value());
  // Agrees with Qt's calendar over a long stretch.
  for (QDate d(1990, 1, 1); d < QDate(2040, 1, 1); d = d.addDays(97))
    EXPECT_EQ(IsoWeekday(d.day(), d.month(), d.year()), d.dayOfWeek()) << d.toString().toStdString();
}

// The result is the second date less the first. Text that cannot be used also gives -1, the same
// as one day back, so a caller cannot tell the two apart by the number.
TEST(DayNumbers, DaysBetweenTexts) {
  struct Case {
    const char* a;
    const char* b;
    int days;
  } cases[] = {
      {"28.02.2002", "01.03.2002", 1}, {"01.03.2002", "28.02.2002", -1}, {"28.02.2000", "01.03.2000", 2},
      {"31.12.2034", "01.01.2035", 1}, {"28.02.2035", "01.03.2035", 1},  {"06.04.2002", "06.04.2002", 0},
      {"01.01.1582", "02.01.1582", -1}, {"x", "01.01.2002", -1},         {"01.01.2002", "01.01.2003", 365},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DaysBetweenTexts(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.days) << c.a << " " << c.b;
  EXPECT_EQ(DaysBetween(2002, 3, 1, 2002, 2, 28), -1);
  // DaysBetween has an empty result for an impossible date, which leaves -1 free to mean one day
  // back.
  EXPECT_FALSE(DaysBetween(2002, 2, 30, 2002, 3, 1).has_value());
}

}  // namespace
}  // namespace zunt

namespace zunt {
namespace {

// A decimal number: optional sign, digits with an optional fraction, blanks
// around; nothing else.
TEST(NumberText, ReadsDecimalNumbers) {
  const struct {
    const char* text;
    std::optional<double> value;
  } cases[] = {{"1600.00", 1600.0}, {" 1.25 ", 1.25}, {"-3", -3.0},     {"+2.5", 2.5},     {"1.", 1.0},
               {".5", 0.5},         {"-.5", -0.5},   {"", std::nullopt}, {".", std::nullopt}, {"1e3", std::nullopt},
               {"1.2.3", std::nullopt}, {"War", std::nullopt}, {"-", std::nullopt}, {"1 2", std::nullopt},
               {"inf", std::nullopt}, {"12345678901.5", 12345678901.5}};
  for (const auto& c : cases) EXPECT_EQ(ReadDecimalNumber(QString::fromLatin1(c.text)), c.value) << c.text;
}

}  // namespace
}  // namespace zunt
