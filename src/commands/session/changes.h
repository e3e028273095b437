#pragma once
// The kinds of state a command can change. The window's pages each show
// some kinds and re-read only when one of them changed.
#include <QFlags>

namespace zunt {

enum class Change : unsigned {
  Games = 1u << 0,      // the games table, the selected game and its settings
  Races = 1u << 1,      // the races table, the selected race, the player's race
  Reports = 1u << 2,    // the race's reports and turns, the join list
  Orders = 1u << 3,     // the race's orders and the order text
  Letters = 1u << 4,    // diplomatic mail and the mail page's filter and sort
  Wall = 1u << 5,       // wall messages
  Team = 1u << 6,       // team messages, the roster and the nick
  Treaties = 1u << 7,   // treaties and the treaty page's filter and sort
  Reminders = 1u << 8,  // the general reminders list
  Notes = 1u << 9,      // the notes folder and its files
  Options = 1u << 10,   // the program's options, the catalogue and game options
};
Q_DECLARE_FLAGS(Changes, Change)
Q_DECLARE_OPERATORS_FOR_FLAGS(Changes)

inline constexpr Changes kEveryChange = Changes::fromInt(0x7ff);

}  // namespace zunt
