#pragma once
// The workspace is worked on by one copy of the program at a time: the
// window for its whole run, a writing command-line verb while it runs. A
// lock file "Zunt.lock" in the workspace; a lock left by a crashed copy is
// taken over.
#include <QLockFile>
#include <QString>

namespace zunt {

class Workspace;

class WorkspaceLock {
 public:
  explicit WorkspaceLock(const Workspace& workspace);
  // False when another copy holds the workspace.
  bool Acquire();

 private:
  QLockFile lock_;
};

// "Рабочий каталог занят другой копией программы"
QString WorkspaceBusyText();
// EX_TEMPFAIL: a mail filter delivers again later.
constexpr int kWorkspaceBusyStatus = 75;

}  // namespace zunt
