#pragma once
// The workspace is worked on by one copy of the program at a time: the
// window for its whole run, a writing command-line verb while it runs. A
// lock file "Zunt.lock" in the workspace; a lock left by a crashed copy is
// taken over: one naming a process that is gone, and one a kill left empty
// or unreadable (between creating the file and writing it).
#include <QLockFile>
#include <QString>
#include <chrono>
#include <functional>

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
  // False when another copy holds the workspace.
  bool Acquire();
  // Waits up to the limit for the lock; between tries, meanwhile() is asked
  // now and then whether to give up waiting (true: stop, false returned).
  bool AcquireWaiting(std::chrono::milliseconds limit, const std::function<bool()>& meanwhile);

 private:
  // Removes a lock file that names no holder and is older than a lock
  // takes to be written, so the next try can take the workspace.
  void RemoveLeftBehind();
  QString path_;
  QLockFile lock_;
};

// kLockWait, or what the environment sets for a test.
std::chrono::milliseconds LockWait();

// "Рабочий каталог занят другой копией программы"
QString WorkspaceBusyText();
// EX_TEMPFAIL: a mail filter delivers again later.
constexpr int kWorkspaceBusyStatus = 75;

}  // namespace zunt
