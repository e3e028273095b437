/*
 * Turns away a second running copy by holding a lock file named after the executable for as long
 * as the guard lives.
 */
#include "shell/single_instance.h"

#include "app/dialogs.h"
#include "app/errors.h"
#include "app/private_folder.h"
#include "shell/lock_file.h"

namespace zunt {

SingleInstanceGuard::SingleInstanceGuard(const QString& executableName, const QString& lockFolder)
    : name_(executableName) {
  const QString folder = lockFolder.isEmpty() ? PrivateRuntimeFolder() : lockFolder;
  if (!folder.isEmpty()) lock_ = std::make_unique<LockFile>(folder + u'/' + executableName + QStringLiteral(".lock"));
}

// Defined here, where LockFile is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
SingleInstanceGuard::~SingleInstanceGuard() = default;

bool SingleInstanceGuard::Acquire(Dialogs* dialogs) {
  if (!lock_) return true;
  try {
    if (lock_->Acquire()) return true;
    if (dialogs)
      dialogs->Message(QStringLiteral("Одна копия приложения : \"") + name_ + QStringLiteral("\" - уже работает"));
  } catch (const FileError&) {
    if (dialogs) dialogs->Message(QStringLiteral("Ошибка выделения памяти"));
  }
  // A lock held elsewhere and a file error both end here, so callers cannot tell them apart.
  return false;
}

}  // namespace zunt
