#pragma once
// The workspace is worked on by one copy of the program at a time: the
// window for its whole run, a writing command-line verb while it runs. A
// lock file "Zunt.lock" in the workspace; a lock left by a copy that is gone
// (killed, or the machine went down) is taken over at once (lock_file.h).
#include <chrono>
#include <functional>

#include "shell/lock_file.h"

namespace zunt {

class Workspace;

// How long a writing verb waits for the lock another command-line run
// holds: a mail server delivering several messages at once starts as many
// runs, each done in moments.
inline constexpr std::chrono::milliseconds kLockWait{60 * 1000};
// Tests shorten the wait (milliseconds) through this variable.
inline constexpr char kLockWaitVariable[] = "ZUNT_LOCK_WAIT_MS";

class WorkspaceLock {
 public:
  explicit WorkspaceLock(const Workspace& workspace);
  // False when another copy holds the workspace. Throws FileError when the
  // lock file cannot be made (a full disk): that is no busy workspace.
  bool Acquire() { return lock_.Acquire(); }
  // Waits up to the limit for the lock; between tries, meanwhile() is asked
  // now and then whether to give up waiting (true: stop, false returned).
  // Throws as Acquire does.
  bool AcquireWaiting(std::chrono::milliseconds limit, const std::function<bool()>& meanwhile);
  // True when the lock taken had been left by a copy that is gone: its
  // half-written files may lie in the workspace.
  bool TookOverLeftLock() const { return lock_.TookOverLeftLock(); }

 private:
  LockFile lock_;
};

// kLockWait, or what the environment sets for a test.
std::chrono::milliseconds LockWait();

// "Рабочий каталог занят другой копией программы"
QString WorkspaceBusyText();
// EX_TEMPFAIL: a mail filter delivers again later.
constexpr int kWorkspaceBusyStatus = 75;

}  // namespace zunt
