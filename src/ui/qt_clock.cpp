/*
 * Gives the date format, the time format and the weekday names of the system's locale, asked for
 * anew at each call.
 */
#include "ui/qt_clock.h"

#include <QLocale>

namespace zunt {

QString QtLocale::ShortDateFormat() const { return QLocale::system().dateFormat(QLocale::ShortFormat); }

QString QtLocale::LongTimeFormat() const { return QLocale::system().timeFormat(QLocale::LongFormat); }

// QLocale counts days as ISO does, from 1 for Monday to 7 for Sunday, so the number passes
// unchanged.
QString QtLocale::WeekdayName(int isoWeekday) const {
  return QLocale::system().dayName(isoWeekday, QLocale::LongFormat);
}

}  // namespace zunt
