#pragma once
// The copies of the workspace from the window: made and brought back from
// the menu "Сервис", and made at close every so many days.
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace zunt {

class Session;

struct BackupSettings {
  int everyDays = 7;  // 0: no copy at close
  QString folder;     // where the copies at close go
  int keep = 8;       // how many of them are kept
  bool operator==(const BackupSettings&) const = default;
};

// The folder when none is set: "Zunt-backups" in the home folder.
QString DefaultBackupFolder();
BackupSettings ReadBackupSettings(const QString& iniFile);
// Written to Zunt.ini at once; a value out of range is refused (MyInvalid).
void SetBackupSettings(Session& s, const BackupSettings& settings);

// "Zunt-NAME-auto-yyyyMMdd-HHmmss.tar.zst" for a copy made at close, NAME
// the workspace folder's own name; without "-auto" for one from the menu.
QString BackupFileName(const QString& workspaceFolder, const QDateTime& at, bool automatic);
// The copies made at close of this workspace in the folder, oldest first.
QStringList AutomaticCopies(const QString& folder, const QString& workspaceFolder);

// "Резервная копия…": asks for the file, writes the copy, says what it holds.
void BackUpFromMenu(Session& s);
// "Восстановить из копии…": asks for the copy and an empty or new folder,
// restores and checks it, and offers to open it in a window of its own.
void RestoreFromMenu(Session& s);
// At close: the copy when the last one made at close (or, before the first,
// the store itself) is the set number of days old; then the oldest ones
// beyond the number kept are removed. A failure is shown, never passed over.
void BackUpAtClose(Session& s);

}  // namespace zunt
