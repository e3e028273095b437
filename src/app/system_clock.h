#pragma once
#include "app/clock.h"

namespace zunt {

class SystemClock : public Clock {
 public:
  QDateTime Now() override { return QDateTime::currentDateTime(); }
};

// The user's weekday names from the system locale.
class SystemLocale : public Locale {
 public:
  QString WeekdayName(int isoWeekday) const override;
};

}  // namespace zunt
