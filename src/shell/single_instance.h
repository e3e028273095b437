#pragma once
// One running copy per user: a lock file named after the executable's file
// name in a folder of the user's alone (app/private_folder.h), never one
// another user could make first. A lock left by a crashed copy is taken
// over (lock_file.h).
#include <QString>
#include <memory>

namespace zunt {

class Dialogs;
class LockFile;

class SingleInstanceGuard {
 public:
  // lockFolder: where the lock lives (the private runtime folder when empty).
  explicit SingleInstanceGuard(const QString& executableName, const QString& lockFolder = {});
  ~SingleInstanceGuard();
  // True when this is the only running copy; otherwise shows the message
  // (when dialogs are given) and returns false. With no folder of the
  // user's alone there is no guard: the workspace lock still keeps two
  // windows off one workspace.
  bool Acquire(Dialogs* dialogs);

 private:
  QString name_;
  std::unique_ptr<LockFile> lock_;
};

}  // namespace zunt
