/*
 * Loads and saves reminders and the message history as text lines in the program folder. When
 * reading yields no lines, the result is an empty list.
 */
#include "schedule/reminder_files.h"

#include "app/text_files.h"
#include "app/workspace.h"

namespace zunt {

QList<Reminder> ReadReminders(const Workspace& ws, const QDate& today, int ageingLimit) {
  const QStringList lines = ReadTextLines(ws.ProgramFile(kReminderFileName)).value_or(QStringList());
  // The format must be one SplitDateText reads, otherwise no reminder would age. Aged ones leave
  // only the returned list; the file is not rewritten here.
  return RemindersOfLines(lines, today.toString(QStringLiteral("dd.MM.yyyy")), ageingLimit);
}

void WriteReminders(const Workspace& ws, const QList<Reminder>& reminders) {
  WriteTextLines(ws.ProgramFile(kReminderFileName), LinesOfReminders(reminders));
}

QStringList ReadMessageHistory(const Workspace& ws) {
  return ReadTextLines(ws.ProgramFile(kMessageHistoryFileName)).value_or(QStringList());
}

void WriteMessageHistory(const Workspace& ws, const QStringList& history) {
  WriteTextLines(ws.ProgramFile(kMessageHistoryFileName), history);
}

}  // namespace zunt
