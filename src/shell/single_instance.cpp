#include "shell/single_instance.h"

#include <QDir>
#include <QStandardPaths>

#include "app/dialogs.h"

namespace zunt {

SingleInstanceGuard::SingleInstanceGuard(const QString& executableName, const QString& lockFolder)
    : name_(executableName) {
  QString folder = lockFolder;
  if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (folder.isEmpty()) folder = QDir::tempPath();
  lock_ = std::make_unique<QLockFile>(folder + u'/' + executableName + QStringLiteral(".lock"));
  // Only a lock whose process is gone counts as stale, however old it is.
  lock_->setStaleLockTime(0);
}

bool SingleInstanceGuard::Acquire(Dialogs* dialogs) {
  if (lock_->tryLock(0)) return true;
  if (lock_->error() == QLockFile::LockFailedError) {
    if (dialogs)
      dialogs->Message(QStringLiteral("Одна копия приложения : \"") + name_ + QStringLiteral("\" - уже работает"));
  } else if (dialogs) {
    dialogs->Message(QStringLiteral("Ошибка выделения памяти"));
  }
  return false;
}

}  // namespace zunt
