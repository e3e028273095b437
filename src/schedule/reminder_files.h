#pragma once
// The reminder files of the program folder: "!Alarm.txt" read (aged) and
// written after every change, "!MyMess.txt" the message history.
#include <QDateTime>
#include <QList>
#include <QStringList>

#include "schedule/reminders.h"

namespace zunt {

class Workspace;

inline const QString kReminderFileName = QStringLiteral("!Alarm.txt");
inline const QString kMessageHistoryFileName = QStringLiteral("!MyMess.txt");

// The reminders as the window loads them: aged by the limit from today.
QList<Reminder> ReadReminders(const Workspace& workspace, const QDate& today, int ageingLimit);
// Written whole, atomically.
void WriteReminders(const Workspace& workspace, const QList<Reminder>& reminders);
QStringList ReadMessageHistory(const Workspace& workspace);
void WriteMessageHistory(const Workspace& workspace, const QStringList& history);

}  // namespace zunt
