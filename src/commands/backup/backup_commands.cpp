/*
 * Makes and restores copies of the workspace on the player's request, and makes one at close when
 * the newest automatic copy is old enough. The settings in the ini file give the folder, the
 * interval and the number kept. When the last automatic copy was made is read from the file names
 * alone, so BackupFileName, AutomaticCopies and BackUpAtClose must agree on one name pattern. The
 * archive work runs inside WithProgress. Errors of the menu commands go up to the caller, while
 * BackUpAtClose shows a ZuntError itself and returns.
 */
#include "commands/backup/backup_commands.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "app/atomic_file.h"
#include "app/dialogs.h"
#include "app/errors.h"
#include "app/folder_names.h"
#include "app/settings_access.h"
#include "backup/workspace_backup.h"
#include "commands/session/session.h"
#include "database/store.h"

namespace zunt {
namespace {

constexpr int kProgressSteps = 100;
// Fixed width with the largest unit first, so sorting names as text sorts them by time.
// BackUpAtClose reads the stamp back with the same format.
const QString kStamp = QStringLiteral("yyyyMMdd-HHmmss");

// The workspace folder's own name, as it goes into a copy's file name.
QString WorkspaceName(const QString& workspaceFolder) {
  const QString name = QDir(workspaceFolder).dirName();
  // The same fallback serves writing and searching, so copies named with it are still found.
  return IsValidFolderName(name) ? name : QStringLiteral("workspace");
}

// Runs the work under the busy cursor with a progress bar.
template <class Work>
auto WithProgress(Dialogs& d, const QString& text, Work work) {
  // Held until the work returns or throws, so the cursor is restored either way.
  const BusyGuard busy(d);
  const auto progress = d.StartProgress(text, kProgressSteps);
  return work([&](qint64 done, qint64 total) {
    // Multiplied before dividing, or whole numbers would give 0 until the end: 50 of 200 bytes is
    // step 25. A total of zero is not divided by.
    if (total > 0) progress->Step(int(done * kProgressSteps / total));
    d.ProcessEvents();
  });
}

// For texts shown to the player; file operations get the path as it was.
QString Shown(const QString& path) { return QDir::toNativeSeparators(path); }

}  // namespace

QString DefaultBackupFolder() { return QDir::homePath() + QStringLiteral("/Zunt-backups"); }

// Values out of range in the file are corrected, not refused: negative days become 0, which turns
// the copy at close off, and a keep below 1 becomes 1. The upper limits are checked only in
// SetBackupSettings.
BackupSettings ReadBackupSettings(const QString& iniFile) {
  BackupSettings b;
  b.everyDays = Read(iniFile, settings::kBackupEveryDays);
  b.folder = Read(iniFile, settings::kBackupFolder).trimmed();
  if (b.folder.isEmpty()) b.folder = DefaultBackupFolder();
  b.keep = Read(iniFile, settings::kBackupKeep);
  if (b.everyDays < 0) b.everyDays = 0;
  if (b.keep < 1) b.keep = 1;
  return b;
}

// All checks come before the first Write, so refused settings leave the file as it was.
void SetBackupSettings(Session& s, const BackupSettings& b) {
  if (b.everyDays < 0 || b.everyDays > 365)
    throw MyInvalid(QStringLiteral("Копия при закрытии делается раз в 1 - 365 дней (0 - не делается)"));
  if (b.keep < 1 || b.keep > 999) throw MyInvalid(QStringLiteral("Хранится от 1 до 999 копий"));
  const QString folder = b.folder.trimmed();
  if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
    throw MyInvalid(QStringLiteral("Каталог копий нужен полным путем : \"%1\"").arg(ShownName(folder)));
  const QString ini = s.workspace.ProgramSettingsFile();
  Write(ini, settings::kBackupEveryDays, b.everyDays);
  // The default folder is stored as an empty value, which ReadBackupSettings turns back into the
  // default, so it follows the home folder if that changes.
  Write(ini, settings::kBackupFolder, folder == DefaultBackupFolder() ? QString() : folder);
  Write(ini, settings::kBackupKeep, b.keep);
  s.Changed();
}

QString BackupFileName(const QString& workspaceFolder, const QDateTime& at, bool automatic) {
  // One arg call fills all three places in a single pass, so a "%2" within the folder's name is
  // not taken for a place to fill.
  return QStringLiteral("Zunt-%1%2-%3.tar.zst")
      .arg(WorkspaceName(workspaceFolder), automatic ? QStringLiteral("-auto") : QString(), at.toString(kStamp));
}

QStringList AutomaticCopies(const QString& folder, const QString& workspaceFolder) {
  // The name is escaped, so a dot or bracket in it matches only itself. Copies from the menu lack
  // "-auto" and do not match, so they neither put off the next copy at close nor get removed by
  // it.
  const QRegularExpression pattern(
      QStringLiteral("^Zunt-%1-auto-\\d{8}-\\d{6}\\.tar\\.zst$")
          .arg(QRegularExpression::escape(WorkspaceName(workspaceFolder))));
  QStringList copies;
  for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name))
    if (pattern.match(name).hasMatch()) copies << QDir(folder).filePath(name);
  return copies;  // the stamp sorts them by time
}

