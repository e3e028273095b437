/*
 * Turns a search hit into a selection of its game, race and record, and saves and restores the
 * selections such a jump moves. JumpToHit reads the record's key fields from the database by
 * rowid, then selects from the outside in: the game, the race where the kind needs one, the row.
 * PlaceNow has to be called before the jump, which moves the same session state that ReturnToPlace
 * puts back. A jump that fails halfway returns nothing, but the selections already moved stay
 * moved.
 */
#include "commands/search/search_jump.h"

#include <QFileInfo>
#include <QSqlQuery>

#include "commands/games/games.h"
#include "commands/games/races.h"
#include "commands/notes/notes_commands.h"
#include "commands/session/refresh.h"
#include "commands/session/session.h"
#include "database/fields.h"
#include "database/schema.h"
#include "database/store.h"

namespace zunt {
namespace {

using namespace fields;
using search_index::Kind;

// An invalid value stands for "no current record"; MoveToKey does nothing with it, so a list that
// was closed or empty when the place was taken is left alone on return.
QVariant CurrentKey(const Table& table, const QString& field) {
  return table.IsOpen() && !table.IsEmpty() ? table.Value(field) : QVariant();
}

// Moves the list to its record of that number, as a click would.
bool MoveToKey(Table& table, const QString& field, const QVariant& key) {
  if (!table.IsOpen() || !key.isValid()) return false;
  const int row = table.FindRow(field, key);
  if (row < 0) return false;
  if (row != table.Position()) table.MoveTo(row);
  return true;
}

// The fields of the hit's record, by the rowid its document names.
std::optional<QVariantList> RecordFields(const Session& s, const TableDef& table, const QStringList& names,
                                         const SearchHit& hit) {
  QStringList quoted;
  for (const QString& n : names) quoted << u'"' + n + u'"';
  // The document is the record's rowid times kKindSlots plus a remainder, which the integer
  // division drops: were there 16 slots, document 83 would give rowid 5. "main." names the store's
  // own table even if a temp table has the same name.
  QSqlQuery q = s.OpenStore().Run(
      QStringLiteral("SELECT %1 FROM main.\"%2\" WHERE rowid = ?").arg(quoted.join(u','), table.name),
      {hit.document / search_index::kKindSlots});
  if (!q.next()) return std::nullopt;
  QVariantList values;
  for (qsizetype i = 0; i < names.size(); ++i) values << q.value(int(i));
  return values;
}

// A record with an empty game name ends the jump here, before anything is selected.
bool SelectGame(Session& s, const QString& game) { return !game.isEmpty() && SelectGameNamed(s, game); }

// The file is checked before any selection moves, so a vanished file leaves the player where they
// were. A hit without a game belongs to the general notes.
std::optional<SearchJump> JumpToNotes(Session& s, const SearchHit& hit) {
  if (!QFileInfo::exists(hit.file)) return std::nullopt;
  if (!hit.game.isEmpty() && !SelectGame(s, hit.game)) return std::nullopt;
  ShowGeneralNotes(s, hit.game.isEmpty());  // the list read anew: the file may be new
  return SearchJump{SearchPage::Notes, QFileInfo(hit.file).fileName()};
}

}  // namespace

SearchPlace PlaceNow(const Session& s) {
  const Tables& t = s.tables;
  SearchPlace place;
  place.game = s.Game();
  place.race = s.Race();
  place.mailRaceFilter = s.views.mail.raceFilter;
  place.treatyRaceFilter = s.views.treaty.raceFilter;
  place.generalNotes = s.views.notes.general;
  // Keys are kept, not row numbers: a key still finds its record after the list has been refilled
  // or its rows have shifted.
  place.letter = CurrentKey(t.mails, kNum);
  place.treaty = CurrentKey(t.treaties, kCode);
  place.wall = CurrentKey(t.wall, kNum);
  place.team = CurrentKey(t.team, kNum);
  return place;
}

// The rows come last because MoveToKey finds only what a list holds under the game, filters and
// race chosen before it.
void ReturnToPlace(Session& s, const SearchPlace& place) {
  if (!place.game.isEmpty() && s.Game() != place.game) SelectGameNamed(s, place.game);
  if (s.views.mail.raceFilter != place.mailRaceFilter) SetMailRaceFilter(s, place.mailRaceFilter);
  if (s.views.treaty.raceFilter != place.treatyRaceFilter) SetTreatyRaceFilter(s, place.treatyRaceFilter);
  if (!place.race.isEmpty() && s.Race() != place.race) GoToRace(s, place.race);
  if (s.views.notes.general != place.generalNotes) ShowGeneralNotes(s, place.generalNotes);
  Tables& t = s.tables;
  MoveToKey(t.mails, kNum, place.letter);
  MoveToKey(t.treaties, kCode, place.treaty);
  MoveToKey(t.wall, kNum, place.wall);
  MoveToKey(t.team, kNum, place.team);
}

QString HitGoneText(const SearchHit& hit) {
  return QStringLiteral("Запись не найдена (%1, %2): ее уже нет").arg(SearchKindName(hit.kind), hit.game);
}

std::optional<SearchJump> JumpToHit(Session& s, const SearchHit& hit) {
  Tables& t = s.tables;
  std::optional<SearchJump> jump;
  switch (hit.kind) {
    case Kind::Letter:
      // The values come back in the order of the names asked for: 0 is the game, 2 the race to go
      // to, 3 the letter's number. GoToRace's result is not tested, as finding the letter's row
      // decides.
      if (const auto r = RecordFields(s, schema::Mails(), {kGame, kRaceOwn, kRaceSlave, kNum}, hit);
          r && SelectGame(s, (*r)[0].toString())) {
        GoToRace(s, (*r)[2].toString());
        // The race filter shows the player's own race's letters alone.
        bool found = MoveToKey(t.mails, kNum, (*r)[3]);
        // The filter is switched off only after a first look fails, so a letter visible under it
        // leaves the player's filter as it was.
        if (!found && s.views.mail.raceFilter) {
          SetMailRaceFilter(s, false);
          found = MoveToKey(t.mails, kNum, (*r)[3]);
        }
        if (found)
          jump = SearchJump{SearchPage::RaceMail, {}};
      }
      break;
    case Kind::Wall:
    case Kind::Team: {
      const bool wall = hit.kind == Kind::Wall;
      // The order of the conditions matters: the row can be sought only once its game is selected.
      if (const auto r = RecordFields(s, wall ? schema::Wall() : schema::Team(), {kGame, kNum}, hit);
          r && SelectGame(s, (*r)[0].toString()) && MoveToKey(wall ? t.wall : t.team, kNum, (*r)[1]))
        jump = SearchJump{wall ? SearchPage::Wall : SearchPage::Team, {}};
      break;
    }
    case Kind::Treaty:
      if (const auto r = RecordFields(s, schema::Treaties(), {kGame, kRace1, kCode}, hit);
          r && SelectGame(s, (*r)[0].toString())) {
        GoToRace(s, (*r)[1].toString());
        if (MoveToKey(t.treaties, kCode, (*r)[2])) jump = SearchJump{SearchPage::Treaties, {}};
      }
      break;
    case Kind::RaceInfo:
    case Kind::RaceTemplate:
      // The race is itself the record here, so GoToRace's result decides whether the jump
      // succeeded.
      if (const auto r = RecordFields(s, schema::Races(), {kGame, kRace}, hit);
          r && SelectGame(s, (*r)[0].toString()) && GoToRace(s, (*r)[1].toString()))
        jump = SearchJump{hit.kind == Kind::RaceInfo ? SearchPage::RaceInfo : SearchPage::RaceTemplate, {}};
      break;
    case Kind::GameInfo:
    case Kind::GameTemplate:
      if (const auto r = RecordFields(s, schema::Games(), {kGame}, hit); r && SelectGame(s, (*r)[0].toString()))
        jump = SearchJump{hit.kind == Kind::GameInfo ? SearchPage::GameInfo : SearchPage::GameSettings, {}};
      break;
    case Kind::Notes: jump = JumpToNotes(s, hit); break;
  }
  // Every failed step above leaves the jump empty and so ends in this one message.
  if (!jump) s.dialogs.Message(HitGoneText(hit));
  return jump;
}

}  // namespace zunt
