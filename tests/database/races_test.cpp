/*
 * Tests the race commands on a game with four races: choosing the player's race, passwords shared
 * with the client's settings file, search, filters, clearing the list and the marks for unanswered
 * letters. Most tests queue answers in the fake dialogs, run a command and then compare the dialog
 * log, the tables and the files on disk. The later part checks the letter marks by comparison: two
 * workspaces are filled alike, one runs a plain cursor walk kept here as the reference, the other
 * runs the real command, and both must end with the same marks and the same visible state.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

#include "app/ini_file.h"
#include "app/text_files.h"
#include "commands/games/races.h"
#include "commands/session/refresh.h"
#include "orders/client_settings.h"
#include "support/session_fixture.h"

namespace zunt {
namespace {

const QString kPsw = QStringLiteral("PSW");

class RacesTest : public test::SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    NewGameNamed(QStringLiteral("Alpha"));
    T().games.SetLines(QStringLiteral("LETTER"), {QStringLiteral("Шаблон игры ###1")});
    // The template has to be stored on the game before a race is made the player's own, as a race
    // without a letter takes its template from here.
    T().games.Post();
    // The races are added out of alphabetical order, so record order (Aqua, Vega, Abba, Lyra) and
    // name order (Abba, Aqua, Lyra, Vega) can be told apart.
    AddRace(QStringLiteral("Aqua"));
    AddRace(QStringLiteral("Vega"));
    AddRace(QStringLiteral("Abba"));
    AddRace(QStringLiteral("Lyra"));
    ClearShown();
  }
  QString ClientFile(const char* race) { return dir(QStringLiteral("Alpha/%1/GComm.ini").arg(QString::fromLatin1(race))); }
  QString SettingsFile() { return dir(QStringLiteral("Alpha/Alpha.ini")); }
  // A failed ASSERT_TRUE inside a helper returns from the helper alone, so the calling test goes
  // on with its own checks after a failed command.
  void Make() { ASSERT_TRUE(RunCommand(S(), [&] { MakeYourRace(S()); })) << dialogs.shown.join(u'\n').toStdString(); }
};

TEST_F(RacesTest, ClientPasswordIsOfferedAndKeptWithoutFurtherQuestions) {
  // The client's file knows the password while the race record does not. The prompt therefore
  // offers it as the start value, and since the accepted answer matches what the client has, no
  // question about updating the client follows.
  WriteClientPassword(ws, QStringLiteral("Alpha"), QStringLiteral("Vega"), QStringLiteral("fromclient"));
  SelectRace(QStringLiteral("Vega"));
  dialogs.inputs.push_back(QStringLiteral("fromclient"));
  Make();
  // The last part of a logged input is the value offered, not the answer given. Here the two are
  // equal; where "  new pw " is typed further down, the log ends with nothing after the bar.
  EXPECT_EQ(dialogs.shown,
            QStringList{QStringLiteral("Input(secret): Пароль этой расы не задан | Введите пароль :  | fromclient")});
  EXPECT_EQ(T().races.Text(kPsw), QStringLiteral("fromclient"));
  EXPECT_EQ(S().yourRace, QStringLiteral("Vega"));
  EXPECT_EQ(S().yourRacePassword, QStringLiteral("fromclient"));
  for (const char* folder : {"Alpha/Vega/!!ORD", "Alpha/Vega/!!SYS"}) EXPECT_TRUE(dir.Exists(QString::fromLatin1(folder)));
  EXPECT_EQ(ReadIniString(SettingsFile(), QStringLiteral("NOW"), QStringLiteral("YouRaceNow"), QString()), QStringLiteral("Vega"));
  // The game settings file keeps no copy of the password.
  EXPECT_FALSE(ReadTextLines(SettingsFile())->join(u'\n').contains(QStringLiteral("fromclient")));
}

// The client's settings hold the password: private at every write, also
// when the file was readable by others before.
TEST_F(RacesTest, TheClientsSettingsAreWrittenForThePlayerAlone) {
  dir.Write(QStringLiteral("Alpha/Vega/GComm.ini"), "[Common]\r\nOwnKey=1\r\n");
  // Starts from a file that everyone may read, so a write that merely kept the existing mode would
  // fail the check for 0600.
  ASSERT_EQ(::chmod(QFile::encodeName(ClientFile("Vega")).constData(), 0644), 0);
  for (const auto& write : std::initializer_list<std::function<void()>>{
           [&] { WriteClientPassword(ws, QStringLiteral("Alpha"), QStringLiteral("Vega"), QStringLiteral("pw")); },
           [&] { AutoConfigureClient(ws, QStringLiteral("Alpha"), QStringLiteral("Vega")); },
           [&] { WriteClientOrderDirectory(ws, QStringLiteral("Alpha"), QStringLiteral("Vega"), QStringLiteral("gcomm")); }}) {
    write();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(ClientFile("Vega")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Opened up again after each check; otherwise the second and third writers would find a file
    // that is already private and could pass without doing anything about its mode.
    ASSERT_EQ(::chmod(QFile::encodeName(ClientFile("Vega")).constData(), 0644), 0);
  }
  // The password came from the first of the three writers, so this also shows that the two later
  // ones kept it when they rewrote the file.
  EXPECT_EQ(ReadClientPassword(ws, QStringLiteral("Alpha"), QStringLiteral("Vega")), QStringLiteral("pw"));
}

TEST_F(RacesTest, AKnownPasswordAsksNothingAndSeedsTheTemplate) {
  SelectRace(QStringLiteral("Vega"));
  T().races.SetValue(kPsw, QStringLiteral("pw"));
  T().races.Post();
  // The record and the client's file now agree, so there is nothing to ask and the dialog log must
  // stay empty.
  WriteClientPassword(ws, QStringLiteral("Alpha"), QStringLiteral("Vega"), QStringLiteral("pw"));
  Make();
  EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.join(u'\n').toStdString();
  EXPECT_EQ(T().races.Lines(QStringLiteral("LETTER")), QStringList{QStringLiteral("Шаблон игры ###1")});
  // The template goes to two places: the race record and a text file in the race's !!SYS folder.
  EXPECT_EQ(*ReadTextLines(dir(QStringLiteral("Alpha/Vega/!!SYS/Vega_Letter.txt"))),
            QStringList{QStringLiteral("Шаблон игры ###1")});

  // A race with its own template keeps it.
  SelectRace(QStringLiteral("Lyra"));
  T().races.SetLines(QStringLiteral("LETTER"), {QStringLiteral("Свой")});
  T().races.SetValue(kPsw, QStringLiteral("x"));
  T().races.Post();
  // Lyra has a password in its record but none in the client's file, so one answer is queued to
  // decline passing it on.
  dialogs.okCancel = {false};
  Make();
  EXPECT_EQ(T().races.Lines(QStringLiteral("LETTER")), QStringList{QStringLiteral("Свой")});
}

TEST_F(RacesTest, ANewPasswordGoesToTheClientWithItsSettingsWhenAllowed) {
  dir.Write(QStringLiteral("Alpha/Aqua/GComm.ini"), "; client's own\r\n[Common]\r\nOwnKey=1\r\n");
  SelectRace(QStringLiteral("Aqua"));
  // The spaces around the password are there on purpose: it is stored as "new pw", trimmed at both
  // ends but with the inner space kept.
  dialogs.inputs.push_back(QStringLiteral("  new pw "));
  dialogs.okCancel = {true};
  Make();
  EXPECT_EQ(dialogs.shown, (QStringList{QStringLiteral("Input(secret): Пароль этой расы не задан | Введите пароль :  | "),
                                        QStringLiteral("OkCancel(confirmation): GComm не известен пароль этой расы. Установить ?")}));
  EXPECT_EQ(ReadClientPassword(ws, QStringLiteral("Alpha"), QStringLiteral("Aqua")), QStringLiteral("new pw"));
  // The first three lines must come back unchanged and in place, which shows that new keys are
  // added to the client's file rather than the file being written afresh.
  const QStringList client = *ReadTextLines(ClientFile("Aqua"));
  EXPECT_EQ(client.mid(0, 3), (QStringList{QStringLiteral("; client's own"), QStringLiteral("[Common]"),
                                           QStringLiteral("OwnKey=1")}));
  for (const char* line : {"LoadHistory=Yes", "LoadOrder=0", "RightButtonScroll=2", "TableRightClick=No", "Aqua=new pw"})
    EXPECT_TRUE(client.contains(QString::fromLatin1(line))) << line;
  // Counts the lines with an equals sign: OwnKey, the password line and 16 settings make 18.
  // Adding or dropping a setting for the client changes this number.
  EXPECT_EQ(client.filter(QStringLiteral("=")).size(), 18);
}

TEST_F(RacesTest, ABlankPasswordIsRefusedAndCancelKeepsTheStartValue) {
  SelectRace(QStringLiteral("Vega"));
  dialogs.inputs.push_back(QStringLiteral("   "));
  dialogs.okCancel = {false};
  Make();
  // Entry 0 is the password prompt, so the refusal is entries 1 and 2. Whatever is shown after
  // them is not compared.
  EXPECT_EQ(dialogs.shown.mid(1, 2), (QStringList{QStringLiteral("Beep: default"), QStringLiteral("Message: Пароль НЕ задан !!!")}));
  EXPECT_EQ(T().races.Text(kPsw), QString());
  EXPECT_TRUE(S().yourRacePassword.isEmpty());

  ClearShown();
  WriteClientPassword(ws, QStringLiteral("Alpha"), QStringLiteral("Vega"), QStringLiteral("client"));
  // An input of nullopt stands for Cancel. The session then uses the password the client has,
  // while the race record stays without one.
  dialogs.inputs.push_back(std::nullopt);
  Make();
  EXPECT_EQ(S().yourRacePassword, QStringLiteral("client"));
  EXPECT_EQ(T().races.Text(kPsw), QString());
  EXPECT_EQ(dialogs.shown.size(), 1);
}

TEST_F(RacesTest, ChangingThePasswordShowsTheOldOneAndAsksForTheNew) {
  SelectRace(QStringLiteral("Vega"));
  T().races.SetValue(kPsw, QStringLiteral("old"));
  T().races.Post();
  // Declining the first question must leave the stored password as it was.
  dialogs.okCancel = {false};
  RunCommand(S(), [&] { ChangeRacePassword(S()); });
  EXPECT_EQ(T().races.Text(kPsw), QStringLiteral("old"));
  ClearShown();
  dialogs.okCancel = {true, false};
  dialogs.inputs.push_back(QStringLiteral("new"));
  RunCommand(S(), [&] { ChangeRacePassword(S()); });
  // Just one of these three entries is a yes or no question, so the second queued answer is left
  // for whatever is asked after them. The prompt offers an empty start value: the old password is
  // shown in the message but not filled in.
  EXPECT_EQ(dialogs.shown.mid(0, 3),
            (QStringList{QStringLiteral("OkCancel(confirmation): Вы желаете изменить пароль расы ?"),
                         QStringLiteral("Message: Запишите (на всякий случай) старый пароль : old"),
                         QStringLiteral("Input(secret): Пароль этой расы не задан | Введите пароль :  | ")}));
  EXPECT_EQ(T().races.Text(kPsw), QStringLiteral("new"));
}

// The player's race and nick come from the game's settings file however its
// name is spelt; a game without one has neither.
TEST_F(RacesTest, YourRaceAndNickAreReadFromTheGamesSettingsFileIfAny) {
  struct Case {
    const char* file;  // none: no settings file
    const char* race;
    const char* nick;
  };
  for (const Case& c : {Case{"Alpha/Alpha.ini", "Vega", "Ник"}, Case{"Alpha/alpha.INI", "Vega", "Ник"},
                        Case{nullptr, "", ""}}) {
    SCOPED_TRACE(c.file ? c.file : "none");
    // Both spellings are removed before each case. On a file system that tells letter case apart
    // they are two files, and one left from the case before would still be found.
    QFile::remove(SettingsFile());
    QFile::remove(dir(QStringLiteral("Alpha/alpha.INI")));
    if (c.file) {
      const QString file = dir(QString::fromLatin1(c.file));
      WriteIniString(file, QStringLiteral("NOW"), QStringLiteral("YouRaceNow"), QStringLiteral("Vega"));
      WriteIniString(file, QStringLiteral("NOW"), QStringLiteral("YourNickInTeamNow"), QStringLiteral("Ник"));
    }
    // The case without a file runs last, when the session still holds Vega and the nick from the
    // case before, so it also proves that a refresh empties both.
    ASSERT_TRUE(RunCommand(S(), [&] { RefreshGame(S()); }));
    EXPECT_EQ(S().yourRace, QString::fromUtf8(c.race));
    EXPECT_EQ(S().nick, QString::fromUtf8(c.nick));
    // The cursor goes to the player's race where there is one.
    if (*c.race) {
      EXPECT_EQ(S().Race(), QString::fromUtf8(c.race));
    }
  }
}

TEST_F(RacesTest, LetterMarksFollowTheLatestLetter) {
  WriteIniString(SettingsFile(), QStringLiteral("NOW"), QStringLiteral("YouRaceNow"), QStringLiteral("Vega"));
  // Makes the session read YouRaceNow from the file just written; the letters below belong to Vega
  // and count only while Vega is the player's race.
  RefreshGame(S());
  auto letter = [&](const char* slave, int num, int in) {
    S().store->Run(QStringLiteral("INSERT INTO Mails (GAME, NUM, RACEOWN, RACESLAVE, ITSIN) VALUES ('Alpha', ?, 'Vega', ?, ?)"),
                   {num, QString::fromLatin1(slave), in});
  };
  letter("Aqua", 1, 0);
  letter("Aqua", 2, 1);  // latest incoming: an answer is owed
  letter("Lyra", 3, 1);
  letter("Lyra", 4, 0);  // answered
  S().store->Run(QStringLiteral("UPDATE Races SET YESLETTER = 1 WHERE RACE = 'Abba'"));  // no letters at all
  // Switched off first so that the check after the command shows the command itself turning the
  // filter on.
  SetMailRaceFilter(S(), false);
  ASSERT_TRUE(RunCommand(S(), [&] { RefreshLetterMarks(S()); }));
  EXPECT_TRUE(S().views.mail.raceFilter);
  // Each count is over race and mark together, so 1 means that the race exists with exactly that
  // mark. Aqua ends with an incoming letter and gets 1; Lyra was answered, Abba loses its old mark
  // and Vega has no letters.
  for (const auto& [race, mark] : {std::pair{"Aqua", 1}, std::pair{"Lyra", 0}, std::pair{"Abba", 0}, std::pair{"Vega", 0}})
    EXPECT_EQ(CountRows(QStringLiteral("Races"), QStringLiteral("WHERE RACE = ? AND YESLETTER = ?"), {QString::fromLatin1(race), mark}), 1)
        << race;
  EXPECT_EQ(T().races.Index(), QStringLiteral("RACEINDEX"));
}

TEST_F(RacesTest, TheMailListFollowsYourRaceAndIsEmptyWithoutIt) {
  S().store->Run(QStringLiteral("INSERT INTO Mails (GAME, NUM, RACEOWN, RACESLAVE) VALUES ('Alpha', 1, 'Vega', 'Aqua')"));
  SelectRace(QStringLiteral("Aqua"));
  EXPECT_TRUE(S().yourRace.isEmpty());
  EXPECT_TRUE(T().mails.IsEmpty());
  S().yourRace = QStringLiteral("Vega");
  // The player's race was set directly on the session, which does not move any table; the refresh
  // applies it to the mail list.
  RefreshRace(S());
  EXPECT_EQ(T().mails.Count(), 1);
  SetMailRaceFilter(S(), false);
  EXPECT_EQ(T().mails.Index(), QStringLiteral("RACEOWN"));
  EXPECT_EQ(S().views.mail.sortItem, QStringLiteral("Ваша раса"));
  EXPECT_TRUE(S().views.mail.ownerColumnVisible);
  // With the filter off the list no longer depends on the player's race, so the letter stays
  // visible even when that race is empty.
  S().yourRace.clear();
  RefreshRace(S());
  EXPECT_EQ(T().mails.Count(), 1);
}

TEST_F(RacesTest, SearchMovesTheGridWhileTypingAndTheViewsWhenLeft) {
  SelectRace(QStringLiteral("Lyra"));
  SearchRaceEntered(S());
  // A copy by value, taken before typing, to compare with the views afterwards.
  const RaceViews views = S().views.race;
  SearchRaceTyped(S(), QStringLiteral("ab"));
  EXPECT_EQ(S().Race(), QStringLiteral("Abba"));
  EXPECT_EQ(S().views.race, views);  // the race views did not follow
  // No race begins with "b". The search stops at the first name not before it in the order Abba,
  // Aqua, Lyra, Vega, which is Lyra, and does not pick Abba for having a b inside.
  SearchRaceTyped(S(), QStringLiteral("b"));
  EXPECT_EQ(S().Race(), QStringLiteral("Lyra"));
  SearchRaceTyped(S(), QStringLiteral("v"));
  // Leaving the field is what brings the title, the report folder and the search text up to date;
  // the typed "v" becomes the full name Vega.
  SearchRaceLeft(S(), QStringLiteral("v"));
  EXPECT_EQ(ApplicationTitle(S()), QStringLiteral("[Alpha] Vega"));
  EXPECT_EQ(S().views.search.text, QStringLiteral("Vega"));
  EXPECT_EQ(S().views.reportDialogFolder, dir(QStringLiteral("Alpha/Vega/")));
}

TEST_F(RacesTest, ClearingTheListAsksTwiceAndLeavesOtherGames) {
  NewGameNamed(QStringLiteral("Beta"));
  AddRace(QStringLiteral("Orion"));
  SelectGame(QStringLiteral("Alpha"));
  ClearShown();
  dialogs.okCancel = {true, false};
  RunCommand(S(), [&] { ClearRaces(S()); });
  // Four races of Alpha and one of Beta. The second answer was no, so all five are still there.
  EXPECT_EQ(CountRows(QStringLiteral("Races")), 5);
  dialogs.okCancel = {true, true};
  RunCommand(S(), [&] { ClearRaces(S()); });
  // The log was not cleared between the two attempts, so the first two entries belong to the
  // declined one and are skipped.
  EXPECT_EQ(dialogs.shown.mid(2), (QStringList{QStringLiteral("OkCancel(confirmation): Вы желаете очистить список рас ?"),
                                               QStringLiteral("OkCancel(warning): Последний раз спрашиваю. Удаляем ?")}));
  EXPECT_TRUE(T().races.IsEmpty());
  EXPECT_EQ(CountRows(QStringLiteral("Races")), 1);
}

TEST_F(RacesTest, TheRaceViewsFollowTheCursor) {
  S().yourRace = QStringLiteral("Vega");
  SelectRace(QStringLiteral("Vega"));
  EXPECT_EQ(RaceInfoCaption(S()), QStringLiteral("Информация по расе : Vega "));
  EXPECT_EQ(RaceLetterCaption(S()), QStringLiteral("Шаблон письма (от имени расы : Vega) "));
  EXPECT_TRUE(NoOrderWarning(S()));  // own race, no order for the turn
  SelectRace(QStringLiteral("Lyra"));
  EXPECT_FALSE(NoOrderWarning(S()));  // another race, no report of the latest turn
  S().store->Run(QStringLiteral("INSERT INTO trusts (GAME, RACE1, RACE2) VALUES ('Alpha', 'Lyra', 'Vega'), ('Alpha', 'Vega', 'Lyra')"));
  SetTreatyRaceFilter(S(), true);
  // The two rows name the same pair in opposite directions, and the filter for Lyra lets just one
  // of them through; without it both rows of the game are listed.
  EXPECT_EQ(T().treaties.Count(), 1);
  SetTreatyRaceFilter(S(), false);
  EXPECT_EQ(T().treaties.Count(), 2);
}

// The cursor walk the letter-mark commands did before, kept plainly as the
// reference: each race is selected in turn (its mail list then follows it)
// and the last letter of the list is read.
void WalkRacesOfGame(Session& s) {
  Table& races = s.tables.races;
  // The first pass takes off every mark of the game, and the second sets each one from the mail
  // list. Posting inside the loops stores the record before the cursor moves on.
  for (int i = 0; i < races.Count(); ++i) {
    races.MoveTo(i);
    races.SetValue(fields::kYesLetter, 0);
    races.Post();
  }
  for (int i = 0; i < races.Count(); ++i) {
    races.MoveTo(i);
    Table& mails = s.tables.mails;
    // The latest letter is simply the last one in the order the list has at the moment, so the
    // mail index decides which letter counts.
    mails.Last();
    // An empty GAME means that the cursor is on no record, as for a race without letters. Any
    // ITSIN above 0 counts as incoming, so a stored 2 does as well.
    const bool incoming = !mails.Text(fields::kGame).isEmpty() && mails.Integer(fields::kItsIn) > 0;
    races.SetValue(fields::kYesLetter, incoming ? 1 : 0);
    races.Post();
  }
}

void WalkLetterMarks(Session& s) {
  // The walk depends on this filter: without it the list holds the letters of all races, and each
  // race would be judged by the same last letter.
  if (!s.views.mail.raceFilter) SetMailRaceFilter(s, true);
  // Walking by RACE decides where the cursor ends, on the last race by name. The list is put back
  // in RACEINDEX order afterwards.
  s.tables.races.SetIndex(fields::kRace);
  WalkRacesOfGame(s);
  s.tables.races.SetIndex(fields::kRaceIndex);
}

void WalkLetterMarksOfAllGames(Session& s) {
  if (!s.views.mail.raceFilter) SetMailRaceFilter(s, true);
  s.tables.races.SetIndex(fields::kRace);
  for (int i = 0; i < s.tables.games.Count(); ++i) {
    // Moving to a game brings its races and its player's race with it, so the inner walk needs no
    // game argument. The cursor is left on the last game of the list.
    s.tables.games.MoveTo(i);
    WalkRacesOfGame(s);
  }
  s.tables.races.SetIndex(fields::kRaceIndex);
}

// One workspace of its own; two of them, filled alike, run the reference
// and the command side by side.
class Side : public test::SessionTest {
 public:
  // Test declares TestBody as pure virtual, so an empty one is needed to create a Side as an
  // ordinary member.
  void TestBody() override {}
  // The test runner calls SetUp for the running fixture but not for objects inside it. This gives
  // the outer fixture a public way to do so.
  void Begin() { SetUp(); }
  using SessionTest::CountRows;
  using SessionTest::S;
  using SessionTest::SelectGame;
  using SessionTest::SelectRace;
  using SessionTest::T;

  // The marked races of the game, in record order.
  QStringList Marked(const char* game) {
    QStringList races;
    // Reads the store directly, so the result does not depend on the filter, order or cursor of
    // the race table. Record order is the order in which the races were added.
    QSqlQuery q = S().store->Run(QStringLiteral("SELECT RACE FROM Races WHERE GAME = ? AND YESLETTER = 1 ORDER BY rowid"),
                                 {QString::fromLatin1(game)});
    while (q.next()) races << q.value(0).toString();
    return races;
  }

  void Game(const char* game, const char* yourRace, std::initializer_list<const char*> races) {
    NewGameNamed(QString::fromLatin1(game));
    for (const char* race : races) AddRace(QString::fromLatin1(race));
    // A null pointer means that no settings file is written, which gives a game without a player's
    // race.
    if (yourRace != nullptr)
      WriteIniString(dir(QStringLiteral("%1/%1.ini").arg(QString::fromLatin1(game))), QStringLiteral("NOW"),
                     QStringLiteral("YouRaceNow"), QString::fromLatin1(yourRace));
  }
  // A letter as a value list: GAME, NUM, RACEOWN, RACESLAVE, ITSIN, DATE99.
  void Letters(const QList<QVariantList>& letters) {
    // A list of five values gets a null date appended, so that it fits the six placeholders.
    for (const QVariantList& l : letters)
      S().store->Run(QStringLiteral("INSERT INTO Mails (GAME, NUM, RACEOWN, RACESLAVE, ITSIN, DATE99) VALUES (?, ?, ?, ?, ?, ?)"),
                     l.size() == 6 ? l : l + QVariantList{QVariant()});
  }

  // Every race of every game with its mark, as stored (names trimmed: the
  // walk stored them so).
  QStringList Marks() {
    QStringList marks;
    // The rowid keeps races with the same trimmed name apart. A missing mark is written as "null",
    // so a race that one side left untouched does not pass for one marked 0.
    QSqlQuery q = S().store->Run(QStringLiteral("SELECT rowid, GAME, trim(RACE, ' '), YESLETTER FROM Races ORDER BY rowid"));
    while (q.next())
      marks << QStringLiteral("%1 %2 [%3] %4").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                                   q.value(3).isNull() ? QStringLiteral("null") : q.value(3).toString());
    return marks;
  }

  // What the window shows after a command, paths told from the workspace's.
  QStringList State() {
    // The two workspaces lie in different temporary folders, so their paths are replaced by a
    // common prefix; otherwise the states could not be equal. The argument is taken by value
    // because replace changes the string in place.
    const auto path = [&](QString p) { return p.replace(dir.path(), QStringLiteral("<ws>/")); };
    const auto filter = [](const Table& t) {
      QStringList pairs;
      for (const auto& [field, value] : t.CurrentFilter()) pairs << field + u'=' + value.toString();
      return pairs.join(u',');
    };
    Tables& t = T();
    // One line for each part of the visible state, so a mismatch points to the part that differs.
    // Cursor positions and the dialog log are included: the command has to leave the cursors where
    // the walk does and show nothing more.
    QStringList st{
        QStringLiteral("game ") + S().Game() + QStringLiteral(" at ") + QString::number(t.games.Position()),
        QStringLiteral("race ") + S().Race() + QStringLiteral(" of ") + S().RaceGame() + QStringLiteral(" at ") +
            QString::number(t.races.Position()),
        QStringLiteral("races ") + t.races.Index() + u' ' + filter(t.races) + u' ' + QString::number(t.races.Count()),
        QStringLiteral("mails ") + t.mails.Index() + u' ' + filter(t.mails) + u' ' + QString::number(t.mails.Count()) +
            QStringLiteral(" at ") + QString::number(t.mails.Position()) + QStringLiteral(" num ") + t.mails.Text(fields::kNum),
        QStringLiteral("treaties ") + filter(t.treaties),
        QStringLiteral("mail view %1 %2 %3").arg(S().views.mail.raceFilter).arg(S().views.mail.sortItem).arg(S().views.mail.ownerColumnVisible),
        QStringLiteral("your race [%1] [%2]").arg(S().yourRace, S().yourRacePassword),
        QStringLiteral("search [%1]").arg(S().views.search.text),
        QStringLiteral("report turn %1, no order %2").arg(S().reportTurn).arg(S().views.noOrderWarning),
        QStringLiteral("race views ") + path(S().views.race.reportFolder) + u' ' + S().views.race.reports.join(u',') + u' ' +
            S().views.race.turns.join(u',') + u' ' + path(S().views.race.orderFolder),
        QStringLiteral("report folder ") + path(S().views.reportDialogFolder),
        QStringLiteral("notes ") + path(S().views.notes.folder),
        QStringLiteral("shown ") + dialogs.shown.join(u'|'),
    };
    // The list shows the stored marks.
    for (int i = 0; i < t.races.Count(); ++i)
      st << QStringLiteral("row %1 %2 %3").arg(i).arg(t.races.ValueAt(i, fields::kRace).toString(),
                                                       t.races.ValueAt(i, fields::kYesLetter).toString());
    return st;
  }
};

// Several games: letters in and out, recorded out of number order, numbers
// shared by two letters (the later record is the latest), letters without a
// number (before all numbered ones), letters of an earlier YourRace and of
// other games with the same race names, races without letters, a game
// without YourRace, one without races, one whose YourRace is not listed.
void FillGames(Side& w) {
  w.Game("Alpha", "Vega", {"Aqua", "Vega", "Abba", "Lyra", "Orion", "Zeta", "Mira"});
  w.Game("Beta", "Lyra", {"Vega", "Lyra", "Cygnus", "Aqua"});
  w.Game("Gamma", nullptr, {"Aqua", "Vega"});
  w.Game("Delta", "Vega", {});
  w.Game("Epsilon", "Orion", {"Aqua", "Vega", "Pavo"});
  const QVariant none;
  // For Alpha by number: Aqua's number 2 is incoming and beats number 1 although recorded earlier;
  // Lyra's two letters share number 3 and the later one is outgoing; Orion's share 5 and the later
  // one is incoming. Zeta's letter without a number comes before number 1, so the outgoing one is
  // last. Both of Mira's lack a number, and the later is incoming. Marked are Aqua, Orion and
  // Mira.
  w.Letters({
      {"Alpha", 2, "Vega", "Aqua", 1, "2024-01-02"}, {"Alpha", 1, "Vega", "Aqua", 0, "2024-01-02"},
      {"Alpha", 1, "Vega", "Abba", 1, "2024-01-01"}, {"Alpha", 2, "Vega", "Abba", 0, "2024-01-01"},
      {"Alpha", 3, "Vega", "Lyra", 1, "2024-01-05"}, {"Alpha", 3, "Vega", "Lyra", 0, "2024-01-03"},
      {"Alpha", 5, "Vega", "Orion", 0, "2024-01-04"}, {"Alpha", 5, "Vega", "Orion", 1, "2024-01-04"},
      {"Alpha", 1, "Vega", "Zeta", 0, none}, {"Alpha", none, "Vega", "Zeta", 1, "2024-01-09"},
      {"Alpha", none, "Vega", "Mira", 0, "2024-01-01"}, {"Alpha", none, "Vega", "Mira", 1, "2024-01-01"},
      {"Alpha", 9, "Aqua", "Lyra", 1, none}, {"Alpha", 7, "Lyra", "Aqua", 0, none},
      {"Beta", 1, "Lyra", "Vega", 1, none}, {"Beta", none, "Lyra", "Cygnus", 1, none},
      {"Beta", none, "Lyra", "Cygnus", 0, none}, {"Beta", 4, "Vega", "Aqua", 1, none},
      {"Gamma", 1, none, "Aqua", 1, none}, {"Gamma", 1, "", "Vega", 1, none},
      {"Delta", 1, "Vega", "Aqua", 1, none},
      {"Epsilon", 2, "Orion", "Aqua", 1, none}, {"Epsilon", 1, "Orion", "Aqua", 0, none},
      {"Epsilon", 1, "Orion", "Vega", 0, none}, {"Epsilon", 8, "Pavo", "Vega", 1, none},
  });
  // Marks left from before, to be taken off.
  w.S().store->Run(QStringLiteral("UPDATE Races SET YESLETTER = 1 WHERE RACE IN ('Abba', 'Lyra', 'Zeta', 'Cygnus', 'Pavo')"));
}

// Records the program never writes itself but an older store may hold:
// names with trailing spaces or none at all, letters without ITSIN or with
// another value than 0 and 1, without a correspondent or with an empty one.
void FillOddRecords(Side& w) {
  FillGames(w);
  const Store& store = *w.S().store;
  // The empty name and the null name are two separate records: QStringLiteral("") is empty but not
  // null and is stored as an empty text, while QVariant() is stored as NULL. All four start with a
  // mark.
  for (const QVariant& race : {QVariant(QStringLiteral("Lyra  ")), QVariant(QString(QStringLiteral(""))), QVariant(), QVariant(QStringLiteral("Nova "))})
    store.Run(QStringLiteral("INSERT INTO Races (GAME, RACE, RACE_RIP, RACEINDEX, YESLETTER) VALUES ('Alpha', ?, ?, 'X', 1)"),
              {race, race});
  const QVariant none;
  // The value 2 in ITSIN passes the walk's test for more than 0. Orion's number 6, without ITSIN,
  // now comes after its incoming number 5. Nova is addressed both with and without the trailing
  // space, to show whether names are matched the same way on both sides.
  w.Letters({
      {"Alpha", 11, "Vega", "", 1, none}, {"Alpha", 12, "Vega", none, 1, none},
      {"Alpha", 13, "Vega", "Nova", 2, none}, {"Alpha", 6, "Vega", "Orion", none, none},
      {"Alpha", 14, "Vega", "Nova ", 0, none},
  });
}

class LetterMarksTest : public ::testing::Test {
 protected:
  Side before, now;  // the reference walk, the command
  void SetUp() override {
    // Each side gets its own folder, store and session here, before any Fill; neither sees what
    // the other writes.
    before.Begin();
    now.Begin();
  }
  void Fill(void (*fill)(Side&)) {
    fill(before);
    fill(now);
  }
  // A template, since the tests pass lambdas. Each step runs on both sides so that they differ in
  // nothing but the code run later.
  template <class Step>
  void Both(Step step) {
    step(before);
    step(now);
  }
  void Run(void (*walk)(Session&), void (*command)(Session&)) {
    // The walk also goes through RunCommand, so whatever that wrapper does around a command
    // happens on both sides. If the walk fails, the assertion returns before the command is run.
    ASSERT_TRUE(RunCommand(before.S(), [&] { walk(before.S()); }));
    ASSERT_TRUE(RunCommand(now.S(), [&] { command(now.S()); }));
  }
};

TEST_F(LetterMarksTest, TheGamesMarksAndWhatIsShownAreThoseOfTheWalk) {
  Fill(FillGames);
  Both([](Side& w) {
    w.SelectGame(QStringLiteral("Alpha"));
    w.SelectRace(QStringLiteral("Abba"));
    // With the filter off, both the walk and the command have to turn it on, which State() shows
    // in its mail view line.
    SetMailRaceFilter(w.S(), false);
  });
  Run(WalkLetterMarks, RefreshLetterMarks);
  EXPECT_EQ(now.Marks(), before.Marks());
  EXPECT_EQ(now.State(), before.State());
  // Written out by hand because comparing the sides alone would also pass if both were wrong in
  // the same way.
  EXPECT_EQ(now.Marked("Alpha"), (QStringList{QStringLiteral("Aqua"), QStringLiteral("Orion"), QStringLiteral("Mira")}));
  EXPECT_EQ(now.S().Race(), QStringLiteral("Zeta"));  // the last race by name
  EXPECT_EQ(now.T().races.Index(), QStringLiteral("RACEINDEX"));
  EXPECT_TRUE(now.S().views.mail.raceFilter);
  EXPECT_EQ(now.T().mails.Index(), QStringLiteral("NUM"));
  // Other games keep their marks.
  EXPECT_EQ(now.Marked("Beta"), (QStringList{QStringLiteral("Lyra"), QStringLiteral("Cygnus")}));
}

TEST_F(LetterMarksTest, AllGamesMarksAndWhatIsShownAreThoseOfTheWalk) {
  Fill(FillGames);
  Both([](Side& w) {
    w.SelectGame(QStringLiteral("Beta"));
    w.SelectRace(QStringLiteral("Cygnus"));
  });
  Run(WalkLetterMarksOfAllGames, RefreshLetterMarksOfAllGames);
  EXPECT_EQ(now.Marks(), before.Marks());
  EXPECT_EQ(now.State(), before.State());
  EXPECT_EQ(now.S().Game(), QStringLiteral("Gamma"));  // the last game of the list
  EXPECT_EQ(now.S().yourRace, QString());
  EXPECT_EQ(now.Marked("Alpha"), (QStringList{QStringLiteral("Aqua"), QStringLiteral("Orion"), QStringLiteral("Mira")}));
  // Vega has an incoming letter. Of Cygnus's two letters without numbers the later is outgoing,
  // and Aqua's letter belongs to Vega, not to Beta's player race Lyra.
  EXPECT_EQ(now.Marked("Beta"), QStringList{QStringLiteral("Vega")});
  // Aqua's number 2 is incoming and follows the outgoing number 1. Vega's incoming number 8
  // belongs to Pavo, so the outgoing letter of Orion is the one that counts.
  EXPECT_EQ(now.Marked("Epsilon"), QStringList{QStringLiteral("Aqua")});
  // Three in Alpha, one in Beta and one in Epsilon. Gamma has incoming letters but no player's
  // race, and Delta has a letter but no races, so neither adds to the sum.
  EXPECT_EQ(now.CountRows(QStringLiteral("Races"), QStringLiteral("WHERE YESLETTER = 1")), 5);
}

// The mail list in another order (the sort box): its last letter counts.
TEST_F(LetterMarksTest, TheLatestLetterIsTheLastInTheListsOrder) {
  Fill(FillGames);
  Both([](Side& w) {
    w.SelectGame(QStringLiteral("Alpha"));
    // The index is set after the game is selected and before the run, as both sides must judge the
    // letters in date order.
    w.T().mails.SetIndex(fields::kDate99);
  });
  Run(WalkLetterMarks, RefreshLetterMarks);
  EXPECT_EQ(now.Marks(), before.Marks());
  EXPECT_EQ(now.State(), before.State());
  // By date Lyra's incoming letter is the latest, Zeta's undated one the
  // first, Aqua's two letters of a day are in record order.
  EXPECT_EQ(now.Marked("Alpha"), (QStringList{QStringLiteral("Lyra"), QStringLiteral("Orion"), QStringLiteral("Zeta"),
                                             QStringLiteral("Mira")}));
  // Goes on from the state the first run left, without filling again, so the command for all games
  // is also tried on marks that are already up to date.
  Run(WalkLetterMarksOfAllGames, RefreshLetterMarksOfAllGames);
  EXPECT_EQ(now.Marks(), before.Marks());
  EXPECT_EQ(now.State(), before.State());
}

// The walk stored each race record anew (trimming names, deriving the key),
// which reorders the list; only the marks are compared.
TEST_F(LetterMarksTest, OddRecordsGetTheMarksOfTheWalk) {
  Fill(FillOddRecords);
  Both([](Side& w) { w.SelectGame(QStringLiteral("Alpha")); });
  Run(WalkLetterMarks, RefreshLetterMarks);
  EXPECT_EQ(now.Marks(), before.Marks());
  // This run starts from records that the first walk has already stored anew. Marks() trims the
  // names, so that difference between the sides does not count.
  Run(WalkLetterMarksOfAllGames, RefreshLetterMarksOfAllGames);
  EXPECT_EQ(now.Marks(), before.Marks());
}

TEST_F(LetterMarksTest, NoGamesOrNoRacesChangeNothing) {
  // With no games the loop of the walk does not run at all, yet the filter is still turned on and
  // the race index set. The command has to do the same, and State() covers both.
  Both([](Side& w) { SetMailRaceFilter(w.S(), false); });
  Run(WalkLetterMarksOfAllGames, RefreshLetterMarksOfAllGames);
  EXPECT_EQ(now.State(), before.State());
  Fill(FillGames);
  // Delta has a player's race and a letter but no races. The marks of the other games, old ones
  // included, must come through unchanged.
  Both([](Side& w) { w.SelectGame(QStringLiteral("Delta")); });
  Run(WalkLetterMarks, RefreshLetterMarks);
  EXPECT_EQ(now.Marks(), before.Marks());
  EXPECT_EQ(now.State(), before.State());
}

}  // namespace
}  // namespace zunt
