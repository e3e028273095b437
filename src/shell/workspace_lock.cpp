#include "shell/workspace_lock.h"

#include <QDeadlineTimer>
#include <algorithm>

#include "app/workspace.h"

namespace zunt {
namespace {

// How often a waiting verb looks whether a window has taken the workspace.
constexpr std::chrono::milliseconds kLookAgain{1000};

}  // namespace

WorkspaceLock::WorkspaceLock(const Workspace& workspace)
    : lock_(workspace.ProgramFolder() + QStringLiteral("Zunt.lock")) {
  // Only a lock whose process is gone counts as stale, however old it is.
  lock_.setStaleLockTime(0);
}

bool WorkspaceLock::Acquire() { return lock_.tryLock(0); }

bool WorkspaceLock::AcquireWaiting(std::chrono::milliseconds limit, const std::function<bool()>& meanwhile) {
  QDeadlineTimer deadline(limit);
  for (;;) {
    const auto slice = std::min(kLookAgain, std::chrono::milliseconds(deadline.remainingTime()));
    if (lock_.tryLock(slice)) return true;
    if (deadline.hasExpired() || (meanwhile && meanwhile())) return false;
  }
}

std::chrono::milliseconds LockWait() {
  bool ok = false;
  const int ms = qEnvironmentVariableIntValue(kLockWaitVariable, &ok);
  return ok && ms >= 0 ? std::chrono::milliseconds(ms) : kLockWait;
}

QString WorkspaceBusyText() { return QStringLiteral("Рабочий каталог занят другой копией программы"); }

}  // namespace zunt
