#include "correspondence/letter_templates.h"

#include "app/file_routines.h"
#include "app/text_files.h"
#include "app/workspace.h"

namespace zunt {

QStringList DefaultLetterTemplate() {
  return {QStringLiteral("Привет от расы ###1"),
          QStringLiteral("Здравствуйте, Уважаемый Лидер Расы ###2"),
          QStringLiteral("###A В ответ на Ваше письмо от ###5 [ход=###6]  сообщаю, что"),
          QString(),
          QString(),
          QStringLiteral("До свидания"),
          QStringLiteral("С уважением,  ###1"),
          QString(),
          QStringLiteral("Дата : ###3"),
          QStringLiteral("Ход : ###4")};
}

QString RaceTemplateFile(const Workspace& ws, const QString& game, const QString& race) {
  const QString sys = Workspace::SubFolder(ws.RaceFolder(game, race), kSysFolder);
  return Workspace::Entry(sys, race + QStringLiteral("_Letter.txt"));
}

void SaveRaceTemplateFile(const Workspace& ws, const QString& game, const QString& race,
                          const QStringList& lines) {
  const QString raceFolder = ws.RaceFolder(game, race);
  ForceFolders(Workspace::SubFolder(raceFolder, kOrdersFolder));
  ForceFolders(Workspace::SubFolder(raceFolder, kSysFolder));
  WriteTextLines(RaceTemplateFile(ws, game, race), lines);
}

}  // namespace zunt

#include "database/session.h"

namespace zunt {
namespace {

const QString kLetter = QStringLiteral("LETTER");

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

void LeaveRaceTemplateMemo(Session& s) {
  const QString race = s.Race();
  if (race.isEmpty() || race != s.yourRace) return;
  ForceFolders(s.workspace.GameFolder(s.RaceGame()));
  SaveRaceTemplateFile(s.workspace, s.RaceGame(), race, s.tables.races.Lines(kLetter));
}

}  // namespace zunt
