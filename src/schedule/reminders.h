#pragma once
// Reminders: "date|>time|>message" texts, ticked while pending; their file
// "!Alarm.txt" with its "[+]" / "[-]" marks and ageing; the history of
// messages "!MyMess.txt"; the dialog's validation.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace zunt {

struct ReminderParts {
  QString date, time, message;
  bool ok = false;  // all three are there
};
ReminderParts SplitReminderText(const QString& text);

struct Reminder {
  QString text;  // date|>time|>message, without its mark
  bool ticked = false;
  bool operator==(const Reminder&) const = default;
};

// The lines of "!Alarm.txt" as reminders: unreadable lines and those older
// than the ageing limit (days before today, dd.mm.yyyy) dropped.
QList<Reminder> RemindersOfLines(const QStringList& lines, const QString& today, int ageingLimit);
// The lines to write: "[+] " or "[-] " and the text.
QStringList LinesOfReminders(const QList<Reminder>& reminders);

// The dialog's fields normalised and checked: the reminder text, or nothing
// ("Бестолочь! Данные не корректны !!!" is the caller's to show). Nothing
// too for what "!Alarm.txt" cannot hold as one reminder: a message with a
// line break or "|>", a date or time with more than its digits.
std::optional<QString> ReminderOfFields(QString date, QString time, const QString& message);
inline QString BadReminderText() { return QStringLiteral("Бестолочь! Данные не корректны !!!"); }

// The message moved (or put) to the top, case-blind; a history of more than
// 100 messages is emptied before a new one goes in.
void UpdateMessageHistory(QStringList& history, const QString& message);

// The ageing field's value when it is left: not a number is 90, below 3 is
// 3, above 365 is 365, which the field's top of 356 makes 356; 357 to 365
// stay as typed.
int AgeingLimitOfText(const QString& text);
inline constexpr int kDefaultAgeingLimit = 90;

}  // namespace zunt
