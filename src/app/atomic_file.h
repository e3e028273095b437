#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace zunt {

// Who may read a file written: as the folder gives it, or the player alone
// (files that hold a password or letters).
enum class FileAccess { Default, OwnerOnly };

// When the data must be on disk: before the rename (the file is the only
// copy), or later, by one SyncFileSystem for many files that can be made
// again from their source (entries unpacked from an archive that is kept).
enum class Durability { Synced, SyncedLater };

// Whether a file may stand at the target already, to be checked for being
// read-only before it is replaced, or is known not to: a name the caller
// found free in its listing of the folder, so no look for it is made.
enum class Target { MayExist, New };

// A file written aside under a hidden temporary name in the target's folder
// (one known to be new: unnamed, then linked) and renamed over the target
// only when every byte is on disk; a synced
// file's folder is synced after the rename, so the new name survives a
// power cut. Every step is
// checked: on any failure the temporary file is removed, the old target is
// left as it was and FileError names the file and the system's reason.
class AtomicFile {
 public:
  // Throws FileError when the target is read-only or the file cannot be made.
  explicit AtomicFile(const QString& path, FileAccess access = FileAccess::Default,
                      Durability durability = Durability::Synced, Target target = Target::MayExist);
  ~AtomicFile();  // an uncommitted file is removed
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  void Write(const char* data, qint64 size);
  void Write(const QByteArray& data) { Write(data.constData(), data.size()); }
  qint64 Written() const { return written_; }
  // Flushes to disk, sets the mode and renames over the target.
  void Commit();
  // Removes the temporary file; the target stays as it was.
  void Cancel();
  const QString& Path() const { return path_; }

 private:
  // Links the unnamed file (through its /proc entry) under a hidden
  // temporary name, for the rename over a target that was not new after all.
  void NameAside(const QByteArray& self);
  [[noreturn]] void Fail(int error);
  QString path_;
  QString temp_;
  FileAccess access_;
  Durability durability_;
  int fd_ = -1;
  qint64 written_ = 0;
};

// Writes the whole content through an AtomicFile. Throws FileError.
void WriteFileAtomically(const QString& path, const QByteArray& content, FileAccess access = FileAccess::Default,
                         Durability durability = Durability::Synced, Target target = Target::MayExist);

// The whole content of a file, or nothing when it cannot be read.
std::optional<QByteArray> ReadWholeFile(const QString& path);

// "Ошибка записи файла : \"path\"", with the reason on a second line when
// one is given.
QString WriteErrorText(const QString& path, const QString& reason = {});
// The system's text for an error number; "Нет места на диске" for a full disk.
QString SystemErrorText(int error);

// A file that must not be replaced: not writable, or without any write bit.
bool IsReadOnlyFile(const QString& path);

// The names AtomicFile writes under until the rename: left behind only by a
// killed process, and never taken for a player's file.
bool IsUnfinishedWriteName(const QString& fileName);

// Removes such files from the folder and its folders down to the depth
// (0: the folder alone); only while no write can be under way there.
// Returns the paths removed.
QStringList RemoveUnfinishedWrites(const QString& folder, int depth);

// The same walk a few folders at a time, so that a window can go on
// answering between the steps (each taken while no write is under way).
class UnfinishedWritesWalk {
 public:
  UnfinishedWritesWalk(const QString& folder, int depth);
  // Looks through up to that many folders; true once every folder is done.
  bool Step(int folders);
  bool Done() const { return next_.isEmpty(); }
  const QStringList& Removed() const { return removed_; }

 private:
  QList<QPair<QByteArray, int>> next_;  // folders still to look through, with the depth left below them
  QStringList removed_;
};

// Puts every file written on the file system of the folder onto the disk;
// throws FileError naming the folder when the disk reports a write error.
void SyncFileSystem(const QString& folder);

// Puts files written with Durability::SyncedLater on the disk together: a
// few synced each, more by one SyncFileSystem for each disk they lie on;
// then each of their folders synced once. Throws FileError naming the file
// or folder the disk failed.
void SyncWrittenFiles(const QStringList& paths);
// How many files SyncWrittenFiles syncs each.
inline constexpr qsizetype kFilesSyncedEach = 16;
// The same for many files written in the folders, not named: one
// SyncFileSystem for each disk, then each folder synced.
void SyncWrittenFolders(const QStringList& folders);

// SyncFileSystem once for each file system the folders lie on.
void SyncFileSystemsOf(const QStringList& folders);

// Bytes the calling user may still write on the file system of the path's
// folder; nothing when it cannot be told.
std::optional<qint64> FreeSpace(const QString& folder);

}  // namespace zunt
