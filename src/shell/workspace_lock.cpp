#include "shell/workspace_lock.h"

#include "app/workspace.h"

namespace zunt {

WorkspaceLock::WorkspaceLock(const Workspace& workspace)
    : lock_(workspace.ProgramFolder() + QStringLiteral("Zunt.lock")) {
  // Only a lock whose process is gone counts as stale, however old it is.
  lock_.setStaleLockTime(0);
}

bool WorkspaceLock::Acquire() { return lock_.tryLock(0); }

QString WorkspaceBusyText() { return QStringLiteral("Рабочий каталог занят другой копией программы"); }

}  // namespace zunt
