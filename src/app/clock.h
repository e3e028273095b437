#pragma once
// The present moment, the one form date-times are written in, and the
// user's weekday names.
#include <QDateTime>
#include <QString>

namespace zunt {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual QDateTime Now() = 0;
};

// "06.04.2002 09:05:03": day, month, four-digit year, then the time of day
// with a two-digit hour. Every stored and shown time stamp has this form,
// whatever the desktop's locale: the locale's own long form adds the time
// zone and its short date may lose the century.
QString DateTimeText(const QDateTime& moment);

class Locale {
 public:
  virtual ~Locale() = default;
  // ISO weekday 1 = Monday .. 7 = Sunday.
  virtual QString WeekdayName(int isoWeekday) const = 0;

  QString DateTimeText(const QDateTime& moment) const { return zunt::DateTimeText(moment); }
};

}  // namespace zunt
