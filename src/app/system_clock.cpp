/*
 * Formats moments as day-first text with a 24-hour time and names weekdays in the system's
 * language.
 */
#include "app/system_clock.h"

#include <QLocale>

namespace zunt {

QString DateTimeText(const QDateTime& moment) { return moment.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")); }

QString SystemLocale::WeekdayName(int isoWeekday) const {
  return QLocale::system().dayName(isoWeekday, QLocale::LongFormat);
}

}  // namespace zunt
