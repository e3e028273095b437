#include <gtest/gtest.h>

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
  EXPECT_EQ(TurnDaySet(QStringLiteral("1,,4 ; 9, x")), Days({0, 1, 4}));
  EXPECT_EQ(TurnDaySet(QStringLiteral(" ,;-1")), Days({0}));
}

TEST(TurnOutlook, OnAWednesdayAtTen) {
  using Kind = TurnOutlookResult::Kind;
  const QDateTime wednesday(QDate(2002, 4, 10), QTime(10, 0, 0));
  ASSERT_EQ(wednesday.date().dayOfWeek(), 3);
  struct Case {
    const char* start;
    const char* turns;
    const char* time;
    Kind kind;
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
  for (const auto& c : cases) {
    const auto r = TurnOutlook(QString::fromUtf8(c.start), QString::fromUtf8(c.turns),
                               QString::fromUtf8(c.time), wednesday);
    EXPECT_EQ(r.kind, c.kind) << c.start << "|" << c.turns << "|" << c.time;
    EXPECT_EQ(r.remaining, c.remaining) << c.start << "|" << c.turns << "|" << c.time;
  }
}

TEST(TurnOutlook, SundayLooksAheadToMonday) {
  const QDateTime sunday(QDate(2002, 4, 7), QTime(12, 0, 0));
  EXPECT_EQ(TurnOutlook(QString(), QStringLiteral("1"), QStringLiteral("09:00"), sunday).kind,
            TurnOutlookResult::Kind::Tomorrow);
}

}  // namespace
}  // namespace zunt
