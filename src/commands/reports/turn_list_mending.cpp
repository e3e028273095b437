/*
 * Takes the games table row by row and handles each game on its own, so a file error in one game
 * is shown and the next is still tried.
 */
#include "commands/reports/turn_list_mending.h"

#include <QFileInfo>

#include "app/errors.h"
#include "app/folder_names.h"
#include "commands/session/session.h"
#include "database/fields.h"
#include "reports/turn_list_file.h"

namespace zunt {

void MendPendingTurnLists(Session& s) {
  const Table& games = s.tables.games;
  for (int row = 0; row < games.Count(); ++row) {
    const QString game = games.ValueAt(row, fields::kGame).toString();
    if (!IsGameFolderName(game)) continue;
    const QString note = PendingTurnListsNote(s.workspace, game);
    if (!QFileInfo::exists(note)) continue;
    try {
      MendTurnLists(s.workspace, game, s.options.skipBulletins);
      // Must follow the mending: a throw there skips this removal, and the note survives.
      RemovePendingTurnListsNote(note);
    } catch (const FileError& e) {
      s.dialogs.ErrorBox(e.text());
    }
  }
}

}  // namespace zunt
