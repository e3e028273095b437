#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include "app/errors.h"
#include "app/launch.h"
#include "app/run_and_wait.h"
#include "app/workspace.h"
#include "support/fake_desktop.h"
#include "support/fake_dialogs.h"
#include "support/printers.h"
#include "support/temp_folder.h"

namespace zunt {
namespace {

class LaunchTest : public ::testing::Test {
 protected:
  test::TempFolder dir;
  test::FakeDesktop desktop;
  test::FakeDialogs dialogs;
  LaunchContext ctx{desktop, dialogs};

  QString Executable(const QString& name) {
    dir.Write(name, "#!/bin/sh\n");
    QFile::setPermissions(dir(name), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return dir(name);
  }
};

TEST_F(LaunchTest, StartsTheProgramWithArgumentsKeptWhole) {
  const QString arj = Executable(QStringLiteral("arj"));
  desktop.onPath[QStringLiteral("arj")] = arj;
  const QStringList args{QStringLiteral("e"), QStringLiteral("/x/my reports; rm -rf.arj")};
  EXPECT_TRUE(RunCommandLine(ctx, true, QStringLiteral("arj"), args, dir.path()));
  ASSERT_EQ(desktop.started.size(), 1);
  EXPECT_EQ(desktop.started[0].program, arj);
  EXPECT_EQ(desktop.started[0].arguments, args);
  EXPECT_EQ(desktop.started[0].workingFolder, dir.path());
  EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(LaunchTest, FailuresBeepAndShowTheCommandLineWithItsCode) {
  const QString script = Executable(QStringLiteral("tool"));
  dir.Write(QStringLiteral("plain"), "not executable");
  dir.Write(QStringLiteral("Bry_1.exe"), "MZ");
  struct Case {
    QString program;
    bool startSucceeds;
    int code;
  } cases[] = {
      {dir(QStringLiteral("missing.exe")), true, 2},
      {QStringLiteral("no-such-program"), true, 2},
      {dir(QStringLiteral("plain")), true, 5},
      {dir(QStringLiteral("Bry_1.exe")), true, 11},  // no wine on PATH
      {script, false, 1},
  };
  for (const auto& c : cases) {
    dialogs.shown.clear();
    desktop.startSucceeds = c.startSucceeds;
    EXPECT_FALSE(RunCommandLine(ctx, true, c.program, {QStringLiteral("a b"), QStringLiteral("c")}));
    EXPECT_EQ(dialogs.shown, (QStringList{QStringLiteral("Beep: error"),
                                          QStringLiteral("ErrorBox: ОШИБКА ЗАПУСКА : ") + c.program +
                                              QStringLiteral(" a b c  (КодОшибки=%1)").arg(c.code)}))
        << c.program.toStdString();
  }
  dialogs.shown.clear();
  EXPECT_FALSE(RunCommandLine(ctx, false, QStringLiteral("no-such-program"), {}));
  EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(LaunchTest, WindowsProgramsRunThroughWine) {
  dir.Write(QStringLiteral("GComm/GComm.EXE"), "MZ");
  desktop.onPath[QStringLiteral("wine")] = QStringLiteral("/usr/bin/wine");
  EXPECT_TRUE(RunCommandLine(ctx, true, dir(QStringLiteral("gcomm/gcomm.exe")), {QStringLiteral("x.rep")}));
  ASSERT_EQ(desktop.started.size(), 1);
  EXPECT_EQ(desktop.started[0].program, QStringLiteral("/usr/bin/wine"));
  EXPECT_EQ(desktop.started[0].arguments,
            (QStringList{dir(QStringLiteral("GComm/GComm.EXE")), QStringLiteral("x.rep")}));
}

TEST_F(LaunchTest, OpenDocumentReportsFailureWhenAsked) {
  desktop.openSucceeds = false;
  EXPECT_FALSE(OpenDocument(ctx, true, QStringLiteral("/x/y.txt")));
  EXPECT_FALSE(OpenDocument(ctx, false, QStringLiteral("/x/z.txt")));
  EXPECT_EQ(dialogs.shown, QStringList{QStringLiteral("Message: Ошибка при открытии документа : /x/y.txt")});
}

TEST_F(LaunchTest, OpenInEditorWritesTheTempFileAndOpensIt) {
  const Workspace ws(dir.path());
  OpenInEditor(ctx, ws, {QStringLiteral("Приказ"), QString()});
  EXPECT_EQ(dir.Read(QStringLiteral("~temp.txt")), QByteArray("\xCF\xF0\xE8\xEA\xE0\xE7\r\n\r\n"));
  EXPECT_EQ(desktop.openedDocuments, QStringList{dir(QStringLiteral("~temp.txt"))});
  // It receives orders with their passwords: private, also over an older open copy.
  QFile::setPermissions(dir(QStringLiteral("~temp.txt")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
  OpenInEditor(ctx, ws, {QStringLiteral("second")});
  EXPECT_EQ(dir.Read(QStringLiteral("~temp.txt")), QByteArray("second\r\n"));
  EXPECT_EQ(QFileInfo(dir(QStringLiteral("~temp.txt"))).permissions() & 0xF0FF,  // without the bits of this process
            QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(LaunchTest, OpenInEditorOpensNothingWhenTheFileCannotBeWritten) {
  dir.Write(QStringLiteral("~temp.txt"), "old");
  QFile::setPermissions(dir(QStringLiteral("~temp.txt")), QFileDevice::ReadOwner);
  EXPECT_THROW(OpenInEditor(ctx, Workspace(dir.path()), {QStringLiteral("x")}), FileError);
  EXPECT_TRUE(desktop.openedDocuments.isEmpty());
}

// A watched start tells an opener that fails at once from one that runs.
TEST(StartAndWatch, ReportsAQuickFailureAndLeavesARunningProgramRunning) {
  EXPECT_EQ(StartAndWatch(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exit 3")}, {}, 2000), 3);
  EXPECT_EQ(StartAndWatch(QStringLiteral("/bin/true"), {}, {}, 2000), 0);
  EXPECT_EQ(StartAndWatch(QStringLiteral("/no/such/program"), {}, {}, 2000), 127);
  test::TempFolder dir;
  dir.Write(QStringLiteral("mark"), "");
  QElapsedTimer clock;
  clock.start();
  // Still running when the watch ends: a success; it goes on and leaves its mark.
  EXPECT_EQ(StartAndWatch(QStringLiteral("/bin/sh"),
                          {QStringLiteral("-c"), QStringLiteral("sleep 1; echo done > mark")}, dir.path(), 300),
            0);
  EXPECT_LT(clock.elapsed(), 900);
  for (int i = 0; i < 50 && dir.Read(QStringLiteral("mark")).isEmpty(); ++i) QThread::msleep(100);
  EXPECT_EQ(dir.Read(QStringLiteral("mark")), QByteArray("done\n"));
}

}  // namespace
}  // namespace zunt
