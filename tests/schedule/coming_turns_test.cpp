/*
 * Checks how the next turn of a game is shown: the colours and weight of its cell, and the list of
 * turns for all games. Both depend on the game's start date, its weekdays, its turn time and the
 * present moment, which the tests pass in, so nothing hangs on the real clock.
 */
#include <gtest/gtest.h>

#include "commands/schedule/coming_turns.h"
#include "support/session_fixture.h"

namespace zunt {
namespace {

using namespace fields;

// A turn at 18:00: red and bold with exactly 8 hours left, yellow a second later.
TEST(GameCellStyle, ByTheOutlook) {
  // The weekday digits count from Monday as 1, so on this Wednesday "3" is today, "4" tomorrow and
  // "1" neither.
  const QDate wednesday(2002, 4, 3);
  const struct {
    QTime now;
    const char* turns;
    bool red, yellow, bold;
  } cases[] = {
      {QTime(10, 0, 0), "3", true, false, true},
      {QTime(10, 0, 1), "3", false, true, false},
      {QTime(18, 0, 0), "3", false, false, false},  // today's turn has passed
      {QTime(10, 0, 0), "4", false, false, true},   // tomorrow
      {QTime(10, 0, 0), "1", false, false, false},
  };
  for (const auto& c : cases) {
    const GameCellStyle s =
        GameCellStyleOf(TurnOutlook(QStringLiteral("01.01.2002"), QString::fromLatin1(c.turns), QStringLiteral("18:00"),
                                    QDateTime(wednesday, c.now)));
    EXPECT_EQ(s.red, c.red) << c.now.toString().toStdString() << ' ' << c.turns;
    EXPECT_EQ(s.yellow, c.yellow) << c.now.toString().toStdString();
    EXPECT_EQ(s.bold, c.bold) << c.now.toString().toStdString();
  }
}

class ComingTurnsTest : public test::SessionTest {};

TEST_F(ComingTurnsTest, EveryGameInTheListsOrderWithoutMovingTheSelection) {
  struct Game {
    const char* name;
    QDate start;
    const char* turns;
    const char* time;
  };
  // The fake clock stands on Saturday 6 April 2002, 10:00.
  for (const Game& g : {Game{"Alpha", QDate(2002, 1, 1), "6", "18:00"}, Game{"Beta", QDate(2002, 1, 1), "7", "09:00"},
                        Game{"Gamma", QDate(2002, 5, 1), "6", "18:00"}, Game{"Delta", QDate(2002, 1, 1), "1", "12:00"}}) {
    // The games are entered with Gamma before Delta but expected the other way round, so the
    // list's order differs from the order of entry.
    NewGameNamed(QString::fromLatin1(g.name));
    T().games.SetValue(kDateStart, g.start);
    T().games.SetValue(kTurns, QString::fromLatin1(g.turns));
    T().games.SetValue(kTimeTurn, QString::fromLatin1(g.time));
    T().games.Post();
  }
  // Beta is neither the first nor the last in the list, so a walk through the games that failed to
  // restore the selection would show.
  SelectGame(QStringLiteral("Beta"));
  const QList<ComingTurn> list = ComingTurns(S(), clock.now);
  QStringList shown;
  for (const ComingTurn& t : list)
    shown << t.text + (t.Ticked() ? QStringLiteral(" +") : QString()) +
                 (t.hoursLeft ? QStringLiteral(" %1h").arg(*t.hoursLeft) : QString());
  // Alpha's turn is today, 18 - 10 = 8 hours off, and Beta's on Sunday, 14 + 9 = 23 hours off.
  // Delta's Monday is too far for a tick or hours, and Gamma has neither, although its weekday is
  // today, because it starts only in May.
  EXPECT_EQ(shown, (QStringList{QStringLiteral("Alpha -> [6] 18:00 + 8h"), QStringLiteral("Beta -> [7] 09:00 + 23h"),
                                QStringLiteral("Delta -> [1] 12:00"), QStringLiteral("Gamma -> [6] 18:00")}));
  EXPECT_EQ(S().Game(), QStringLiteral("Beta"));
  EXPECT_EQ(PresentMomentText(S(), clock.now), QStringLiteral("Сейчас : 06.04.2002 10:00:00   (суббота)"));
}

}  // namespace
}  // namespace zunt
