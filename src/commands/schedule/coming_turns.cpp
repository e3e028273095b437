/*
 * Reads the start date, turns and turn time of each games row, passes them to the turn schedule
 * and builds the display data on the outlook that comes back. ComingTurns keeps rows without a
 * coming turn too; their outlook leaves them unticked and without hours. The cell style depends on
 * the outlook alone.
 */
#include "commands/schedule/coming_turns.h"

#include <QTime>

#include "database/field_values.h"
#include "database/fields.h"
#include "commands/session/session.h"
#include "schedule/day_numbers.h"

namespace zunt {
namespace {

using namespace fields;

// 8 hours as a difference of time codes (HHMMSS read as a number).
constexpr int kEightHours = 80000;

// Whole hours, rounded down: at 10:30 a turn at 18:15 the same day is 27900 seconds away and gives
// 7. An unreadable time gives nothing, so it cannot pass for zero hours.
std::optional<int> HoursLeft(const TurnOutlookResult& outlook, const QString& turnTime, const QDateTime& now) {
  if (outlook.kind == TurnOutlookResult::Kind::None) return std::nullopt;
  const QTime time = QTime::fromString(turnTime.trimmed(), QStringLiteral("H:mm"));
  if (!time.isValid()) return std::nullopt;
  QDateTime turn(now.date(), time);
  if (outlook.kind == TurnOutlookResult::Kind::Tomorrow) turn = turn.addDays(1);
  return int(now.secsTo(turn) / 3600);
}

}  // namespace

TurnOutlookResult TurnOutlookOfGame(const Table& games, int row, const QDateTime& now) {
  // A missing or unreadable start date reaches the schedule as an empty string.
  const QDate start = games.ValueAt(row, kDateStart).toDate();
  return TurnOutlook(start.isValid() ? start.toString(QStringLiteral("dd.MM.yyyy")) : QString(),
                     games.ValueAt(row, kTurns).toString(), games.ValueAt(row, kTimeTurn).toString(), now);
}

QList<ComingTurn> ComingTurns(const Session& s, const QDateTime& now) {
  QList<ComingTurn> list;
  const Table& games = s.tables.games;
  for (int row = 0; row < games.Count(); ++row) {
    const QString turns = games.ValueAt(row, kTurns).toString();
    const QString time = games.ValueAt(row, kTimeTurn).toString();
    ComingTurn item;
    item.game = games.ValueAt(row, kGame).toString();
    item.timeTurn = time;
    item.text = item.game + QStringLiteral(" -> [") + turns + QStringLiteral("] ") + time;
    item.outlook = TurnOutlookOfGame(games, row, now);
    item.hoursLeft = HoursLeft(item.outlook, time, now);
    list << item;
  }
  return list;
}

QString PresentMomentText(const Session& s, const QDateTime& now) {
  const QDate d = now.date();
  return QStringLiteral("Сейчас : ") + s.locale.DateTimeText(now) + QStringLiteral("   (") +
         s.locale.WeekdayName(IsoWeekday(d.day(), d.month(), d.year())) + u')';
}

GameCellStyle GameCellStyleOf(const TurnOutlookResult& outlook) {
  switch (outlook.kind) {
    case TurnOutlookResult::Kind::LaterToday:
      // From 09:30 to 17:30 the codes 93000 and 173000 differ by exactly 80000, which still counts
      // as far: red and bold. Anything nearer is yellow.
      if (outlook.remaining >= kEightHours) return {true, false, true};
      return {false, true, false};
    case TurnOutlookResult::Kind::Tomorrow: return {false, false, true};
    case TurnOutlookResult::Kind::None: break;
  }
  return {};
}

}  // namespace zunt
