/*
 * Checks how programs are started and documents opened, at two levels. The LaunchTest cases use a
 * fake desktop and fake dialogs that record each request, so they test decisions: which program is
 * found, whether it goes through wine, which locale it gets and what the player is told. The
 * StartAndWatch and installed-locale cases run real processes and need a Unix system with /bin/sh.
 * Failures to start reach the caller as a false result or an exit code, whereas a temporary file
 * that cannot be written throws.
 */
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
  // Built from desktop and dialogs, so it has to be declared after them. It is given no
  // LaunchHints; the test of the locale hint makes its own context for that.
  LaunchContext ctx{desktop, dialogs};

  QString Executable(const QString& name) {
    dir.Write(name, "#!/bin/sh\n");
    // Without the execute bit the launcher reports code 5, as it does for the file named plain.
    QFile::setPermissions(dir(name), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return dir(name);
  }
};

TEST_F(LaunchTest, StartsTheProgramWithArgumentsKeptWhole) {
  const QString arj = Executable(QStringLiteral("arj"));
  desktop.onPath[QStringLiteral("arj")] = arj;
  // The argument holds blanks and a semicolon on purpose: joined into a shell line, it would be
  // split and its tail run as a command of its own.
  const QStringList args{QStringLiteral("e"), QStringLiteral("/x/my reports; rm -rf.arj")};
  EXPECT_TRUE(RunCommandLine(ctx, true, QStringLiteral("arj"), args, dir.path()));
  ASSERT_EQ(desktop.started.size(), 1);
  EXPECT_EQ(desktop.started[0].program, arj);
  EXPECT_EQ(desktop.started[0].arguments, args);
  EXPECT_EQ(desktop.started[0].workingFolder, dir.path());
  EXPECT_TRUE(desktop.started[0].environment.isEmpty());  // a native program runs in the player's locale
  EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(LaunchTest, FailuresBeepAndShowTheCommandLineWithItsCode) {
  const QString script = Executable(QStringLiteral("tool"));
  dir.Write(QStringLiteral("plain"), "not executable");
  dir.Write(QStringLiteral("Bry_1.exe"), "MZ");
  // Code 2 means that the program was not found, by path or on PATH; 5, that the file is not
  // executable; 11, that a Windows program has no wine to run it; and 1, that the start itself
  // failed.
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
    // The arguments are joined with blanks for the message alone, so "a b" and "c" read as a b c
    // there.
    EXPECT_FALSE(RunCommandLine(ctx, true, c.program, {QStringLiteral("a b"), QStringLiteral("c")}));
    EXPECT_EQ(dialogs.shown, (QStringList{QStringLiteral("Beep: error"),
                                          QStringLiteral("ErrorBox: ОШИБКА ЗАПУСКА : ") + c.program +
                                              QStringLiteral(" a b c  (КодОшибки=%1)").arg(c.code)}))
        << c.program.toStdString();
  }
  // With the flag false the failure shows only in the return value: no beep and no box.
  dialogs.shown.clear();
  EXPECT_FALSE(RunCommandLine(ctx, false, QStringLiteral("no-such-program"), {}));
  EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(LaunchTest, WindowsProgramsRunThroughWine) {
  dir.Write(QStringLiteral("GComm/GComm.EXE"), "MZ");
  desktop.onPath[QStringLiteral("wine")] = QStringLiteral("/usr/bin/wine");
  // Wine gets the path as the disk spells it, not the lower-case one asked for, followed by the
  // program's own arguments.
  EXPECT_TRUE(RunCommandLine(ctx, true, dir(QStringLiteral("gcomm/gcomm.exe")), {QStringLiteral("x.rep")}));
  ASSERT_EQ(desktop.started.size(), 1);
  EXPECT_EQ(desktop.started[0].program, QStringLiteral("/usr/bin/wine"));
  EXPECT_EQ(desktop.started[0].arguments,
            (QStringList{dir(QStringLiteral("GComm/GComm.EXE")), QStringLiteral("x.rep")}));
  // Its Windows-1251 files are read as such only in a Russian locale.
  EXPECT_EQ(desktop.started[0].environment, QStringList{QStringLiteral("LC_ALL=ru_RU.UTF-8")});
  EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST(RussianLocale, IsRuRuInUtf8WhenInstalledElseAnotherRussianUtf8One) {
  // The utf8 ending of an installed name becomes UTF-8 in the result. ru_RU wins even when ru_UA
  // is listed first, and ru_UA is taken when ru_RU is absent. A bare ru or a name that merely
  // starts with those letters, such as run_RU.utf8, does not count.
  struct Case {
    QStringList installed;
    std::optional<QString> locale;
  } cases[] = {
      {{"C", "C.utf8", "POSIX", "ru_RU.utf8"}, QStringLiteral("ru_RU.UTF-8")},
      {{"ru_UA.utf8", "ru_RU.UTF-8"}, QStringLiteral("ru_RU.UTF-8")},
      {{"en_US.utf8", "ru_UA.utf8"}, QStringLiteral("ru_UA.UTF-8")},
      // Not UTF-8, or with a modifier: file names would not be read right.
      {{"ru_RU", "ru_RU.cp1251", "ru_RU.koi8r", "ru_RU.utf8@euro"}, std::nullopt},
      {{"C", "C.utf8", "POSIX", "ru", "russian", "run_RU.utf8"}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(RussianLocale(c.installed), c.locale) << c.installed.join(u' ').toStdString();
}

// Without a Russian locale the program starts all the same, in the
// player's locale, and the run says once what to install.
TEST_F(LaunchTest, WithoutARussianLocaleAWindowsProgramStartsAndTheHintComesOnce) {
  dir.Write(QStringLiteral("GComm.exe"), "MZ");
  desktop.onPath[QStringLiteral("wine")] = QStringLiteral("/usr/bin/wine");
  desktop.locales = {QStringLiteral("C"), QStringLiteral("C.utf8"), QStringLiteral("POSIX")};
  // One object has to serve both starts, because it remembers that the hint was already shown.
  LaunchHints hints;
  const LaunchContext run{desktop, dialogs, &hints};
  const QString hint = QStringLiteral("Message: ") + NoRussianLocaleText();
  EXPECT_TRUE(RunCommandLine(run, true, dir(QStringLiteral("GComm.exe")), {}));
  EXPECT_TRUE(RunCommandLine(run, true, dir(QStringLiteral("GComm.exe")), {}, {}, 2000));
  ASSERT_EQ(desktop.started.size(), 2);
  for (const auto& started : desktop.started) EXPECT_TRUE(started.environment.isEmpty());
  EXPECT_EQ(dialogs.shown, QStringList{hint});
  EXPECT_TRUE(NoRussianLocaleText().contains(QStringLiteral("ru_RU.UTF-8")));
  // A start that failed gives its error, not the hint.
  LaunchHints fresh;
  dialogs.shown.clear();
  desktop.startSucceeds = false;
  // The context has unused hints: with the earlier object the hint would stay away in any case,
  // and the check would prove nothing.
  EXPECT_FALSE(RunCommandLine({desktop, dialogs, &fresh}, true, dir(QStringLiteral("GComm.exe")), {}));
  EXPECT_FALSE(dialogs.shown.contains(hint));
  EXPECT_FALSE(fresh.russianLocale);
}

TEST_F(LaunchTest, OpenDocumentReportsFailureWhenAsked) {
  desktop.openSucceeds = false;
  // The flag decides only whether a message appears; both calls return false, and only y.txt is
  // reported.
  EXPECT_FALSE(OpenDocument(ctx, true, QStringLiteral("/x/y.txt")));
  EXPECT_FALSE(OpenDocument(ctx, false, QStringLiteral("/x/z.txt")));
  EXPECT_EQ(dialogs.shown, QStringList{QStringLiteral("Message: Ошибка при открытии документа : /x/y.txt")});
}

TEST_F(LaunchTest, OpenInEditorWritesTheTempFileAndOpensIt) {
  const Workspace ws(dir.path());
  // Each list item becomes one line ended by CRLF, so the empty second item adds a bare CRLF after
  // the first line.
  OpenInEditor(ctx, ws, {QStringLiteral("Приказ"), QString()});
  EXPECT_EQ(dir.Read(QStringLiteral("~temp.txt")), QByteArray("\xCF\xF0\xE8\xEA\xE0\xE7\r\n\r\n"));
  EXPECT_EQ(desktop.openedDocuments, QStringList{dir(QStringLiteral("~temp.txt"))});
  // It receives orders with their passwords: private, also over an older open copy.
  QFile::setPermissions(dir(QStringLiteral("~temp.txt")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
  OpenInEditor(ctx, ws, {QStringLiteral("second")});
  EXPECT_EQ(dir.Read(QStringLiteral("~temp.txt")), QByteArray("second\r\n"));
  // Owner, group and other bits remain after the mask, so one leftover bit for group or other
  // makes the comparison fail.
  EXPECT_EQ(QFileInfo(dir(QStringLiteral("~temp.txt"))).permissions() & 0xF0FF,  // without the bits of this process
            QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(LaunchTest, OpenInEditorOpensNothingWhenTheFileCannotBeWritten) {
  dir.Write(QStringLiteral("~temp.txt"), "old");
  QFile::setPermissions(dir(QStringLiteral("~temp.txt")), QFileDevice::ReadOwner);
  // The error has to come before the editor opens, or the player would be shown the old text as if
  // it were new.
  EXPECT_THROW(OpenInEditor(ctx, Workspace(dir.path()), {QStringLiteral("x")}), FileError);
  EXPECT_TRUE(desktop.openedDocuments.isEmpty());
}

// A watched start tells an opener that fails at once from one that runs.
TEST(StartAndWatch, ReportsAQuickFailureAndLeavesARunningProgramRunning) {
  // A program that ends within the watch time passes on its own exit code, here 3. One that cannot
  // be started gives 127, the code shells use for a command not found.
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
  // The script sleeps for a second, so returning in under 900 ms shows that the call stopped at
  // its 300 ms limit.
  EXPECT_LT(clock.elapsed(), 900);
  // Allows up to 50 waits of 100 ms, about five seconds; a program killed when the watch ended
  // would never write its mark.
  for (int i = 0; i < 50 && dir.Read(QStringLiteral("mark")).isEmpty(); ++i) QThread::msleep(100);
  EXPECT_EQ(dir.Read(QStringLiteral("mark")), QByteArray("done\n"));
}

// The settings reach the program over this program's own environment.
TEST(StartAndWatch, GivesTheProgramTheEnvironmentSettings) {
  test::TempFolder dir;
  // The environment belongs to the whole test process, so the old LC_ALL is restored at the end;
  // nullopt keeps unset apart from set but empty.
  const std::optional<QByteArray> lcAll =
      qEnvironmentVariableIsSet("LC_ALL") ? std::optional(qgetenv("LC_ALL")) : std::nullopt;
  // Set in this process only: finding it in the child's output shows that the settings add to the
  // inherited environment and do not replace it.
  qputenv("ZUNT_KEPT", "kept");
  // The shell takes the argument after the -c script as $0, so the empty last item is a slot that
  // run fills with the output path.
  const QStringList script{QStringLiteral("-c"), QStringLiteral("echo \"$LC_ALL|$ZUNT_KEPT\" > $0"), QString()};
  const auto run = [&](const QString& mark, const QStringList& environment, bool detached) {
    QStringList arguments = script;
    arguments.last() = dir(mark);
    // The bool is turned into 0 or -1 so that both ways of starting can be checked against the
    // same expected 0.
    if (detached) return StartDetached(QStringLiteral("/bin/sh"), arguments, dir.path(), environment) ? 0 : -1;
    return StartAndWatch(QStringLiteral("/bin/sh"), arguments, dir.path(), 10000, environment);
  };
  qputenv("LC_ALL", "C");
  for (const bool detached : {false, true}) {
    const QString set = detached ? QStringLiteral("set-detached") : QStringLiteral("set");
    const QString plain = detached ? QStringLiteral("plain-detached") : QStringLiteral("plain");
    EXPECT_EQ(run(set, {QStringLiteral("LC_ALL=ru_RU.UTF-8")}, detached), 0);
    EXPECT_EQ(run(plain, {}, detached), 0);
    // Detached programs are not waited for, so the results are polled. The shell creates the
    // output file before echo fills it, hence a second loop that waits for content. Each loop
    // gives up after 100 waits of 50 ms, about five seconds, and the comparisons below then fail.
    for (int i = 0; i < 100 && !(QFile::exists(dir(set)) && QFile::exists(dir(plain))); ++i) QThread::msleep(50);
    for (int i = 0; i < 100 && (dir.Read(set).isEmpty() || dir.Read(plain).isEmpty()); ++i) QThread::msleep(50);
    EXPECT_EQ(dir.Read(set), QByteArray("ru_RU.UTF-8|kept\n")) << detached;
    EXPECT_EQ(dir.Read(plain), QByteArray("C|kept\n")) << detached;
  }
  qunsetenv("ZUNT_KEPT");
  if (lcAll)
    qputenv("LC_ALL", *lcAll);
  else
    qunsetenv("LC_ALL");
}

// "locale -a" always lists the C locale.
TEST(InstalledLocales, AreTheSystemsList) { EXPECT_TRUE(ReadInstalledLocales().contains(QStringLiteral("POSIX"))); }

}  // namespace
}  // namespace zunt
