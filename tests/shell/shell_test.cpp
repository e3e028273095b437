#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <optional>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

#include "app/ini_file.h"
#include "shell/layout_settings.h"
#include "shell/lock_file.h"
#include "shell/single_instance.h"
#include "shell/workspace_lock.h"
#include "app/workspace.h"
#include "commands/games/race_colours.h"
#include "support/environment.h"
#include "support/session_fixture.h"

namespace zunt {
namespace {

class LifecycleTest : public test::SessionTest {
 protected:
  void SetUp() override {}  // each test lays out the workspace first
  QString Ini() { return dir(QStringLiteral("Zunt.ini")); }
  QString Key(const char* section, const char* key) {
    return ReadIniString(Ini(), QString::fromLatin1(section), QString::fromLatin1(key), QStringLiteral("<none>"));
  }
};

TEST_F(LifecycleTest, FirstStartMakesTheFoldersAndTheFirstCloseWritesTheSettings) {
  Start();
  for (const char* f : {"!!Import", "!!Export", "!ZIP", "!ANY"}) EXPECT_TRUE(dir.Exists(QString::fromLatin1(f))) << f;
  EXPECT_EQ(S().options.clientPath, QStringLiteral("C:\\GComm\\GComm.exe"));
  EXPECT_TRUE(S().options.analyserSavesToGame);
  EXPECT_TRUE(S().options.bigGamesUseBry2);
  EXPECT_EQ(S().options.reminderAgeing, 90);
  EXPECT_FALSE(dir.Exists(QStringLiteral("Zunt.ini")));
  CloseSession(S(), ReadLayout(Ini()));
  EXPECT_EQ(Key("GCOMM", "FileNameEXE"), QStringLiteral("C:\\GComm\\GComm.exe"));
  EXPECT_EQ(Key("GCOMM", "YesRelative_Zunt"), QStringLiteral("0"));
  EXPECT_EQ(Key("BRY_1", "YesSaveToGame_Zunt"), QStringLiteral("1"));
  EXPECT_EQ(Key("ALARM", "DeleteAfter"), QStringLiteral("90"));
  EXPECT_EQ(Key("PROPERTY_PRG", "ListGamesHeight"), QStringLiteral("233"));
  EXPECT_EQ(Key("PROPERTY_PRG", "LetterHeight"), QStringLiteral("129"));
  EXPECT_EQ(Key("COMMON", "LastTimeQuit"), QStringLiteral("06.04.2002 10:00:00"));
  EXPECT_EQ(Key("VERSION", "GalaxyPLUS"), QStringLiteral("Sargona,MSK"));
  EXPECT_EQ(Key("VERSION", "Name"), QStringLiteral("Zunt.exe"));
  EXPECT_EQ(Key("BRY_2", "YesIfRacesLarge60"), QStringLiteral("<none>"));
  EXPECT_EQ(Key("ARC", "SendReport"), QStringLiteral("<none>"));
}

TEST_F(LifecycleTest, StoredSettingsAreReadWithTheirRules) {
  dir.Write(QStringLiteral("Zunt.ini"),
            "[GCOMM]\r\nFileNameEXE=\r\nYesRelative_Zunt=1\r\n[BRY_1]\r\nFileNameEXE= D:\\Bry\\Bry_1.exe \r\n"
            "YesSaveToGame_Zunt=0\r\n[BRY_2]\r\nYesIfRacesLarge60=2\r\n[ALARM]\r\nDeleteAfter=abc\r\n[ARC]\r\nSendReport=1\r\n");
  Start();
  EXPECT_EQ(S().options.clientPath, QString());  // empty, not the default, even when following
  EXPECT_EQ(S().options.analyserPath, QStringLiteral("D:\\Bry\\Bry_1.exe"));
  EXPECT_FALSE(S().options.analyserSavesToGame);
  EXPECT_TRUE(S().options.bigGamesUseBry2);
  EXPECT_EQ(S().options.reminderAgeing, 90);
  EXPECT_EQ(S().options.reportArchiver, 1);
}

TEST_F(LifecycleTest, AfterAFailedStartNothingStoredIsOverwritten) {
  dir.Write(QStringLiteral("Zunt.db"), QByteArray(4096, 'x'));
  Build();
  EXPECT_FALSE(RunCommand(S(), [&] { StartSession(S()); }, false));
  EXPECT_FALSE(S().tablesOpened);
  CloseSession(S(), ReadLayout(Ini()));
  EXPECT_EQ(dir.Read(QStringLiteral("Zunt.db")), QByteArray(4096, 'x'));
  EXPECT_EQ(Key("VERSION", "Version"), QStringLiteral("1.20  (06.04.2002)"));
}

TEST_F(LifecycleTest, AnUnwritableSettingsFileStopsTheClose) {
  Start();
  dir.Write(QStringLiteral("Zunt.ini"), "[X]\r\n");
  QFile::setPermissions(Ini(), QFileDevice::ReadOwner);
  EXPECT_FALSE(RunCommand(S(), [&] { CloseSession(S(), ReadLayout(Ini())); }, false));
  ASSERT_EQ(dialogs.shown.size(), 1);
  EXPECT_TRUE(dialogs.shown[0].contains(Ini()));
}

TEST(Layout, ResetRemovesTheSectionSoTheDefaultsApply) {
  test::TempFolder dir;
  const QString ini = dir(QStringLiteral("Zunt.ini"));
  WriteLayout(ini, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  EXPECT_EQ(ReadLayout(ini), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  WriteIniString(ini, QStringLiteral("GCOMM"), QStringLiteral("FileNameEXE"), QStringLiteral("x"));
  ResetLayout(ini);
  EXPECT_EQ(ReadLayout(ini), (QList<int>{233, 231, 73, 49, 255, 227, 110, 159, 129}));
  EXPECT_EQ(ReadIniString(ini, QStringLiteral("PROPERTY_PRG"), QStringLiteral("TRUST"), QStringLiteral("gone")),
            QStringLiteral("gone"));
  EXPECT_EQ(ReadIniString(ini, QStringLiteral("GCOMM"), QStringLiteral("FileNameEXE"), QString()), QStringLiteral("x"));
}

TEST(SingleInstance, ASecondCopyIsRefusedAndAnotherNameStarts) {
  test::TempFolder dir;
  test::FakeDialogs dialogs;
  SingleInstanceGuard first(QStringLiteral("Zunt.exe"), dir.path());
  ASSERT_TRUE(first.Acquire(&dialogs));
  SingleInstanceGuard second(QStringLiteral("Zunt.exe"), dir.path());
  EXPECT_FALSE(second.Acquire(&dialogs));
  EXPECT_EQ(dialogs.shown, QStringList{QStringLiteral("Message: Одна копия приложения : \"Zunt.exe\" - уже работает")});
  SingleInstanceGuard other(QStringLiteral("Zunt2.exe"), dir.path());
  EXPECT_TRUE(other.Acquire(&dialogs));
}

TEST(SingleInstance, ALockLeftByACrashedCopyIsTakenOver) {
  test::TempFolder dir;
  // A lock file naming a process that no longer runs.
  dir.Write(QStringLiteral("zunt.lock"), "999999999\nzunt\n" + QSysInfo::machineHostName().toUtf8() + "\n");
  SingleInstanceGuard guard(QStringLiteral("zunt"), dir.path());
  test::FakeDialogs dialogs;
  EXPECT_TRUE(guard.Acquire(&dialogs));
  EXPECT_TRUE(dialogs.shown.isEmpty());
}

// Another local user can make Qt's runtime folder ("runtime-USER" in the
// temporary folder) first, so that Qt refuses it, and plant a lock in the
// temporary folder itself naming a live process: the window starts all the
// same, its lock in a folder of the user's alone, and a second copy is
// still refused.
TEST(SingleInstance, ALockPlantedByAnotherUserDoesNotKeepTheWindowFromStarting) {
  if (::geteuid() != 0) GTEST_SKIP() << "a folder of another user needs root";
  test::TempFolder temp, cache;
  const auto planted = [](const QString& path) {
    EXPECT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0) << path.toStdString();
  };
  ASSERT_TRUE(QDir().mkpath(temp(QStringLiteral("runtime-root"))));
  planted(temp(QStringLiteral("runtime-root")));
  const QByteArray livePid1 = "1\n" + QFileInfo(QStringLiteral("/proc/1/exe")).symLinkTarget().section(u'/', -1).toUtf8() +
                              '\n' + QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' +
                              QSysInfo::bootUniqueId() + '\n';
  temp.Write(QStringLiteral("zunt.lock"), livePid1);
  planted(temp(QStringLiteral("zunt.lock")));
  test::Environment env;
  env.Set("XDG_RUNTIME_DIR", std::nullopt);
  env.Set("TMPDIR", temp.path());
  env.Set("XDG_CACHE_HOME", cache.path());
  {
    test::FakeDialogs dialogs;
    SingleInstanceGuard first(QStringLiteral("zunt"));
    EXPECT_TRUE(first.Acquire(&dialogs));
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.join(u'\n').toStdString();
    EXPECT_TRUE(temp.Exists(QStringLiteral("zunt-%1/zunt.lock").arg(::geteuid())));
    SingleInstanceGuard second(QStringLiteral("zunt"));
    EXPECT_FALSE(second.Acquire(&dialogs));
    EXPECT_EQ(dialogs.shown, QStringList{QStringLiteral("Message: Одна копия приложения : \"zunt\" - уже работает")});
  }
  EXPECT_EQ(temp.Read(QStringLiteral("zunt.lock")), livePid1);
}

// What a lock file left behind says, judged as the next copy judges it:
// taken over at once when its holder is gone, left alone while a live
// holder has it (flocked) or when it names another machine's copy, and an
// empty or cut-short one once it has had time to be written. QLockFile's
// ".rmlock" goes the same way.
TEST(WorkspaceLockTest, ALockLeftByAGoneHolderIsTakenOver) {
  const QByteArray host = QSysInfo::machineHostName().toUtf8();
  const QByteArray machine = QSysInfo::machineUniqueId();
  const QByteArray boot = QSysInfo::bootUniqueId();
  const QByteArray ownPid = QByteArray::number(QCoreApplication::applicationPid());
  const QByteArray ownProgram =
      QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', -1).toUtf8();
  // No process has a number above the kernel's limit (pid_max <= 2^22).
  const QByteArray gonePid = "999999999";
  const auto lockOf = [](const QByteArray& pid, const QByteArray& program, const QByteArray& onHost,
                         const QByteArray& onMachine, const QByteArray& ofBoot) {
    return pid + '\n' + program + '\n' + onHost + '\n' + onMachine + '\n' + ofBoot + '\n';
  };
  struct File {
    QByteArray content;
    qint64 ageSeconds = 10;
    bool flocked = false;  // by a live holder (here: this process, through another descriptor)
  };
  struct Case {
    const char* what;
    File lock;
    std::optional<File> rmlock;
    LeftLock left;
    bool taken;  // by Acquire, which waits for an unwritten lock to be judged
    bool lockThere = true;
  } cases[] = {
      {"of a killed holder", {lockOf(gonePid, "zunt", host, machine, boot), 0}, {}, LeftLock::Removed, true},
      {"of a killed holder, as older versions wrote it", {gonePid + "\nzunt\n" + host + '\n', 0}, {}, LeftLock::Removed, true},
      {"of a holder before the machine started again", {lockOf(ownPid, ownProgram, host, machine, "another-boot"), 0}, {},
       LeftLock::Removed, true},
      {"of a number another program runs now", {lockOf(ownPid, "zunt", host, machine, boot), 0}, {}, LeftLock::Removed, true},
      {"of a live holder letting go", {lockOf(ownPid, ownProgram, host, machine, boot), 0}, {}, LeftLock::Held, false},
      {"of another machine's copy", {lockOf(gonePid, "zunt", "elsewhere", "other-machine", "other-boot"), 0}, {},
       LeftLock::Held, false},
      {"flocked by its live holder", {lockOf(gonePid, "zunt", host, machine, boot), 10, true}, {}, LeftLock::Held, false},
      {"empty, left by a kill", {"", 10}, {}, LeftLock::Removed, true},
      {"unreadable", {"\x01\x02garbage", 10}, {}, LeftLock::Removed, true},
      {"cut short by a kill", {gonePid + "\nzu", 10}, {}, LeftLock::Removed, true},
      {"empty, left by a kill just now", {"", 0}, {}, LeftLock::Unwritten, true},
      {"empty, being written by a live copy", {"", 0, true}, {}, LeftLock::Held, false},
      {"of a killed holder, its clearing killed", {lockOf(gonePid, "zunt", host, machine, boot), 0},
       File{lockOf(gonePid, "zunt", host, machine, boot), 0}, LeftLock::Removed, true},
      {"of a killed holder, its clearing killed before the .rmlock was written",
       {lockOf(gonePid, "zunt", host, machine, boot), 0}, File{"", 10}, LeftLock::Removed, true},
      {"of a killed holder, its clearing killed just now", {lockOf(gonePid, "zunt", host, machine, boot), 0},
       File{"", 0}, LeftLock::Unwritten, true},
      {"of a killed holder, being cleared by a live copy", {lockOf(gonePid, "zunt", host, machine, boot), 0},
       File{lockOf(ownPid, ownProgram, host, machine, boot), 0, true}, LeftLock::Held, false},
      {"none, but the .rmlock of a killed clearing", {}, File{lockOf(gonePid, "zunt", host, machine, boot), 0},
       LeftLock::None, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempFolder dir;
    const QString path = dir(QStringLiteral("Zunt.lock"));
    std::vector<std::unique_ptr<QFile>> holders;
    const auto layOut = [&](const QString& file, const File& f) {
      dir.Write(file, f.content);
      QFile touch(dir(file));
      ASSERT_TRUE(touch.open(QIODevice::ReadWrite));
      ASSERT_TRUE(touch.setFileTime(QDateTime::currentDateTime().addSecs(-f.ageSeconds), QFileDevice::FileModificationTime));
      if (!f.flocked) return;
      holders.push_back(std::make_unique<QFile>(dir(file)));
      ASSERT_TRUE(holders.back()->open(QIODevice::ReadOnly));
      ASSERT_EQ(::flock(holders.back()->handle(), LOCK_EX | LOCK_NB), 0);
    };
    const auto layOutAll = [&] {
      holders.clear();
      if (c.lockThere) layOut(QStringLiteral("Zunt.lock"), c.lock);
      if (c.rmlock) layOut(QStringLiteral("Zunt.lock.rmlock"), *c.rmlock);
    };
    layOutAll();
    EXPECT_EQ(ClearLeftLock(path), c.left);
    EXPECT_EQ(QFileInfo::exists(path), c.lockThere && c.left != LeftLock::Removed);
    if (c.left == LeftLock::Removed || c.left == LeftLock::None)
      EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".rmlock")));

    layOutAll();
    const Workspace workspace(dir.path());
    WorkspaceLock lock(workspace);
    EXPECT_EQ(lock.Acquire(), c.taken);
    EXPECT_EQ(lock.TookOverLeftLock(), c.taken && c.lockThere);
  }
}

TEST(RaceColours, FollowUnansweredLettersDeadRacesAndYourRace) {
  struct Case {
    int yes;
    const char* race;
    const char* rip;
    bool yours, name;
    CellPaint paint;
  } cases[] = {
      {1, "Vega", "Vega", false, true, {Paint::Red, Paint::Default, true}},
      {1, "Vega", "Vega", true, false, {Paint::Red, Paint::Aqua, true}},
      {0, "Vega", "Vega_RIP", false, true, {Paint::Grey, Paint::Default, false}},
      {1, "Vega", "Vega_RIP", false, true, {Paint::Red, Paint::Default, true}},
      {0, "Vega", "Vega", false, true, {Paint::Black, Paint::Default, true}},
      {0, "Vega", "Vega", false, false, {Paint::Black, Paint::Default, false}},
      {0, "Vega", "Vega", true, true, {Paint::Aqua, Paint::Blue, true}},
  };
  for (const auto& c : cases) {
    const CellPaint p = RaceCellPaint(c.yes, QString::fromLatin1(c.race), QString::fromLatin1(c.rip), c.yours, c.name);
    EXPECT_EQ(p.text, c.paint.text) << c.race << c.rip << c.yours;
    EXPECT_EQ(p.background, c.paint.background) << c.race << c.rip << c.yours;
    EXPECT_EQ(p.bold, c.paint.bold) << c.race << c.rip << c.yours;
  }
}

}  // namespace
}  // namespace zunt
