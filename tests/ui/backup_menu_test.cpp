// The backup items of the menu "Сервис", fired by name in a window, and the
// copy the window makes when it closes.
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/settings_access.h"
#include "backup/workspace_backup.h"
#include "commands/backup/backup_commands.h"
#include "support/fake_session.h"
#include "ui/main_window.h"
#include "ui_test_support.h"

using namespace zunt;
using namespace zunt::test;

namespace {

// A window over a fresh workspace with one game, its copies going to `out`.
struct Window {
  // The order of the members matters: the session needs the folder's path and the window needs the
  // session. They are destroyed in reverse, so the window goes before the session and the folders
  // last.
  QTemporaryDir dir, out;
  FakeSession fake{dir.path()};
  std::unique_ptr<MainWindow> window = std::make_unique<MainWindow>(fake.session);

  Window() {
    window->show();
    fake.dialogs.inputs.push_back(QStringLiteral("Alpha"));
    ActionNamed(*window, "newGame")->trigger();
    // The backup folder is set apart from the workspace, so copies do not land in the folder being
    // copied.
    Write(fake.session.workspace.ProgramSettingsFile(), settings::kBackupFolder, out.path());
    // Dialogs shown while the game was made must not count in the tests' own checks.
    fake.dialogs.shown.clear();
  }
};

}  // namespace

class BackupMenuTest : public QObject {
  Q_OBJECT
 private slots:
  void theMenuCopiesAndRestoresTheWorkspace();
  void closingTheWindowMakesTheCopyWhenItIsDue();
};

void BackupMenuTest::theMenuCopiesAndRestoresTheWorkspace() {
  Window w;
  QTemporaryDir& out = w.out;
  FakeSession& fake = w.fake;
  MainWindow& window = *w.window;
  const QString archive = out.filePath(QStringLiteral("menu.tar.zst"));
  fake.dialogs.files = {archive};
  ActionNamed(window, "backUp")->trigger();
  QVERIFY2(QFileInfo::exists(archive), qPrintable(fake.dialogs.shown.join(u'\n')));
  // The expected message is built from a fresh check of the archive, so it has to agree with what
  // was really written.
  QCOMPARE(fake.dialogs.Said().last(), QStringLiteral("Message: ") + BackupWrittenText(archive, VerifyBackup(archive)));

  fake.dialogs.shown.clear();
  const QString restored = out.filePath(QStringLiteral("restored"));
  // The restore takes two answers in this order: the archive to read, then the folder to create
  // the workspace in.
  fake.dialogs.files = {archive, restored};
  ActionNamed(window, "restoreBackup")->trigger();
  QVERIFY(fake.dialogs.Said().last().startsWith(QStringLiteral("Message: Рабочий каталог \"%1\" восстановлен").arg(restored)));
  QVERIFY(QFileInfo::exists(restored + QStringLiteral("/Zunt.db")));
  QVERIFY(ActionNamed(window, "backupSettings"));
}

void BackupMenuTest::closingTheWindowMakesTheCopyWhenItIsDue() {
  Window w;
  Write(w.fake.session.workspace.ProgramSettingsFile(), settings::kBackupEveryDays, 1);
  // With a copy wanted every day, a clock two days ahead makes one due without waiting.
  w.fake.clock.now = QDateTime::currentDateTime().addDays(2);
  w.window->close();
  w.window.reset();
  const QStringList copies = AutomaticCopies(w.out.path(), w.dir.path());
  QCOMPARE(copies.size(), 1);
  // The name is worked out from the fake clock's time, so a copy stamped with the system time
  // would fail here.
  QCOMPARE(copies[0], QDir(w.out.path()).filePath(BackupFileName(w.dir.path(), w.fake.clock.now, true)));
  VerifyBackup(copies[0]);
  // The copy made on closing must be silent: no message or question may reach the player.
  QCOMPARE(w.fake.dialogs.Said(), QStringList());
}

QTEST_MAIN(BackupMenuTest)
#include "backup_menu_test.moc"
