#pragma once
// Lock files (QLockFile) left by a copy that is gone. A live holder keeps a
// flock on its lock file for as long as it holds it, so a file nobody has
// flocked names no live holder on this machine, whatever the file says; it
// is taken over at once when it names a process that is gone (or another
// program, or an earlier boot), and once it is old enough to have been
// written when a kill left it empty or half-written. QLockFile's own
// ".rmlock" a kill left while a stale lock was being cleared goes the same
// way. A file is removed only under its flock and only while its name still
// points at it, so two copies clearing at once never remove a fresh lock.
#include <QLockFile>
#include <QString>

namespace zunt {

enum class LeftLock {
  None,       // no lock file in the way
  Removed,    // one left by a copy that is gone was removed
  Unwritten,  // empty or unreadable, too young to tell: look again shortly
  Held,       // a live holder, or one this copy cannot judge
};

// Clears what a gone holder left at path (and its ".rmlock"); says what is
// in the way now.
LeftLock ClearLeftLock(const QString& path);

// How long an empty or unreadable lock file is given to be written.
inline constexpr int kLockWrittenMs = 2000;

// A lock file as QLockFile makes it (its content, its flock and fcntl
// lock), stale by its holder only, never by age, taken over what a gone
// holder left. It is not synced: the flock tells a live holder, and the
// content only names a gone one, which after a power cut the boot id (or a
// content lost, once old enough) tells as gone all the same.
class LockFile {
 public:
  explicit LockFile(const QString& path);
  ~LockFile();
  LockFile(const LockFile&) = delete;
  LockFile& operator=(const LockFile&) = delete;
  enum class Try { Taken, Held, Unwritten };
  // One try. Throws FileError naming the file when it cannot be made (a
  // full disk, no right to write the folder): that is no lock held.
  Try TryOnce();
  // Tries until taken, or held by a live holder; a lock a kill has just
  // left unwritten is waited for until it can be judged (moments).
  bool Acquire();
  // True when the lock taken had been left by a copy that is gone.
  bool TookOverLeftLock() const { return tookOver_; }

 private:
  enum class Made { Made, Exists, Failed };
  Made Make();
  // Takes over, where it lies, the file a gone holder left (Removed); else
  // says what is in the way.
  LeftLock TakeOver();
  // Why the lock file cannot be made, naming it.
  QString WhyNotMade() const;
  QString path_;
  int fd_ = -1;  // held while open
  bool tookOver_ = false;
};

}  // namespace zunt
