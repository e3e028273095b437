#pragma once
// From a search hit to its record and back: the jump selects the hit's
// game, race and row as clicks would; the place before it is kept by the
// caller and put back by ReturnToPlace.
#include <QString>
#include <QVariant>
#include <optional>

#include "commands/search/search_commands.h"

namespace zunt {

class Session;

// The page that shows a hit's record.
enum class SearchPage {
  GameInfo,      // the game notebook's "Информация"
  Treaties,      // "Договора"
  Wall,          // "Wall"
  Notes,         // "ДопИнфа"
  Team,          // "Team"
  GameSettings,  // "Настройка", with the game's letter template
  RaceMail,      // the race notebook's "Почта"
  RaceInfo,      // "Информация"
  RaceTemplate,  // "ШаблонПисьма"
};

struct SearchJump {
  SearchPage page = SearchPage::GameInfo;
  QString notesFile;  // the notes file's name, for the notes list
};

// The selections a jump moves: the game, the race, the lists' filters and
// their current records.
struct SearchPlace {
  QString game;
  QString race;
  bool mailRaceFilter = true;
  bool treatyRaceFilter = false;
  bool generalNotes = false;
  QVariant letter, treaty, wall, team;  // the current records' numbers
};

SearchPlace PlaceNow(const Session& session);
// Selects what the place held, as far as it is still there.
void ReturnToPlace(Session& session, const SearchPlace& place);

// Selects the hit's game, race and record; nothing, after a message, when
// the record is gone.
std::optional<SearchJump> JumpToHit(Session& session, const SearchHit& hit);

// "Запись не найдена ..." for a hit whose record is gone.
QString HitGoneText(const SearchHit& hit);

}  // namespace zunt
