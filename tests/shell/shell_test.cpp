/*
 * Starts and closes a session in a temporary workspace folder, then compares the settings file,
 * the store, the locks and the dialogs with exact expected text. The fixture-based tests share one
 * session, one folder and one set of scripted dialogs, and a restart is played by destroying the
 * session and starting another over the same files. The plain tests need no session: they call the
 * ini, layout and lock code directly on a folder of their own. Order matters throughout, since
 * files are laid out before the start or the lock that reads them, and are read back after the
 * close or commit that writes them.
 */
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

#include <QDir>

#include "app/folder_names.h"
#include "app/ini_file.h"
#include "app/launch.h"
#include "app/text_files.h"
#include "commands/correspondence/game_archive.h"
#include "commands/correspondence/letter_commands.h"
#include "commands/games/races.h"
#include "commands/orders/join_commands.h"
#include "commands/schedule/reminder_commands.h"
#include "database/schema.h"
#include "database/store.h"
#include "schedule/reminder_files.h"
#include "shell/hand_over.h"
#include "shell/layout_settings.h"
#include "shell/lock_file.h"
#include "shell/single_instance.h"
#include "shell/workspace_lock.h"
#include "app/workspace.h"
#include "commands/correspondence/letter_commands.h"
#include "commands/correspondence/message_commands.h"
#include "commands/games/race_colours.h"
#include "commands/session/last_view.h"
#include "support/environment.h"
#include "support/session_fixture.h"

