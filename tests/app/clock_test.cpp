#include <gtest/gtest.h>

#include <QTimeZone>

#include "app/system_clock.h"
#include "support/printers.h"

namespace zunt {
namespace {

struct Case {
  const char* name;
  QDateTime moment;
  const char* text;
};

// The one form of a time stamp: a two-digit hour, the full year and no time
// zone, whatever zone the moment is in and whatever the desktop's locale.
TEST(DateTimeText, IsTheFixedDayMonthYearAndTimeOfDay) {
  const Case cases[] = {
      {"morning", QDateTime(QDate(2002, 4, 6), QTime(9, 5, 3)), "06.04.2002 09:05:03"},
      {"midnight", QDateTime(QDate(2026, 1, 2), QTime(0, 0, 0)), "02.01.2026 00:00:00"},
      {"last second", QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59, 999)), "31.12.1999 23:59:59"},
      {"in UTC", QDateTime(QDate(2026, 12, 20), QTime(14, 17, 19), Qt::UTC), "20.12.2026 14:17:19"},
      {"at an offset", QDateTime(QDate(2026, 12, 20), QTime(8, 1, 2), QTimeZone(3 * 3600)),
       "20.12.2026 08:01:02"},
  };
  const SystemLocale locale;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DateTimeText(c.moment), QString::fromLatin1(c.text));
    // What the window and the command line write through their seams.
    EXPECT_EQ(locale.DateTimeText(c.moment), QString::fromLatin1(c.text));
  }
}

}  // namespace
}  // namespace zunt
