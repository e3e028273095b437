#include "shell/start_store_check.h"

#include "app/errors.h"
#include "commands/session/last_view.h"
#include "commands/session/session.h"
#include "database/early_store_check.h"
#include "shell/lifecycle.h"
#include "shell/workspace_lock.h"

namespace zunt {
namespace {

// Closes what the session has open of the store and starts it again with
// the whole check (or the look already made).
void StartChecked(Session& s, std::unique_ptr<EarlyStoreCheck> made) {
  for (Table* t : s.tables.InOrder()) t->Close();
  s.tablesOpened = false;
  s.store.reset();
  s.earlyStoreCheck = std::move(made);
  StartSession(s, Store::Check::Whole);
}

}  // namespace

Store::Check StoreCheckAtStart(const WorkspaceLock& lock) {
  return lock.TookOverLeftLock() ? Store::Check::Whole : Store::Check::None;
}

void StartWindowSession(Session& s) {
  try {
    StartSession(s, s.startCheck);
  } catch (const DamagedStore&) {
    if (s.startCheck != Store::Check::None) throw;
    StartChecked(s, nullptr);
  }
}

void ConcludeStoreCheck(Session& s, std::unique_ptr<EarlyStoreCheck> check) {
  try {
    check->Wait();
    return;
  } catch (const StoreError&) {
  }
  // Stored first, as before any command: the closing below must not drop
  // what the player typed. A refusal (the record's own rule, or the damage)
  // is told; the store is opened again all the same.
  if (s.store) {
    try {
      PostPendingEdits(s);
      s.store->CommitSoFar();
    } catch (const ZuntError& e) {
      s.dialogs.ErrorBox(e.text());
    }
  }
  const LastView here = CurrentView(s, {});
  StartChecked(s, std::move(check));
  ReturnToLastView(s, here);
}

}  // namespace zunt
