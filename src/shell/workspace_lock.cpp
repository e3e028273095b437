/*
 * Polls the workspace's lock file until it is taken, the time limit passes or the caller's
 * question ends the wait.
 */
#include "shell/workspace_lock.h"

#include <QDeadlineTimer>
#include <QThread>
#include <algorithm>

#include "app/workspace.h"

namespace zunt {
namespace {

// How often a waiting verb looks whether a window has taken the workspace.
constexpr std::chrono::milliseconds kLookAgain{1000};
// How often the lock is tried meanwhile.
constexpr qint64 kTryAgainMs = 100;

}  // namespace

WorkspaceLock::WorkspaceLock(const Workspace& workspace)
    : lock_(workspace.ProgramFolder() + QStringLiteral("Zunt.lock")) {}

bool WorkspaceLock::AcquireWaiting(std::chrono::milliseconds limit, const std::function<bool()>& meanwhile) {
  QDeadlineTimer deadline(limit);
  QDeadlineTimer ask(kLookAgain);
  for (;;) {
    // The lock is tried before the deadline is looked at, so a limit of 0 still gets one try.
    if (lock_.TryOnce() == LockFile::Try::Taken) return true;
    if (deadline.hasExpired()) return false;
    if (ask.hasExpired()) {
      if (meanwhile && meanwhile()) return false;
      ask.setRemainingTime(kLookAgain);
    }
    // The last sleep is cut to the time left: with 30 ms to go it lasts 30, not 100.
    QThread::msleep(std::max<qint64>(0, std::min<qint64>(kTryAgainMs, deadline.remainingTime())));
  }
}

std::chrono::milliseconds LockWait() {
  bool ok = false;
  const int ms = qEnvironmentVariableIntValue(kLockWaitVariable, &ok);
  // An unset, unreadable or negative value gives kLockWait; 0 is kept.
  return ok && ms >= 0 ? std::chrono::milliseconds(ms) : kLockWait;
}

QString WorkspaceBusyText() { return QStringLiteral("Рабочий каталог занят другой копией программы"); }

}  // namespace zunt
