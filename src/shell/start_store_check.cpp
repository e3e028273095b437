#include "shell/start_store_check.h"

#include "app/errors.h"
#include "commands/session/last_view.h"
#include "commands/session/session.h"
#include "database/early_store_check.h"
#include "database/search_index.h"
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

// What command-line verbs wrote since the index last took rows in, so that
// a search beside the window finds it in the store's own index.
void TakeInRowsVerbsWrote(Session& s) {
  if (s.store && !s.store->ReadOnly()) search_index::CatchUp(*s.store);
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
  // A store checked whole has the rows verbs wrote taken in now; one not
  // checked yet, once its check in the background has found it sound.
  if (s.tablesOpened && s.startCheck == Store::Check::Whole)
    RunCommand(s, [&] { TakeInRowsVerbsWrote(s); }, false);
}

void ConcludeStoreCheck(Session& s, std::unique_ptr<EarlyStoreCheck> check) {
  bool sound = true;
  try {
    check->Wait();
  } catch (const StoreError&) {
    sound = false;
  }
  if (sound) {
    TakeInRowsVerbsWrote(s);
    return;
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
