/*
 * Checks how games are created, selected, edited and deleted, and how the races, mails, treaties
 * and options that hang on a game follow it. The tests run against a session with a real store and
 * folder, where a scripted dialog object hands out queued answers and records what was shown, so
 * message order is checked along with rows and files. Commands go through RunCommand, which
 * reports a refusal as a message and a false result, and which first stores a row still being
 * edited. Selecting a game reloads its settings file and moves to the player's race, so the tests
 * write settings first and select afterwards. A derived fixture adds two games with matching
 * records for the deletion tests.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "app/ini_file.h"
#include "app/text_files.h"
#include "correspondence/letter_templates.h"
#include "commands/games/games.h"
#include "commands/games/maintenance.h"
#include "commands/session/refresh.h"
#include "support/session_fixture.h"

namespace zunt {
namespace {

using test::SessionTest;
const QString kGame = QStringLiteral("GAME");

// Adds nothing to the shared fixture; it gives these tests their own suite name and a starting
// point without any games.
class GamesTest : public SessionTest {};

TEST_F(GamesTest, NewGameStoresTheTrimmedNameWithItsDefaultsFolderAndSettingsFile) {
  WriteIniString(ws.ProgramSettingsFile(), QStringLiteral("GAMESERVER"), QStringLiteral("OrdersEmail"),
                 QStringLiteral("server@galaxy.example"));
  // The session is started again after the program settings were written, so the game below is
  // created by a session that began with the server address already in the file.
  session.reset();
  Start();
  NewGameNamed(QStringLiteral("  Андромеда  "));
  EXPECT_EQ(dialogs.shown, QStringList{QStringLiteral("Input: Новая игра | Введите имя партии | ")});
  Table& g = T().games;
  EXPECT_EQ(g.Text(kGame), QStringLiteral("Андромеда"));
  // The upper-case form kept beside the name lets a clash be found whatever the letter case:
  // "alpha" and "Alpha" both become "ALPHA".
  EXPECT_EQ(g.Text(QStringLiteral("GAMEINDEX")), QStringLiteral("АНДРОМЕДА"));
  EXPECT_EQ(g.Number(QStringLiteral("CODE")), 0.0);
  EXPECT_EQ(g.Text(QStringLiteral("EMAILORD")), QStringLiteral("server@galaxy.example"));
  EXPECT_EQ(g.Text(QStringLiteral("EMAILMAIL")), QStringLiteral("server@galaxy.example"));
  EXPECT_EQ(g.Text(QStringLiteral("TOPICORD")), QStringLiteral("Galaxy PLUS"));
  EXPECT_EQ(g.Text(QStringLiteral("TOPICMAIL")), QStringLiteral("Galaxy PLUS"));
  EXPECT_EQ(g.Integer(QStringLiteral("CHARINTO")), 2);
  EXPECT_EQ(g.Lines(QStringLiteral("LETTER")), DefaultLetterTemplate());
  // Pins the template's length too, since the comparison above would also hold if both sides were
  // empty.
  EXPECT_EQ(DefaultLetterTemplate().size(), 10);
  EXPECT_TRUE(dir.Exists(QStringLiteral("Андромеда")));
  EXPECT_EQ(ReadIniString(dir(QStringLiteral("Андромеда/Андромеда.ini")), QStringLiteral("COMMON"),
                          QStringLiteral("CreateThisFile"), QString()),
            QStringLiteral("06.04.2002 10:00:00"));
  // Creating a game opens the insert permission for the command alone; left open, it would let a
  // plain insert on the table through afterwards.
  EXPECT_FALSE(S().insertAllowed);
}

TEST_F(GamesTest, NewGameCancelledBlankOrRefusedAddsNothing) {
  NewGameNamed(QStringLiteral("Alpha"));
  // A missing answer stands for a cancelled input box, and an empty message means the input box is
  // the one dialog expected.
  struct Case {
    std::optional<QString> answer;
    QString message;
  } cases[] = {
      {std::nullopt, {}},
      {QStringLiteral("   "), {}},
      {QStringLiteral(" alpha "), QStringLiteral("Игра с именем \"alpha\" уже есть в списке. Выберите другое имя.")},
      {QStringLiteral("a/b"), QStringLiteral("Имя \"a/b\" не годится для имени каталога или файла (пустое, \".\", \"..\", длиннее 255 байт или содержит / \\ : или управляющие символы)")},
      {QStringLiteral(".."), QStringLiteral("Имя \"..\" не годится для имени каталога или файла (пустое, \".\", \"..\", длиннее 255 байт или содержит / \\ : или управляющие символы)")},
      // The settings would become a folder, and the store or the import
      // folder a game's.
      {QStringLiteral("zunt.INI"), QStringLiteral("Имя \"zunt.INI\" занято самой программой в рабочем каталоге и не годится для имени игры")},
      {QStringLiteral("Zunt.db"), QStringLiteral("Имя \"Zunt.db\" занято самой программой в рабочем каталоге и не годится для имени игры")},
      {QStringLiteral("!!import"), QStringLiteral("Имя \"!!import\" занято самой программой в рабочем каталоге и не годится для имени игры")},
  };
  for (const auto& c : cases) {
    ClearShown();
    // The answer has to be queued before the command runs, because the command asks for it while
    // running. One answer per case keeps the cases apart.
    dialogs.inputs.push_back(c.answer);
    RunCommand(S(), [&] { NewGame(S()); });
    QStringList expected{QStringLiteral("Input: Новая игра | Введите имя партии | ")};
    if (!c.message.isEmpty()) expected << QStringLiteral("Message: ") + c.message;
    EXPECT_EQ(dialogs.shown, expected);
    // The one row is Alpha, made before the loop. " alpha " is trimmed to "alpha" and then clashes
    // with it, so the count stays at 1 after that case as well.
    EXPECT_EQ(CountRows(QStringLiteral("games")), 1);
    EXPECT_FALSE(S().insertAllowed);
    // A refused name must not leave a half-made row behind: the next command would try to store
    // that row before doing its own work.
    EXPECT_FALSE(T().games.IsEditing());
  }
  EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("../b")));
  EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("zunt.INI")));
}

TEST_F(GamesTest, InsertsOutsideTheCommandsAreRefused) {
  // Calls the table directly, without the menu command that grants the insert permission. The
  // refusal surfaces through RunCommand as a message and a false result.
  EXPECT_FALSE(RunCommand(S(), [&] { T().games.Insert(); }));
  NewGameNamed(QStringLiteral("Alpha"));
  EXPECT_FALSE(RunCommand(S(), [&] { T().races.Insert(); }));
  // Just the first entry is compared, because creating Alpha adds its own input box to the list
  // between the two refusals.
  EXPECT_EQ(dialogs.shown.mid(0, 1),
            QStringList{QStringLiteral("Message: Для ввода новой партии - выберите соотв. пункт меню")});
  EXPECT_EQ(dialogs.shown.last(), QStringLiteral("Message: Для ввода нового списка рас - выберите соотв. пункт меню"));
  EXPECT_EQ(CountRows(QStringLiteral("games")), 1);
  EXPECT_EQ(CountRows(QStringLiteral("Races")), 0);
}

// A turn time is stored as hh:mm or hh:mm:ss; any other form is refused
// with the field's name, and the time stored before stays.
TEST_F(GamesTest, StoringNormalisesTheTurnTimeOrRefusesIt) {
  NewGameNamed(QStringLiteral("Alpha"));
  Table& g = T().games;
  const QString timeTurn = QStringLiteral("TIMETURN");
  // The order matters: accepted values come first and end with 18:00, so each refused value must
  // leave 18:00 in place. A dot is turned into a colon and outer blanks are dropped, while an
  // empty text is allowed and clears the time. "9:30" fails for its one-digit hour, "24:00" and
  // "23:60" for their range.
  const struct {
    const char* typed;
    const char* stored;  // nullptr: refused
  } cases[] = {
      {"12.30", "12:30"}, {" 21:00 ", "21:00"}, {"08:00:30", "08:00:30"}, {"", ""},     {"18:00", "18:00"},
      {"9:30", nullptr},  {"24:00", nullptr},   {"23:60", nullptr},       {"ab", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    ClearShown();
    // Read before the edit starts, since the field shows the typed text as soon as SetValue has
    // run.
    const QString before = g.Text(timeTurn);
    const QString typed = QString::fromLatin1(c.typed);
    const bool stored = RunCommand(S(), [&] {
      g.SetValue(timeTurn, typed);
      g.Post();
    });
    if (c.stored) {
      EXPECT_TRUE(stored);
      EXPECT_EQ(g.Text(timeTurn), QString::fromLatin1(c.stored));
      EXPECT_TRUE(dialogs.shown.isEmpty());
      continue;
    }
    EXPECT_FALSE(stored);
    EXPECT_EQ(dialogs.shown, QStringList{QStringLiteral("Message: Неверное время : \"") + typed +
                                         QStringLiteral("\" (поле \"ВремяХода\"). Время пишется так : 09:30")});
    // After a refusal the row is still in editing with the bad text in it. Cancelling brings the
    // stored time back and keeps the next RunCommand from tripping over the unfinished row.
    g.Cancel();
    EXPECT_EQ(g.Text(timeTurn), before);
  }
  // Asks the database itself, so the check does not rest on what the table object holds in memory.
  EXPECT_EQ(CountRows(QStringLiteral("games"), QStringLiteral("WHERE TIMETURN = '18:00'")), 1);

  // A time kept in an older form stays through stores of other fields.
  const Table::Rule rule = g.beforePost;
  // The rule would refuse "7:30", so it is taken off to plant such a value and put back before the
  // real check. The later store changes another field, and the old time has to pass untouched.
  g.beforePost = nullptr;
  g.SetValue(timeTurn, QStringLiteral("7:30"));
  g.Post();
  g.beforePost = rule;
  ASSERT_TRUE(RunCommand(S(), [&] {
    g.SetValue(QStringLiteral("PRIM"), QStringLiteral("ходы по вечерам"));
    g.Post();
  }));
  EXPECT_EQ(g.Text(timeTurn), QStringLiteral("7:30"));
}

TEST_F(GamesTest, StoringAnOptionLooksUpItsName) {
  NewGameNamed(QStringLiteral("Alpha"));
  T().catalogue.Append({5, QStringLiteral("Тайные союзы")});
  Table& o = T().options;
  for (const auto& [code, name] : {std::pair{5, "Тайные союзы"}, std::pair{0, "???"}, std::pair{9, "???"}}) {
    o.Insert();
    // The code is all that is set here. The name comes from the catalogue when the row is stored,
    // the game from the current selection, and the YES flag from its default.
    o.SetValue(QStringLiteral("CODEOPTION"), code);
    o.Post();
    EXPECT_EQ(o.Text(QStringLiteral("NAMEOPTION")), QString::fromUtf8(name));
    EXPECT_EQ(o.Text(kGame), QStringLiteral("Alpha"));
    EXPECT_TRUE(o.Flag(QStringLiteral("YES")));
  }
}

TEST_F(GamesTest, CountRacesOfGameBindsTheName) {
  // Each game gets two races, six in all. The names hold a single quote, double quotes and
  // neither, so a name pasted into the SQL text would break the statement or change its meaning.
  for (const QString& game : {QStringLiteral("O'Neil"), QStringLiteral("Say \"hi\""), QStringLiteral("Plain")}) {
    NewGameNamed(game);
    AddRace(QStringLiteral("A"));
    AddRace(QStringLiteral("B"));
  }
  EXPECT_EQ(CountRacesOfGame(*S().store, QStringLiteral("O'Neil")), 2);
  EXPECT_EQ(CountRacesOfGame(*S().store, QStringLiteral("Say \"hi\"")), 2);
  // As a bound value this is merely a name no game has, giving 0. Pasted between quotes it would
  // turn the condition into one that is true for each of the six races.
  EXPECT_EQ(CountRacesOfGame(*S().store, QStringLiteral("' OR 1=1 --")), 0);
  // Selecting the game filters the race table by the same awkward name, so this covers the view as
  // well as the counting function.
  SelectGame(QStringLiteral("O'Neil"));
  EXPECT_EQ(T().races.Count(), 2);
}

TEST_F(GamesTest, WithNoGamesEverythingIsEmptyAndTheGeneralNotesShow) {
  // With no game selected, the notes and report folders lie directly in the working folder; once
  // Alpha exists, the notes folder moves under Alpha.
  EXPECT_EQ(S().views.notes.folder, dir(QStringLiteral("!ANY/")));
  EXPECT_TRUE(S().yourRace.isEmpty());
  EXPECT_TRUE(T().races.IsEmpty());
  EXPECT_EQ(S().views.reportDialogFolder, dir(QStringLiteral("!!Import/")));
  NewGameNamed(QStringLiteral("Alpha"));
  EXPECT_EQ(S().views.notes.folder, dir(QStringLiteral("Alpha/!ANY/")));
  // Setting the flag does not move the folder by itself; ChooseNotesFolder has to run to work it
  // out again. The flag then wins over the selected game.
  S().views.notes.general = true;
  ChooseNotesFolder(S());
  EXPECT_EQ(S().views.notes.folder, dir(QStringLiteral("!ANY/")));
}

TEST_F(GamesTest, SelectingAGameGoesToYourRaceOrStaysForAMissingOne) {
  NewGameNamed(QStringLiteral("Alpha"));
  AddRace(QStringLiteral("Aqua"));
  AddRace(QStringLiteral("Vega"));
  NewGameNamed(QStringLiteral("Beta"));
  AddRace(QStringLiteral("Orion"));
  // Beta is selected at this point, so these values reach the session when SelectGame loads each
  // game's settings further down.
  WriteIniString(ws.GameSettingsFile(QStringLiteral("Alpha")), QStringLiteral("NOW"), QStringLiteral("YouRaceNow"),
                 QStringLiteral("Vega"));
  WriteIniString(ws.GameSettingsFile(QStringLiteral("Alpha")), QStringLiteral("NOW"),
                 QStringLiteral("YourNickInTeamNow"), QStringLiteral("nick"));
  WriteIniString(ws.GameSettingsFile(QStringLiteral("Beta")), QStringLiteral("NOW"), QStringLiteral("YouRaceNow"),
                 QStringLiteral("Missing"));
  SelectGame(QStringLiteral("Alpha"));
  EXPECT_EQ(S().yourRace, QStringLiteral("Vega"));
  EXPECT_EQ(S().nick, QStringLiteral("nick"));
  EXPECT_EQ(S().Race(), QStringLiteral("Vega"));
  EXPECT_EQ(S().views.reportDialogFolder, dir(QStringLiteral("Alpha/Vega/")));
  EXPECT_EQ(ApplicationTitle(S()), QStringLiteral("[Alpha] Vega"));
  // Looking up the player's race must leave the race list in its name order.
  EXPECT_EQ(T().races.Index(), QStringLiteral("RACEINDEX"));
  SelectGame(QStringLiteral("Beta"));
  // The configured name is kept although no such race exists, while the selection stays on Orion.
  // Reports then fall back to the import folder, since there is no own race whose folder could be
  // used.
  EXPECT_EQ(S().yourRace, QStringLiteral("Missing"));
  EXPECT_EQ(S().Race(), QStringLiteral("Orion"));
  EXPECT_EQ(S().views.reportDialogFolder, dir(QStringLiteral("!!Import/")));
}

TEST_F(GamesTest, AnOldPlainPasswordMovesIntoTheRaceRecord) {
  NewGameNamed(QStringLiteral("Alpha"));
  AddRace(QStringLiteral("Vega"));
  const QString file = ws.GameSettingsFile(QStringLiteral("Alpha"));
  WriteIniString(file, QStringLiteral("NOW"), QStringLiteral("YouRaceNow"), QStringLiteral("Vega"));
  // The blanks around the password are there to show that it is trimmed on its way into the race
  // record.
  WriteIniString(file, QStringLiteral("NOW"), QStringLiteral("YouRacePswNow"), QStringLiteral(" s3cret "));
  RefreshGame(S());
  EXPECT_EQ(S().yourRacePassword, QStringLiteral("s3cret"));
  EXPECT_EQ(T().races.Text(QStringLiteral("PSW")), QStringLiteral("s3cret"));
  // Searches the whole file for the key's name, so a key left behind with an empty value would
  // fail too.
  EXPECT_FALSE(ReadTextLines(file)->join(u'\n').contains(QStringLiteral("YouRacePswNow")));
  // The second refresh finds no password in the settings file, so the value must now come from the
  // race record.
  RefreshGame(S());
  EXPECT_EQ(S().yourRacePassword, QStringLiteral("s3cret"));

  // A password for a race that is not in the list stays where it is.
  WriteIniString(file, QStringLiteral("NOW"), QStringLiteral("YouRaceNow"), QStringLiteral("Gone"));
  WriteIniString(file, QStringLiteral("NOW"), QStringLiteral("YouRacePswNow"), QStringLiteral("kept"));
  RefreshGame(S());
  // The session still uses the password from the file; there is no race record to move it to, and
  // removing the key would lose it.
  EXPECT_EQ(S().yourRacePassword, QStringLiteral("kept"));
  EXPECT_EQ(ReadIniString(file, QStringLiteral("NOW"), QStringLiteral("YouRacePswNow"), QString()), QStringLiteral("kept"));
}

// Sets up two games, each with one race, one mail, one treaty and one option. The mail, treaty and
// option rows differ in nothing but the game name, so a deletion that reaches too far shows up as
// a missing Beta row, and one that stops short as a leftover Alpha row. Each test starts with
// Alpha selected and no dialogs recorded.
class DeleteGameTest : public SessionTest {
 protected:
  void SetUp() override {
    // Must come first: the base sets up the session and store that the calls below use.
    SessionTest::SetUp();
    NewGameNamed(QStringLiteral("Alpha"));
    // The password is set so that the archive test can check that it does not appear in the race
    // list.
    AddRace(QStringLiteral("Vega"), QStringLiteral("Vega"), QStringLiteral("pw"));
    NewGameNamed(QStringLiteral("Beta"));
    AddRace(QStringLiteral("Orion"));
    for (const char* game : {"Alpha", "Beta"}) {
      // These rows go straight into the store, which avoids the insert permission and the rules of
      // the tables.
      S().store->Run(QStringLiteral("INSERT INTO Mails (GAME, NUM, RACEFROM, RACETO, NUMTURN, DATE99, MAIL) "
                                    "VALUES (?, 1, 'Vega', 'Orion', 5, '2002-02-01', 'Привет')"),
                     {QString::fromLatin1(game)});
      S().store->Run(QStringLiteral("INSERT INTO trusts (GAME, RACE1, RACE2, TURN1, TURN2, PRIM, TRUST) "
                                    "VALUES (?, 'Vega', 'Orion', 5, 15, 'Заключен?', 'Текст')"),
                     {QString::fromLatin1(game)});
      S().store->Run(QStringLiteral("INSERT INTO OptGame (GAME, CODEOPTION, NAMEOPTION) VALUES (?, 1, 'x')"),
                     {QString::fromLatin1(game)});
    }
    SelectGame(QStringLiteral("Alpha"));
    ClearShown();
  }
};

TEST_F(DeleteGameTest, CancelAtEitherQuestionDeletesAndWritesNothing) {
  // The first script refuses the first question, the second accepts it and refuses the next. The
  // number of answers thus equals the number of questions that should appear.
  for (const auto& answers : {std::deque<bool>{false}, std::deque<bool>{true, false}}) {
    ClearShown();
    dialogs.okCancel = answers;
    RunCommand(S(), [&] { DeleteSelectedGame(S()); });
    QStringList expected{QStringLiteral("Beep: default"),
                         QStringLiteral("OkCancel(confirmation): Вы желаете удалить игру из списка ?")};
    if (answers.size() == 2)
      expected << QStringLiteral("OkCancel(warning): Последний раз спрашиваю. Удалить игру ?");
    expected << QStringLiteral("Message: Отказ Пользователя от удаления");
    EXPECT_EQ(dialogs.shown, expected);
    EXPECT_EQ(CountRows(QStringLiteral("games")), 2);
    EXPECT_EQ(CountRows(QStringLiteral("Races")), 2);
    // The archive is written after both questions are accepted, so a refusal must not leave even
    // its folder behind.
    EXPECT_FALSE(dir.Exists(QStringLiteral("Alpha/!!SYS")));
  }
}

TEST_F(DeleteGameTest, WritesTheArchiveThenRemovesOnlyThatGamesRecords) {
  dialogs.okCancel = {true, true};
  ASSERT_TRUE(RunCommand(S(), [&] { DeleteSelectedGame(S()); }));
  EXPECT_EQ(dialogs.shown.last(), QStringLiteral("Message: Готово! Но Каталог с игрой удалите самостоятельно !"));
  for (const char* table : {"games", "Races", "Mails", "trusts", "OptGame"})
    EXPECT_EQ(CountRows(QString::fromLatin1(table), QStringLiteral("WHERE GAME = 'Alpha'")), 0) << table;
  for (const char* table : {"games", "Races", "Mails", "trusts", "OptGame"})
    EXPECT_EQ(CountRows(QString::fromLatin1(table), QStringLiteral("WHERE GAME = 'Beta'")), 1) << table;
  // With Alpha gone, the selection moves to the remaining game and its race without a further
  // call.
  EXPECT_EQ(S().Game(), QStringLiteral("Beta"));
  EXPECT_EQ(S().Race(), QStringLiteral("Orion"));
  // File names are built from the record: turn 5 becomes 005, mail number 1 becomes 0001, and the
  // date is written day first. In the treaty's name the question mark, which not every file system
  // accepts, is replaced by "ли", turning "Заключен?" into "Заключенли".
  for (const char* file : {"!!SYS/GameMyInfo.txt", "!!SYS/GameGMInfo.txt", "!!SYS/GameLetter.txt",
                           "!!SYS/RacesList.txt", "!!SYS/RacesPrim.txt",
                           "!!MAIL/Alpha_m_Vega_Orion_turn005_0001_01_02_2002.txt",
                           "!!TRUST/Alpha_t_Vega_Orion_[turn1=005_turn2=015]_()_Заключенли.txt"})
    EXPECT_TRUE(dir.Exists(QStringLiteral("Alpha/") + QString::fromUtf8(file))) << file;
  const QStringList races = *ReadTextLines(dir(QStringLiteral("Alpha/!!SYS/RacesList.txt")));
  // The race rows start after four heading lines. The two-character password appears as six stars,
  // so the list gives away neither its text nor its length.
  EXPECT_EQ(races.at(4), QStringLiteral("Vega                |Vega                            |******"));
  EXPECT_FALSE(races.join(u'\n').contains(QStringLiteral("pw")));
  // The stored text comes out with one byte per letter and a CR LF ending, not as UTF-8, which
  // would need two bytes for each of these letters.
  EXPECT_EQ(dir.Read(QStringLiteral("Alpha/!!MAIL/Alpha_m_Vega_Orion_turn005_0001_01_02_2002.txt")),
            QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2\r\n"));
  // Letters and treaties are the player's alone.
  for (const char* file : {"!!MAIL/Alpha_m_Vega_Orion_turn005_0001_01_02_2002.txt",
                           "!!TRUST/Alpha_t_Vega_Orion_[turn1=005_turn2=015]_()_Заключенли.txt"})
    EXPECT_EQ(QFileInfo(dir(QStringLiteral("Alpha/") + QString::fromUtf8(file))).permissions() & 0xF0FF,  // without the bits of this process
              QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        << file;
}

TEST_F(DeleteGameTest, AFailedArchiveStopsTheDeletion) {
  // A plain file takes the place of the archive folder, so the folder cannot be created and the
  // archive fails after both questions were accepted.
  dir.Write(QStringLiteral("Alpha/!!SYS"), "a file where the folder should be");
  dialogs.okCancel = {true, true};
  EXPECT_FALSE(RunCommand(S(), [&] { DeleteSelectedGame(S()); }));
  EXPECT_TRUE(dialogs.shown.last().startsWith(QStringLiteral("ErrorBox: ")));
  // The archive comes before the first delete. If records went first, a failure here would lose
  // them with no copy on disk.
  EXPECT_EQ(CountRows(QStringLiteral("games")), 2);
  EXPECT_EQ(CountRows(QStringLiteral("Mails"), QStringLiteral("WHERE GAME = 'Alpha'")), 1);
}

TEST_F(DeleteGameTest, DeletingTheOnlyGameLeavesEverythingEmpty) {
  // Two answers for each of the two deletions. The first removes Alpha and moves to Beta, which
  // the second then removes without any selection in between.
  dialogs.okCancel = {true, true, true, true};
  RunCommand(S(), [&] { DeleteSelectedGame(S()); });
  RunCommand(S(), [&] { DeleteSelectedGame(S()); });
  EXPECT_EQ(CountRows(QStringLiteral("games")), 0);
  EXPECT_TRUE(T().games.IsEmpty());
  EXPECT_TRUE(T().races.IsEmpty());
  EXPECT_TRUE(T().mails.IsEmpty());
  EXPECT_TRUE(S().yourRace.isEmpty());
  EXPECT_EQ(S().views.notes.folder, dir(QStringLiteral("!ANY/")));
  // The last game is archived like any other, even though nothing is left to select afterwards.
  EXPECT_TRUE(dir.Exists(QStringLiteral("Beta/!!SYS/GameMyInfo.txt")));
  EXPECT_EQ(dialogs.shown.last(), QStringLiteral("Message: Готово! Но Каталог с игрой удалите самостоятельно !"));
}

TEST_F(GamesTest, TheServicePageStaysClosed) {
  EXPECT_TRUE(AllowGamePage(S(), 0));
  EXPECT_FALSE(AllowGamePage(S(), kServicePage));
  EXPECT_EQ(dialogs.shown, QStringList{QStringLiteral("Message: Там нет ничего интересного :)")});
}

TEST_F(GamesTest, AHalfEditedRowThatBreaksARuleStopsTheCommand) {
  NewGameNamed(QStringLiteral("Alpha"));
  // The permission is open just long enough to begin the row. The row then stays in editing with a
  // name whose upper-case form "ALPHA" is already taken.
  S().insertAllowed = true;
  T().games.Insert();
  S().insertAllowed = false;
  T().games.SetValue(kGame, QStringLiteral("alpha"));
  ClearShown();
  bool ran = false;
  // RunCommand stores the pending row before it calls the body. The name rule refuses the row, so
  // the body must not run at all.
  EXPECT_FALSE(RunCommand(S(), [&] { ran = true; }));
  EXPECT_FALSE(ran);
  EXPECT_EQ(dialogs.shown,
            QStringList{QStringLiteral("Message: Игра с именем \"alpha\" уже есть в списке. Выберите другое имя.")});
  // The row stays open, so the user can correct the name or cancel without losing what was typed.
  EXPECT_TRUE(T().games.IsEditing());
}

// A name that is no folder name (from old tables taken over) has no folder
// to archive into: the player is told so, and the records still go.
TEST_F(DeleteGameTest, AGameWhoseNameIsNoFolderNameIsDeletedWithoutItsArchive) {
  // NewGame refuses a name with a slash, so the row is written directly. The upper-case index has
  // to be supplied by hand, as no table rule fills it here.
  S().store->Run(QStringLiteral("INSERT INTO games (GAME, GAMEINDEX) VALUES ('Old/Game', 'OLD/GAME')"));
  S().store->Run(QStringLiteral("INSERT INTO Races (GAME, RACE, RACEINDEX) VALUES ('Old/Game', 'Vega', 'VEGA')"));
  T().games.SetIndex(fields::kGameIndex);  // read the view anew
  SelectGame(QStringLiteral("Old/Game"));
  ClearShown();
  dialogs.okCancel = {true, true};
  ASSERT_TRUE(RunCommand(S(), [&] { DeleteSelectedGame(S()); })) << dialogs.shown.join(u'\n').toStdString();
  // The whole sequence is compared: the notice about the missing archive comes after both
  // questions and before the closing message, and the command still succeeds.
  EXPECT_EQ(dialogs.shown,
            (QStringList{QStringLiteral("Beep: default"),
                         QStringLiteral("OkCancel(confirmation): Вы желаете удалить игру из списка ?"),
                         QStringLiteral("OkCancel(warning): Последний раз спрашиваю. Удалить игру ?"),
                         QStringLiteral("Message: Имя \"Old/Game\" не годится для имени каталога или файла (пустое, \".\", \"..\", "
                                        "длиннее 255 байт или содержит / \\ : или управляющие символы)\nАрхив игры не записан; записи игры будут удалены."),
                         QStringLiteral("Beep: default"),
                         QStringLiteral("Message: Готово! Но Каталог с игрой удалите самостоятельно !")}));
  EXPECT_EQ(CountRows(QStringLiteral("games"), QStringLiteral("WHERE GAME = 'Old/Game'")), 0);
  EXPECT_EQ(CountRows(QStringLiteral("Races"), QStringLiteral("WHERE GAME = 'Old/Game'")), 0);
  // If the slash were taken as a path separator, archiving would have created a folder "Old" with
  // "Game" inside it.
  EXPECT_FALSE(dir.Exists(QStringLiteral("Old")));
}

// The title and the race captions name the game and race shown, also when
// the player's race of the new game is not in its list, and nothing after
// everything was deleted; the order warning goes with its race.
TEST_F(GamesTest, TheTitleAndRaceCaptionsNeverNameAnotherGamesRace) {
  NewGameNamed(QStringLiteral("Alpha"));
  AddRace(QStringLiteral("Vega"));
  NewGameNamed(QStringLiteral("Beta"));
  AddRace(QStringLiteral("Orion"));
  WriteIniString(ws.GameSettingsFile(QStringLiteral("Alpha")), QStringLiteral("NOW"), QStringLiteral("YouRaceNow"),
                 QStringLiteral("Vega"));
  SelectGame(QStringLiteral("Alpha"));
  EXPECT_EQ(ApplicationTitle(S()), QStringLiteral("[Alpha] Vega"));
  EXPECT_TRUE(NoOrderWarning(S()));  // the player's own race has no order
  SelectGame(QStringLiteral("Beta"));  // its player's race is unknown
  // Beta's settings name no player's race, so the title must take the race shown, Orion, and not
  // keep Vega from the game before.
  EXPECT_EQ(ApplicationTitle(S()), QStringLiteral("[Beta] Orion"));
  EXPECT_EQ(RaceInfoCaption(S()), QStringLiteral("Информация по расе : Orion "));
  EXPECT_EQ(RaceLetterCaption(S()), QStringLiteral("Шаблон письма (от имени расы : Orion) "));
  // The warning concerns the player's own race; Orion is not known to be that, so the warning
  // raised for Vega has to go.
  EXPECT_FALSE(NoOrderWarning(S()));
  // Goes back to Alpha so that the own race and its warning are current again; the checks after
  // the deletion then show that both are cleared.
  SelectGame(QStringLiteral("Alpha"));
  dialogs.okCancel = {true, true};
  ASSERT_TRUE(RunCommand(S(), [&] { DeleteEverything(S()); }));
  // With no game left the title falls back to the program's bare name, while the race caption
  // keeps its wording around an empty name.
  EXPECT_EQ(ApplicationTitle(S()), QStringLiteral("Zunt"));
  EXPECT_EQ(RaceInfoCaption(S()), QStringLiteral("Информация по расе :  "));
  EXPECT_FALSE(NoOrderWarning(S()));
}

}  // namespace
}  // namespace zunt
