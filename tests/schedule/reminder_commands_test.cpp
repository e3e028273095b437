// The reminders list as the window keeps it, with the fake clock stepped by
// minutes: the due check, the file after every change, the dialog's
// confirmation, and the desktop notices.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "app/ini_file.h"
#include "commands/schedule/reminder_commands.h"
#include "support/session_fixture.h"
#include "texttools/cp1251.h"

namespace zunt {
namespace {

using namespace fields;

class ReminderCommandsTest : public test::SessionTest {
 protected:
  void WriteAlarm(const QStringList& lines) {
    dir.Write(QStringLiteral("!Alarm.txt"), EncodeCp1251(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
  }
  QStringList AlarmLines() const {
    const QString text = DecodeCp1251(dir.Read(QStringLiteral("!Alarm.txt")));
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
  }
  // The clock moved to that moment and one tick run.
  void TickAt(const QDateTime& moment) {
    clock.now = moment;
    ASSERT_TRUE(RunCommand(S(), [&] { ClockTick(S()); }, false)) << dialogs.shown.join(u'\n').toStdString();
  }
  QStringList Boxes() const {
    QStringList boxes;
    for (const QString& shown : dialogs.shown)
      if (shown.startsWith(QLatin1String("Message: "))) boxes << shown.mid(9);
    return boxes;
  }
  static QDateTime At(int day, int hour, int minute, int second = 0) {
    return QDateTime(QDate(2002, 4, day), QTime(hour, minute, second));
  }
};

TEST_F(ReminderCommandsTest, DueRemindersComeAtTheirMinuteInListOrderAndAreUnticked) {
  WriteAlarm({QStringLiteral("[+] 05.04.2002|>23:00|>вчерашнее"), QStringLiteral("[+] 06.04.2002|>14:30|>первое"),
              QStringLiteral("[+] 06.04.2002|>14:30|>второе"), QStringLiteral("[-] 06.04.2002|>14:00|>выключенное"),
              QStringLiteral("[+] 07.04.2002|>00:00|>в полночь")});
  clock.now = At(6, 13, 58, 30);
  ASSERT_TRUE(RunCommand(S(), [&] { StartClock(S()); }, false));
  EXPECT_EQ(S().views.reminders.items.size(), 5);
  EXPECT_EQ(S().views.reminders.selected, 4);
  // The minute of start-up is not checked; the next one is, whatever the
  // time, and yesterday's reminder comes then.
  TickAt(At(6, 13, 58, 59));
  EXPECT_TRUE(dialogs.shown.isEmpty());
  TickAt(At(6, 13, 59));
  EXPECT_EQ(dialogs.shown, (QStringList{QStringLiteral("Beep: default"),
                                        QStringLiteral("Message: вчерашнее  [05.04.2002 23:00]")}));
  EXPECT_EQ(AlarmLines().first(), QStringLiteral("[-] 05.04.2002|>23:00|>вчерашнее"));
  ClearShown();

  TickAt(At(6, 14, 29, 59));
  EXPECT_TRUE(dialogs.shown.isEmpty());
  // Each box stands with its line selected and still ticked in the file.
  QList<int> selectedWhileShown;
  QStringList fileWhileShown;
  dialogs.onMessage = [&](const QString&) {
    selectedWhileShown << S().views.reminders.selected;
    fileWhileShown << AlarmLines().value(S().views.reminders.selected);
  };
  TickAt(At(6, 14, 30));
  EXPECT_EQ(Boxes(), (QStringList{QStringLiteral("первое  [06.04.2002 14:30]"), QStringLiteral("второе  [06.04.2002 14:30]")}));
  EXPECT_EQ(selectedWhileShown, (QList<int>{1, 2}));
  EXPECT_EQ(fileWhileShown, (QStringList{QStringLiteral("[+] 06.04.2002|>14:30|>первое"),
                                         QStringLiteral("[+] 06.04.2002|>14:30|>второе")}));
  EXPECT_EQ(AlarmLines().mid(1, 2), (QStringList{QStringLiteral("[-] 06.04.2002|>14:30|>первое"),
                                                 QStringLiteral("[-] 06.04.2002|>14:30|>второе")}));
  dialogs.onMessage = nullptr;
  ClearShown();

  // Across midnight, one check a minute.
  TickAt(At(6, 23, 59));
  EXPECT_TRUE(dialogs.shown.isEmpty());
  TickAt(At(7, 0, 0));
  EXPECT_EQ(Boxes(), QStringList{QStringLiteral("в полночь  [07.04.2002 00:00]")});
  ClearShown();
  TickAt(At(7, 0, 1));
  EXPECT_TRUE(dialogs.shown.isEmpty());
  EXPECT_EQ(AlarmLines().last(), QStringLiteral("[-] 07.04.2002|>00:00|>в полночь"));
}

// Up to five due at one check come one box each; more come in one box.
TEST_F(ReminderCommandsTest, ABurstOfDueRemindersComesInOneBox) {
  for (const int count : {5, 6}) {
    QStringList lines;
    for (int i = 1; i <= count; ++i) lines << QStringLiteral("[+] 0%1.03.2002|>10:00|>дело %1").arg(i);
    WriteAlarm(lines);
    Build();
    StartSession(S());
    ClearShown();
    clock.now = At(6, 9, 0);
    ASSERT_TRUE(RunCommand(S(), [&] { StartClock(S()); }, false));
    TickAt(At(6, 9, 1));
    const QStringList boxes = Boxes();
    if (count == 5) {
      ASSERT_EQ(boxes.size(), 5);
      EXPECT_EQ(boxes.last(), QStringLiteral("дело 5  [05.03.2002 10:00]"));
    } else {
      ASSERT_EQ(boxes.size(), 1);
      EXPECT_EQ(boxes.first(), QStringLiteral("Напоминания (6) :\nдело 1  [01.03.2002 10:00]\nдело 2  [02.03.2002 10:00]\n"
                                              "дело 3  [03.03.2002 10:00]\nдело 4  [04.03.2002 10:00]\n"
                                              "дело 5  [05.03.2002 10:00]\nдело 6  [06.03.2002 10:00]"));
    }
    for (const QString& line : AlarmLines()) EXPECT_TRUE(line.startsWith(QLatin1String("[-] "))) << line.toStdString();
  }
}

// Every change of the list is in the file at once, not only at close.
TEST_F(ReminderCommandsTest, EveryChangeIsWrittenAtOnce) {
  ASSERT_TRUE(RunCommand(S(), [&] { StartClock(S()); }, false));
  std::optional<ReminderFields> answer = ReminderFields{QStringLiteral(" 01/05/2002 "), QStringLiteral("09.30"),
                                                        QStringLiteral(" сдать приказ ")};
  ReminderFields offered;
  const AskReminder ask = [&](const ReminderFields& fields, const QStringList&) {
    offered = fields;
    return answer;
  };
  const auto run = [&](const std::function<void()>& body) {
    ASSERT_TRUE(RunCommand(S(), body)) << dialogs.shown.join(u'\n').toStdString();
  };
  run([&] { NewReminderLine(S()); });
  EXPECT_EQ(AlarmLines(), QStringList{QStringLiteral("[-] ")});
  // The empty new line opens the dialog empty; confirming ticks it.
  run([&] { EditReminderLine(S(), ask); });
  EXPECT_EQ(offered.date + offered.time + offered.message, QString());
  EXPECT_EQ(AlarmLines(), QStringList{QStringLiteral("[+] 01.05.2002|>09:30|>сдать приказ")});
  EXPECT_EQ(DecodeCp1251(dir.Read(QStringLiteral("!MyMess.txt"))), QStringLiteral("сдать приказ\r\n"));
  run([&] { TickReminder(S(), 0, false); });
  EXPECT_EQ(AlarmLines(), QStringList{QStringLiteral("[-] 01.05.2002|>09:30|>сдать приказ")});
  // Bad data: the box, and the line as it was.
  answer = ReminderFields{QStringLiteral("1.2.03"), QStringLiteral("10:00"), QStringLiteral("x")};
  run([&] { EditReminderLine(S(), ask); });
  EXPECT_EQ(offered.date, QStringLiteral("01.05.2002"));
  EXPECT_EQ(dialogs.shown.last(), QStringLiteral("Message: Бестолочь! Данные не корректны !!!"));
  EXPECT_EQ(AlarmLines(), QStringList{QStringLiteral("[-] 01.05.2002|>09:30|>сдать приказ")});
  // Cancelled: nothing shown, nothing changed.
  ClearShown();
  answer.reset();
  run([&] { EditReminderLine(S(), ask); });
  EXPECT_TRUE(dialogs.shown.isEmpty());
  run([&] { DeleteReminderLine(S()); });
  EXPECT_EQ(AlarmLines(), QStringList());
  EXPECT_EQ(S().views.reminders.selected, -1);
}

// A reminder added and the process killed before any close: it is in the file.
TEST_F(ReminderCommandsTest, AReminderSurvivesAKill) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    AddReminder(S(), QStringLiteral("01.05.2002|>09:30|>не потерять"));
    kill(getpid(), SIGKILL);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(AlarmLines(), QStringList{QStringLiteral("[+] 01.05.2002|>09:30|>не потерять")});
}

// Lines aged out leave the file when it is read, not only at close.
TEST_F(ReminderCommandsTest, AgedLinesLeaveTheFileWhenRead) {
  WriteAlarm({QStringLiteral("[-] 06.01.2002|>10:00|>90 дней"), QStringLiteral("[+] 05.01.2002|>10:00|>91 день"),
              QStringLiteral("без отметки")});
  ASSERT_TRUE(RunCommand(S(), [&] { StartClock(S()); }, false));
  EXPECT_EQ(AlarmLines(), QStringList{QStringLiteral("[-] 06.01.2002|>10:00|>90 дней")});
}

TEST_F(ReminderCommandsTest, DesktopNoticesOfDueRemindersAndOfTurnsWithinEightHours) {
  NewGameNamed(QStringLiteral("Alpha"));  // Saturday 18:00; the clock stands on a Saturday
  T().games.SetValue(kDateStart, QDate(2002, 1, 1));
  T().games.SetValue(kTurns, QStringLiteral("6"));
  T().games.SetValue(kTimeTurn, QStringLiteral("18:00"));
  T().games.Post();
  WriteAlarm({QStringLiteral("[+] 06.04.2002|>10:01|>проверить")});
  clock.now = At(6, 9, 59, 30);
  ASSERT_TRUE(RunCommand(S(), [&] { StartClock(S()); }, false));
  using Notice = test::FakeDesktop::Notice;
  TickAt(At(6, 10, 0));  // exactly 8 hours before: not yet
  EXPECT_TRUE(desktop.notices.isEmpty());
  TickAt(At(6, 10, 1));
  EXPECT_EQ(desktop.notices, (QList<Notice>{{QStringLiteral("Напоминальщик"), QStringLiteral("проверить  [06.04.2002 10:01]")},
                                            {QStringLiteral("Ход в игре Alpha"), QStringLiteral("сегодня в 18:00")}}));
  // Once per game and turn day, also after a restart.
  desktop.notices.clear();
  TickAt(At(6, 10, 2));
  Build();
  StartSession(S());
  ASSERT_TRUE(RunCommand(S(), [&] { StartClock(S()); }, false));
  TickAt(At(6, 10, 3));
  EXPECT_TRUE(desktop.notices.isEmpty());
  // Turned off: neither kind.
  ASSERT_TRUE(RunCommand(S(), [&] { SetDesktopNotify(S(), false); }));
  EXPECT_FALSE(ReadIniBool(ws.ProgramSettingsFile(), QStringLiteral("ALARM"), QStringLiteral("Notify"), true));
  ASSERT_TRUE(RunCommand(S(), [&] { AddReminder(S(), QStringLiteral("06.04.2002|>10:00|>тихо")); }));
  TickAt(At(13, 10, 4));  // next Saturday's turn, and the reminder due
  EXPECT_EQ(Boxes().last(), QStringLiteral("тихо  [06.04.2002 10:00]"));
  EXPECT_TRUE(desktop.notices.isEmpty());
}

}  // namespace
}  // namespace zunt
