#include "reports/turn_list_file.h"

#include "app/file_routines.h"
#include "app/text_files.h"
#include "app/text_routines.h"
#include "app/workspace.h"

namespace zunt {

QString TurnListFile(const Workspace& ws, const QString& game, const QString& race) {
  return Workspace::Entry(Workspace::SubFolder(ws.RaceFolder(game, race), kSysFolder), QStringLiteral("ListTurn.txt"));
}

QStringList ReadTurnList(const QString& file) {
  QStringList entries;
  for (const QString& line : ReadTextLines(file).value_or(QStringList()))
    if (!IsBlank(line)) entries << TrimCopy(line);
  return entries;
}

bool AddTurnEntry(QStringList& entries, const QString& entry) {
  if (entries.contains(entry)) return false;
  entries.append(entry);
  entries.sort();
  return true;
}

void WriteTurnList(const Workspace& ws, const QString& game, const QString& race, const QStringList& entries) {
  ForceFolders(Workspace::SubFolder(ws.RaceFolder(game, race), kSysFolder));
  WriteTextLines(TurnListFile(ws, game, race), entries);
}

}  // namespace zunt
