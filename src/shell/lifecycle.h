#pragma once
// Opening the workspace when the main window is created, and saving what is
// open when it closes.
#include <QList>

namespace zunt {

class Session;

// Folders, settings, the table store (taking over old dBASE tables once),
// the nine tables and the first game. Throws on failure; the steps after
// the failing one are not run and tablesOpened stays false.
void StartSession(Session& session);

// Pending edits, the settings, the panel sizes and the exit record. Throws on failure: the
// steps before stay done, the window stays open.
void CloseSession(Session& session, const QList<int>& layoutSizes);

}  // namespace zunt
