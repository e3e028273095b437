// The window's backup commands through the scripted dialogs: the copy from
// the menu, the restore, the settings and the copy made at close.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/atomic_file.h"
#include "app/settings_access.h"
#include "backup/workspace_backup.h"
#include "commands/backup/backup_commands.h"
#include "support/session_fixture.h"

namespace zunt {
namespace {

// Each test starts with the game Andromeda and the race Draco, and with the shown list cleared, so
// it counts just the dialogs of its own commands. Answers are queued in dialogs.files before a
// command runs, and dialogs.Said() and dialogs.shown are read after it.
class BackupCommands : public test::SessionTest {
 protected:
  void SetUp() override {
    Start();
    NewGameNamed(QStringLiteral("Andromeda"));
    AddRace(QStringLiteral("Draco"), {}, QStringLiteral("secret"));
    ClearShown();
  }
  // Binds the fixture's session to the command. The tests take true as done, which includes a
  // cancelled dialog, and false as refused with a message.
  bool Run(const std::function<void(Session&)>& command) {
    return RunCommand(S(), [&] { command(S()); });
  }
  // The copies at close go here; the clock is this run's own time.
  void CopiesInto(const QString& folder, int everyDays, int keep) {
    // The values are the days between copies, the folder and the number kept. A failed ASSERT
    // leaves this helper, not the test that called it.
    ASSERT_TRUE(Run([&](Session& s) { SetBackupSettings(s, {everyDays, folder, keep}); }));
    // A copy's due day counts from when the store was made, which is real time, so the scripted
    // clock has to start from real time too.
    clock.now = QDateTime::currentDateTime();
  }
  test::TempFolder out;
};

TEST_F(BackupCommands, TheMenuCopyAsksWhereWritesAndSaysWhatItHolds) {
  // The dialog opens in the copies' folder, made when it is not there yet.
  const QString folder = out(QStringLiteral("copies"));
  // The interval and the count are the defaults here; just the folder matters to this test.
  ASSERT_TRUE(Run([&](Session& s) { SetBackupSettings(s, {7, folder, 8}); }));
  ClearShown();
  const QString archive = out(QStringLiteral("menu.zip"));
  // The answer differs from the suggested name, so a copy written to the suggestion instead would
  // be noticed.
  dialogs.files.push_back(archive);
  ASSERT_TRUE(Run(BackUpFromMenu));
  EXPECT_TRUE(QFileInfo(folder).isDir());
  // Worked out with the clock the command saw; moving the clock in between would change the name.
  // The last argument is false for a copy from the menu and true for one made at close.
  const QString suggested = QDir(folder).filePath(BackupFileName(dir.path(), clock.now, false));
  // An ASSERT, because the lines below index both entries.
  ASSERT_EQ(dialogs.Said().size(), 2) << dialogs.shown.join(u'\n').toStdString();
  EXPECT_EQ(dialogs.Said()[0], QStringLiteral("SaveFile: Резервная копия рабочего каталога | %1 | "
                                              "Архив tar.zst (*.tar.zst);Архив ZIP (*.zip)")
                                   .arg(suggested));
  // The archive is read back, so the message is compared with what the file really holds.
  const BackupSummary checked = VerifyBackup(archive);
  EXPECT_EQ(dialogs.Said()[1], QStringLiteral("Message: ") + BackupWrittenText(archive, checked));
  EXPECT_TRUE(dialogs.shown.contains(QStringLiteral("Progress: Резервная копия : %1 (100)").arg(archive)));
  EXPECT_EQ(dialogs.busyDepth, 0);

  // Cancelled: nothing written, nothing said.
  ClearShown();
  // An empty answer stands for a cancelled dialog. The single entry said afterwards is the dialog
  // itself.
  dialogs.files.push_back(std::nullopt);
  ASSERT_TRUE(Run(BackUpFromMenu));
  EXPECT_EQ(dialogs.Said().size(), 1);
}

TEST_F(BackupCommands, TheRestoreAsksForTheCopyAndAFolderAndRefusesOneInUse) {
  const QString archive = out(QStringLiteral("copy.tar.zst"));
  WriteBackup(dir.path(), archive);
  ASSERT_TRUE(Run([&](Session& s) { SetBackupSettings(s, {7, out.path(), 8}); }));
  ClearShown();
  const QString target = out(QStringLiteral("restored"));
  // Taken in order: the archive answers the open dialog, the folder answers the second one.
  dialogs.files = {archive, target};
  ASSERT_TRUE(Run(RestoreFromMenu));
  ASSERT_EQ(dialogs.Said().size(), 3) << dialogs.shown.join(u'\n').toStdString();
  EXPECT_TRUE(dialogs.Said()[0].startsWith(QStringLiteral("OpenFile: Восстановить из копии | ")));
  EXPECT_EQ(dialogs.Said()[1],
            QStringLiteral("ChooseFolder: Каталог для восстановления (пустой или новый) | ") + QDir::homePath());
  // The number of files stands between the two parts compared, so the text is checked by its
  // beginning and its end.
  EXPECT_TRUE(dialogs.Said()[2].startsWith(
      QStringLiteral("Message: Рабочий каталог \"%1\" восстановлен из \"%2\" : файлов ").arg(target, archive)))
      << dialogs.Said()[2].toStdString();
  EXPECT_TRUE(dialogs.Said()[2].endsWith(QStringLiteral("\nОткрыть его : zunt --workspace \"%1\"").arg(target)));
  EXPECT_TRUE(QFileInfo::exists(target + QStringLiteral("/Zunt.db")));

  // The same folder again is no longer empty.
  ClearShown();
  dialogs.files = {archive, target};
  EXPECT_FALSE(Run(RestoreFromMenu));
  EXPECT_EQ(dialogs.Said().last(), QStringLiteral("Message: ") + NotEmptyFolderText(target));
}

TEST_F(BackupCommands, TheSettingsHaveTheirDefaultsAndRefuseWhatCannotBe) {
  const QString ini = S().workspace.ProgramSettingsFile();
  EXPECT_EQ(ReadBackupSettings(ini), (BackupSettings{7, QDir::homePath() + QStringLiteral("/Zunt-backups"), 8}));
  // Each value differs from its default, so a refused change that fell back to the defaults would
  // show below.
  ASSERT_TRUE(Run([&](Session& s) { SetBackupSettings(s, {3, out.path(), 2}); }));
  EXPECT_EQ(ReadBackupSettings(ini), (BackupSettings{3, out.path(), 2}));
  struct Case {
    BackupSettings settings;
    QString said;
  };
  // Each case spoils one field of the settings just stored: -1 days is one below the lowest
  // allowed, 0 copies one below the lowest, and the folder is not a full path.
  const QList<Case> refused{
      {{-1, out.path(), 2}, QStringLiteral("Копия при закрытии делается раз в 1 - 365 дней (0 - не делается)")},
      {{3, out.path(), 0}, QStringLiteral("Хранится от 1 до 999 копий")},
      {{3, QStringLiteral("relative/folder"), 2}, QStringLiteral("Каталог копий нужен полным путем : \"relative/folder\"")},
  };
  for (const Case& c : refused) {
    ClearShown();
    EXPECT_FALSE(Run([&](Session& s) { SetBackupSettings(s, c.settings); }));
    EXPECT_EQ(dialogs.Said(), QStringList{QStringLiteral("Message: ") + c.said});
    // A refusal leaves all three stored values as they were.
    EXPECT_EQ(ReadBackupSettings(ini), (BackupSettings{3, out.path(), 2}));
  }
}

// With an interval of 7 days and 2 copies kept, closes on days 7, 14 and 21 each make a copy,
// while those on days 13, 20 and 27 make none. The third copy pushes out the one of day 7.
TEST_F(BackupCommands, AtCloseACopyIsMadeEveryNDaysAndTheLastKKept) {
  const QString folder = out(QStringLiteral("auto"));
  CopiesInto(folder, 7, 2);
  // The store was made just now: no copy is due yet.
  ASSERT_TRUE(Run(BackUpAtClose));
  EXPECT_FALSE(QFileInfo::exists(folder));
  QStringList made;
  for (int week = 1; week <= 3; ++week) {
    clock.now = clock.now.addDays(7);
    ASSERT_TRUE(Run(BackUpAtClose));
    // The name depends on the clock, so it is noted before the clock moves on.
    made << QDir(folder).filePath(BackupFileName(dir.path(), clock.now, true));
    // Six days later nothing more.
    const QDateTime at = clock.now;
    clock.now = at.addDays(6);
    ASSERT_TRUE(Run(BackUpAtClose));
    // Back to the day of the copy, else the next step of 7 days would start from day 13 and not
    // from day 7.
    clock.now = at;
  }
  // The list comes oldest first, as made does; mid(1) drops the copy of day 7.
  EXPECT_EQ(AutomaticCopies(folder, dir.path()), made.mid(1));
  for (const QString& copy : made.mid(1)) EXPECT_NO_THROW(VerifyBackup(copy));
  EXPECT_TRUE(dialogs.Said().isEmpty()) << dialogs.shown.join(u'\n').toStdString();
  // A file of the player's in the folder is never taken for a copy.
  QFile(folder + QStringLiteral("/Zunt-mine.tar.zst")).open(QIODevice::WriteOnly);
  // Day 28, when the next copy is due and an old one must go: the moment the player's file would
  // be lost if it counted as a copy.
  clock.now = clock.now.addDays(7);
  ASSERT_TRUE(Run(BackUpAtClose));
  EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/Zunt-mine.tar.zst")));
  EXPECT_EQ(AutomaticCopies(folder, dir.path()).size(), 2);
}

TEST_F(BackupCommands, ACopyAtCloseThatFailsIsShownAndTriedAgainNextTime) {
  // A plain file stands where the folder should be, so the folder cannot be made.
  out.Write(QStringLiteral("not-a-folder"), "x");
  const QString folder = out(QStringLiteral("not-a-folder"));
  CopiesInto(folder, 1, 8);
  clock.now = clock.now.addDays(2);
  // The command still counts as done: the failure is shown in an error box and does not come back
  // as false.
  ASSERT_TRUE(Run(BackUpAtClose));
  ASSERT_EQ(dialogs.Said().size(), 1) << dialogs.shown.join(u'\n').toStdString();
  EXPECT_EQ(dialogs.Said()[0], QStringLiteral("ErrorBox: Резервная копия при закрытии не сделана :\n") +
                                   WriteErrorText(folder) +
                                   QStringLiteral("\nСледующая попытка - при следующем закрытии программы."));
  // Off: nothing is tried.
  ClearShown();
  // The folder is still the unusable one, so an attempt would bring the error box again; silence
  // shows there was none.
  CopiesInto(folder, 0, 8);
  clock.now = clock.now.addDays(30);
  ASSERT_TRUE(Run(BackUpAtClose));
  EXPECT_TRUE(dialogs.Said().isEmpty());
}

}  // namespace
}  // namespace zunt
