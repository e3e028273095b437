#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

#include "app/ini_file.h"
#include "app/text_files.h"
#include "database/races.h"
#include "database/refresh.h"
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
    T().games.Post();
    AddRace(QStringLiteral("Aqua"));
    AddRace(QStringLiteral("Vega"));
    AddRace(QStringLiteral("Abba"));
    AddRace(QStringLiteral("Lyra"));
    ClearShown();
  }
  QString ClientFile(const char* race) { return dir(QStringLiteral("Alpha/%1/GComm.ini").arg(QString::fromLatin1(race))); }
  QString SettingsFile() { return dir(QStringLiteral("Alpha/Alpha.ini")); }
  void Make() { ASSERT_TRUE(RunCommand(S(), [&] { MakeYourRace(S()); })) << dialogs.shown.join(u'\n').toStdString(); }
};

TEST_F(RacesTest, ClientPasswordIsOfferedAndKeptWithoutFurtherQuestions) {
  WriteClientPassword(ws, QStringLiteral("Alpha"), QStringLiteral("Vega"), QStringLiteral("fromclient"));
  SelectRace(QStringLiteral("Vega"));
  dialogs.inputs.push_back(QStringLiteral("fromclient"));
  Make();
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
  ASSERT_EQ(::chmod(QFile::encodeName(ClientFile("Vega")).constData(), 0644), 0);
  for (const auto& write : std::initializer_list<std::function<void()>>{
           [&] { WriteClientPassword(ws, QStringLiteral("Alpha"), QStringLiteral("Vega"), QStringLiteral("pw")); },
           [&] { AutoConfigureClient(ws, QStringLiteral("Alpha"), QStringLiteral("Vega")); },
           [&] { WriteClientOrderDirectory(ws, QStringLiteral("Alpha"), QStringLiteral("Vega"), QStringLiteral("gcomm")); }}) {
    write();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(ClientFile("Vega")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::chmod(QFile::encodeName(ClientFile("Vega")).constData(), 0644), 0);
  }
  EXPECT_EQ(ReadClientPassword(ws, QStringLiteral("Alpha"), QStringLiteral("Vega")), QStringLiteral("pw"));
}

TEST_F(RacesTest, AKnownPasswordAsksNothingAndSeedsTheTemplate) {
  SelectRace(QStringLiteral("Vega"));
  T().races.SetValue(kPsw, QStringLiteral("pw"));
  T().races.Post();
  WriteClientPassword(ws, QStringLiteral("Alpha"), QStringLiteral("Vega"), QStringLiteral("pw"));
  Make();
  EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.join(u'\n').toStdString();
  EXPECT_EQ(T().races.Lines(QStringLiteral("LETTER")), QStringList{QStringLiteral("Шаблон игры ###1")});
  EXPECT_EQ(*ReadTextLines(dir(QStringLiteral("Alpha/Vega/!!SYS/Vega_Letter.txt"))),
            QStringList{QStringLiteral("Шаблон игры ###1")});

  // A race with its own template keeps it.
  SelectRace(QStringLiteral("Lyra"));
  T().races.SetLines(QStringLiteral("LETTER"), {QStringLiteral("Свой")});
  T().races.SetValue(kPsw, QStringLiteral("x"));
  T().races.Post();
  dialogs.okCancel = {false};
  Make();
  EXPECT_EQ(T().races.Lines(QStringLiteral("LETTER")), QStringList{QStringLiteral("Свой")});
}

TEST_F(RacesTest, ANewPasswordGoesToTheClientWithItsSettingsWhenAllowed) {
  dir.Write(QStringLiteral("Alpha/Aqua/GComm.ini"), "; client's own\r\n[Common]\r\nOwnKey=1\r\n");
  SelectRace(QStringLiteral("Aqua"));
  dialogs.inputs.push_back(QStringLiteral("  new pw "));
  dialogs.okCancel = {true};
  Make();
  EXPECT_EQ(dialogs.shown, (QStringList{QStringLiteral("Input(secret): Пароль этой расы не задан | Введите пароль :  | "),
                                        QStringLiteral("OkCancel(confirmation): GComm не известен пароль этой расы. Установить ?")}));
  EXPECT_EQ(ReadClientPassword(ws, QStringLiteral("Alpha"), QStringLiteral("Aqua")), QStringLiteral("new pw"));
  const QStringList client = *ReadTextLines(ClientFile("Aqua"));
  EXPECT_EQ(client.mid(0, 3), (QStringList{QStringLiteral("; client's own"), QStringLiteral("[Common]"),
                                           QStringLiteral("OwnKey=1")}));
  for (const char* line : {"LoadHistory=Yes", "LoadOrder=0", "RightButtonScroll=2", "TableRightClick=No", "Aqua=new pw"})
    EXPECT_TRUE(client.contains(QString::fromLatin1(line))) << line;
  EXPECT_EQ(client.filter(QStringLiteral("=")).size(), 18);
}

