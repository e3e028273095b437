#include "commands/session/refresh.h"

#include <QFileInfo>

#include "app/errors.h"
#include "app/file_routines.h"
#include "app/folder_names.h"
#include "app/ini_file.h"
#include "commands/notes/notes_commands.h"
#include "app/settings_access.h"
#include "app/text_routines.h"
#include "database/fields.h"
#include "commands/session/session.h"
#include "commands/orders/order_commands.h"
#include "commands/reports/report_lists.h"

namespace zunt {
namespace {

using namespace fields;

Table::Filter ByGame(const QString& game) { return {{kGame, game}}; }

void FilterGameTables(Session& s, const QString& game) {
  Tables& t = s.tables;
  if (!t.games.IsOpen()) {
    t.races.Close();
    t.options.Close();
    return;
  }
  if (t.options.IsOpen()) t.options.SetFilter(ByGame(game));
  if (t.races.IsOpen()) t.races.SetFilter(ByGame(game));
  if (t.roster.IsOpen()) {
    t.roster.SetFilter(ByGame(game));
    RebuildTeamEmailList(s);
  }
  if (t.team.IsOpen()) {
    t.team.SetFilter(ByGame(game));
    t.team.Last();
  }
  if (t.wall.IsOpen()) {
    t.wall.SetFilter(ByGame(game));
    t.wall.Last();
  }
}

// The settings file of the selected game, or nothing for a name that cannot
// be a folder name.
std::optional<QString> SettingsFileOf(const Session& s, const QString& game) {
  if (!IsGameFolderName(game)) return std::nullopt;
  return s.workspace.GameSettingsFile(game);
}

// The "NOW" keys of the game.
void ReadYourRace(Session& s, const QString& game) {
  s.yourRace.clear();
  s.yourRacePassword.clear();
  s.nick.clear();
  const auto file = SettingsFileOf(s, game);
  // Its name is already spelt as on the disk. A game without the file has
  // none of the keys; reading them would list the game's folder for each
  // key, on every step through the games list.
  if (!file || !QFileInfo::exists(*file)) return;
  const IniBatch once(*file);  // one reading of the file for the three keys
  s.yourRace = Read(*file, settings::kYourRace);
  s.yourRacePassword = Read(*file, settings::kYourRacePassword);
  s.nick = Read(*file, settings::kYourNick);
}

// An old plain copy of the password in the game settings file moves into
// the race record and leaves the file.
void TakeOverStoredPassword(Session& s, const QString& game) {
  const auto file = SettingsFileOf(s, game);
  if (!file || s.Race() != s.yourRace || s.yourRace.isEmpty()) return;
  Table& races = s.tables.races;
  const QString old = s.yourRacePassword;
  const QString kept = TrimCopy(races.Text(kPassword));
  if (kept.isEmpty() && !old.isEmpty()) {
    races.SetValue(kPassword, old);
    races.Post();
  } else if (!kept.isEmpty()) {
    s.yourRacePassword = kept;
  }
  if (!old.isEmpty()) EraseIniKey(*file, settings::kYourRacePassword.section, settings::kYourRacePassword.key);
}

// The selected race's treaties and letters; the letters of owner (the
// player's race) with it, when filtered by race.
void FilterRaceLists(Session& s, const QString& owner) {
  Tables& t = s.tables;
  const QString game = s.RaceGame();
  const QString race = s.Race();
  if (t.treaties.IsOpen()) {
    Table::Filter f = ByGame(game);
    if (s.views.treaty.raceFilter) f.append({kRace1, race});
    t.treaties.SetFilter(f);
    t.treaties.Last();
  }
  if (t.mails.IsOpen()) {
    Table::Filter f = ByGame(game);
    if (s.views.mail.raceFilter) {
      f.append({kRaceOwn, owner});
      f.append({kRaceSlave, race});
    }
    t.mails.SetFilter(f);
    t.mails.Last();
  }
}

// What follows the selected race: its treaties and letters (when lists),
// its reports, turns and orders.
void ShowSelectedRace(Session& s, bool lists) {
  SaveTypedOrder(s);  // what was typed goes to its own order before the race's lists go
  s.views.race = RaceViews{};
  if (lists) FilterRaceLists(s, s.yourRace);
  LoadRaceReports(s);
  EvaluateNoOrderWarning(s);
}

}  // namespace

void RebuildTeamEmailList(Session& s) {
  Table& roster = s.tables.roster;
  roster.First();
  QString list;
  for (int i = 0; i < roster.Count(); ++i) list += TrimCopy(roster.ValueAt(i, kEmail).toString()) + u';';
  s.teamEmailList = list;
}

void ChooseNotesFolder(Session& s) {
  const QString game = s.Game();
  if (!s.views.notes.general && IsGameFolderName(game)) {
    s.views.notes.folder = Workspace::SubFolder(s.workspace.GameFolder(game), kAnyFolder);
    ForceFolders(s.views.notes.folder);
  } else {
    s.views.notes.folder = s.workspace.ProgramSubFolder(kAnyFolder);
  }
  s.views.notes.files = NotesFilesOf(s.views.notes.folder);
}

void GamesAfterScroll(Session& s) {
  s.reportTurn = -1;
  s.teamEmailList.clear();
  if (!s.refreshEnabled) return;
  s.views.join = s.tables.games.Lines(kJoinRaces);
  RefreshGame(s);
}

bool GoToYourRace(Session& s) { return GoToRace(s, s.yourRace); }

bool GoToRace(Session& s, const QString& race) {
  Table& races = s.tables.races;
  bool found = false;
  if (races.IsOpen()) {
    // Looked up by name, listed by the index (every game switch comes here:
    // the list is not read again in another order for it).
    if (races.Index() != kRaceIndex) races.SetIndex(kRaceIndex);
    found = !race.isEmpty() && races.FindKeyOn(kRace, race);
    s.views.reportDialogFolder = s.workspace.ProgramSubFolder(kImportFolder);
    if (found && IsRaceFolderName(s.RaceGame(), s.Race()))
      s.views.reportDialogFolder = s.workspace.RaceFolder(s.RaceGame(), s.Race());
  }
  return found;
}

void RefreshGame(Session& s) {
  s.refreshEnabled = false;
  const QString game = s.Game();
  ChooseNotesFolder(s);
  FilterGameTables(s, game);
  s.refreshEnabled = true;
  // The first race's treaties and letters wait: the move to the player's
  // race below shows that race's instead, and they are read only when it is
  // not found (with the player's race the letters were filtered by so far).
  const QString owner = s.yourRace;
  ShowSelectedRace(s, false);
  ReadYourRace(s, game);
  if (GoToYourRace(s))
    TakeOverStoredPassword(s, game);
  else
    FilterRaceLists(s, owner);
}

void RefreshRace(Session& s) { ShowSelectedRace(s, true); }

void RacesAfterScroll(Session& s) {
  s.reportTurn = -1;
  if (!s.views.search.hasFocus) s.views.search.text.clear();
  if (!s.refreshEnabled) return;
  if (!s.views.search.hasFocus) s.views.search.text = s.Race();
  RefreshRace(s);
}

}  // namespace zunt
