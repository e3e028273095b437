// The rules of the message tables: letters, the wall, team messages and the
// team roster.
#include "app/text_routines.h"
#include "database/fields.h"
#include "commands/session/session.h"
#include "commands/session/table_rules.h"

namespace zunt {

namespace {

// The game of the current race record; the selected game while the game has
// no races yet, so a new record is never one of no game, lost to the lists.
QString GameOfNewRecord(const Session& s) { return s.RaceGame().isEmpty() ? s.Game() : s.RaceGame(); }

void RequireYourRace(const Session& s) {
  if (IsBlank(s.yourRace)) throw MyInvalid(QStringLiteral("Не задана Ваша Раса"));
}

// A record typed in by hand is the player's own, of this turn and today.
void StampOwnRecord(const Session& s, Table& t) {
  using namespace fields;
  t.SetValue(kItsIn, 0);
  t.SetValue(kNumTurn, s.tables.games.Value(kNumTurn));
  t.SetValue(kDate99, s.clock.Now().date());
}

}  // namespace

void InstallMailRules(Session& s) {
  using namespace fields;
  Table& m = s.tables.mails;
  m.beforeInsert = [&s](Table&) {
    RequireYourRace(s);
    if (!s.views.mail.raceFilter) throw MyInvalid(QStringLiteral("Включите фильтр по Вашей расе"));
  };
  // A letter typed in by hand is an outgoing one of the correspondence shown.
  m.onNewRecord = [&s](Table& t) {
    t.SetValue(kGame, s.RaceGame());
    t.SetValue(kRaceOwn, s.yourRace);
    t.SetValue(kRaceSlave, s.Race());
    t.SetValue(kRaceFrom, s.yourRace);
    t.SetValue(kRaceTo, s.Race());
    StampOwnRecord(s, t);
  };

  Table& w = s.tables.wall;
  w.beforeInsert = [&s](Table&) { RequireYourRace(s); };
  w.onNewRecord = [&s](Table& t) {
    t.SetValue(kGame, GameOfNewRecord(s));
    t.SetValue(kRaceFrom, s.yourRace);
    StampOwnRecord(s, t);
  };

  Table& team = s.tables.team;
  team.beforeInsert = [&s](Table&) {
    if (IsBlank(s.nick)) throw MyInvalid(QStringLiteral("Не задан Ваш Nick"));
  };
  team.onNewRecord = [&s](Table& t) {
    t.SetValue(kGame, GameOfNewRecord(s));
    StampOwnRecord(s, t);
  };

  s.tables.roster.onNewRecord = [&s](Table& t) { t.SetValue(kGame, GameOfNewRecord(s)); };

  Table& treaties = s.tables.treaties;
  treaties.beforeInsert = [&s](Table&) { RequireYourRace(s); };
  treaties.onNewRecord = [&s](Table& t) {
    t.SetValue(kGame, s.RaceGame());
    t.SetValue(kRace1, s.yourRace);
    t.SetValue(kRace2, s.Race());
    t.SetValue(kTurn1, s.tables.games.Value(kNumTurn));
    t.SetValue(kDate1, s.clock.Now().date());
    t.SetValue(kPrim, QStringLiteral("В процессе заключения"));
    t.SetValue(kInWork, 1);
  };
}

}  // namespace zunt
