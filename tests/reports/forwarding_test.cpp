/*
 * Runs the commands that pack the selected report, hand it to a mail program or start the battle
 * analyser on it, with the desktop and the dialogs replaced by recorders. A test sets options and
 * prepared answers, runs a command, then reads the recorded mail requests, program calls and shown
 * texts. Packing comes before mailing, so a failed pack must leave no mail request. The last part
 * covers the settings file to which the tool choices are saved.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "app/ini_file.h"
#include "orders/mail_handoff.h"
#include "reports/archive_files.h"
#include "commands/reports/outside_tools.h"
#include "reports/report_fixture.h"
#include "commands/reports/report_forwarding.h"

namespace zunt {
namespace {

// Gives each test a game, a race, one report of turn 15 and two team addresses. The blanks around
// the first address and the ampersand in the second are there to test trimming and escaping.
class ForwardingTest : public test::SessionTest {
 protected:
  // The base class comes first, as it makes the session used here. The report and the team rows
  // are in place before the game and race are selected. The texts shown so far are cleared last,
  // so tests can compare the whole list.
  void SetUp() override {
    SessionTest::SetUp();
    NewGameNamed(QStringLiteral("Andromeda"));
    AddRace(QStringLiteral("Vega"));
    dir.Write(QStringLiteral("Andromeda/Vega/015-vega.rep"),
              test::ReportText(QStringLiteral("Vega"), QStringLiteral("Andromeda"), 15));
    S().store->Run(QStringLiteral("INSERT INTO LTeam (GAME, NICK, CODE, EMAIL) VALUES "
                                  "('Andromeda', 'a', 1, ' one@x.org '), ('Andromeda', 'b', 2, 'two&co@y.org')"));
    SelectGame(QStringLiteral("Andromeda"));
    SelectRace(QStringLiteral("Vega"));
    ClearShown();
  }
};

TEST_F(ForwardingTest, AZipPackedReportGoesToTheWholeTeamAndIsDeletedAfterwards) {
  S().options.reportArchiver = kZipArchiver;
  RunCommand(S(), [&] { SendReportToTeam(S()); });
  ASSERT_EQ(desktop.mailRequests.size(), 1);
  const QByteArray request = desktop.mailRequests[0];
  // The addresses are trimmed and each is closed by a semicolon. The ampersand becomes %26,
  // because a bare one would separate fields of the mailto address; the line break in the body
  // becomes %0D%0A.
  EXPECT_TRUE(request.startsWith("mailto:one@x.org;two%26co@y.org;?Subject=[Kvo]%20Galaxy%20PLUS%20report%20for%20Game:%20Andromeda%20Race:%20Vega%20Date:%2006.04.2002%2010:00:00&Body=Hi.%0D%0AIt%60s%20my%20report."))
      << request.toStdString();
  const QString packed = dir(QStringLiteral("!!Export/015-vega.ZIP"));
  EXPECT_EQ(dialogs.shown, QStringList{QStringLiteral("Message: Вы не забыли приаттачить отчет : \"") + packed + QStringLiteral("\" ?")});
  // The file is gone once the command returns, so the reminder, which names its path, has to come
  // while it can still be attached.
  EXPECT_FALSE(QFile::exists(packed));
}

// No mail program took the request: the packed report stays for the
// player to send, and no reminder to attach it comes.
TEST_F(ForwardingTest, WithNoMailProgramThePackedReportStays) {
  S().options.reportArchiver = kZipArchiver;
  // The packing still succeeds; it is the hand-over that fails, and this decides whether the file
  // is kept.
  desktop.mailSucceeds = false;
  RunCommand(S(), [&] { SendReportToTeam(S()); });
  const QString packed = dir(QStringLiteral("!!Export/015-vega.ZIP"));
  EXPECT_EQ(dialogs.shown, (QStringList{QStringLiteral("Message: ") + NoMailProgramText(false),
                                        QStringLiteral("Message: Упакованный отчет оставлен : \"") + packed + u'"'}));
  EXPECT_TRUE(QFile::exists(packed));
}

TEST_F(ForwardingTest, ArjPacksWithItsCommandLine) {
  S().options.reportArchiver = kArjArchiver;
  desktop.onPath[QStringLiteral("arj")] = QStringLiteral("/usr/bin/arj");
  QByteArray packedCopy;
  // Runs the real arj and copies its archive at once, because the packed file does not outlast the
  // command. The third argument is the archive's path; value() gives an empty string, not a crash,
  // if there are fewer arguments.
  desktop.runner = [&](const QString& program, const QStringList& args) {
    const int code = RunAndWait(program, args, {}, 30000, nullptr);
    QFile f(args.value(2));
    if (f.open(QIODevice::ReadOnly)) packedCopy = f.readAll();
    return code;
  };
  dialogs.inputs.push_back(QStringLiteral(" friend@z.org "));
  RunCommand(S(), [&] { SendReportToAddress(S()); });
  ASSERT_EQ(desktop.ran.size(), 1);
  EXPECT_EQ(desktop.ran[0].arguments, (QStringList{QStringLiteral("a"), QStringLiteral("-e"), dir(QStringLiteral("!!Export/015-vega.ARJ")),
                                                   dir(QStringLiteral("Andromeda/Vega/015-vega.rep"))}));
  EXPECT_TRUE(packedCopy.startsWith("\x60\xEA"));  // the ARJ signature
  ASSERT_EQ(desktop.mailRequests.size(), 1);
  // The typed address is trimmed, and a single one has no closing semicolon, unlike the team list.
  EXPECT_TRUE(desktop.mailRequests[0].startsWith("mailto:friend@z.org?Subject="));
}

TEST_F(ForwardingTest, FailuresAreNamed) {
  // A list of blanks counts as no team, so the command stops with a message before it packs
  // anything.
  S().teamEmailList = QStringLiteral("  ");
  RunCommand(S(), [&] { SendReportToTeam(S()); });
  EXPECT_EQ(dialogs.shown.last(), QStringLiteral("Message: Состав команды неизвестен. Перейдите на вкладку Team ..."));

  S().options.reportArchiver = kRarArchiver;
  dialogs.inputs.push_back(QStringLiteral("a@b.c"));
  ClearShown();
  RunCommand(S(), [&] { SendReportToAddress(S()); });
  // The first text shown is the question for the address, so the comparison starts at the second.
  // Both the missing archiver and the failed packing are reported, in this order.
  EXPECT_EQ(dialogs.shown.mid(1), (QStringList{QStringLiteral("Message: Архиватор не найден : rar32.exe"),
                                               QStringLiteral("Message: Не удачная архивация отчета : ") +
                                                   dir(QStringLiteral("Andromeda/Vega/015-vega.rep"))}));
  EXPECT_TRUE(desktop.mailRequests.isEmpty());
}

TEST_F(ForwardingTest, TheAnalyserRunsOnTheReportWithItsResultFile) {
  dir.Write(QStringLiteral("Bry/Bry_1.exe"), "MZ");
  dir.Write(QStringLiteral("Bry/Bry_2.exe"), "MZ");
  // The analyser is a Windows program, so it is started through Wine and its own path becomes the
  // first argument. The result file carries the turn padded to three digits, 015.
  desktop.onPath[QStringLiteral("wine")] = QStringLiteral("/usr/bin/wine");
  S().options.analyserPath = dir(QStringLiteral("Bry/Bry_1.exe"));
  RunCommand(S(), [&] { RunBattleAnalyser(S()); });
  ASSERT_EQ(desktop.started.size(), 1);
  EXPECT_EQ(desktop.started[0].arguments,
            (QStringList{dir(QStringLiteral("Bry/Bry_1.exe")), dir(QStringLiteral("Andromeda/Vega/015-vega.rep")),
                         dir(QStringLiteral("Andromeda/!ANY/(bry)Andromeda_015.txt"))}));

  // More than 60 races use the larger analyser beside the first.
  S().insertAllowed = true;
  // Together with Vega these 60 make 61 races, the smallest number above the limit of 60.
  for (int i = 0; i < 60; ++i) T().races.Append({QStringLiteral("Andromeda"), QStringLiteral("R%1").arg(i)});
  S().insertAllowed = false;
  SelectRace(QStringLiteral("Vega"));
  // Without saving to the game, the result file is left out and two arguments remain.
  S().options.analyserSavesToGame = false;
  RunCommand(S(), [&] { RunBattleAnalyser(S()); });
  EXPECT_EQ(desktop.started.last().arguments,
            (QStringList{dir(QStringLiteral("Bry/Bry_2.exe")), dir(QStringLiteral("Andromeda/Vega/015-vega.rep"))}));
  // Padding works on the text of the number: -1 has two characters, so one zero goes in front and
  // gives 0-1.
  S().reportTurn = -1;
  EXPECT_TRUE(AnalyserResultFile(S()).endsWith(QStringLiteral("(bry)Andromeda_0-1.txt")));
}

TEST_F(ForwardingTest, ToolSettingsAreWrittenWhenChanged) {
  const QString ini = dir(QStringLiteral("Zunt.ini"));
  SetToolPath(S(), Tool::Client, QStringLiteral("  /opt/gcomm/GComm.exe "));
  SetBigGamesUseBry2(S(), false);
  SetReportArchiver(S(), kZipArchiver);
  // An empty answer means that the file dialog was cancelled, so the analyser's path must not be
  // written.
  dialogs.files.push_back(std::nullopt);
  // Set in memory alone, past the function that saves it, so the ini file has no entry and the
  // read below returns its default, none.
  S().options.analyserPath = QStringLiteral("C:\\Bry_1\\Bry_1.exe");
  ChooseToolPath(S(), Tool::Analyser);
  EXPECT_EQ(ReadIniString(ini, QStringLiteral("GCOMM"), QStringLiteral("FileNameEXE"), QString()), QStringLiteral("/opt/gcomm/GComm.exe"));
  EXPECT_EQ(ReadIniString(ini, QStringLiteral("BRY_2"), QStringLiteral("YesIfRacesLarge60"), QString()), QStringLiteral("0"));
  EXPECT_EQ(ReadIniInteger(ini, QStringLiteral("ARC"), QStringLiteral("SendReport"), -1), 2);
  EXPECT_EQ(ReadIniString(ini, QStringLiteral("BRY_1"), QStringLiteral("FileNameEXE"), QStringLiteral("none")), QStringLiteral("none"));
  // The dialog opens in the folder of the present path, cut after the last backslash although the
  // test runs where slashes are used.
  EXPECT_EQ(dialogs.shown.last(), QStringLiteral("OpenFile: Найти Bry_1.exe | C:\\Bry_1\\ | Все файлы (*)"));
}

// An archiver that ran and failed says so with its own exit code, which is
// no launch code.
TEST_F(ForwardingTest, AFailedPackShowsTheArchiversExitCode) {
  S().options.reportArchiver = kArjArchiver;
  desktop.onPath[QStringLiteral("arj")] = QStringLiteral("/usr/bin/arj");
  // The program starts and ends with code 3, so this is a failure of packing and not of launching,
  // and the box shows the 3 with the full command line.
  desktop.runner = [](const QString&, const QStringList&) { return 3; };
  dialogs.inputs.push_back(QStringLiteral("a@b.c"));
  RunCommand(S(), [&] { SendReportToAddress(S()); });
  const QString packed = dir(QStringLiteral("!!Export/015-vega.ARJ"));
  const QString report = dir(QStringLiteral("Andromeda/Vega/015-vega.rep"));
  // The question for the address is passed over again. The error box comes from the archiver's
  // failure, and the closing message names the report that was not packed.
  EXPECT_EQ(dialogs.shown.mid(1),
            (QStringList{QStringLiteral("Beep: error"),
                         QStringLiteral("ErrorBox: Ошибка упаковки : arj a -e ") + packed + u' ' + report +
                             QStringLiteral("  (КодВозврата=3)"),
                         QStringLiteral("Message: Не удачная архивация отчета : ") + report}));
  EXPECT_TRUE(desktop.mailRequests.isEmpty());
}

}  // namespace
}  // namespace zunt
