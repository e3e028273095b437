#pragma once
// One running copy per user: a lock file named after the executable's file
// name in the user's runtime folder. A lock left by a crashed copy is taken
// over.
#include <QLockFile>
#include <QString>
#include <memory>

namespace zunt {

class Dialogs;

class SingleInstanceGuard {
 public:
  // lockFolder: where the lock lives (the runtime folder when empty).
  explicit SingleInstanceGuard(const QString& executableName, const QString& lockFolder = {});
  // True when this is the only running copy; otherwise shows the message
  // (when dialogs are given) and returns false.
  bool Acquire(Dialogs* dialogs);

 private:
  QString name_;
  std::unique_ptr<QLockFile> lock_;
};

}  // namespace zunt
