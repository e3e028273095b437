#include "app/atomic_file.h"

#include <limits>

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>

#include "app/errors.h"

namespace zunt {
namespace {

constexpr char kUnfinishedPrefix[] = ".zunt-";
constexpr char kUnfinishedSuffix[] = ".part";

// The umask cannot be read without setting it; the kernel shows it here.
mode_t ProcessUmask() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (status.open(QIODevice::ReadOnly)) {
    for (const QByteArray& line : status.readAll().split('\n'))
      if (line.startsWith("Umask:")) return mode_t(line.mid(6).trimmed().toUInt(nullptr, 8));
  }
  return 022;
}

QByteArray Folder(const QByteArray& path) {
  const qsizetype slash = path.lastIndexOf('/');
  return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

// Whether a file made unnamed (O_TMPFILE) can be given a name: through its
// descriptor's entry in /proc, which a process without /proc lacks.
bool CanNameUnnamedFiles() {
  static const bool can = ::access("/proc/self/fd", X_OK) == 0;
  return can;
}

// Puts the folder's entries on the disk: 0, or the system's error number.
int FolderSyncError(const QByteArray& folder) {
  const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  // EINVAL: a file system whose folders cannot be synced (nothing to lose).
  const int failed = ::fsync(fd) != 0 && errno != EINVAL ? errno : 0;
  ::close(fd);
  return failed;
}

// Each folder synced, so the names of the files written in it last.
void SyncFolders(const QStringList& folders) {
  for (const QString& folder : folders)
    if (const int error = FolderSyncError(QFile::encodeName(folder))) throw FileError(WriteErrorText(folder, SystemErrorText(error)));
}

}  // namespace


QString SystemErrorText(int error) {
  if (error == ENOSPC || error == EDQUOT) return QStringLiteral("Нет места на диске");
  char buffer[256];
  // The GNU strerror_r returns the text, which may not be in the buffer.
  const char* text = strerror_r(error, buffer, sizeof buffer);
  return QString::fromLocal8Bit(text);
}

QString WriteErrorText(const QString& path, const QString& reason) {
  QString text = QStringLiteral("Ошибка записи файла : \"%1\"").arg(path);
  if (!reason.isEmpty()) text += u'\n' + reason;
  return text;
}

bool IsReadOnlyFile(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) return false;
  // No write bit for owner, group or others is the read-only mark, kept even
  // by root (the User bits say what this process may do, so they don't count).
  constexpr auto kWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
  return !info.isWritable() || !(info.permissions() & kWrite);
}

bool IsUnfinishedWriteName(const QString& fileName) {
  return fileName.startsWith(QLatin1String(kUnfinishedPrefix)) && fileName.endsWith(QLatin1String(kUnfinishedSuffix));
}

UnfinishedWritesWalk::UnfinishedWritesWalk(const QString& folder, int depth) {
  next_.append({QFile::encodeName(folder), depth});
}

bool UnfinishedWritesWalk::Step(int folders) {
  // Every start of the window walks the whole workspace, thousands of
  // folders: one unsorted pass over each folder's entries, names compared
  // as bytes. Depth first, in listing order.
  for (int n = 0; n < folders && !next_.isEmpty(); ++n) {
    const auto [path, depth] = next_.takeLast();
    DIR* dir = ::opendir(path.constData());
    if (!dir) continue;
    QList<QByteArray> subs;
    while (const dirent* entry = ::readdir(dir)) {
      const char* name = entry->d_name;
      if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0) continue;
      const QByteArray full = path + '/' + name;
      bool isDir = entry->d_type == DT_DIR;
      if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
        struct stat st;
        isDir = ::stat(full.constData(), &st) == 0 && S_ISDIR(st.st_mode);
      }
      if (isDir) {
        subs << full;
      } else {
        const QByteArray bytes = QByteArray::fromRawData(name, qsizetype(strlen(name)));
        if (bytes.startsWith(kUnfinishedPrefix) && bytes.endsWith(kUnfinishedSuffix) &&
            IsUnfinishedWriteName(QFile::decodeName(bytes)) && ::unlink(full.constData()) == 0)
          removed_ << QFile::decodeName(full);
      }
    }
    ::closedir(dir);
    if (depth > 0)
      for (qsizetype i = subs.size() - 1; i >= 0; --i) next_.append({subs[i], depth - 1});
  }
  return next_.isEmpty();
}

QStringList RemoveUnfinishedWrites(const QString& folder, int depth) {
  UnfinishedWritesWalk walk(folder, depth);
  while (!walk.Step(std::numeric_limits<int>::max())) {
  }
  return walk.Removed();
}

void SyncFileSystem(const QString& folder) {
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) throw FileError(WriteErrorText(folder, SystemErrorText(errno)));
  const int failed = ::syncfs(fd) != 0 ? errno : 0;
  ::close(fd);
  if (failed) throw FileError(WriteErrorText(folder, SystemErrorText(failed)));
}

void SyncWrittenFiles(const QStringList& paths) {
  QStringList folders;
  QSet<QString> seen;
  for (const QString& path : paths) {
    const QString folder = QFile::decodeName(Folder(QFile::encodeName(path)));
    if (!seen.contains(folder)) {
      seen.insert(folder);
      folders << folder;
    }
  }
  // A few files are synced each, so a single save waits for nothing else
  // written on the disk; more by one sync of each disk, since a sync of each
  // file waits for the disk once a file, which for thousands of small files
  // takes longer than writing them.
  if (paths.size() > kFilesSyncedEach) {
    SyncWrittenFolders(folders);
    return;
  }
  for (const QString& path : paths) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    const int failed = fd < 0 ? errno : ::fsync(fd) != 0 ? errno : 0;
    if (fd >= 0) ::close(fd);
    if (failed) throw FileError(WriteErrorText(path, SystemErrorText(failed)));
  }
  SyncFolders(folders);
}

