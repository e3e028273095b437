/*
 * Checks how a game's turn days and turn time are read and what they say about the next turn.
 * TurnDaySet turns a text into a set of weekday numbers, ReadPlainInteger is held against a
 * regular expression, and TurnOutlook is asked at fixed moments, so the results do not depend on
 * the day the tests run.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "schedule/number_text.h"
#include "schedule/turn_schedule.h"
#include "support/printers.h"

namespace zunt {
namespace {

TurnDays Days(std::initializer_list<int> members) {
  TurnDays d;
  for (int m : members) d.set(m);
  return d;
}

TEST(TurnDaySet, ReadsWordsAtSpacesCommasAndSemicolons) {
  EXPECT_EQ(TurnDaySet(QStringLiteral("1,4")), Days({1, 4}));
  EXPECT_EQ(TurnDaySet(QStringLiteral("2 5; 7")), Days({2, 5, 7}));
  EXPECT_EQ(TurnDaySet(QString()), Days({}));
  // Neighbouring separators make no word, so ",,," gives an empty set, yet a word that names no
  // weekday can leave member 0, as "-1" does below.
  EXPECT_EQ(TurnDaySet(QStringLiteral("1,,4 ; 9, x")), Days({0, 1, 4}));
  EXPECT_EQ(TurnDaySet(QStringLiteral(" ,;-1")), Days({0}));
  EXPECT_EQ(TurnDaySet(QStringLiteral(";;3")), Days({3}));
  EXPECT_EQ(TurnDaySet(QStringLiteral("6,;, ")), Days({6}));
  EXPECT_EQ(TurnDaySet(QStringLiteral(",,,")), Days({}));
}

TEST(ReadPlainInteger, AcceptsWhatThePlainIntegerPatternAccepts) {
  // The pattern the hand-written check stands for: the same texts pass.
  const QRegularExpression plain(QStringLiteral("^[+-]?[0-9]{1,9}$"));
  // Nine digits at most keep each value within a 32-bit int. "4\n" passes because "$" also matches
  // before one final line break, but not before two.
  const struct {
    const char* text;
    std::optional<int> value;
  } cases[] = {
      {"0", 0},           {"7", 7},           {"+5", 5},         {"-12", -12},       {"123456789", 123456789},
      {"-999999999", -999999999}, {"1234567890", std::nullopt}, {"", std::nullopt}, {"+", std::nullopt},
      {"-", std::nullopt}, {"1a", std::nullopt}, {" 1", std::nullopt}, {"1 ", std::nullopt}, {"4\n", 4},
      {"4\n\n", std::nullopt}, {"\n", std::nullopt}, {"+-1", std::nullopt}, {"1.0", std::nullopt},
      {"\xd9\xa3", std::nullopt},  // an Arabic-Indic three: no ASCII digit
  };
  for (const auto& c : cases) {
    const QString text = QString::fromUtf8(c.text);
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadPlainInteger(text), c.value);
    EXPECT_EQ(ReadPlainInteger(text).has_value(), plain.match(text).hasMatch());
  }
}

TEST(TurnOutlook, OnAWednesdayAtTen) {
  using Kind = TurnOutlookResult::Kind;
  const QDateTime wednesday(QDate(2002, 4, 10), QTime(10, 0, 0));
  // Qt counts Monday as 1, so the 3 and 4 in the cases mean today and tomorrow only if this holds.
  ASSERT_EQ(wednesday.date().dayOfWeek(), 3);
  struct Case {
    const char* start;
    const char* turns;
    const char* time;
    Kind kind;
    // Hours, minutes and seconds written as one number, not a count of seconds: from 10:00 to
    // 18:00 is 08:00:00, hence 80000, and to 10:30:30 is 3030.
    int remaining;
  } cases[] = {
      {"01.04.2002", "3", "09:00", Kind::None, 0},
      {"", "3,4", "09:00", Kind::None, 0},
      {"", "4", "09:00", Kind::Tomorrow, 0},
      {"01.04.2002", "4", "", Kind::Tomorrow, 0},
      {"", "3", "18:00", Kind::LaterToday, 80000},
      {"10.04.2002", "", "18:00", Kind::LaterToday, 80000},
      {"10.04.2002", "4", "09:00", Kind::None, 0},
      {"11.04.2002", "3", "18:00", Kind::None, 0},
      {"garbage", "3", "10:30:30", Kind::LaterToday, 3030},
      {"", "1 2 5 6 7", "18:00", Kind::None, 0},
      {"", "3", "bad", Kind::None, 0},
  };
  // A turn day today hides tomorrow's: "3,4" at 09:00 gives None. The start date counts as a turn
  // day itself, a later one rules today out, and an unreadable one is ignored.
  for (const auto& c : cases) {
    const auto r = TurnOutlook(QString::fromUtf8(c.start), QString::fromUtf8(c.turns),
                               QString::fromUtf8(c.time), wednesday);
    EXPECT_EQ(r.kind, c.kind) << c.start << "|" << c.turns << "|" << c.time;
    EXPECT_EQ(r.remaining, c.remaining) << c.start << "|" << c.turns << "|" << c.time;
  }
}

// Sunday is day 7, so the day after must wrap to 1 rather than become 8.
TEST(TurnOutlook, SundayLooksAheadToMonday) {
  const QDateTime sunday(QDate(2002, 4, 7), QTime(12, 0, 0));
  EXPECT_EQ(TurnOutlook(QString(), QStringLiteral("1"), QStringLiteral("09:00"), sunday).kind,
            TurnOutlookResult::Kind::Tomorrow);
}

}  // namespace
}  // namespace zunt
