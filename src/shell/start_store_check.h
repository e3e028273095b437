#pragma once
// When a start checks the store for damage. SQLite's quick check reads the
// whole file (a tenth of a second for 80 MB, longer on a cold disk), so it
// runs before any work only when the last run did not end cleanly: a run
// that died holding the workspace (a kill, a crash, a power cut) is what can
// leave a torn file. After a clean end the store is opened at once and the
// window checks it in the background once it has settled; damage found then
// is told and offered for recovery exactly as at the start.
#include <memory>

#include "database/store.h"

namespace zunt {

class EarlyStoreCheck;
class Session;
class WorkspaceLock;

// Whole when the lock taken had been left by a run that died, else None.
Store::Check StoreCheckAtStart(const WorkspaceLock& lock);

// The window's start: StartSession with the session's startCheck. Damage
// that SQLite meets while an unchecked store is read at the start leads to
// the whole check before work, with its offer.
void StartWindowSession(Session& session);

// The end of the background check: when it found the store damaged (or not
// the program's), the store is closed, after the player's pending edits are
// stored, and opened again as at the start, which tells what was found and
// offers the recovery; then back to the game and race the player was on.
// Nothing when it found none.
void ConcludeStoreCheck(Session& session, std::unique_ptr<EarlyStoreCheck> check);

}  // namespace zunt
