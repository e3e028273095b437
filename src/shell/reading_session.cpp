/*
 * Wires a session to the struct's own dialogs, desktop, clock and locale, then gives it a store
 * opened for reading.
 */
#include "shell/reading_session.h"

#include "commands/session/session.h"

namespace zunt {

ReadingSession::ReadingSession(const Workspace& ws, Console& c) : workspace(ws), dialogs(c, false) {
  session = BuildSession(workspace, {dialogs, desktop, clock, locale});
  session->store = Store::OpenForReading(workspace.ProgramFolder() + kStoreFileName);
}

// Defined here because unique_ptr needs Session complete to delete it.
ReadingSession::~ReadingSession() = default;

}  // namespace zunt
