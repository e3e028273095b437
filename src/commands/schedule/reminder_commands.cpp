/*
 * Keeps the reminders list in the session and its file in step: commands change the list in
 * memory, announce the change and write the whole list out. The clock drives the rest: StartClock
 * loads the list and notes the current minute, then ClockTick runs the due check and the turn
 * notices when the minute differs. Due reminders are unticked once shown, while turn notices are
 * remembered in the settings file, so a restart does not repeat them on the same day.
 */
#include "commands/schedule/reminder_commands.h"

#include <QFile>

#include "app/ini_file.h"
#include "app/settings_access.h"
#include "commands/session/session.h"
#include "commands/schedule/coming_turns.h"
#include "schedule/date_codes.h"
#include "schedule/reminder_files.h"

namespace zunt {
namespace {

const QString kNoticeTitle = QStringLiteral("Напоминальщик");
// A turn this close (as a difference of time codes) gets its notice.
constexpr int kNoticeWithin = 80000;

QString DueText(const ReminderParts& p) {
  return p.message + QStringLiteral("  [") + p.date + u' ' + p.time + u']';
}

void Notify(Session& s, const QString& title, const QString& body) {
  if (s.options.desktopNotify) s.desktop.Notify(title, body);
}

// Also turns away -1, the value of an empty selection.
bool IsIndex(const Session& s, int index) { return index >= 0 && index < s.views.reminders.items.size(); }

// The turn notices already given, one key per game: the turn's date. Key
// characters an INI line cannot hold are escaped.
QString TurnNoticeKey(const QString& game) {
  // A game named "A=1" gets the key "Turn.A%3D1". The percent sign is escaped as well, so two
  // different names cannot end in the same key.
  QString key = QStringLiteral("Turn.");
  for (const QChar c : game) {
    if (c == u'%' || c == u'=' || c == u'[' || c == u']' || c == u';')
      key += u'%' + QString::number(c.unicode(), 16).toUpper().rightJustified(2, u'0');
    else
      key += c;
  }
  return key;
}

}  // namespace

void StartClock(Session& s) {
  // Ticks within the starting minute do nothing; the first due check comes when the minute
  // changes.
  s.lastDueCheck = MinuteCodeOf(s.clock.Now());
  s.views.messageHistory = ReadMessageHistory(s.workspace);
  LoadReminders(s);
}

void ClockTick(Session& s) {
  const int minute = MinuteCodeOf(s.clock.Now());
  if (minute == s.lastDueCheck) return;
  // Stored before the checks run: a reminder box can stay open during them, and a further tick in
  // the same minute must return at once instead of starting the check again.
  s.lastDueCheck = minute;
  CheckDueReminders(s);
  NotifyComingTurns(s);
}

int LoadReminders(Session& s) {
  // A second read would replace the list in memory, so later calls just give its size.
  if (s.remindersLoaded) return int(s.views.reminders.items.size());
  s.views.reminders.items = ReadReminders(s.workspace, s.clock.Now().date(), s.options.reminderAgeing);
  // The last line is selected; an empty list gives -1.
  s.views.reminders.selected = int(s.views.reminders.items.size()) - 1;
  // Must be set before the save below, which writes nothing while this is false.
  s.remindersLoaded = true;
  s.Changed();
  // The aged lines leave the file now, not only at close.
  if (QFile::exists(s.workspace.ProgramFile(kReminderFileName))) SaveReminders(s);
  return int(s.views.reminders.items.size());
}

int SaveReminders(Session& s) {
  // Until the list has been read, the one in memory says nothing about the file, and writing it
  // would wipe the stored reminders.
  if (!s.remindersLoaded) return 0;
  WriteReminders(s.workspace, s.views.reminders.items);
  return int(s.views.reminders.items.size());
}

// Splits the text into the dialog's fields and joins the confirmed ones again through
// ReminderOfFields, which also decides whether they are valid. A cancelled or invalid entry leaves
// the message history as it was.
std::optional<QString> EditReminder(Session& s, const QString& text, const AskReminder& ask) {
  const ReminderParts parts = SplitReminderText(text.trimmed());
  const std::optional<ReminderFields> fields = ask({parts.date, parts.time, parts.message}, s.views.messageHistory);
  if (!fields) return std::nullopt;
  const std::optional<QString> result = ReminderOfFields(fields->date, fields->time, fields->message);
  if (!result) {
    s.dialogs.Message(BadReminderText());
    return std::nullopt;
  }
  // The message is taken from the finished text, so the history holds it in the form the reminder
  // has.
  UpdateMessageHistory(s.views.messageHistory, SplitReminderText(*result).message);
  WriteMessageHistory(s.workspace, s.views.messageHistory);
  return result;
}

void SelectReminder(Session& s, int index) {
  s.views.reminders.selected = IsIndex(s, index) ? index : -1;
  s.Changed();
}

void NewReminderLine(Session& s) {
  PostPendingEdits(s);
  s.views.reminders.items.append(Reminder{});
  s.views.reminders.selected = int(s.views.reminders.items.size()) - 1;
  s.Changed();
  SaveReminders(s);
}

void EditReminderLine(Session& s, const AskReminder& ask) {
  PostPendingEdits(s);
  const int index = s.views.reminders.selected;
  if (!IsIndex(s, index)) return;
  const std::optional<QString> text = EditReminder(s, s.views.reminders.items[index].text, ask);
  // The list may have changed while the dialog was open.
  if (!text || !IsIndex(s, index)) return;
  s.views.reminders.items[index] = Reminder{*text, true};
  s.Changed();
  SaveReminders(s);
}

void DeleteReminderLine(Session& s) {
  PostPendingEdits(s);
  const int index = s.views.reminders.selected;
  if (!IsIndex(s, index)) return;
  s.views.reminders.items.removeAt(index);
  // The line that moves up into the gap is selected. Deleting index 2 of three lines selects 1,
  // and deleting the only line gives -1.
  s.views.reminders.selected = std::min(index, int(s.views.reminders.items.size()) - 1);
  s.Changed();
  SaveReminders(s);
}

void TickReminder(Session& s, int index, bool ticked) {
  // An unchanged tick returns early, sparing a file write and a change signal.
  if (!IsIndex(s, index) || s.views.reminders.items[index].ticked == ticked) return;
  s.views.reminders.items[index].ticked = ticked;
  s.Changed();
  SaveReminders(s);
}

void AddReminder(Session& s, const QString& text) {
  // The stored reminders must be in memory before the append, otherwise the save would be skipped
  // and a later load would drop the new line.
  LoadReminders(s);
  s.views.reminders.items.append(Reminder{text, true});
  s.Changed();
  SaveReminders(s);
}

// Works in two passes: the first collects the due lines with their split parts and shows nothing,
// the second opens the boxes. The parts are kept beside the indexes so that the texts need no
// second split.
void CheckDueReminders(Session& s) {
  QList<Reminder>& items = s.views.reminders.items;
  if (items.isEmpty()) return;
  const QDateTime now = s.clock.Now();
  const int today = DateCodeOf(now), time = TimeCodeOf(now);
  // Which are due, in list order; a ticked line that does not split is
  // unticked without a word.
  QList<int> due;
  QList<ReminderParts> dueParts;
  bool unticked = false;
  for (int i = 0; i < items.size(); ++i) {
    if (!items[i].ticked) continue;
    const ReminderParts p = SplitReminderText(items[i].text);
    if (!p.ok) {
      items[i].ticked = false;
      unticked = true;
      continue;
    }
    const int date = DateCodeOfText(p.date);
    // An earlier date is due whatever its time, so reminders missed while the program was closed
    // still appear. For today, the set minute itself already counts.
    if (date < today || (date == today && TimeCodeOfText(p.time) <= time)) {
      due << i;
      dueParts << p;
    }
  }
  if (unticked) {
    s.Changed();
    SaveReminders(s);
  }
  // Five due reminders get five boxes, six share one. With none due the loop is empty and the
  // function returns here.
  if (due.size() <= kSeparateDueBoxes) {
    for (qsizetype k = 0; k < due.size(); ++k) {
      const QString text = DueText(dueParts[k]);
      // Copied before the box opens, since the lookup afterwards needs the text as it was shown.
      const QString reminder = items[due[k]].text;
      s.dialogs.Sound(Dialogs::Beep::Default);
      SelectReminder(s, due[k]);
      Notify(s, kNoticeTitle, text);
      s.dialogs.Message(text);
      // Found again by its text: the list may have changed while the box was open.
      const qsizetype at = items.indexOf(Reminder{reminder, true});
      if (at >= 0) items[at].ticked = false;
      s.Changed();
      SaveReminders(s);
      s.dialogs.ProcessEvents();
    }
    return;
  }
  // A burst (after days away): one box for them all.
  QStringList lines{QStringLiteral("Напоминания (%1) :").arg(due.size())};
  for (const ReminderParts& p : dueParts) lines << DueText(p);
  const QString text = lines.join(u'\n');
  s.dialogs.Sound(Dialogs::Beep::Default);
  SelectReminder(s, due.last());
  Notify(s, kNoticeTitle, text);
  s.dialogs.Message(text);
  for (const int i : due)
    if (IsIndex(s, i)) items[i].ticked = false;
  s.Changed();
  SaveReminders(s);
}

void NotifyComingTurns(Session& s) {
  if (!s.options.desktopNotify || !s.tables.games.IsOpen()) return;
  const QDateTime now = s.clock.Now();
  const QString day = now.date().toString(QStringLiteral("dd.MM.yyyy"));
  const QString ini = s.workspace.ProgramSettingsFile();
  for (const ComingTurn& turn : ComingTurns(s, now)) {
    if (turn.outlook.kind != TurnOutlookResult::Kind::LaterToday || turn.outlook.remaining >= kNoticeWithin) continue;
    const QString key = TurnNoticeKey(turn.game);
    // The key holds just the latest day notified, so a new turn day overwrites it. A turn time
    // moved within the same day brings no second notice.
    if (ReadIniString(ini, settings::kDesktopNotify.section, key, QString()) == day) continue;
    s.desktop.Notify(QStringLiteral("Ход в игре ") + turn.game, QStringLiteral("сегодня в ") + turn.timeTurn);
    WriteIniString(ini, settings::kDesktopNotify.section, key, day);
  }
}

void SetReminderAgeing(Session& s, int days) {
  // Ageing happens when the list is read, once per session, so a list already loaded is not aged
  // anew.
  s.options.reminderAgeing = days;
  s.Changed();
}

void SetDesktopNotify(Session& s, bool on) {
  s.options.desktopNotify = on;
  Write(s.workspace.ProgramSettingsFile(), settings::kDesktopNotify, on);
  s.Changed();
}

}  // namespace zunt
