#pragma once
// A whole workspace in one archive and back: a moment of the store taken
// beside a window that goes on writing, every other file of the folder tree,
// and the list of what the archive holds with each file's SHA-256, against
// which a copy is checked before anything of it is believed.
#include <QString>
#include <QStringList>
#include <functional>

#include "app/errors.h"

namespace zunt {

// By the name: ZIP when it ends ".zip" (any case), else tar packed by zstd.
enum class BackupFormat { TarZstd, Zip };
BackupFormat BackupFormatOf(const QString& path);

// Bytes done of the total.
using BackupProgress = std::function<void(qint64 done, qint64 total)>;

struct BackupSummary {
  int files = 0;
  int folders = 0;
  qint64 bytes = 0;
  QStringList skipped;  // what was left out and why, a line each
};

// The copy of the workspace's folder into a new archive at archivePath
// (mode 0600: it holds the passwords), written aside and renamed over it
// only when whole and on the disk. Left out: the lock, the hand-over socket,
// the store's own log files (the store goes in as one moment of it), files
// half-written by a killed copy, the archive itself, and, said in skipped,
// links, other non-files and names a folder cannot take. Throws FileError or
// StoreError naming the file; no archive is left then.
BackupSummary WriteBackup(const QString& workspaceFolder, const QString& archivePath,
                          const BackupProgress& progress = {});

// A copy that is not what its list says, or not a copy: the text names the
// archive, the entry and what is wrong with it.
class BackupFault : public FileError {
 public:
  BackupFault(const QString& archive, const QString& entry, const QString& why);
};

// Reads the whole archive and checks each entry against the list (its name
// safe, its size and SHA-256 those listed, nothing more and nothing less).
// Throws BackupFault.
BackupSummary VerifyBackup(const QString& archivePath, const BackupProgress& progress = {});

struct RestoreSummary {
  BackupSummary contents;
  qint64 records = 0;  // rows of the store's tables
};

// Checks the copy as VerifyBackup does while unpacking it into a private
// folder beside `folder`, opens and checks the store there, then renames it
// to `folder`, which must be empty or new (MyInvalid naming it otherwise).
// A copy that fails any check leaves nothing behind (BackupFault).
RestoreSummary RestoreBackup(const QString& archivePath, const QString& folder, const BackupProgress& progress = {});

// What the player is told when a copy is written, checked or brought back.
QString BackupWrittenText(const QString& archivePath, const BackupSummary& summary);
QString BackupIntactText(const QString& archivePath, const BackupSummary& summary);
QString RestoredText(const QString& archivePath, const QString& folder, const RestoreSummary& summary);
QString NotEmptyFolderText(const QString& folder);

}  // namespace zunt
