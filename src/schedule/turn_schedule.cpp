#include "schedule/turn_schedule.h"

#include <QRegularExpression>

#include "app/text_routines.h"
#include "schedule/date_codes.h"
#include "schedule/day_numbers.h"
#include "schedule/number_text.h"

namespace zunt {

TurnDays TurnDaySet(const QString& turns) {
  static const QRegularExpression separators(QStringLiteral("[ ,;]+"));
  TurnDays days;
  for (const QString& word : turns.split(separators, Qt::SkipEmptyParts)) {
    const auto value = ReadPlainInteger(TrimCopy(word));
    if (!value) continue;
    days.set(*value < 0 || *value > 7 ? 0 : *value);
  }
  return days;
}

TurnOutlookResult TurnOutlook(const QString& startDate, const QString& turns,
                              const QString& turnTime, const QDateTime& now) {
  using Kind = TurnOutlookResult::Kind;
  const int start = DateCodeOfText(startDate);
  const int turn = TimeCodeOfText(turnTime);
  const TurnDays days = TurnDaySet(turns);
  const int today = DateCodeOf(now);
  const int timeNow = TimeCodeOf(now);
  const QDate d = now.date();
  const int weekday = IsoWeekday(d.day(), d.month(), d.year());

  auto laterToday = [&]() -> TurnOutlookResult {
    if (turn > timeNow) return {Kind::LaterToday, turn - timeNow};
    return {};
  };
  if (start > today) return {};
  if (start == today) return laterToday();
  if (days.test(weekday)) return laterToday();
  const int next = weekday == 7 ? 1 : weekday + 1;
  if (days.test(next)) return {Kind::Tomorrow, 0};
  return {};
}

}  // namespace zunt
