#include <gtest/gtest.h>

#include <QFile>

#include "app/ini_file.h"
#include "app/launch.h"
#include "app/text_files.h"
#include "reports/report_fixture.h"
#include "commands/reports/report_lists.h"
#include "reports/turn_list_file.h"

namespace zunt {
namespace {

class ReportListsTest : public test::SessionTest {
 protected:
  // The race needs its game to exist first. Clearing last drops what the setup itself showed, so
  // tests can compare the whole list of dialogs.
  void SetUp() override {
    SessionTest::SetUp();
    NewGameNamed(QStringLiteral("Andromeda"));
    AddRace(QStringLiteral("Vega"));
    ClearShown();
  }
  // Pads the turn to three digits, so turn 9 becomes "009-Vega.rep" and sorting by name is also
  // sorting by turn.
  void File(int turn, const QString& date = {}) {
    dir.Write(QStringLiteral("Andromeda/Vega/%1-Vega.rep").arg(turn, 3, 10, QChar(u'0')),
              test::ReportText(QStringLiteral("Vega"), QStringLiteral("Andromeda"), turn, date));
  }
  // Selecting the race again makes the lists follow the files written since, so call it after
  // File.
  void Refresh() { SelectRace(QStringLiteral("Vega")); }
  Table& Games() { return T().games; }
};

TEST_F(ReportListsTest, TheLatestReportAdvancesTheGamesTurnAndDate) {
  File(9, QStringLiteral("Mon Jan 15 12:00:00 2001"));
  File(10, QStringLiteral("Mon Jan 22 12:00:00 2001"));
  Refresh();
  const RaceViews& v = S().views.race;
  EXPECT_EQ(v.reports, (QStringList{QStringLiteral("009-Vega.rep"), QStringLiteral("010-Vega.rep")}));
  EXPECT_EQ(v.selectedReport, 1);
  EXPECT_EQ(S().reportTurn, 10);
  EXPECT_EQ(v.reportCaption, QStringLiteral("Отчет. Ход N : 10"));
  EXPECT_EQ(Games().Integer(QStringLiteral("NUMTURN")), 10);
  EXPECT_EQ(Games().Date(QStringLiteral("DATETURN")), QDate(2001, 1, 22));
  // Only the selected report's turn is entered. Turn 9 is on disk too, but it joins the list when
  // its report is selected further down.
  EXPECT_EQ(v.turns, QStringList{QStringLiteral("Turn=010")});
  EXPECT_EQ(*ReadTextLines(dir(QStringLiteral("Andromeda/Vega/!!SYS/ListTurn.txt"))), QStringList{QStringLiteral("Turn=010")});

  // An older report changes neither the turn nor the date.
  SelectReport(S(), 0);
  EXPECT_EQ(S().reportTurn, 9);
  EXPECT_EQ(Games().Integer(QStringLiteral("NUMTURN")), 10);
  EXPECT_EQ(Games().Date(QStringLiteral("DATETURN")), QDate(2001, 1, 22));
  // Turn 9 came second yet stands first: the list is sorted after an entry is added.
  EXPECT_EQ(S().views.race.turns, (QStringList{QStringLiteral("Turn=009"), QStringLiteral("Turn=010")}));
  // Selecting the same report again must not enter its turn twice.
  SelectReport(S(), 0);
  EXPECT_EQ(S().views.race.turns.size(), 2);
}

TEST_F(ReportListsTest, ANewerReportWithAnImpossibleDateLeavesTheDateEmpty) {
  File(100, QStringLiteral("Fri Feb 30 12:00:00 2001"));
  Refresh();
  EXPECT_EQ(Games().Integer(QStringLiteral("NUMTURN")), 100);
  // The turn still advances to 100; only the date is lost, and it becomes null instead of keeping
  // an older value.
  EXPECT_TRUE(Games().IsNull(QStringLiteral("DATETURN")));
  EXPECT_EQ(S().views.race.turns, QStringList{QStringLiteral("Turn=100")});
}

TEST_F(ReportListsTest, AFileThatIsNotAReportShowsNoTurn) {
  dir.Write(QStringLiteral("Andromeda/Vega/notes.rep"), "just notes\r\n");
  Refresh();
  EXPECT_EQ(S().reportTurn, -1);
  EXPECT_EQ(S().views.race.reportCaption, QStringLiteral("Отчет. Ход N : "));
  EXPECT_TRUE(S().views.race.turns.isEmpty());
  // Without a turn there is nothing to enter, so the file of turns is not even created.
  EXPECT_FALSE(dir.Exists(QStringLiteral("Andromeda/Vega/!!SYS/ListTurn.txt")));
}

TEST_F(ReportListsTest, OrdersOfTheTurnAreListedWithItsPaddedNumber) {
  File(7);
  dir.Write(QStringLiteral("Andromeda/Vega/!!ORD/Vega07a.ord"), "first\r\n");
  dir.Write(QStringLiteral("Andromeda/Vega/!!ORD/Vega07b.ord"), "#GALAXY\r\nsecond\r\n");
  dir.Write(QStringLiteral("Andromeda/Vega/!!ORD/Vega007.ord"), "three digits\r\n");
  dir.Write(QStringLiteral("Andromeda/Vega/!!ORD/Vega08.ord"), "other turn\r\n");
  Refresh();
  // Order names are matched on the race followed by the turn padded to the game's digit count, two
  // here. Turn 7 gives "Vega07", which "Vega007.ord" does not begin with.
  EXPECT_EQ(S().views.race.orders, (QStringList{QStringLiteral("Vega07a.ord"), QStringLiteral("Vega07b.ord")}));
  // The text shown is that of the last order in the list, "Vega07b.ord".
  EXPECT_EQ(S().views.race.orderText, (QStringList{QStringLiteral("#GALAXY"), QStringLiteral("second")}));
  EXPECT_FALSE(NoOrderWarning(S()));
  // With three digits the same turn is looked for as "Vega007". The value is posted before the
  // turn is selected, as that selection rebuilds the list of orders.
  Games().SetValue(QStringLiteral("CHARINTO"), 3);
  Games().Post();
  SelectTurn(S(), 0);
  EXPECT_EQ(S().views.race.orders, QStringList{QStringLiteral("Vega007.ord")});
}

TEST_F(ReportListsTest, TheTurnsFileIsReadOnRefresh) {
  dir.Write(QStringLiteral("Andromeda/Vega/!!SYS/ListTurn.txt"), "Turn=003\r\nTurn=005\r\n\r\n");
  Refresh();
  // The blank line at the end of the file gives no entry, and turns are listed even though no
  // report is on disk.
  EXPECT_EQ(S().views.race.turns, (QStringList{QStringLiteral("Turn=003"), QStringLiteral("Turn=005")}));
  EXPECT_TRUE(S().views.race.reports.isEmpty());
}

TEST_F(ReportListsTest, DeletingTheOnlyReportAsksTwiceAndKeepsTheTurn) {
  File(4);
  Refresh();
  // The answers are taken in order: yes to the first question, no to the second. One refusal is
  // enough to keep the file.
  dialogs.okCancel = {true, false};
  RunCommand(S(), [&] { DeleteSelectedReport(S()); });
  EXPECT_TRUE(dir.Exists(QStringLiteral("Andromeda/Vega/004-Vega.rep")));
  ClearShown();
  dialogs.okCancel = {true, true};
  RunCommand(S(), [&] { DeleteSelectedReport(S()); });
  EXPECT_EQ(dialogs.shown, (QStringList{QStringLiteral("OkCancel(confirmation): Вы желаете удалить отчет  : \"004-Vega.rep\"  ?"),
                                        QStringLiteral("OkCancel(confirmation): Последний раз спрашиваю. Удалить отчет  : \"004-Vega.rep\"  ?")}));
  EXPECT_FALSE(dir.Exists(QStringLiteral("Andromeda/Vega/004-Vega.rep")));
  EXPECT_EQ(S().views.race.reportCaption, QStringLiteral("Отчет. Ход N : "));
  EXPECT_EQ(S().reportTurn, -1);
  // The turn stays listed without its report, so the list is a record of turns seen and not a view
  // of the files present.
  EXPECT_EQ(S().views.race.turns, QStringList{QStringLiteral("Turn=004")});
}

// A Windows client (run through wine) is handed the paths as wine shows
// them, on drive Z: with backslashes; a native client the paths themselves.
TEST_F(ReportListsTest, OpeningInTheClientSetsTheOrderFolderAndRunsIt) {
  File(4);
  Refresh();
  // Turns "/a/b" into "Z:\a\b", the form a program under wine expects.
  const auto wine = [](QString path) { return QStringLiteral("Z:") + path.replace(u'/', u'\\'); };
  const QString report = dir(QStringLiteral("Andromeda/Vega/004-Vega.rep"));
  const QString ini = dir(QStringLiteral("Andromeda/Vega/GComm.ini"));
  // Reads the file anew at each call, because each start of a client may rewrite the folder for
  // its own path style.
  const auto orderDirectory = [&] {
    return ReadIniString(ini, QStringLiteral("Game"), QStringLiteral("OrderDirectory"), QString());
  };
  dir.Write(QStringLiteral("tools/GComm.exe"), "MZ");
  S().options.clientPath = dir(QStringLiteral("tools/GComm.exe"));
  desktop.onPath[QStringLiteral("wine")] = QStringLiteral("/usr/bin/wine");
  RunCommand(S(), [&] { OpenReportInClient(S()); });
  EXPECT_EQ(orderDirectory(), wine(dir(QStringLiteral("Andromeda/Vega/!!ORD/"))));
  // The closing separator has to be converted along with the others and must not get lost.
  EXPECT_TRUE(orderDirectory().endsWith(u'\\'));
  ASSERT_EQ(desktop.started.size(), 1);
  // Wine itself is a native program, so the client's path stays as it is; only the report's path,
  // which the client reads, is converted.
  EXPECT_EQ(desktop.started[0].arguments, (QStringList{dir(QStringLiteral("tools/GComm.exe")), wine(report)}));

  dir.Write(QStringLiteral("tools/gcomm"), "#!/bin/sh\n");
  // A native program needs the execute permission to be started, and a newly written file does not
  // have it.
  QFile::setPermissions(dir(QStringLiteral("tools/gcomm")), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  S().options.clientPath = dir(QStringLiteral("tools/gcomm"));
  RunCommand(S(), [&] { OpenReportInClient(S()); });
  EXPECT_EQ(orderDirectory(), dir(QStringLiteral("Andromeda/Vega/!!ORD/")));
  EXPECT_EQ(desktop.started.last().arguments, QStringList{report});

  S().options.clientPath = dir(QStringLiteral("tools/missing.exe"));
  RunCommand(S(), [&] { OpenReportInClient(S()); });
  // The report appears in its converted form even though nothing was started, so the path style is
  // chosen before the start is tried.
  EXPECT_EQ(dialogs.shown.last(), QStringLiteral("ErrorBox: ОШИБКА ЗАПУСКА : ") + dir(QStringLiteral("tools/missing.exe")) +
                                      u' ' + wine(report) + QStringLiteral("  (КодОшибки=2)"));

  // With no Russian locale installed the Windows client runs in the
  // player's, and the session says once what to install.
  desktop.locales = {QStringLiteral("C"), QStringLiteral("POSIX")};
  S().options.clientPath = dir(QStringLiteral("tools/GComm.exe"));
  ClearShown();
  // Three starts but a single message: the notice is remembered in the session, not given per
  // start.
  for (int i = 0; i < 3; ++i) RunCommand(S(), [&] { OpenReportInClient(S()); });
  EXPECT_EQ(dialogs.shown, QStringList{QStringLiteral("Message: ") + NoRussianLocaleText()});
  EXPECT_TRUE(desktop.started.last().environment.isEmpty());
  // The first entry is still the start made near the top of this test, when a Russian locale was
  // at hand and was passed on to the client.
  EXPECT_EQ(desktop.started[0].environment, QStringList{QStringLiteral("LC_ALL=ru_RU.UTF-8")});
}

// A first start names no client: opening a report says the program is not
// found, in the launch error's own form, and starts nothing.
TEST_F(ReportListsTest, WithNoClientSetOpeningAReportSaysItIsNotFound) {
  File(4);
  Refresh();
  ASSERT_EQ(S().options.clientPath, QString());
  ClearShown();
  RunCommand(S(), [&] { OpenReportInClient(S()); });
  EXPECT_TRUE(desktop.started.isEmpty());
  // Two blanks follow the colon because the empty client path stands between them. The report's
  // path is left unconverted, as no Windows client is set.
  EXPECT_EQ(dialogs.shown, (QStringList{QStringLiteral("Beep: error"),
                                        QStringLiteral("ErrorBox: ОШИБКА ЗАПУСКА :  ") +
                                            dir(QStringLiteral("Andromeda/Vega/004-Vega.rep")) +
                                            QStringLiteral("  (КодОшибки=2)")}));
}

// The editor's opener starts fine and fails a moment later when it cannot
// show the file: that failure is shown as a failed start.
TEST_F(ReportListsTest, AnOpenerThatFailsAtOnceIsReported) {
  File(3);
  Refresh();
  desktop.onPath[QStringLiteral("xdg-open")] = QStringLiteral("/usr/bin/xdg-open");
  // The exit code of the watched opener becomes the error code in the box below.
  desktop.watchedExit = 4;
  RunCommand(S(), [&] { ViewReportText(S()); });
  const QString report = dir(QStringLiteral("Andromeda/Vega/003-Vega.rep"));
  EXPECT_EQ(dialogs.shown, (QStringList{QStringLiteral("Beep: error"),
                                        QStringLiteral("ErrorBox: ОШИБКА ЗАПУСКА : xdg-open ") + report +
                                            QStringLiteral("  (КодОшибки=4)")}));
  ClearShown();
  desktop.watchedExit = 0;  // still running, or done: the editor shows it
  RunCommand(S(), [&] { ViewReportText(S()); });
  EXPECT_TRUE(dialogs.shown.isEmpty());
  EXPECT_EQ(desktop.started.last().arguments, QStringList{report});
}

// Entries gathered in a set and sorted once end as adding them one by one
// (append, then sort) left them: a list read from the file, out of order or
// with an entry twice, is kept as it is until an entry is added.
TEST(TurnEntries, EndAsAddingOneByOneLeftThem) {
  // The plain reference: skip a known entry, otherwise append it and sort the whole list. It is
  // slow but easy to trust as the expected order.
  const auto oneByOne = [](QStringList list, const QStringList& added) {
    for (const QString& entry : added)
      if (!list.contains(entry)) {
        list.append(entry);
        list.sort();
      }
    return list;
  };
  const auto entries = [](std::initializer_list<int> turns) {
    QStringList list;
    for (int turn : turns) list << QStringLiteral("Turn=%1").arg(turn, 3, 10, QChar(u'0'));
    return list;
  };
  const struct {
    const char* title;
    // The list as read from the file, the entries added in this order, and the list both ways must
    // end with.
    QStringList file, added, expected;
  } cases[] = {
      {"empty", {}, {}, {}},
      {"new entries", {}, entries({5, 3, 4, 3}), entries({3, 4, 5})},
      {"into a sorted file", entries({2, 9}), entries({12, 1, 9}), entries({1, 2, 9, 12})},
      {"only known entries", entries({9, 2, 2}), entries({2, 9}), entries({9, 2, 2})},
      {"into a file out of order", entries({9, 2, 2}), entries({5}), entries({2, 2, 5, 9})},
      {"other entries", {QStringLiteral("b"), QStringLiteral("A")}, {QStringLiteral("a"), QStringLiteral("B")},
       {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("a"), QStringLiteral("b")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    TurnEntries list(c.file);
    QStringList fresh;
    for (const QString& entry : c.added) {
      // Add answers true only for the first sight of an entry, whether the earlier one came from
      // the file or from this loop. Of 5, 3, 4, 3 the last gives false.
      const bool known = c.file.contains(entry) || fresh.contains(entry);
      EXPECT_EQ(list.Add(entry), !known) << entry.toStdString();
      if (!known) fresh << entry;
    }
    EXPECT_EQ(list.Changed(), !fresh.isEmpty());
    // One new entry sorts everything but removes nothing: 9, 2, 2 with 5 added ends as 2, 2, 5, 9.
    // With only known entries the file's order stays untouched. The order is by character code, so
    // capitals come before small letters.
    EXPECT_EQ(list.List(), c.expected);
    EXPECT_EQ(list.List(), oneByOne(c.file, c.added));
    QStringList single = c.file;
    // The function for a single entry has to agree with the set, as both may feed the same list.
    for (const QString& entry : c.added) AddTurnEntry(single, entry);
    EXPECT_EQ(single, c.expected);
  }
  // Many turns in random order, as a folder of thousands of reports files them.
  QStringList file = entries({1, 500, 250}), added;
  // 7919 and 1500 share no factor, so the first 1500 steps reach each turn from 0 to 1499 once, in
  // jumps such as 0, 419, 838, and the last 500 repeat earlier ones. Turns over 999 have four
  // digits and sort as text, "Turn=1000" before "Turn=101", in both ways alike.
  for (int i = 0; i < 2000; ++i) added << QStringLiteral("Turn=%1").arg((i * 7919) % 1500, 3, 10, QChar(u'0'));
  TurnEntries many(file);
  for (const QString& entry : added) many.Add(entry);
  EXPECT_EQ(many.List(), oneByOne(file, added));
}

}  // namespace
}  // namespace zunt
