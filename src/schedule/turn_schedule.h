#pragma once
// A game's weekly turn days and whether a turn comes later today or tomorrow.
#include <QDateTime>
#include <QString>
#include <bitset>

namespace zunt {

// Members 0..7: 1 = Monday .. 7 = Sunday; 0 matches no day.
using TurnDays = std::bitset<8>;

// Words at spaces, commas and semicolons; unreadable words are skipped,
// values outside 0..7 count as 0.
TurnDays TurnDaySet(const QString& turns);

struct TurnOutlookResult {
  enum class Kind { None, LaterToday, Tomorrow } kind = Kind::None;
  int remaining = 0;  // LaterToday: turn time code minus the time code of now
};

TurnOutlookResult TurnOutlook(const QString& startDate, const QString& turns,
                              const QString& turnTime, const QDateTime& now);

}  // namespace zunt
