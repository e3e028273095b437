#include "app/system_clock.h"

#include <QLocale>

namespace zunt {

QString SystemLocale::ShortDateFormat() const { return QLocale::system().dateFormat(QLocale::ShortFormat); }

QString SystemLocale::LongTimeFormat() const { return QLocale::system().timeFormat(QLocale::LongFormat); }

QString SystemLocale::WeekdayName(int isoWeekday) const {
  return QLocale::system().dayName(isoWeekday, QLocale::LongFormat);
}

}  // namespace zunt
