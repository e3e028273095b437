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
