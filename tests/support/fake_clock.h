#pragma once
// A clock that shows the time the test sets, and pinned weekday names.
#include "app/clock.h"

namespace zunt::test {

class FakeClock : public Clock {
 public:
  QDateTime now{QDate(2002, 4, 6), QTime(10, 0, 0)};
  QDateTime Now() override { return now; }
};

class FakeLocale : public Locale {
 public:
  QString WeekdayName(int isoWeekday) const override {
    static const char* const kNames[] = {"понедельник", "вторник", "среда",      "четверг",
                                         "пятница",     "суббота", "воскресенье"};
    return QString::fromUtf8(kNames[(isoWeekday + 6) % 7]);
  }
};

}  // namespace zunt::test
