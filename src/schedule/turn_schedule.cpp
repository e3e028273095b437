/*
 * Works out whether a game's turn is still to come today or falls tomorrow. TurnOutlook compares
 * packed codes of the start date, the turn time and now, and looks up the weekday in the set that
 * TurnDaySet builds.
 */
#include "schedule/turn_schedule.h"

#include "app/text_routines.h"
#include "schedule/date_codes.h"
#include "schedule/day_numbers.h"
#include "schedule/number_text.h"

namespace zunt {

TurnDays TurnDaySet(const QString& turns) {
  // Words between runs of spaces, commas and semicolons; split by hand, as
  // a pattern would load the expression compiler at the window's start.
  TurnDays days;
  const auto isSeparator = [](QChar c) { return c == u' ' || c == u',' || c == u';'; };
  for (qsizetype i = 0; i < turns.size();) {
    if (isSeparator(turns[i])) {
      ++i;
      continue;
    }
    qsizetype end = i;
    while (end < turns.size() && !isSeparator(turns[end])) ++end;
    const auto value = ReadPlainInteger(TrimCopy(turns.mid(i, end - i)));
    i = end;
    if (!value) continue;
    // Folding other values to 0 keeps set() from throwing on an index past the bitset; "1,9" sets
    // bits 1 and 0, and IsoWeekday never returns 0.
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
    // An unreadable turn time is -1 and never exceeds the current code. The difference is between
    // codes, not seconds: 18:00 seen from 17:30 gives 180000 - 173000 = 7000.
    if (turn > timeNow) return {Kind::LaterToday, turn - timeNow};
    return {};
  };
  // An unreadable start date is -1, so it counts as already past and the weekly days decide.
  if (start > today) return {};
  // On the start date itself the turn days are not consulted.
  if (start == today) return laterToday();
  if (days.test(weekday)) return laterToday();
  const int next = weekday == 7 ? 1 : weekday + 1;
  if (days.test(next)) return {Kind::Tomorrow, 0};
  return {};
}

}  // namespace zunt
