// The verbs of the schedule: the coming turns and the reminders.
#include "shell/reading_session.h"
#include "shell/verb_output.h"
#include "shell/verbs.h"
#include "app/program_options.h"
#include "commands/schedule/coming_turns.h"
#include "commands/schedule/reminder_commands.h"
#include "commands/session/session.h"
#include "database/fields.h"
#include "schedule/reminder_files.h"

namespace zunt::verbs {

// The coming-turns list, one game a line.
int ListTurns(const VerbCall&, const Workspace& workspace, Console& c) {
  ReadingSession r(workspace, c);
  Table& games = r.session->tables.games;
  // The table is opened on the read-only store and given its index before ComingTurns is called,
  // which gets only the session and the time.
  games.Open(r.session->store.get());
  games.SetIndex(fields::kGameIndex);
  for (const ComingTurn& game : ComingTurns(*r.session, r.clock.Now())) {
    const auto kind = game.outlook.kind;
    // Kinds other than these two show "-". The hours column stays, empty, when hoursLeft is not
    // set, so a line has three columns either way.
    const QString word = kind == TurnOutlookResult::Kind::LaterToday ? QStringLiteral("today")
                         : kind == TurnOutlookResult::Kind::Tomorrow ? QStringLiteral("tomorrow")
                                                                      : QStringLiteral("-");
    c.Out(QStringList{game.text, word, game.hoursLeft ? QString::number(*game.hoursLeft) : QString()}.join(u'\t'));
  }
  return 0;
}

WritingVerb AddReminder(const VerbCall& call) {
  const QStringList& a = call.arguments;
  // Everything from the third argument on is the message, joined by single spaces: "send" and
  // "orders" give "send orders", with no quotes needed.
  const QString date = a[0], time = a[1], message = a.mid(2).join(u' ');
  return WritingVerb{false, [date, time, message](Session& s, Dialogs&, Console& out) {
                       const auto text = ReminderOfFields(date, time, message);
                       // Fields that make no reminder end the verb here, before the history or the
                       // reminders are touched.
                       if (!text) {
                         s.dialogs.Message(BadReminderText());
                         return 1;
                       }
                       // Into the running window's list when it was handed over.
                       if (!s.remindersLoaded) s.views.messageHistory = ReadMessageHistory(s.workspace);
                       // Without loaded reminders the history has just been read from its file, so
                       // the write below keeps the earlier messages; a window that has them loaded
                       // goes on from its own list.
                       UpdateMessageHistory(s.views.messageHistory, SplitReminderText(*text).message);
                       WriteMessageHistory(s.workspace, s.views.messageHistory);
                       // Qualified to name the session command, not this verb of the same name.
                       zunt::AddReminder(s, *text);
                       const ReminderParts parts = SplitReminderText(*text);
                       s.Announce(QStringLiteral("Новое напоминание: %1 %2 %3").arg(parts.date, parts.time, parts.message));
                       // Prints the last item of the list, so it counts on the reminder just added
                       // standing at the end.
                       out.Out(LinesOfReminders({s.views.reminders.items.last()}).first());
                       return 0;
                     }};
}

// The reminders after ageing; writes nothing.
int ListReminders(const VerbCall&, const Workspace& workspace, Console& c) {
  // No session is built and no store opened: the settings file gives the ageing option, and
  // ReadReminders gets it with today's date.
  const ProgramOptions options = ReadProgramOptions(workspace.ProgramSettingsFile(), workspace.ProgramFolder());
  SystemClock clock;
  Print(c, LinesOfReminders(ReadReminders(workspace, clock.Now().date(), options.reminderAgeing)));
  return 0;
}

}  // namespace zunt::verbs
