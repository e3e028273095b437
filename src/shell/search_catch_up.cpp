#include "shell/search_catch_up.h"

#include <memory>

#include "app/errors.h"
#include "database/search_index.h"
#include "database/store.h"
#include "shell/hand_over.h"
#include "shell/lifecycle.h"
#include "shell/start_store_check.h"
#include "shell/workspace_lock.h"

namespace zunt {

bool IndexRowsVerbsWrote(const Workspace& workspace) {
  try {
    WorkspaceLock lock(workspace);
    if (!lock.Acquire()) return false;
    // What a copy that died holding the lock left goes first, as for any
    // run that takes the lock over.
    if (lock.TookOverLeftLock()) {
      RemoveUnfinishedWrites(workspace);
      RemoveLeftSockets(workspace);
    }
    const std::unique_ptr<Store> store = Store::Open(StoreFile(workspace), StoreCheckAtStart(lock));
    store->LeaveLogAtClose();
    Transaction tx(*store);
    const bool done = search_index::CatchUp(*store);
    tx.Commit();
    return done;
  } catch (const ZuntError&) {
    return false;  // a workspace or store it may not write: the search reads as it can
  }
}

}  // namespace zunt
