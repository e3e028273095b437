#pragma once
// The general reminders list as the window keeps it: read at the first clock
// tick, written to "!Alarm.txt" after every change (so a kill loses nothing),
// the due check once a minute, and the desktop notices of due reminders and
// of turns coming within hours.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace zunt {

class Session;

// The first tick: the minute of the last due check is now's, the message
// history and the reminders are read (aged, and the file written back
// without the aged lines).
void StartClock(Session& session);
// Every tick: at a change of minute, the due check and the turn notices.
void ClockTick(Session& session);

// Reads the reminders once per session; the number read.
int LoadReminders(Session& session);
// Writes the list as it stands; the number written.
int SaveReminders(Session& session);

// The reminder dialog "Напоминальщик": shows the three fields and the
// history, gives them back as confirmed with OK, or nothing.
struct ReminderFields {
  QString date, time, message;
};
using AskReminder = std::function<std::optional<ReminderFields>(const ReminderFields&, const QStringList& history)>;
// The new reminder text when the player confirmed valid data (the history
// then updated and written); nothing when cancelled or not valid, the
// latter with "Бестолочь! Данные не корректны !!!".
std::optional<QString> EditReminder(Session& session, const QString& text, const AskReminder& ask);

// The list's commands, each written to the file at once.
void SelectReminder(Session& session, int index);
void NewReminderLine(Session& session);                            // empty, unticked, at the end
void EditReminderLine(Session& session, const AskReminder& ask);  // the selected line, ticked when confirmed
void DeleteReminderLine(Session& session);                         // the selected line, no question
void TickReminder(Session& session, int index, bool ticked);
void AddReminder(Session& session, const QString& text);  // ticked, at the end

// Every ticked reminder whose moment has come, in list order: a beep, the
// line selected, its box, then unticked. More than kSeparateDueBoxes at one
// check come in one box.
inline constexpr int kSeparateDueBoxes = 5;
void CheckDueReminders(Session& session);
// One notice per game and turn day when its turn comes within 8 hours.
void NotifyComingTurns(Session& session);

void SetReminderAgeing(Session& session, int days);
void SetDesktopNotify(Session& session, bool on);

}  // namespace zunt
