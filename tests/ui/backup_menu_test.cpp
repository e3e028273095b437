// The backup items of the menu "Сервис", fired by name in a window, and the
// copy the window makes when it closes.
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include "app/settings_access.h"
#include "backup/workspace_backup.h"
#include "commands/backup/backup_commands.h"
#include "support/fake_session.h"
#include "ui/main_window.h"
#include "ui_test_support.h"

using namespace zunt;
using namespace zunt::test;

class BackupMenuTest : public QObject {
  Q_OBJECT
 private slots:
  void theMenuCopiesAndRestoresTheWorkspace();
  void closingTheWindowMakesTheCopyWhenItIsDue();
};

void BackupMenuTest::theMenuCopiesAndRestoresTheWorkspace() {
  QTemporaryDir dir, out;
  FakeSession fake{dir.path()};
  MainWindow window{fake.session};
  window.show();
  fake.dialogs.inputs.push_back(QStringLiteral("Alpha"));
  ActionNamed(window, "newGame")->trigger();
  Write(fake.session.workspace.ProgramSettingsFile(), settings::kBackupFolder, out.path());
  fake.dialogs.shown.clear();

  const QString archive = out.filePath(QStringLiteral("menu.tar.zst"));
  fake.dialogs.files = {archive};
  ActionNamed(window, "backUp")->trigger();
  QVERIFY2(QFileInfo::exists(archive), qPrintable(fake.dialogs.shown.join(u'\n')));
  QCOMPARE(fake.dialogs.Said().last(), QStringLiteral("Message: ") + BackupWrittenText(archive, VerifyBackup(archive)));

  fake.dialogs.shown.clear();
  const QString restored = out.filePath(QStringLiteral("restored"));
  fake.dialogs.files = {archive, restored};
  ActionNamed(window, "restoreBackup")->trigger();
  QVERIFY(fake.dialogs.Said().last().startsWith(QStringLiteral("Message: Рабочий каталог \"%1\" восстановлен").arg(restored)));
  QVERIFY(QFileInfo::exists(restored + QStringLiteral("/Zunt.db")));
  QVERIFY(ActionNamed(window, "backupSettings"));
}

void BackupMenuTest::closingTheWindowMakesTheCopyWhenItIsDue() {
  QTemporaryDir dir, out;
  FakeSession fake{dir.path()};
  {
    MainWindow window{fake.session};
    window.show();
    fake.dialogs.inputs.push_back(QStringLiteral("Alpha"));
    ActionNamed(window, "newGame")->trigger();
    const QString ini = fake.session.workspace.ProgramSettingsFile();
    Write(ini, settings::kBackupFolder, out.path());
    Write(ini, settings::kBackupEveryDays, 1);
    fake.clock.now = QDateTime::currentDateTime().addDays(2);
    fake.dialogs.shown.clear();
    window.close();
  }
  const QStringList copies = AutomaticCopies(out.path(), dir.path());
  QCOMPARE(copies.size(), 1);
  QCOMPARE(copies[0], QDir(out.path()).filePath(BackupFileName(dir.path(), fake.clock.now, true)));
  VerifyBackup(copies[0]);
  QCOMPARE(fake.dialogs.Said(), QStringList());
}

QTEST_MAIN(BackupMenuTest)
#include "backup_menu_test.moc"