void SyncWrittenFolders(const QStringList& folders) {
  SyncFileSystemsOf(folders);
  SyncFolders(folders);
}

void SyncFileSystemsOf(const QStringList& folders) {
  QList<dev_t> done;
  for (const QString& folder : folders) {
    struct stat st {};
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0 || done.contains(st.st_dev)) continue;
    done << st.st_dev;
    SyncFileSystem(folder);
  }
}

std::optional<qint64> FreeSpace(const QString& folder) {
  struct statvfs st {};
  if (::statvfs(QFile::encodeName(folder).constData(), &st) != 0) return std::nullopt;
  return qint64(st.f_bavail) * qint64(st.f_frsize);
}

AtomicFile::AtomicFile(const QString& path, FileAccess access, Durability durability, Target target)
    : path_(path), access_(access), durability_(durability) {
  if (target == Target::MayExist && IsReadOnlyFile(path)) throw FileError(WriteErrorText(path, QStringLiteral("Файл только для чтения")));
  const QByteArray folder = Folder(QFile::encodeName(path));
  // A file known to be new is written unnamed in its folder and named by
  // one link once whole: no second entry made and renamed away, and none
  // left behind by a kill. Where the file system has no unnamed files, it
  // is written as any other.
  if (target == Target::New && CanNameUnnamedFiles()) {
    fd_ = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd_ >= 0) return;
  }
  QByteArray name = folder + '/' + kUnfinishedPrefix + "XXXXXX" + kUnfinishedSuffix;
  // Made 0600, so a file with a password is never readable by others.
  fd_ = ::mkostemps(name.data(), int(sizeof kUnfinishedSuffix - 1), O_CLOEXEC);
  if (fd_ < 0) throw FileError(WriteErrorText(path, SystemErrorText(errno)));
  temp_ = QFile::decodeName(name);
}

AtomicFile::~AtomicFile() { Cancel(); }

void AtomicFile::Cancel() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.isEmpty()) ::unlink(QFile::encodeName(temp_).constData());
  temp_.clear();
}

void AtomicFile::NameAside(const QByteArray& self) {
  if (IsReadOnlyFile(path_)) {
    Cancel();
    throw FileError(WriteErrorText(path_, QStringLiteral("Файл только для чтения")));
  }
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  const QByteArray folder = Folder(QFile::encodeName(path_));
  for (int attempt = 0; attempt < 100; ++attempt) {
    QByteArray name = folder + '/' + kUnfinishedPrefix;
    for (int i = 0; i < 6; ++i) name += kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters - 1))];
    name += kUnfinishedSuffix;
    if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0) {
      temp_ = QFile::decodeName(name);
      return;
    }
    if (errno != EEXIST) Fail(errno);
  }
  Fail(EEXIST);
}

void AtomicFile::Fail(int error) {
  Cancel();
  throw FileError(WriteErrorText(path_, SystemErrorText(error)));
}

void AtomicFile::Write(const char* data, qint64 size) {
  if (fd_ < 0) throw FileError(WriteErrorText(path_));
  // A short count is not an error yet: the next call says why it stopped.
  while (size > 0) {
    const ssize_t done = ::write(fd_, data, size_t(size));
    if (done < 0) {
      if (errno == EINTR) continue;
      Fail(errno);
    }
    if (done == 0) Fail(EIO);
    data += done;
    size -= done;
    written_ += done;
  }
}

void AtomicFile::Commit() {
  if (fd_ < 0) throw FileError(WriteErrorText(path_));
  const QByteArray target = QFile::encodeName(path_);
  mode_t mode = 0600;
  if (access_ == FileAccess::Default) {
    struct stat old {};
    mode = ::stat(target.constData(), &old) == 0 ? (old.st_mode & 07777) : (0666 & ~ProcessUmask());
  }
  if (::fchmod(fd_, mode) != 0) Fail(errno);
  // The data must be on disk before the name points at it; a delayed write
  // error (full disk on a network or compressed file system) shows here.
  if (durability_ == Durability::Synced && ::fsync(fd_) != 0) Fail(errno);
  bool named = false;
  if (temp_.isEmpty()) {
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd_);
    named = ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, target.constData(), AT_SYMLINK_FOLLOW) == 0;
    if (!named && errno != EEXIST) Fail(errno);
    // Made since the caller looked: named aside and renamed over it.
    if (!named) NameAside(self);
  }
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) {
    const int error = errno;
    if (named) ::unlink(target.constData());
    Fail(error);
  }
  if (!named && ::rename(QFile::encodeName(temp_).constData(), target.constData()) != 0) Fail(errno);
  temp_.clear();
  // The new name lives in the folder: until the folder is on disk a power
  // cut may bring back the old file, or none.
  if (durability_ == Durability::Synced)
    if (const int error = FolderSyncError(Folder(target))) throw FileError(WriteErrorText(path_, SystemErrorText(error)));
}

void WriteFileAtomically(const QString& path, const QByteArray& content, FileAccess access, Durability durability,
                         Target target) {
  AtomicFile file(path, access, durability, target);
  file.Write(content);
  file.Commit();
}

std::optional<QByteArray> ReadWholeFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  QByteArray data = file.readAll();
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  return data;
}

}  // namespace zunt