TEST_F(RacesTest, ABlankPasswordIsRefusedAndCancelKeepsTheStartValue) {
  SelectRace(QStringLiteral("Vega"));
  dialogs.inputs.push_back(QStringLiteral("   "));
  dialogs.okCancel = {false};
  Make();
  EXPECT_EQ(dialogs.shown.mid(1, 2), (QStringList{QStringLiteral("Beep: default"), QStringLiteral("Message: Пароль НЕ задан !!!")}));
  EXPECT_EQ(T().races.Text(kPsw), QString());
  EXPECT_TRUE(S().yourRacePassword.isEmpty());

  ClearShown();
  WriteClientPassword(ws, QStringLiteral("Alpha"), QStringLiteral("Vega"), QStringLiteral("client"));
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
  dialogs.okCancel = {false};
  RunCommand(S(), [&] { ChangeRacePassword(S()); });
  EXPECT_EQ(T().races.Text(kPsw), QStringLiteral("old"));
  ClearShown();
  dialogs.okCancel = {true, false};
  dialogs.inputs.push_back(QStringLiteral("new"));
  RunCommand(S(), [&] { ChangeRacePassword(S()); });
  EXPECT_EQ(dialogs.shown.mid(0, 3),
            (QStringList{QStringLiteral("OkCancel(confirmation): Вы желаете изменить пароль расы ?"),
                         QStringLiteral("Message: Запишите (на всякий случай) старый пароль : old"),
                         QStringLiteral("Input(secret): Пароль этой расы не задан | Введите пароль :  | ")}));
  EXPECT_EQ(T().races.Text(kPsw), QStringLiteral("new"));
}

TEST_F(RacesTest, LetterMarksFollowTheLatestLetter) {
  WriteIniString(SettingsFile(), QStringLiteral("NOW"), QStringLiteral("YouRaceNow"), QStringLiteral("Vega"));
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
  SetMailRaceFilter(S(), false);
  ASSERT_TRUE(RunCommand(S(), [&] { RefreshLetterMarks(S()); }));
  EXPECT_TRUE(S().mailView.raceFilter);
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
  RefreshRace(S());
  EXPECT_EQ(T().mails.Count(), 1);
  SetMailRaceFilter(S(), false);
  EXPECT_EQ(T().mails.Index(), QStringLiteral("RACEOWN"));
  EXPECT_EQ(S().mailView.sortItem, QStringLiteral("Ваша раса"));
  EXPECT_TRUE(S().mailView.ownerColumnVisible);
  S().yourRace.clear();
  RefreshRace(S());
  EXPECT_EQ(T().mails.Count(), 1);
}

TEST_F(RacesTest, SearchMovesTheGridWhileTypingAndTheViewsWhenLeft) {
  SelectRace(QStringLiteral("Lyra"));
  S().search.hasFocus = true;
  const RaceViews views = S().raceViews;
  SearchRaceTyped(S(), QStringLiteral("ab"));
  EXPECT_EQ(S().Race(), QStringLiteral("Abba"));
  EXPECT_EQ(S().raceViews, views);  // the race views did not follow
  SearchRaceTyped(S(), QStringLiteral("b"));
  EXPECT_EQ(S().Race(), QStringLiteral("Lyra"));
  SearchRaceTyped(S(), QStringLiteral("v"));
  S().search.hasFocus = false;
  SearchRaceLeft(S());
  EXPECT_EQ(ApplicationTitle(S()), QStringLiteral("[Alpha] Vega"));
  EXPECT_EQ(S().search.text, QStringLiteral("Vega"));
  EXPECT_EQ(S().reportDialogFolder, dir(QStringLiteral("Alpha/Vega/")));
}

TEST_F(RacesTest, ClearingTheListAsksTwiceAndLeavesOtherGames) {
  NewGameNamed(QStringLiteral("Beta"));
  AddRace(QStringLiteral("Orion"));
  SelectGame(QStringLiteral("Alpha"));
  ClearShown();
  dialogs.okCancel = {true, false};
  RunCommand(S(), [&] { ClearRaces(S()); });
  EXPECT_EQ(CountRows(QStringLiteral("Races")), 5);
  dialogs.okCancel = {true, true};
  RunCommand(S(), [&] { ClearRaces(S()); });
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
  EXPECT_EQ(T().treaties.Count(), 1);
  SetTreatyRaceFilter(S(), false);
  EXPECT_EQ(T().treaties.Count(), 2);
}

}  // namespace
}  // namespace zunt
