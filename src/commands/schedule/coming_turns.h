#pragma once
// The games whose turn comes later today or tomorrow: the list of the
// coming-turns dialog and "zunt turns", and the games grid's warning styles.
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "schedule/turn_schedule.h"

namespace zunt {

class Session;
class Table;

// The turn outlook of the game in that row of the games table.
TurnOutlookResult TurnOutlookOfGame(const Table& games, int row, const QDateTime& now);

struct ComingTurn {
  QString game, timeTurn;
  QString text;  // GAME + " -> [" + TURNS + "]" + " " + TIMETURN
  TurnOutlookResult outlook;
  std::optional<int> hoursLeft;  // whole hours until the turn, when it comes and its time reads
  bool Ticked() const { return outlook.kind != TurnOutlookResult::Kind::None; }
};

// Every game in the games list's order, read without moving the selection.
QList<ComingTurn> ComingTurns(const Session& session, const QDateTime& now);
// "Сейчас : " + date and time + "   (" + weekday + ")".
QString PresentMomentText(const Session& session, const QDateTime& now);

// The style of a game's GAME and DATETURN cells.
struct GameCellStyle {
  bool red = false, yellow = false, bold = false;
};
GameCellStyle GameCellStyleOf(const TurnOutlookResult& outlook);

}  // namespace zunt
