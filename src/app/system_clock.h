#pragma once
#include "app/clock.h"

namespace zunt {

class SystemClock : public Clock {
 public:
  QDateTime Now() override { return QDateTime::currentDateTime(); }
};

// The user's formats from the system locale.
class SystemLocale : public Locale {
 public:
  QString ShortDateFormat() const override;
  QString LongTimeFormat() const override;
  QString WeekdayName(int isoWeekday) const override;
};

}  // namespace zunt
