/*
 * Checks with fixed inputs the forms a reminder passes through: a marked line such as "[+]
 * date|>time|>message", the same text without its mark beside a ticked flag, and the separate
 * fields. Lines are read against a given today and age limit, then written back; fields typed by
 * the user are joined into a text or refused. The message history and the age limit's field are
 * checked apart from these, and the tests share no state.
 */
#include <gtest/gtest.h>

#include "schedule/reminders.h"
#include "support/printers.h"

namespace zunt {
namespace {

TEST(SplitReminderText, FieldByField) {
  // Each field loses the spaces around it, and a fourth field is dropped rather than joined to the
  // message.
  const ReminderParts p = SplitReminderText(QStringLiteral(" 01.02.2003 |> 09:30 |> ход |> лишнее"));
  EXPECT_TRUE(p.ok);
  EXPECT_EQ(p.date, QStringLiteral("01.02.2003"));
  EXPECT_EQ(p.time, QStringLiteral("09:30"));
  EXPECT_EQ(p.message, QStringLiteral("ход"));
  // No separator: the same text three times.
  const ReminderParts q = SplitReminderText(QStringLiteral("просто"));
  EXPECT_EQ(q.date, QStringLiteral("просто"));
  EXPECT_EQ(q.message, QStringLiteral("просто"));
  // An empty time between two separators is enough to make ok false.
  EXPECT_FALSE(SplitReminderText(QStringLiteral("01.02.2003|>|>x")).ok);
}

// Today is 06.04.2002; the limit 90 days.
TEST(RemindersOfLines, MarksAgeingAndDroppedLines) {
  // From 06.01 to 06.04 is 25 + 28 + 31 + 6 = 90 days, still kept; at 91 the line goes. An
  // unreadable date does not drop its line, but an unknown mark, a mark without text and an empty
  // line do.
  const QStringList lines{
      QStringLiteral("[+] 06.01.2002|>10:00|>ровно 90 дней"),
      QStringLiteral("[-] 05.01.2002|>10:00|>91 день"),
      QStringLiteral("[-] 01.04.2002|>10:00|>недавно"),
      QStringLiteral("[+] 01.05.2002|>10:00|>впереди"),
      QStringLiteral("[+] когда-нибудь|>10:00|>дата не читается"),
      QStringLiteral("[*] 01.04.2002|>10:00|>чужая метка"),
      QStringLiteral("[+]"),
      QString(),
      // The last field takes what is left: the time is also the message.
      QStringLiteral("[+] 01.04.2002|>10:00"),
  };
  const QList<Reminder> kept = RemindersOfLines(lines, QStringLiteral("06.04.2002"), 90);
  QStringList shown;
  for (const Reminder& r : kept) shown << (r.ticked ? QStringLiteral("+ ") : QStringLiteral("- ")) + r.text;
  EXPECT_EQ(shown, (QStringList{QStringLiteral("+ 06.01.2002|>10:00|>ровно 90 дней"),
                                QStringLiteral("- 01.04.2002|>10:00|>недавно"),
                                QStringLiteral("+ 01.05.2002|>10:00|>впереди"),
                                QStringLiteral("+ когда-нибудь|>10:00|>дата не читается"),
                                QStringLiteral("+ 01.04.2002|>10:00")}));
  EXPECT_EQ(LinesOfReminders(kept).first(), QStringLiteral("[+] 06.01.2002|>10:00|>ровно 90 дней"));
  // The mark is written from the flag: the old "[+]" left in the text is replaced, not doubled.
  EXPECT_EQ(LinesOfReminders({Reminder{QStringLiteral("[+] x|>y|>z"), false}, Reminder{QString(), true}}),
            (QStringList{QStringLiteral("[-] x|>y|>z"), QStringLiteral("[+] ")}));
}

TEST(ReminderOfFields, TheDialogsValidation) {
  // nullopt means refused. A dot in the time is rewritten, so 09.30 becomes 09:30, but 9.30 lacks
  // a digit and is refused. The pair "|>" is barred from a message because it separates fields;
  // "|" and ">" apart pass.
  const struct {
    const char* date;
    const char* time;
    const char* message;
    std::optional<QString> text;
  } cases[] = {
      {"1.2.03", "09:30", "ход", std::nullopt},
      {"01/02/2003", "09:30", "ход", QStringLiteral("01.02.2003|>09:30|>ход")},
      {"01.02.2003", "9.30", "ход", std::nullopt},
      {"01.02.2003", "09.30", " ход ", QStringLiteral("01.02.2003|>09:30|>ход")},
      {"01.02.2003", "09:30", "  ", std::nullopt},
      // What "!Alarm.txt" cannot hold as the one reminder confirmed.
      {"01.02.2003", "09:30", "ход\n[+] 01.01.2000|>00:00|>чужое", std::nullopt},
      {"01.02.2003", "09:30", "ход\rдальше", std::nullopt},
      {"01.02.2003", "09:30", "|>ход", std::nullopt},
      {"01.02.2003", "09:30", "ход|>дальше", std::nullopt},
      {"01.01.2030 garbage", "09:30", "ход", std::nullopt},
      {"01.02.03", "09:30:15", "ход | > ход>", QStringLiteral("01.02.03|>09:30:15|>ход | > ход>")},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ReminderOfFields(QString::fromUtf8(c.date), QString::fromUtf8(c.time), QString::fromUtf8(c.message)), c.text)
        << c.date << ' ' << c.time;
}

TEST(UpdateMessageHistory, CaseBlindToTheTopAndEmptiedPastAHundred) {
  QStringList history{QStringLiteral("раз"), QStringLiteral("Два")};
  // The entry moved up keeps its stored spelling, "Два", not the one just given.
  UpdateMessageHistory(history, QStringLiteral("два"));
  EXPECT_EQ(history, (QStringList{QStringLiteral("Два"), QStringLiteral("раз")}));
  QStringList full;
  // With 101 entries the list is cleared before the new one goes in; with 100, below, it grows to
  // 101.
  for (int i = 0; i < 101; ++i) full << QString::number(i);
  UpdateMessageHistory(full, QStringLiteral("новое"));
  EXPECT_EQ(full, QStringList{QStringLiteral("новое")});
  QStringList hundred;
  for (int i = 0; i < 100; ++i) hundred << QString::number(i);
  UpdateMessageHistory(hundred, QStringLiteral("новое"));
  EXPECT_EQ(hundred.size(), 101);
  EXPECT_EQ(hundred.first(), QStringLiteral("новое"));
}

}  // namespace
}  // namespace zunt

namespace zunt {
namespace {

// The ageing field as it is left: the field's top of 356 wins over 365.
TEST(AgeingLimitOfText, WhenTheFieldIsLeft) {
  // Text without a number gives 90, and 1 is raised to 3. 365 is returned unchanged, while 366
  // gives 356.
  const struct {
    const char* text;
    int days;
  } cases[] = {{"abc", 90}, {"", 90}, {"1", 3}, {"3", 3}, {"400", 356}, {"366", 356}, {"365", 365}, {"360", 360}, {"356", 356}};
  for (const auto& c : cases) EXPECT_EQ(AgeingLimitOfText(QString::fromLatin1(c.text)), c.days) << c.text;
}

}  // namespace
}  // namespace zunt
