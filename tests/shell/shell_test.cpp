#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include "app/ini_file.h"
#include "shell/layout_settings.h"
#include "shell/single_instance.h"
#include "shell/workspace_lock.h"
#include "app/workspace.h"
#include "commands/games/race_colours.h"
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

// Bytes overwritten in the middle of a real store: the start names the file
// and asks; "Нет" leaves it as it was and opens nothing, "Да" keeps a copy
// and opens what could be recovered.
TEST_F(LifecycleTest, ADamagedStoreIsRecoveredOnlyWhenThePlayerSaysSo) {
  Start();
  NewGameNamed(QStringLiteral("G"));
  AddRace(QStringLiteral("Lyra"));
  S().yourRace = QStringLiteral("Vega");
  for (int i = 0; i < 300; ++i)
    T().mails.Append({QStringLiteral("G"), i + 1, QStringLiteral("Vega"), QStringLiteral("Lyra"), QStringLiteral("Lyra"),
                      QStringLiteral("Vega"), 1, QDate(2002, 4, 6), QString(), 1, QStringLiteral("строка ").repeated(300)});
  session.reset();
  const QString store = dir(QStringLiteral("Zunt.db"));
  {
    QFile f(store);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(f.size() / 2 / 4096 * 4096);
    f.write(QByteArray(4 * 4096, '\x5A'));
  }
  const QByteArray damaged = dir.Read(QStringLiteral("Zunt.db"));
  const QString told = QStringLiteral("База данных \"") + store + QStringLiteral("\" повреждена : ");
  const QString kept = store + QStringLiteral(".damaged-20020406-100000");

  ClearShown();
  Build();
  dialogs.yesNo = {false};
  EXPECT_FALSE(RunCommand(S(), [&] { StartSession(S()); }, false));
  EXPECT_FALSE(S().tablesOpened);
  ASSERT_EQ(dialogs.shown.size(), 2) << dialogs.shown.join(u'\n').toStdString();
  EXPECT_TRUE(dialogs.shown[0].startsWith(QStringLiteral("YesNo(warning): ") + told)) << dialogs.shown[0].toStdString();
  EXPECT_TRUE(dialogs.shown[0].endsWith(
      QStringLiteral("\n\nСохранить копию поврежденного файла и восстановить из него все, что удастся ?")));
  EXPECT_TRUE(dialogs.shown[1].startsWith(QStringLiteral("ErrorBox: ") + told));
  EXPECT_TRUE(dialogs.shown[1].endsWith(QStringLiteral("\nФайл оставлен как есть, база данных не открыта. При запуске "
                                                       "программа предложит сохранить его копию и восстановить из "
                                                       "него все, что удастся.")))
      << dialogs.shown[1].toStdString();
  EXPECT_EQ(dir.Read(QStringLiteral("Zunt.db")), damaged);
  EXPECT_FALSE(QFileInfo::exists(kept));
  session.reset();

  ClearShown();
  // Without the sqlite3 shell, so the way it is read is the same everywhere.
  const QByteArray path = qgetenv("PATH");
  const test::TempFolder noShell;
  qputenv("PATH", noShell.path().toLocal8Bit());
  Build();
  dialogs.yesNo = {true};
  EXPECT_TRUE(RunCommand(S(), [&] { StartSession(S()); }, false)) << dialogs.shown.join(u'\n').toStdString();
  qputenv("PATH", path);
  EXPECT_TRUE(S().tablesOpened);
  ASSERT_EQ(dialogs.shown.size(), 2) << dialogs.shown.join(u'\n').toStdString();
  const int records = CountRows(QStringLiteral("games")) + CountRows(QStringLiteral("Races")) + CountRows(QStringLiteral("Mails"));
  EXPECT_EQ(dialogs.shown[1], QStringLiteral("Message: База данных \"%1\" восстановлена (%2) : записей в ней %3.\n"
                                             "Поврежденный файл сохранен как \"%4\".")
                                  .arg(store, QStringLiteral("чтение уцелевших записей"))
                                  .arg(records)
                                  .arg(kept));
  EXPECT_EQ(dir.Read(QStringLiteral("Zunt.db.damaged-20020406-100000")), damaged);
  EXPECT_EQ(S().Game(), QStringLiteral("G"));
  EXPECT_GT(CountRows(QStringLiteral("Mails")), 100);
  EXPECT_LT(CountRows(QStringLiteral("Mails")), 300);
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

// A kill between creating the lock file and writing it leaves it empty; an
// empty or unreadable lock no younger than a lock takes to be written is
// taken over, one being written now is not, nor one of a live holder.
TEST(WorkspaceLockTest, ALockAKillLeftEmptyIsTakenOver) {
  struct Case {
    const char* what;
    QByteArray content;
    qint64 ageSeconds;
    bool taken;
  } cases[] = {
      {"empty, left by a kill", "", 10, true},
      {"unreadable", "\x01\x02garbage", 10, true},
      {"empty, being written now", "", 0, false},
      // QLockFile checks the holder's program name too.
      {"of this live process",
       QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
           QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', -1).toUtf8() + '\n' +
           QSysInfo::machineHostName().toUtf8() + '\n',
       10, false},
  };
  for (const Case& c : cases) {
    test::TempFolder dir;
    dir.Write(QStringLiteral("Zunt.lock"), c.content);
    QFile file(dir(QStringLiteral("Zunt.lock")));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-c.ageSeconds), QFileDevice::FileModificationTime));
    file.close();
    const Workspace workspace(dir.path());
    WorkspaceLock lock(workspace);
    EXPECT_EQ(lock.Acquire(), c.taken) << c.what;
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
