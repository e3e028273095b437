#pragma once
// "Напоминальщик": one reminder's date, time and message, with the month
// calendar and the history of messages. Made once; the calendar keeps the
// date last chosen in it.
#include <QDialog>
#include <optional>

#include "commands/schedule/reminder_commands.h"

class QCalendarWidget;
class QComboBox;
class QLineEdit;

namespace zunt {

class ReminderDialog : public QDialog {
 public:
  explicit ReminderDialog(QWidget* parent = nullptr);
  // Shows the fields modally; what they hold when closed with OK.
  std::optional<ReminderFields> Ask(const ReminderFields& fields, const QStringList& history);

 private:
  QLineEdit* date_;
  QComboBox* time_;
  QComboBox* message_;
  QCalendarWidget* calendar_;
};

}  // namespace zunt
