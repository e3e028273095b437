/*
 * Fills the letter templates kept in the game and race records, and stores the race's one. Text
 * already in a memo is replaced only with the player's consent.
 */
#include "commands/correspondence/template_commands.h"

#include "app/file_routines.h"
#include "correspondence/letter_templates.h"
#include "database/fields.h"
#include "commands/session/record_commands.h"
#include "commands/session/session.h"

namespace zunt {
namespace {

using fields::kLetter;

// An empty memo is replaced without a question, since the dialog is reached only when there are
// lines.
bool MayReplace(Session& s, const Table& table) {
  return table.Lines(kLetter).isEmpty() ||
         s.dialogs.OkCancel(QStringLiteral("В шаблоне что-то есть. Удалить ?"));
}

}  // namespace

void DefaultTemplateOnGameMemo(Session& s) {
  Table& games = s.tables.games;
  if (s.Game().isEmpty() || !MayReplace(s, games)) return;
  games.SetLines(kLetter, DefaultLetterTemplate());
  games.Post();
}

void DefaultTemplateOnRaceMemo(Session& s) {
  Table& races = s.tables.races;
  if (s.Race().isEmpty() || !MayReplace(s, races)) return;
  const QStringList game = s.tables.games.Lines(kLetter);
  races.SetLines(kLetter, game.isEmpty() ? DefaultLetterTemplate() : game);
  races.Post();
}

void SaveRaceTemplateMemo(Session& s) {
  SaveTypedRecord(s.tables.races);
  const QString race = s.Race();
  // The record is already stored for whatever race is current; only YourRace's template goes on to
  // the file.
  if (race.isEmpty() || race != s.yourRace) return;
  ForceFolders(s.workspace.GameFolder(s.RaceGame()));
  SaveRaceTemplateFile(s.workspace, s.RaceGame(), race, s.tables.races.Lines(kLetter));
}

}  // namespace zunt
