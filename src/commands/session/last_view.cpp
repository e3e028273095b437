/*
 * Captures the selected game, race and grid rows as text keys, keeps them in an ini section and
 * selects them again from there. The table kGrids drives the capture, the reading and the return,
 * so one entry there covers a grid in all three. The notebooks' pages are only carried along:
 * ReturnToLastView does not turn to them.
 */
#include "commands/session/last_view.h"

#include "app/ini_file.h"
#include "commands/games/games.h"
#include "commands/session/session.h"
#include "database/fields.h"

namespace zunt {
namespace {

using namespace fields;

// Each grid's key in the section and the field that names its record.
struct Grid {
  // A pointer to a member, so the one constant list serves whichever session is passed in.
  Table Tables::*table;
  const char* key;
  const QString& field;
  bool ofRace;  // its rows follow the race, not only the game
};

const Grid kGrids[] = {
    {&Tables::treaties, "Treaty", kCode, true}, {&Tables::mails, "Mail", kNum, true},
    {&Tables::wall, "Wall", kNum, false},       {&Tables::team, "Team", kNum, false},
    {&Tables::roster, "TeamMember", kCode, false}, {&Tables::options, "GameOption", kCodeOption, false},
};

const QString kGameKey = QStringLiteral("Game");
const QString kRaceKey = QStringLiteral("Race");
const QString kGamePageKey = QStringLiteral("GamePage");
const QString kRacePageKey = QStringLiteral("RacePage");

// A negative number counts as no page, while 0 is the first page and is kept.
std::optional<int> ReadPage(const QString& ini, const QString& key) {
  const std::optional<int> page = ParseIniInteger(ReadIniString(ini, kLastViewSection, key, QString()));
  if (!page || *page < 0) return std::nullopt;
  return page;
}

// The current record of the grid that shows it, when there is one.
QString KeyOf(const Table& table, const QString& field) {
  // The empty key means "no row", and GoTo later leaves the grid alone for it.
  if (!table.IsOpen() || table.Position() < 0) return {};
  return table.Text(field);
}

// Moves the table to the record of that key, as a click on its row would.
bool GoTo(Table& table, const QString& field, const QString& key) {
  if (key.isEmpty() || !table.IsOpen()) return false;
  const int row = table.FindRow(field, key);
  if (row < 0) return false;
  if (row != table.Position()) table.MoveTo(row);
  return true;
}

}  // namespace

LastView CurrentView(const Session& s, NotebookPages pages) {
  LastView v{s.Game(), s.Race(), pages.game, pages.race, {}};
  for (const Grid& g : kGrids) v.rows.append({QString::fromLatin1(g.key), KeyOf(s.tables.*g.table, g.field)});
  return v;
}

LastView ReadLastView(const QString& ini) {
  LastView v;
  v.game = ReadIniString(ini, kLastViewSection, kGameKey, QString());
  v.race = ReadIniString(ini, kLastViewSection, kRaceKey, QString());
  v.gamePage = ReadPage(ini, kGamePageKey);
  if (v.gamePage == kServicePage || v.gamePage == kChartsPage) v.gamePage.reset();
  v.racePage = ReadPage(ini, kRacePageKey);
  for (const Grid& g : kGrids) {
    const QString key = QString::fromLatin1(g.key);
    v.rows.append({key, ReadIniString(ini, kLastViewSection, key, QString())});
  }
  return v;
}

void WriteLastView(const QString& ini, const LastView& v) {
  WriteIniString(ini, kLastViewSection, kGameKey, v.game);
  WriteIniString(ini, kLastViewSection, kRaceKey, v.race);
  // An unknown page is written as empty text, which replaces an older number and reads back as
  // nothing.
  WriteIniString(ini, kLastViewSection, kGamePageKey, v.gamePage ? QString::number(*v.gamePage) : QString());
  WriteIniString(ini, kLastViewSection, kRacePageKey, v.racePage ? QString::number(*v.racePage) : QString());
  for (const auto& [key, value] : v.rows) WriteIniString(ini, kLastViewSection, key, value);
}

void ReturnToLastView(Session& s, const LastView& v) {
  Tables& t = s.tables;
  // Without the game nothing more is tried: the same race name or record number could match a row
  // of another game.
  if (!GoTo(t.games, kGame, v.game)) return;
  const bool race = GoTo(t.races, kRace, v.race);
  for (const Grid& g : kGrids) {
    // When the race is gone, the treaties and letters are skipped, while the wall, team, roster
    // and option rows are still sought.
    if (g.ofRace && !race) continue;
    // Rows are paired by key, not by position, so their order in the view does not matter.
    for (const auto& [key, value] : v.rows)
      if (key == QLatin1String(g.key)) GoTo(t.*g.table, g.field, value);
  }
}

}  // namespace zunt