void BackUpFromMenu(Session& s) {
  const QString root = s.workspace.ProgramFolder();
  const QString folder = ReadBackupSettings(s.workspace.ProgramSettingsFile()).folder;
  // The dialog opens in the copies' folder only when it is there.
  QDir().mkpath(folder);
  const QString suggested = QDir(folder).filePath(BackupFileName(root, s.clock.Now(), false));
  const auto file = s.dialogs.SaveFile(QStringLiteral("Резервная копия рабочего каталога"), suggested,
                                       {QStringLiteral("Архив tar.zst (*.tar.zst)"), QStringLiteral("Архив ZIP (*.zip)")});
  if (!file) return;
  // The player may name a folder that does not exist yet.
  if (!QDir().mkpath(QFileInfo(*file).absolutePath())) throw FileError(WriteErrorText(*file));
  const BackupSummary summary = WithProgress(s.dialogs, QStringLiteral("Резервная копия : ") + Shown(*file),
                                             [&](const BackupProgress& p) { return WriteBackup(root, *file, p); });
  s.dialogs.Message(BackupWrittenText(Shown(*file), summary));
}

// Both questions come before any work, and cancelling either ends the command silently. The
// session itself stays on its present workspace.
void RestoreFromMenu(Session& s) {
  const auto file = s.dialogs.OpenFile(
      QStringLiteral("Восстановить из копии"), ReadBackupSettings(s.workspace.ProgramSettingsFile()).folder,
      {QStringLiteral("Резервные копии Zunt (*.tar.zst *.zip)"), QStringLiteral("Все файлы (*)")});
  if (!file) return;
  const auto folder = s.dialogs.ChooseFolder(QStringLiteral("Каталог для восстановления (пустой или новый)"),
                                             QDir::homePath());
  if (!folder) return;
  const RestoreSummary summary = WithProgress(s.dialogs, QStringLiteral("Восстановление : ") + Shown(*file),
                                              [&](const BackupProgress& p) { return RestoreBackup(*file, *folder, p); });
  // One window a player: the restored workspace opens in a run of its own.
  s.dialogs.Message(RestoredText(Shown(*file), Shown(*folder), summary) +
                    QStringLiteral("\nОткрыть его : zunt --workspace \"%1\"").arg(Shown(*folder)));
}

void BackUpAtClose(Session& s) {
  const BackupSettings b = ReadBackupSettings(s.workspace.ProgramSettingsFile());
  if (b.everyDays <= 0) return;
  const QString root = s.workspace.ProgramFolder();
  const QDateTime now = s.clock.Now();
  const QStringList copies = AutomaticCopies(b.folder, root);
  // Before the first copy the days count from the store's making.
  QDateTime last;
  if (!copies.isEmpty()) {
    const QString name = QFileInfo(copies.last()).fileName();
    // Counted from the end, because the workspace name in front varies in length and may hold
    // hyphens. The tail is 23 characters, 15 of them the stamp: in a 39-character name it is read
    // from position 16.
    last = QDateTime::fromString(name.mid(name.size() - QStringLiteral("yyyyMMdd-HHmmss.tar.zst").size(), kStamp.size()),
                                 kStamp);
  } else {
    const QFileInfo store(root + kStoreFileName);
    if (!store.exists()) return;
    // Some file systems keep no time of creation; the date then stays invalid and the copy is made
    // now.
    last = store.birthTime().isValid() ? store.birthTime() : QDateTime();
  }
  // Full days in seconds, not calendar days: at 7 days, a copy 6 days and 23 hours old is not yet
  // due. The product is 64-bit because the days read from the file have no upper limit.
  if (last.isValid() && last.secsTo(now) < qint64(b.everyDays) * 24 * 60 * 60) return;
  const QString file = QDir(b.folder).filePath(BackupFileName(root, now, true));
  try {
    if (!QDir().mkpath(b.folder)) throw FileError(WriteErrorText(b.folder));
    WithProgress(s.dialogs, QStringLiteral("Резервная копия : ") + Shown(file),
                 [&](const BackupProgress& p) { return WriteBackup(root, file, p); });
    // Listed again so that the new copy counts: with 8 to keep and 9 there, the first, the oldest,
    // goes. A failed write jumps past this loop, so it costs no old copy.
    QStringList kept = AutomaticCopies(b.folder, root);
    while (kept.size() > b.keep) {
      const QString old = kept.takeFirst();
      if (!QFile::remove(old))
        throw FileError(QStringLiteral("Не удается удалить старую копию : \"%1\"").arg(Shown(old)));
    }
  } catch (const ZuntError& e) {
    s.dialogs.ErrorBox(QStringLiteral("Резервная копия при закрытии не сделана :\n%1\n"
                                      "Следующая попытка - при следующем закрытии программы.")
                           .arg(e.text()));
  }
}

}  // namespace zunt
