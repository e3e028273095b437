#pragma once
// The present moment and the user's date and time formats.
#include <QDateTime>
#include <QString>

namespace zunt {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual QDateTime Now() = 0;
};

class Locale {
 public:
  virtual ~Locale() = default;
  virtual QString ShortDateFormat() const = 0;  // QDate::toString format
  virtual QString LongTimeFormat() const = 0;   // QTime::toString format
  // ISO weekday 1 = Monday .. 7 = Sunday.
  virtual QString WeekdayName(int isoWeekday) const = 0;

  QString ShortDate(const QDate& date) const { return date.toString(ShortDateFormat()); }
  QString LongTime(const QTime& time) const { return time.toString(LongTimeFormat()); }
  // Short date, a space, long time: the form of every stored time stamp.
  QString DateTimeText(const QDateTime& moment) const {
    return ShortDate(moment.date()) + u' ' + LongTime(moment.time());
  }
};

}  // namespace zunt
