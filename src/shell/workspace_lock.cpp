#include "shell/workspace_lock.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "app/workspace.h"

namespace zunt {
namespace {

// How often a waiting verb looks whether a window has taken the workspace.
constexpr std::chrono::milliseconds kLookAgain{1000};

// A copy writes its lock file in moments after creating it: an empty one
// older than this was left by a copy killed in between.
constexpr qint64 kLockWrittenMs = 2000;

}  // namespace

WorkspaceLock::WorkspaceLock(const Workspace& workspace)
    : path_(workspace.ProgramFolder() + QStringLiteral("Zunt.lock")), lock_(path_) {
  // Only a lock whose process is gone counts as stale, however old it is.
  lock_.setStaleLockTime(0);
}

void WorkspaceLock::RemoveLeftBehind() {
  const QFileInfo file(path_);
  if (!file.exists()) return;
  qint64 pid = 0;
  QString host, application;
  if (lock_.getLockInfo(&pid, &host, &application)) return;  // a holder QLockFile can judge
  if (file.lastModified().msecsTo(QDateTime::currentDateTime()) < kLockWrittenMs) return;
  QFile::remove(path_);
}

bool WorkspaceLock::Acquire() {
  RemoveLeftBehind();
  return lock_.tryLock(0);
}

bool WorkspaceLock::AcquireWaiting(std::chrono::milliseconds limit, const std::function<bool()>& meanwhile) {
  QDeadlineTimer deadline(limit);
  for (;;) {
    RemoveLeftBehind();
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