namespace zunt {
namespace {

// Leaves the session unstarted at SetUp, so a test can first put a damaged store or a prepared
// settings file into the folder. Each test must therefore call Start or Build itself before it
// touches the session.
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
  // There is no settings file yet, so these five values are the defaults that apply when nothing
  // is stored.
  EXPECT_EQ(S().options.clientPath, QString());
  EXPECT_EQ(S().options.analyserPath, QString());
  EXPECT_TRUE(S().options.analyserSavesToGame);
  EXPECT_TRUE(S().options.bigGamesUseBry2);
  EXPECT_EQ(S().options.reminderAgeing, 90);
  // The start may make folders but not the settings file, which first appears at the close.
  EXPECT_FALSE(dir.Exists(QStringLiteral("Zunt.ini")));
  // ReadLayout runs before the close and finds no file, so it returns the default sizes. The close
  // then stores them, which is where 233 (the first of the nine) and 129 (the last) come from
  // below.
  CloseSession(S(), ReadLayout(Ini()));
  EXPECT_EQ(Key("GCOMM", "FileNameEXE"), QString());
  EXPECT_EQ(Key("GCOMM", "YesRelative_Zunt"), QStringLiteral("0"));
  EXPECT_EQ(Key("BRY_1", "YesSaveToGame_Zunt"), QStringLiteral("1"));
  EXPECT_EQ(Key("ALARM", "DeleteAfter"), QStringLiteral("90"));
  EXPECT_EQ(Key("PROPERTY_PRG", "ListGamesHeight"), QStringLiteral("233"));
  EXPECT_EQ(Key("PROPERTY_PRG", "LetterHeight"), QStringLiteral("129"));
  // The exact time can be compared because the session under test runs on a fixed clock. The same
  // moment names the copy of a damaged store in a later test.
  EXPECT_EQ(Key("COMMON", "LastTimeQuit"), QStringLiteral("06.04.2002 10:00:00"));
  EXPECT_EQ(Key("VERSION", "GalaxyPLUS"), QStringLiteral("Sargona,MSK"));
  EXPECT_EQ(Key("VERSION", "Name"), QStringLiteral("Zunt.exe"));
  // These two keys are read at a start when they are present, but a close does not add them to a
  // file that lacks them.
  EXPECT_EQ(Key("BRY_2", "YesIfRacesLarge60"), QStringLiteral("<none>"));
  EXPECT_EQ(Key("ARC", "SendReport"), QStringLiteral("<none>"));
}

TEST_F(LifecycleTest, StoredSettingsAreReadWithTheirRules) {
  // Each value exercises one reading rule: an empty path, a path with blanks around it, switches
  // of 0, 1 and 2, and a number that is not one.
  dir.Write(QStringLiteral("Zunt.ini"),
            "[GCOMM]\r\nFileNameEXE=\r\nYesRelative_Zunt=1\r\n[BRY_1]\r\nFileNameEXE= D:\\Bry\\Bry_1.exe \r\n"
            "YesSaveToGame_Zunt=0\r\n[BRY_2]\r\nYesIfRacesLarge60=2\r\n[ALARM]\r\nDeleteAfter=abc\r\n[ARC]\r\nSendReport=1\r\n");
  Start();
  EXPECT_EQ(S().options.clientPath, QString());  // empty, not the default, even when following
  // The blanks stored before and after the path are dropped.
  EXPECT_EQ(S().options.analyserPath, QStringLiteral("D:\\Bry\\Bry_1.exe"));
  EXPECT_FALSE(S().options.analyserSavesToGame);
  // The stored value is 2, and the switch is still on; the 0 stored for YesSaveToGame_Zunt turns
  // its switch off.
  EXPECT_TRUE(S().options.bigGamesUseBry2);
  // "abc" is no number, so the default of 90 days applies, just as when the key is missing.
  EXPECT_EQ(S().options.reminderAgeing, 90);
  EXPECT_EQ(S().options.reportArchiver, 1);
}

TEST_F(LifecycleTest, AfterAFailedStartNothingStoredIsOverwritten) {
  // 4096 bytes of 'x' carry no SQLite header, so the store cannot be opened and the start has to
  // fail.
  dir.Write(QStringLiteral("Zunt.db"), QByteArray(4096, 'x'));
  dir.Write(QStringLiteral("Zunt.ini"), "[LASTVIEW]\r\nGame=Pegasus\r\nRace=Lyra\r\n");
  // Build makes the session without starting it, so StartSession can be run here as a command and
  // its failure seen as a false result.
  Build();
  EXPECT_FALSE(RunCommand(S(), [&] { StartSession(S()); }, false));
  EXPECT_FALSE(S().tablesOpened);
  // The close runs after a failed start as well. At this point the session shows no game and no
  // race, and writing that down would lose the place the player left last time.
  CloseSession(S(), ReadLayout(Ini()));
  EXPECT_EQ(dir.Read(QStringLiteral("Zunt.db")), QByteArray(4096, 'x'));
  EXPECT_EQ(Key("LASTVIEW", "Game"), QStringLiteral("Pegasus"));  // not the nothing this run showed
  EXPECT_EQ(Key("LASTVIEW", "Race"), QStringLiteral("Lyra"));
  // The file held nothing but LASTVIEW before, so this key proves that the close did write its
  // settings and left out just the last view.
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
  // Each letter carries 2100 characters (7 times 300), so the letters make up the bulk of the
  // store and damage in its middle falls among them. The small tables of games and races are
  // likely to survive, which the checks after the recovery count on.
  for (int i = 0; i < 300; ++i)
    T().mails.Append({QStringLiteral("G"), i + 1, QStringLiteral("Vega"), QStringLiteral("Lyra"), QStringLiteral("Lyra"),
                      QStringLiteral("Vega"), 1, QDate(2002, 4, 6), QString(), 1, QStringLiteral("строка ").repeated(300)});
  // The session has to let go of the store before its bytes are changed from outside, or it could
  // still write to the file or go on using what it has read.
  session.reset();
  const QString store = dir(QStringLiteral("Zunt.db"));
  {
    // The block closes the file at its end, so the damage has reached the disk before the bytes
    // are read back for comparison.
    QFile f(store);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Integer division rounds the middle down to a 4096-byte boundary: a size of 1000000 gives
    // 500000 / 4096 = 122, hence offset 499712. Four whole blocks, 16384 bytes, are then
    // overwritten and the file keeps its length.
    f.seek(f.size() / 2 / 4096 * 4096);
    f.write(QByteArray(4 * 4096, '\x5A'));
  }
  const QByteArray damaged = dir.Read(QStringLiteral("Zunt.db"));
  const QString told = QStringLiteral("База данных \"") + store + QStringLiteral("\" повреждена : ");
  // The suffix is the session's fixed time, 06.04.2002 10:00:00, so the name of the copy is known
  // in advance.
  const QString kept = store + QStringLiteral(".damaged-20020406-100000");

  ClearShown();
  Build();
  // The scripted answer to the one question this start asks. "No" has to end in a failed start
  // with an error box, not in an empty store put in place of the damaged one.
  dialogs.yesNo = {false};
  EXPECT_FALSE(RunCommand(S(), [&] { StartSession(S()); }, false));
  EXPECT_FALSE(S().tablesOpened);
  // A fatal check, because the lines below index both entries. The question comes first and the
  // error box second.
  ASSERT_EQ(dialogs.shown.size(), 2) << dialogs.shown.join(u'\n').toStdString();
  EXPECT_TRUE(dialogs.shown[0].startsWith(QStringLiteral("YesNo(warning): ") + told)) << dialogs.shown[0].toStdString();
  EXPECT_TRUE(dialogs.shown[0].endsWith(
      QStringLiteral("\n\nСохранить копию поврежденного файла и восстановить из него все, что удастся ?")));
  // Just the beginning and the end of the text are compared. What stands between them describes
  // the damage and is not pinned down here.
  EXPECT_TRUE(dialogs.shown[1].startsWith(QStringLiteral("ErrorBox: ") + told));
  EXPECT_TRUE(dialogs.shown[1].endsWith(QStringLiteral("\nФайл оставлен как есть, база данных не открыта. При запуске "
                                                       "программа предложит сохранить его копию и восстановить из "
                                                       "него все, что удастся.")))
      << dialogs.shown[1].toStdString();
  // A refusal must leave the damaged file byte for byte as it was and make no copy, so that the
  // next start can offer the recovery again.
  EXPECT_EQ(dir.Read(QStringLiteral("Zunt.db")), damaged);
  EXPECT_FALSE(QFileInfo::exists(kept));
  session.reset();

  ClearShown();
  // Without the sqlite3 shell, so the way it is read is the same everywhere.
  const QByteArray path = qgetenv("PATH");
  // An empty folder as the whole PATH means that no program can be found by name, so the recovery
  // has to take its built-in way, the one named in the message below.
  const test::TempFolder noShell;
  qputenv("PATH", noShell.path().toLocal8Bit());
  Build();
  dialogs.yesNo = {true};
  // A failed EXPECT does not leave the test, so the line that puts PATH back runs whatever the
  // start returns.
  EXPECT_TRUE(RunCommand(S(), [&] { StartSession(S()); }, false)) << dialogs.shown.join(u'\n').toStdString();
  qputenv("PATH", path);
  EXPECT_TRUE(S().tablesOpened);
  ASSERT_EQ(dialogs.shown.size(), 2) << dialogs.shown.join(u'\n').toStdString();
  // How many letters survive is not known in advance, so the number in the message is checked
  // against the rows now in the store. Games, races and letters are the tables this test has
  // filled.
  const int records = CountRows(QStringLiteral("games")) + CountRows(QStringLiteral("Races")) + CountRows(QStringLiteral("Mails"));
  // The first call fills %1 and %2 together; each later one fills the lowest placeholder left, so
  // records becomes %3 and kept becomes %4.
  EXPECT_EQ(dialogs.shown[1], QStringLiteral("Message: База данных \"%1\" восстановлена (%2) : записей в ней %3.\n"
                                             "Поврежденный файл сохранен как \"%4\".")
                                  .arg(store, QStringLiteral("чтение уцелевших записей"))
                                  .arg(records)
                                  .arg(kept));
  // The copy is of the damaged bytes, not of the recovered store.
  EXPECT_EQ(dir.Read(QStringLiteral("Zunt.db.damaged-20020406-100000")), damaged);
  EXPECT_EQ(S().Game(), QStringLiteral("G"));
  // The exact loss depends on how the rows lie in the file, so a range is checked: fewer than 300
  // shows that the damage did hit letters, more than 100 that the recovery went on past it.
  EXPECT_GT(CountRows(QStringLiteral("Mails")), 100);
  EXPECT_LT(CountRows(QStringLiteral("Mails")), 300);
}

TEST_F(LifecycleTest, AnUnwritableSettingsFileStopsTheClose) {
  Start();
  dir.Write(QStringLiteral("Zunt.ini"), "[X]\r\n");
  // Taken away after the start, so the start itself succeeds and the close is the first step to
  // fail.
  QFile::setPermissions(Ini(), QFileDevice::ReadOwner);
  // The failure has to come out of CloseSession to the command runner, which returns false and
  // shows one dialog naming the file. A close that swallowed it would lose the settings unnoticed.
  EXPECT_FALSE(RunCommand(S(), [&] { CloseSession(S(), ReadLayout(Ini())); }, false));
  ASSERT_EQ(dialogs.shown.size(), 1);
  EXPECT_TRUE(dialogs.shown[0].contains(Ini()));
}

// Two games: Andromeda (Orion, Draco; the player's race Draco) and Pegasus
// (Cygnus, Lyra, Vega; the player's race Vega), three letters from Lyra and
// two wall messages in Pegasus.
class LastViewTest : public LifecycleTest {
 protected:
  // Ends with an ordinary close, so each test begins with a settings file the program itself
  // wrote. The closed session object stays in place until Restart drops it.
  void SetUp() override {
    Start();
    const QList<QPair<QString, QStringList>> games{
        {QStringLiteral("Andromeda"), {QStringLiteral("Orion"), QStringLiteral("Draco")}},
        {QStringLiteral("Pegasus"), {QStringLiteral("Cygnus"), QStringLiteral("Lyra"), QStringLiteral("Vega")}}};
    for (const auto& [game, races] : games) {
      NewGameNamed(game);
      for (const QString& race : races) AddRace(race);
      // The last race in the list becomes the player's own: Draco in Andromeda, Vega in Pegasus.
      // It goes straight into the game's settings file, so it takes effect when the game is next
      // chosen.
      WriteIniString(ws.GameSettingsFile(game), QStringLiteral("NOW"), QStringLiteral("YouRaceNow"), races.last());
    }
    SelectGame(QStringLiteral("Andromeda"));  // Pegasus chosen again reads the player's race
    ASSERT_TRUE(RunCommand(S(), [&] {
      for (int i = 1; i <= 3; ++i)
        RecordIncomingLetterFor(S(), QStringLiteral("Pegasus"), QStringLiteral("Lyra"), QStringLiteral("Письмо %1").arg(i));
      for (int i = 1; i <= 2; ++i)
        RecordIncomingMessageFor(S(), Channel::Wall, QStringLiteral("Pegasus"), QStringLiteral("Lyra"),
                                 QStringLiteral("Стенка %1").arg(i));
    })) << dialogs.shown.join(u'\n').toStdString();
    // The player reads the first letter and the first wall message of Lyra.
    SelectGame(QStringLiteral("Pegasus"));
    SelectRace(QStringLiteral("Lyra"));
    // Must follow the choice of the race, which puts the letters on the last one. Standing on the
    // first makes a restored position differ from the one a fresh start would show.
    T().mails.MoveTo(0);
    T().wall.MoveTo(0);
    // The pair is the open game page, 3, and the open race page, 1, stored as GamePage and
    // RacePage.
    CloseSession(S(), ReadLayout(Ini()), {3, 1});
  }
  // A start of the window: the session, then the last view.
  void Restart() {
    // The old session goes before the new one starts on the same folder. The last view is applied
    // after the start has chosen its own game and race, so whatever cannot be restored falls back
    // to that choice.
    session.reset();
    Start();
    ASSERT_TRUE(RunCommand(S(), [&] { ReturnToLastView(S(), ReadLastView(Ini())); }, false));
  }
  // The first line of the current letter, or an empty string when no letter is shown, since
  // value(0) of an empty list gives a default string.
  QString Letter() { return T().mails.Lines(fields::kMail).value(0); }
  QString Wall() { return T().wall.Lines(fields::kWall).value(0); }
};

TEST_F(LastViewTest, TheCloseWritesWhereThePlayerWasAndTheStartGoesThere) {
  // Mail and Wall hold 1 although both tables stand on row 0, so what is stored is not the
  // zero-based row. Treaty, Team and TeamMember have nothing to point at here, and their keys are
  // written with empty values.
  for (const auto& [key, value] : QList<QPair<const char*, const char*>>{
           {"Game", "Pegasus"}, {"Race", "Lyra"}, {"GamePage", "3"}, {"RacePage", "1"}, {"Mail", "1"}, {"Wall", "1"},
           {"Treaty", ""}, {"Team", ""}, {"TeamMember", ""}})
    EXPECT_EQ(Key("LASTVIEW", key), QString::fromUtf8(value)) << key;
  Restart();
  EXPECT_EQ(S().Game(), QStringLiteral("Pegasus"));
  EXPECT_EQ(S().Race(), QStringLiteral("Lyra"));
  EXPECT_EQ(Letter(), QStringLiteral("Письмо 1"));  // not the last, where choosing the race puts it
  EXPECT_EQ(Wall(), QStringLiteral("Стенка 1"));
  const LastView view = ReadLastView(Ini());
  EXPECT_EQ(view.gamePage, 3);
  EXPECT_EQ(view.racePage, 1);
}

// What is gone since leaves what the start chose: the first game with the
// player's race, the game's race chosen as a click on the game chooses it,
// the last letter as choosing the race shows it.
TEST_F(LastViewTest, WhatIsGoneLeavesWhatTheStartChose) {
  // One key of the stored view with the value put in its place, followed by the game, race, letter
  // and wall message expected after the restart.
  struct Case {
    const char* what;
    const char* key;
    const char* value;
    const char* game;
    const char* race;
    const char* letter;
    const char* wall;
  };
  // With the race "Nobody", Pegasus still opens and its own race Vega is chosen; Vega has sent no
  // letters, so the letter is empty, while the wall message is still found. With letter 99 just
  // the letter falls back, to the last of the three. The final row stores the value already there
  // and serves as the control.
  const Case cases[] = {
      {"a game no longer in the list", "Game", "Lupus", "Andromeda", "Draco", "", ""},
      {"a race no longer in the list", "Race", "Nobody", "Pegasus", "Vega", "", "Стенка 1"},
      {"a letter no longer there", "Mail", "99", "Pegasus", "Lyra", "Письмо 3", "Стенка 1"},
      {"no letter was shown", "Mail", "", "Pegasus", "Lyra", "Письмо 3", "Стенка 1"},
      {"everything as it was", "Wall", "1", "Pegasus", "Lyra", "Письмо 1", "Стенка 1"},
  };
  const QByteArray kept = dir.Read(QStringLiteral("Zunt.ini"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The whole file is put back before each case, so one key differs from a good view and no case
    // inherits the change of the one before.
    dir.Write(QStringLiteral("Zunt.ini"), kept);
    WriteIniString(Ini(), QStringLiteral("LASTVIEW"), QString::fromLatin1(c.key), QString::fromLatin1(c.value));
    Restart();
    EXPECT_EQ(S().Game(), QString::fromUtf8(c.game));
    EXPECT_EQ(S().Race(), QString::fromUtf8(c.race));
    EXPECT_EQ(Letter(), QString::fromUtf8(c.letter));
    EXPECT_EQ(Wall(), QString::fromUtf8(c.wall));
  }
}

TEST(LastView, PagesThatCannotBeShownReadAsNone) {
  test::TempFolder dir;
  const QString ini = dir(QStringLiteral("Zunt.ini"));
  // The same text is stored under both page keys, but the two are judged apart: 7 and 8 are
  // refused as a game page and accepted as a race page.
  struct Case {
    const char* stored;
    // Optional, because 0 is a valid page and cannot stand for "none".
    std::optional<int> gamePage, racePage;
  };
  const Case cases[] = {{"0", 0, 0},
                        {"6", 6, 6},
                        {"7", std::nullopt, 7},  // "Служебная" never opens
                        {"8", std::nullopt, 8},  // "Графики" is built when the player opens it
                        {"-1", std::nullopt, std::nullopt},
                        {"x", std::nullopt, std::nullopt},
                        {"", std::nullopt, std::nullopt}};
  for (const Case& c : cases) {
    WriteIniString(ini, QStringLiteral("LASTVIEW"), QStringLiteral("GamePage"), QString::fromLatin1(c.stored));
    WriteIniString(ini, QStringLiteral("LASTVIEW"), QStringLiteral("RacePage"), QString::fromLatin1(c.stored));
    EXPECT_EQ(ReadLastView(ini).gamePage, c.gamePage) << c.stored;
    EXPECT_EQ(ReadLastView(ini).racePage, c.racePage) << c.stored;
  }
  // A settings file that does not exist reads as an empty view and is no error.
  const LastView none = ReadLastView(dir(QStringLiteral("none.ini")));
  EXPECT_TRUE(none.game.isEmpty() && none.race.isEmpty() && !none.gamePage && !none.racePage);
}

// The section's keys are written into the file as every setting is: the
// other lines stay byte for byte, and the file is replaced whole at once.
TEST(LastView, WritingLeavesTheRestOfTheFileAsItWas) {
  test::TempFolder dir;
  const QString ini = dir(QStringLiteral("Zunt.ini"));
  // Blanks around the equals sign and at the line's end, a comment and an empty line: reading the
  // file into keys and writing it out anew would lose some of these.
  const QByteArray head = "; the player's own note\r\n[GCOMM]\r\nFileNameEXE = C:\\GComm\\GComm.exe  \r\n\r\n";
  // A line without an equals sign and bytes that are not valid UTF-8, so the text around the
  // section has to be carried over as raw bytes.
  const QByteArray tail = "[Zeta]\r\nno equals sign here\r\n\xff=\xe0\xe1\r\n";
  // Section and key are in lower case on purpose. They must be matched without regard to case and
  // keep their spelling, not be added a second time as LASTVIEW and Game.
  dir.Write(QStringLiteral("Zunt.ini"), head + "[lastview]\r\ngame=Old\r\nNote=kept\r\n" + tail);
  LastView view{QStringLiteral("Пегас"), QStringLiteral("Lyra"), 3, 1, {{QStringLiteral("Mail"), QStringLiteral("12")}}};
  {
    IniBatch batch(ini);
    WriteLastView(ini, view);
    batch.Commit();
  }
  const QByteArray after = dir.Read(QStringLiteral("Zunt.ini"));
  // The key already there gets its new value in place, and the missing ones are added at the end
  // of the section, after Note and before [Zeta]. The name is stored in Windows-1251, one byte a
  // letter, so the five letters become cf e5 e3 e0 f1.
  EXPECT_EQ(after, head + "[lastview]\r\ngame=\xcf\xe5\xe3\xe0\xf1\r\nNote=kept\r\nRace=Lyra\r\nGamePage=3\r\nRacePage=1\r\nMail=12\r\n" +
                       tail);
  const LastView read = ReadLastView(ini);
  EXPECT_EQ(read.game, view.game);
  EXPECT_TRUE(read.rows.contains(QPair<QString, QString>{QStringLiteral("Mail"), QStringLiteral("12")}));
  // Hidden files are listed too, so a temporary file whose name starts with a dot would also be
  // caught.
  const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
  EXPECT_EQ(left, QStringList{QStringLiteral("Zunt.ini")});  // no part file left beside it
}

// A batch begun inside another (the settings read while others are being
// saved) reads what the outer one holds and drops none of it; the file is
// written once, at the outer commit.
TEST(Layout, ABatchInsideAnotherKeepsTheOuterOnesWrites) {
  test::TempFolder dir;
  const QString ini = dir(QStringLiteral("Zunt.ini"));
  {
    IniBatch outer(ini);
    WriteIniString(ini, QStringLiteral("GCOMM"), QStringLiteral("FileNameEXE"), QStringLiteral("client.exe"));
    {
      IniBatch inner(ini);
      // Nothing is on the disk yet, so this value can come just from what the outer batch holds.
      EXPECT_EQ(ReadIniString(ini, QStringLiteral("GCOMM"), QStringLiteral("FileNameEXE"), {}), QStringLiteral("client.exe"));
      WriteIniString(ini, QStringLiteral("GCOMM"), QStringLiteral("Other"), QStringLiteral("x"));
      inner.Commit();
    }
    // The inner commit hands its writes to the outer batch and does not touch the disk, otherwise
    // half of the outer batch's settings could be saved early.
    EXPECT_FALSE(QFileInfo::exists(ini));
    EXPECT_EQ(ReadIniString(ini, QStringLiteral("GCOMM"), QStringLiteral("Other"), {}), QStringLiteral("x"));
    outer.Commit();
  }
  // Both batches are gone by now, so these reads show what the outer commit put into the file.
  EXPECT_EQ(ReadIniString(ini, QStringLiteral("GCOMM"), QStringLiteral("FileNameEXE"), {}), QStringLiteral("client.exe"));
  EXPECT_EQ(ReadIniString(ini, QStringLiteral("GCOMM"), QStringLiteral("Other"), {}), QStringLiteral("x"));
}

TEST(Layout, ResetRemovesTheSectionSoTheDefaultsApply) {
  test::TempFolder dir;
  const QString ini = dir(QStringLiteral("Zunt.ini"));
  EXPECT_FALSE(HasStoredLayout(ini));
  WriteLayout(ini, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  EXPECT_TRUE(HasStoredLayout(ini));
  EXPECT_EQ(ReadLayout(ini), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  // A key of another section, there to show that the reset removes the layout section and nothing
  // beside it.
  WriteIniString(ini, QStringLiteral("GCOMM"), QStringLiteral("FileNameEXE"), QStringLiteral("x"));
  ResetLayout(ini);
  EXPECT_EQ(ReadLayout(ini), (QList<int>{233, 231, 73, 49, 255, 227, 110, 159, 129}));
  // ReadLayout would return the same nine numbers if the reset had written the defaults out.
  // Reading a key with a fallback of its own shows that it is really gone.
  EXPECT_EQ(ReadIniString(ini, QStringLiteral("PROPERTY_PRG"), QStringLiteral("TRUST"), QStringLiteral("gone")),
            QStringLiteral("gone"));
  EXPECT_EQ(ReadIniString(ini, QStringLiteral("GCOMM"), QStringLiteral("FileNameEXE"), QString()), QStringLiteral("x"));
  EXPECT_FALSE(HasStoredLayout(ini));
}

// One size saved is enough: the others read their defaults; a value that
// is no number is no size.
TEST(Layout, ASingleSizeSavedCounts) {
  test::TempFolder dir;
  const QString ini = dir(QStringLiteral("Zunt.ini"));
  // The three refusals differ from the accepted text in one point each: a value that is no number,
  // a key that is no size, and the right key in another section.
  for (const auto& [text, stored] : {std::pair{"[PROPERTY_PRG]\r\nOrdHeight=300\r\n", true},
                                     std::pair{"[PROPERTY_PRG]\r\nOrdHeight=tall\r\n", false},
                                     std::pair{"[PROPERTY_PRG]\r\nOther=300\r\n", false},
                                     std::pair{"[GCOMM]\r\nOrdHeight=300\r\n", false}}) {
    dir.Write(QStringLiteral("Zunt.ini"), text);
    EXPECT_EQ(HasStoredLayout(ini), stored) << text;
  }
  dir.Write(QStringLiteral("Zunt.ini"), "[PROPERTY_PRG]\r\nOrdHeight=300\r\n");
  // OrdHeight is the seventh size, so 300 takes the place of 110 and the other eight keep their
  // defaults.
  EXPECT_EQ(ReadLayout(ini), (QList<int>{233, 231, 73, 49, 255, 227, 300, 159, 129}));
}

TEST(SingleInstance, ASecondCopyIsRefusedAndAnotherNameStarts) {
  test::TempFolder dir;
  test::FakeDialogs dialogs;
  SingleInstanceGuard first(QStringLiteral("Zunt.exe"), dir.path());
  ASSERT_TRUE(first.Acquire(&dialogs));
  // Both guards live in one process and the second is still refused, so the lock belongs to the
  // guard that took it and not to the process.
  SingleInstanceGuard second(QStringLiteral("Zunt.exe"), dir.path());
  EXPECT_FALSE(second.Acquire(&dialogs));
  EXPECT_EQ(dialogs.shown, QStringList{QStringLiteral("Message: Одна копия приложения : \"Zunt.exe\" - уже работает")});
  // The name is part of the lock, so a program called differently starts in the same folder while
  // the first guard still holds its own.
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
  // Gives the path to user and group 65534, who are not the root user running the test, so the
  // folder and the lock count as somebody else's.
  const auto planted = [](const QString& path) {
    EXPECT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0) << path.toStdString();
  };
  ASSERT_TRUE(QDir().mkpath(temp(QStringLiteral("runtime-root"))));
  planted(temp(QStringLiteral("runtime-root")));
  // The five lines of a lock file: process number, program, host, machine and boot. Process 1 is
  // running and the other lines are true as well, so going by its content alone this lock looks
  // held.
  const QByteArray livePid1 = "1\n" + QFileInfo(QStringLiteral("/proc/1/exe")).symLinkTarget().section(u'/', -1).toUtf8() +
                              '\n' + QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' +
                              QSysInfo::bootUniqueId() + '\n';
  temp.Write(QStringLiteral("zunt.lock"), livePid1);
  planted(temp(QStringLiteral("zunt.lock")));
  // Set before any guard is made, since the guards below are given no folder and must find one
  // from these variables. Without XDG_RUNTIME_DIR Qt turns to its runtime folder under TMPDIR,
  // which is the planted one.
  test::Environment env;
  env.Set("XDG_RUNTIME_DIR", std::nullopt);
  env.Set("TMPDIR", temp.path());
  env.Set("XDG_CACHE_HOME", cache.path());
  {
    test::FakeDialogs dialogs;
    SingleInstanceGuard first(QStringLiteral("zunt"));
    EXPECT_TRUE(first.Acquire(&dialogs));
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.join(u'\n').toStdString();
    // The folder's name carries the user's number, so for root the lock is zunt-0/zunt.lock.
    EXPECT_TRUE(temp.Exists(QStringLiteral("zunt-%1/zunt.lock").arg(::geteuid())));
    SingleInstanceGuard second(QStringLiteral("zunt"));
    EXPECT_FALSE(second.Acquire(&dialogs));
    EXPECT_EQ(dialogs.shown, QStringList{QStringLiteral("Message: Одна копия приложения : \"zunt\" - уже работает")});
  }
  // The planted file is passed by, neither taken over nor removed.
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
  // The test process plays the live holder: its own number together with its own program name
  // describes a process that is really running.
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
    // Ten seconds is old enough for an empty or cut-short lock to count as abandoned. Cases with
    // complete content use 0, which shows that such a lock is judged at once, whatever its age.
    qint64 ageSeconds = 10;
    bool flocked = false;  // by a live holder (here: this process, through another descriptor)
  };
  // The process number alone does not decide. This process's number with its own program name is
  // held, but with "zunt" it belongs to a reused number and is removed. A lock held by flock stays
  // even when it names a process that is gone. An empty lock written just now is Unwritten to
  // ClearLeftLock, yet Acquire gets it by waiting.
  struct Case {
    const char* what;
    File lock;
    std::optional<File> rmlock;
    LeftLock left;
    bool taken;  // by Acquire, which waits for an unwritten lock to be judged
    // False for the case where a killed clearing left just its .rmlock behind.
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
    // Keeps the flocked files open, because closing a descriptor gives up its lock. An flock
    // belongs to the opened file, so one taken here conflicts with another descriptor even within
    // the same process.
    std::vector<std::unique_ptr<QFile>> holders;
    const auto layOut = [&](const QString& file, const File& f) {
      dir.Write(file, f.content);
      QFile touch(dir(file));
      ASSERT_TRUE(touch.open(QIODevice::ReadWrite));
      // Set after the content is written, since writing moves the time to now and would make the
      // lock look fresh.
      ASSERT_TRUE(touch.setFileTime(QDateTime::currentDateTime().addSecs(-f.ageSeconds), QFileDevice::FileModificationTime));
      if (!f.flocked) return;
      holders.push_back(std::make_unique<QFile>(dir(file)));
      ASSERT_TRUE(holders.back()->open(QIODevice::ReadOnly));
      // LOCK_NB makes the test fail at once, instead of hanging, if the file is locked already.
      ASSERT_EQ(::flock(holders.back()->handle(), LOCK_EX | LOCK_NB), 0);
    };
    const auto layOutAll = [&] {
      // Gives up the locks of the earlier layout before the files are written and locked again.
      holders.clear();
      if (c.lockThere) layOut(QStringLiteral("Zunt.lock"), c.lock);
      if (c.rmlock) layOut(QStringLiteral("Zunt.lock.rmlock"), *c.rmlock);
    };
    layOutAll();
    EXPECT_EQ(ClearLeftLock(path), c.left);
    // The lock file disappears when the answer is Removed and in no other case: Held and Unwritten
    // must leave it in place.
    EXPECT_EQ(QFileInfo::exists(path), c.lockThere && c.left != LeftLock::Removed);
    if (c.left == LeftLock::Removed || c.left == LeftLock::None)
      EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".rmlock")));

