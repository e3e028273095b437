#include "app/claimed_temp_folder.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>

#include "app/atomic_file.h"

namespace zunt {
namespace {

// QTemporaryDir's own six characters after the prefix.
constexpr int kUniqueLength = 6;
// Far more than the two calls between making a folder and locking it take.
constexpr qint64 kMakingSeconds = 5;

int OpenFolder(const QString& path) {
  return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
}

}  // namespace

ClaimedTempFolder::ClaimedTempFolder(const QString& parent, const QString& prefix)
    : folder_((RemoveLeftTempFolders(parent, prefix), parent + u'/' + prefix + QStringLiteral("XXXXXX"))) {
  if (!folder_.isValid()) return;
  lock_ = OpenFolder(folder_.path());
  if (lock_ >= 0 && ::flock(lock_, LOCK_EX | LOCK_NB) != 0) {
    lockError_ = errno;
    ::close(lock_);
    lock_ = -1;
  } else if (lock_ < 0) {
    lockError_ = errno;
  }
}

ClaimedTempFolder::~ClaimedTempFolder() {
  // Removed (by the member's end) after the lock goes: a sweeper that takes
  // the lock between finds it gone or removes what is left of it.
  if (lock_ >= 0) ::close(lock_);
}

QString ClaimedTempFolder::errorString() const {
  return folder_.isValid() ? SystemErrorText(lockError_) : folder_.errorString();
}

int RemoveLeftTempFolders(const QString& parent, const QString& prefix) {
  const QDir dir(parent);
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  int removed = 0;
  const QStringList names =
      dir.entryList({prefix + QStringLiteral("*")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
  for (const QString& name : names) {
    if (name.size() != prefix.size() + kUniqueLength) continue;
    const QString path = dir.filePath(name);
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
      continue;
    if (now - qint64(st.st_ctime) < kMakingSeconds) continue;
    const int fd = OpenFolder(path);
    if (fd < 0) continue;
    // Held while the lock is ours, so that its maker cannot be mid-work.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && QDir(path).removeRecursively()) ++removed;
    ::close(fd);
  }
  return removed;
}

}  // namespace zunt
