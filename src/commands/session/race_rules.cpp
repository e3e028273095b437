// The rules of Races.dbf.
#include "app/text_routines.h"
#include "database/fields.h"
#include "commands/session/refresh.h"
#include "commands/session/session.h"
#include "commands/session/table_rules.h"

namespace zunt {

void InstallRaceRules(Session& s) {
  using namespace fields;
  Table& r = s.tables.races;
  r.beforeInsert = [&s](Table&) {
    // The flag starts false, so inserting throws until it is set; under RunCommand the refusal
    // appears as a message and the command's writes are undone.
    if (!s.insertAllowed) throw MyInvalid(QStringLiteral("Для ввода нового списка рас - выберите соотв. пункт меню"));
  };
  r.onNewRecord = [&s](Table& t) {
    t.SetValue(kGame, s.Game());
    // No letter owed yet: the grid shows 0 from the start.
    t.SetValue(kYesLetter, 0);
  };
  r.beforePost = [](Table& t) {
    t.SetValue(kGame, TrimCopy(t.Text(kGame)));
    const QString race = TrimCopy(t.Text(kRace));
    t.SetValue(kRace, race);
    // Built from the trimmed name, so " Orion " is stored as "Orion" with index "ORION".
    t.SetValue(kRaceIndex, UpperCopy(race));
  };
  // While RefreshGame has refreshEnabled off, this resets reportTurn but skips the race refresh.
  r.afterScroll = [&s](Table&) { RacesAfterScroll(s); };
}

}  // namespace zunt