    // Laid out afresh, because ClearLeftLock may have removed the files and time has passed since
    // their age was set.
    layOutAll();
    const Workspace workspace(dir.path());
    WorkspaceLock lock(workspace);
    EXPECT_EQ(lock.Acquire(), c.taken);
    // Clearing a leftover .rmlock is no takeover: in the last case the lock is acquired, but there
    // was no lock file to take over.
    EXPECT_EQ(lock.TookOverLeftLock(), c.taken && c.lockThere);
  }
}

// What the program itself puts into the workspace, and into a game's folder
// beside the races, is a name no game or race can take.
TEST_F(LifecycleTest, EveryNameTheProgramPutsIntoTheWorkspaceIsReserved) {
  Start();
  NewGameNamed(QStringLiteral("Andromeda"));
  AddRace(QStringLiteral("Draco"), {}, QStringLiteral("pw"));
  SelectRace(QStringLiteral("Draco"));
  dialogs.okCancel = {true};
  ASSERT_TRUE(RunCommand(S(), [&] { MakeYourRace(S()); })) << dialogs.shown.join(u'\n').toStdString();
  // What counts here is the files these commands leave in the workspace and in the game's folder,
  // not their results.
  ASSERT_TRUE(RunCommand(S(), [&] {
    AddReminder(S(), QStringLiteral("01.01.2099|>10:00|>ход"));
    WriteMessageHistory(S().workspace, {QStringLiteral("ход")});
    NewLetter(S());
    ExportAllLetters(S());
    SaveGameInfo(S());
    OpenInEditor(S().Launching(), S().workspace, {QStringLiteral("x")});
  })) << dialogs.shown.join(u'\n').toStdString();
  WriteTextLines(JoinListFile(S()), {QStringLiteral("x")});
  CloseSession(S(), ReadLayout(Ini()));
  // Held until the end of the test, so that the lock file is in the folder when it is listed.
  WorkspaceLock lock(ws);
  ASSERT_TRUE(lock.Acquire());

  QStringList names = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  // The game's own folder is the one entry that is rightly a game's name.
  names.removeAll(QStringLiteral("Andromeda"));
  // Names that need not be on the disk at this moment are added by hand: the hand-over socket, the
  // store's journal and, below, the files of the old tables.
  names << QFileInfo(HandOverSocketNames(ws).value(0)).fileName() << kStoreFileName + QStringLiteral("-journal");
  for (const TableDef* table : schema::All())
    names << table->oldFile << table->name + QStringLiteral(".DBT") << table->name + QStringLiteral(".MDX");
  // Guards the check that follows: a name that was never made would not be tested, and the loop
  // over the names would pass without it.
  for (const QString& name : {kStoreFileName, QStringLiteral("Zunt.ini"), QStringLiteral("Zunt.lock"),
                              QStringLiteral("!Alarm.txt"), QStringLiteral("!MyMess.txt"), QStringLiteral("~temp.txt"),
                              QStringLiteral("~ListRep.!!!")})
    EXPECT_TRUE(names.contains(name)) << name.toStdString() << " was not made: " << names.join(u' ').toStdString();
  for (const QString& name : names) EXPECT_TRUE(IsReservedGameName(name)) << name.toStdString();

  QStringList inGame = QDir(dir(QStringLiteral("Andromeda"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  inGame.removeAll(QStringLiteral("Draco"));
  // The same guard for the game's folder, where an almost empty list would prove nothing.
  EXPECT_GE(inGame.size(), 6) << inGame.join(u' ').toStdString();
  for (const QString& name : inGame) EXPECT_TRUE(IsReservedRaceName(QStringLiteral("Andromeda"), name)) << name.toStdString();
  // A race's own folders are no race of the game either.
  for (const QString& name : QDir(dir(QStringLiteral("Andromeda/Draco"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    EXPECT_TRUE(IsReservedRaceName(QStringLiteral("Andromeda"), name)) << name.toStdString();
}

TEST(RaceColours, FollowUnansweredLettersDeadRacesAndYourRace) {
  // A rip that differs from race marks the race as dead. Unanswered letters come first: with yes
  // at 1 the text is red and bold even for Vega_RIP. Otherwise a dead race is grey and not bold
  // though name is true, and for a living race that is not yours name alone decides bold. Your own
  // race gets a background, aqua when yes is 1 and blue when it is 0.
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
