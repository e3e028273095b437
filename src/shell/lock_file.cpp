#include "shell/lock_file.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>
#include <optional>

#include "app/atomic_file.h"
#include "app/errors.h"

namespace zunt {
namespace {

// How often a lock not yet judged is looked at again.
constexpr int kLookAgainMs = 100;

// What QLockFile writes: process number, program, host, machine id, boot id,
// one a line (older versions wrote the first three).
struct Holder {
  qint64 pid = 0;
  QByteArray program, host, machineId, bootId;
};

// Nothing when the file is empty or was cut short by a kill.
std::optional<Holder> ReadHolder(const QByteArray& content) {
  if (!content.endsWith('\n')) return std::nullopt;
  const QList<QByteArray> lines = content.split('\n');
  if (lines.size() < 4) return std::nullopt;  // three lines and the empty rest
  Holder holder;
  bool ok = false;
  holder.pid = lines[0].toLongLong(&ok);
  if (!ok || holder.pid <= 0) return std::nullopt;
  holder.program = lines[1];
  holder.host = lines[2];
  if (lines.size() > 4) holder.machineId = lines[3];
  if (lines.size() > 5) holder.bootId = lines[4];
  return holder;
}

bool OnThisMachine(const Holder& holder) {
  if (!holder.machineId.isEmpty()) {
    const QByteArray ours = QSysInfo::machineUniqueId();
    if (!ours.isEmpty()) return ours == holder.machineId;
  }
  return holder.host.isEmpty() || holder.host == QSysInfo::machineHostName().toUtf8();
}

// The program a process runs, as QLockFile names it; empty when the process
// has none to show (a zombie) or is another user's.
QByteArray ProgramOf(qint64 pid) {
  QString target = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
  // A program replaced on disk while it runs still runs.
  if (target.endsWith(QLatin1String(" (deleted)"))) target.chop(10);
  return QFile::encodeName(target.section(u'/', -1));
}

// Judged as QLockFile judges a stale lock: only a holder on this machine can
// be judged, and it is gone when the machine has started again since, when
// no process has its number, or when the number now runs another program.
bool HolderGone(const Holder& holder) {
  if (!OnThisMachine(holder)) return false;
  if (!holder.bootId.isEmpty() && holder.bootId != QSysInfo::bootUniqueId()) return true;
  if (::kill(pid_t(holder.pid), 0) != 0 && errno == ESRCH) return true;
  return ProgramOf(holder.pid) != holder.program;
}

qint64 AgeMs(const struct stat& st) {
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const qint64 ms = (qint64(now.tv_sec) - qint64(st.st_mtim.tv_sec)) * 1000 +
                    (qint64(now.tv_nsec) - qint64(st.st_mtim.tv_nsec)) / 1000000;
  // A clock set back makes a file look younger than it is, not forever new.
  return ms < 0 ? -ms : ms;
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

enum class Act { Judge, Remove, TakeOver };

// What the lock file at path is; with Act::Remove one a gone holder left is
// removed (Removed), with Act::Judge only said to be removable (Removed),
// with Act::TakeOver kept where it is, still flocked, its descriptor put in
// *taken (Removed).
LeftLock ClearOne(const QString& path, Act act, int* taken = nullptr) {
  const QByteArray name = QFile::encodeName(path);
  Descriptor file(::open(name.constData(), (act == Act::TakeOver ? O_RDWR : O_RDONLY) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) return errno == ENOENT ? LeftLock::None : LeftLock::Held;
  struct stat opened {};
  if (::fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode)) return LeftLock::Held;
  // Its live holder has it flocked, and so has any copy clearing it now.
  if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) return LeftLock::Held;
  struct stat named {};
  if (::lstat(name.constData(), &named) != 0) return errno == ENOENT ? LeftLock::None : LeftLock::Held;
  // Removed and made again meanwhile: that one is a new holder's.
  if (named.st_dev != opened.st_dev || named.st_ino != opened.st_ino) return LeftLock::Held;
  QByteArray content(4096, Qt::Uninitialized);
  const ssize_t read = ::pread(file.get(), content.data(), size_t(content.size()), 0);
  if (read < 0) return LeftLock::Held;
  content.truncate(read);
  if (const std::optional<Holder> holder = ReadHolder(content)) {
    if (!HolderGone(*holder)) return LeftLock::Held;
  } else if (AgeMs(opened) < kLockWrittenMs) {
    return LeftLock::Unwritten;  // a copy may be writing it this moment
  }
  if (act == Act::Judge) return LeftLock::Removed;
  if (act == Act::TakeOver) {
    *taken = file.Release();
    return LeftLock::Removed;
  }
  if (::unlink(name.constData()) != 0) return errno == ENOENT ? LeftLock::None : LeftLock::Held;
  return LeftLock::Removed;
}

// Locks the file for a holder on a network disk too, where the flock may
// tell nothing.
void LockForNetworkDisks(int fd) {
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  ::fcntl(fd, F_SETLK, &whole);
}

QByteArray HolderText() {
  return QByteArray::number(qint64(::getpid())) + '\n' + ProgramOf(::getpid()) + '\n' +
         QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId() +
         '\n';
}

// Writes the whole content at the file's start: false when it cannot.
bool WriteWhole(int fd, const QByteArray& content) {
  qsizetype written = 0;
  while (written < content.size()) {
    const ssize_t n = ::pwrite(fd, content.constData() + written, size_t(content.size() - written), written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    written += n;
  }
  return true;
}

}  // namespace

namespace {

// Clears what a gone holder left at path, by act (Remove or TakeOver, the
// descriptor then put in *taken).
LeftLock ClearLeft(const QString& path, Act act, int* taken) {
  // A kill while a stale lock was being cleared leaves the ".rmlock" (and
  // that one's own): no live copy holds one then.
  const QString removing = path + QStringLiteral(".rmlock");
  for (const QString& rmlock : {removing + QStringLiteral(".rmlock"), removing})
    if (QFileInfo::exists(rmlock)) ClearOne(rmlock, Act::Remove);
  if (!QFileInfo::exists(path)) return LeftLock::None;  // the usual case
  // Copies waiting for a live holder only look, so they sync nothing.
  const LeftLock seen = ClearOne(path, Act::Judge);
  if (seen != LeftLock::Removed) return seen;
  // QLockFile clears a stale lock while it holds path.rmlock; so does this,
  // so neither removes a lock the other has just made in its place.
  QLockFile guard(removing);
  guard.setStaleLockTime(0);
  if (!guard.tryLock(0))
    return ClearOne(removing, Act::Judge) == LeftLock::Unwritten ? LeftLock::Unwritten : LeftLock::Held;
  return ClearOne(path, act, taken);
}

}  // namespace

LeftLock ClearLeftLock(const QString& path) { return ClearLeft(path, Act::Remove, nullptr); }

LockFile::LockFile(const QString& path) : path_(path) {}

LockFile::~LockFile() {
  if (fd_ < 0) return;
  // Removed while still flocked, so no copy judges the file meanwhile.
  ::unlink(QFile::encodeName(path_).constData());
  ::close(fd_);
}

LockFile::Made LockFile::Make() {
  const QByteArray name = QFile::encodeName(path_);
  const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return errno == EEXIST ? Made::Exists : Made::Failed;
  // A local disk gives the flock, a network one the fcntl lock.
  ::flock(fd, LOCK_EX | LOCK_NB);
  LockForNetworkDisks(fd);
  if (!WriteWhole(fd, HolderText())) {
    ::unlink(name.constData());
    ::close(fd);
    return Made::Failed;
  }
  fd_ = fd;
  return Made::Made;
}

LeftLock LockFile::TakeOver() {
  // The file a gone holder left is kept and written anew, never removed and
  // made again: a kill between the two would leave the workspace with no
  // lock file, and the next copy would not know to clear up after the
  // holder.
  int fd = -1;
  const LeftLock left = ClearLeft(path_, Act::TakeOver, &fd);
  if (left != LeftLock::Removed) return left;
  LockForNetworkDisks(fd);
  const QByteArray content = HolderText();
  // Cut to the new content only after it is written, so the file always
  // names a holder: the gone one, or this copy.
  if (!WriteWhole(fd, content) || ::ftruncate(fd, content.size()) != 0) {
    ::close(fd);
    throw FileError(WhyNotMade());
  }
  fd_ = fd;
  return LeftLock::Removed;
}

LockFile::Try LockFile::TryOnce() {
  if (fd_ >= 0) return Try::Taken;
  // A file let go between the look and the making is made at the next
  // pass; copies taking turns that fast are busy all the same.
  for (int pass = 0; pass < 3; ++pass) {
    switch (Make()) {
      case Made::Made:
        tookOver_ = false;
        return Try::Taken;
      case Made::Failed: throw FileError(WhyNotMade());
      case Made::Exists: break;
    }
    const LeftLock left = TakeOver();
    if (left == LeftLock::Removed) {
      tookOver_ = true;
      return Try::Taken;
    }
    if (left != LeftLock::None) return left == LeftLock::Unwritten ? Try::Unwritten : Try::Held;
  }
  return Try::Held;
}

bool LockFile::Acquire() {
  QDeadlineTimer judged(kLockWrittenMs + 2 * kLookAgainMs);
  for (;;) {
    const Try result = TryOnce();
    if (result != Try::Unwritten || judged.hasExpired()) return result == Try::Taken;
    QThread::msleep(kLookAgainMs);
  }
}

QString LockFile::WhyNotMade() const {
  // The same write, made beside the lock under a name no copy takes for
  // one, tells the system's reason as every failed write tells it.
  try {
    AtomicFile probe(path_);
    probe.Write(QByteArray(256, '\n'));
  } catch (const FileError& e) {
    return e.text();
  }
  return WriteErrorText(path_);
}

}  // namespace zunt
