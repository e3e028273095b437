#pragma once
// Opening the workspace when the main window is created, and saving what is
// open when it closes.
#include <QList>
#include <QString>
#include <optional>

#include "commands/session/last_view.h"
#include "database/store.h"

namespace zunt {

class Session;
class Workspace;

// The workspace's table store.
QString StoreFile(const Workspace& workspace);

// Folders, settings, the table store (taking over old dBASE tables once),
// the nine tables and the first game. Throws on failure; the steps after
// the failing one are not run and tablesOpened stays false. The store is
// checked whole for damage unless told otherwise. The turns lists an import
// left to mend are mended first unless the run reads and writes none.
// Given a game, only that game's record is read of the games list (a verb
// that works on the game it names and no other), and it is the first game.
enum class TurnLists { Mend, Untouched };
void StartSession(Session& session, Store::Check check = Store::Check::Whole, TurnLists lists = TurnLists::Mend,
                  const std::optional<QString>& onlyGame = std::nullopt);

// Pending edits, the settings, the panel sizes, where the player was (with
// the notebooks' pages) and the exit record. Throws on failure: the steps
// before stay done, the window stays open.
void CloseSession(Session& session, const QList<int>& layoutSizes, const NotebookPages& pages = {});

}  // namespace zunt
