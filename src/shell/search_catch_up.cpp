#include "shell/search_catch_up.h"

#include <memory>

#include "app/errors.h"
#include "commands/search/search_commands.h"
#include "commands/session/session.h"
#include "database/store.h"
#include "shell/hand_over.h"
#include "shell/lifecycle.h"
#include "shell/start_store_check.h"
#include "shell/workspace_lock.h"

namespace zunt {

bool IndexUnderTheLock(ReadingSession& r) {
  try {
    WorkspaceLock lock(r.workspace);
    if (!lock.Acquire()) return false;
    // What a copy that died holding the lock left goes first, as for any
    // run that takes the lock over.
    if (lock.TookOverLeftLock()) {
      RemoveUnfinishedWrites(r.workspace);
      RemoveLeftSockets(r.workspace);
    }
    const std::unique_ptr<Session> writing = BuildSession(r.workspace, {r.dialogs, r.desktop, r.clock, r.locale});
    writing->store = Store::Open(StoreFile(r.workspace), StoreCheckAtStart(lock));
    writing->store->LeaveLogAtClose();
    PrepareSearchIndex(*writing);
    return true;
  } catch (const ZuntError&) {
    return false;  // a workspace or store it may not write: the search reads as it can
  }
}

}  // namespace zunt
