#include "schedule/reminders.h"

#include "app/text_routines.h"
#include "schedule/date_checks.h"
#include "schedule/date_codes.h"
#include "schedule/day_numbers.h"
#include "schedule/number_text.h"

namespace zunt {
namespace {

const QString kSeparator = QStringLiteral("|>");

QString NextField(QString& rest) {
  const qsizetype at = rest.indexOf(kSeparator);
  if (at < 0) return TrimCopy(rest);
  const QString field = TrimCopy(rest.left(at));
  rest = rest.mid(at + kSeparator.size());
  return field;
}

QString FirstWord(const QString& text) { return text.section(u' ', 0, 0, QString::SectionSkipEmpty); }

}  // namespace

ReminderParts SplitReminderText(const QString& text) {
  QString rest = text;
  ReminderParts p;
  p.date = NextField(rest);
  p.time = NextField(rest);
  p.message = NextField(rest);
  p.ok = !p.date.isEmpty() && !p.time.isEmpty() && !p.message.isEmpty();
  return p;
}

QList<Reminder> RemindersOfLines(const QStringList& lines, const QString& today, int ageingLimit) {
  QList<Reminder> kept;
  for (const QString& line : lines) {
    const QString text = TrimCopy(line);
    const QString mark = FirstWord(text);
    if (mark.isEmpty() || (mark != QLatin1String("[+]") && mark != QLatin1String("[-]"))) continue;
    const QString rest = TrimCopy(text.mid(3));
    if (rest.isEmpty()) continue;
    const ReminderParts parts = SplitReminderText(rest);
    if (!parts.ok) continue;
    // A future date, or one that does not read, gives -1 and stays.
    if (DaysBetweenTexts(parts.date, today) > ageingLimit) continue;
    kept << Reminder{rest, mark == QLatin1String("[+]")};
  }
  return kept;
}

QStringList LinesOfReminders(const QList<Reminder>& reminders) {
  QStringList lines;
  for (const Reminder& r : reminders) {
    QString text = TrimCopy(r.text);
    const QString mark = FirstWord(text);
    if (mark == QLatin1String("[+]") || mark == QLatin1String("[-]")) text = TrimCopy(text.mid(3));
    lines << (r.ticked ? QStringLiteral("[+] ") : QStringLiteral("[-] ")) + text;
  }
  return lines;
}

namespace {

// A message the file holds as one reminder: on one line, and without the
// separator, which would end it there (one that begins with it would be
// dropped when read).
bool FitsOneLine(const QString& message) {
  return !message.contains(u'\r') && !message.contains(u'\n') && !message.contains(kSeparator);
}

}  // namespace

std::optional<QString> ReminderOfFields(QString date, QString time, const QString& message) {
  date = TrimCopy(date);
  time = TrimCopy(time);
  NormalizeDateText(date);
  NormalizeTimeText(time);
  const QString text = TrimCopy(message);
  if (!IsDateText(date) || !IsTimeText(time) || text.isEmpty() || !FitsOneLine(text)) return std::nullopt;
  // The dialog's checks let text follow the date and take signs in the
  // numbers; the file's reader and the due check read only a plain date and
  // time, and would take such a reminder for due at once and never age it.
  if (DateCodeOfText(date) < 0 || TimeCodeOfText(time) < 0) return std::nullopt;
  return TrimCopy(date + kSeparator + time + kSeparator + text);
}

void UpdateMessageHistory(QStringList& history, const QString& message) {
  for (qsizetype i = 0; i < history.size(); ++i) {
    if (history[i].compare(message, Qt::CaseInsensitive) == 0) {
      history.move(i, 0);
      return;
    }
  }
  if (history.size() > 100) history.clear();
  history.prepend(message);
}

int AgeingLimitOfText(const QString& text) {
  const std::optional<double> number = ReadDecimalNumber(text);
  if (!number) return kDefaultAgeingLimit;
  if (*number < 3) return 3;
  if (*number > 365) return 356;
  return int(*number);
}

}  // namespace zunt
