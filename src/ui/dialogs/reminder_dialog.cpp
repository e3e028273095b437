/*
 * Edits one reminder as text: Ask puts the given fields and the message history into the boxes,
 * runs the dialog modally and returns the texts on OK, or nothing otherwise. Nothing is parsed or
 * checked here, so the caller gets the date and time just as typed. The calendar is only a way to
 * fill in the date: a day activated in it is written into the date field, but a typed date does
 * not move the calendar.
 */
#include "ui/dialogs/reminder_dialog.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace zunt {
namespace {

// The whole hours from the morning on, the night last.
QStringList DayHours() {
  QStringList hours;
  // Adding 6 modulo 24 starts the list at "06:00" and wraps it at midnight: i = 17 gives "23:00",
  // i = 18 "00:00" and i = 23 "05:00".
  for (int i = 0; i < 24; ++i) hours << QStringLiteral("%1:00").arg((i + 6) % 24, 2, 10, QChar(u'0'));
  return hours;
}

QComboBox* TypedList(const char* name) {
  auto* box = new QComboBox;
  box->setObjectName(QString::fromLatin1(name));
  // The entries are only suggestions: a time such as 07:45 can be typed as well.
  box->setEditable(true);
  // Typed text stays typed: Enter must not add it to the list.
  box->setInsertPolicy(QComboBox::NoInsert);
  return box;
}

}  // namespace

ReminderDialog::ReminderDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TDlgSetAlarm"));
  setWindowTitle(QStringLiteral("Напоминальщик"));
  date_ = new QLineEdit;
  date_->setObjectName(QStringLiteral("alarmDate"));
  time_ = TypedList("alarmTime");
  time_->addItems(DayHours());
  message_ = TypedList("alarmMessage");
  message_->setMinimumContentsLength(40);
  auto* fields = new QWidget;
  fields->setObjectName(QStringLiteral("alarmFields"));
  fields->setAutoFillBackground(true);
  fields->setStyleSheet(QStringLiteral("#alarmFields { background: silver; }"));
  auto* form = new QFormLayout(fields);
  form->addRow(QStringLiteral("Дата : "), date_);
  form->addRow(QStringLiteral("Время : "), time_);
  form->addRow(QStringLiteral("Сообщить : "), message_);
  auto* buttons = new QDialogButtonBox;
  QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  ok->setDefault(true);
  QPushButton* cancel = buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("alarmCancel"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  calendar_ = new QCalendarWidget;
  calendar_->setObjectName(QStringLiteral("alarmCalendar"));
  calendar_->setToolTip(QStringLiteral("Выбор - двойной щелчок"));
  // Months and weekdays in the dialog's language, whatever the desktop's.
  calendar_->setLocale(QLocale(QLocale::Russian, QLocale::Russia));
  // A double-click (or Enter) on a day.
  connect(calendar_, &QCalendarWidget::activated, this,
          [this](QDate day) { date_->setText(day.toString(QStringLiteral("dd.MM.yyyy"))); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(fields);
  layout->addWidget(buttons);
  layout->addWidget(calendar_);
  // The window follows the layout's size hint and cannot be resized by hand.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

std::optional<ReminderFields> ReminderDialog::Ask(const ReminderFields& fields, const QStringList& history) {
  date_->setText(fields.date);
  time_->setEditText(fields.time);
  message_->clear();
  message_->addItems(history);
  // Comes after addItems, because filling an empty box selects its first entry and would put that
  // text in place of the reminder's own message.
  message_->setEditText(fields.message);
  date_->setFocus();
  // Sized before it is placed, as the position depends on rect(). On a free area of 1920 by 1040
  // at the origin, a dialog of 400 by 500 goes to (959, 519) - (199, 249) = (760, 270).
  adjustSize();
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  if (exec() != QDialog::Accepted) return std::nullopt;
  return ReminderFields{date_->text(), time_->currentText(), message_->currentText()};
}

}  // namespace zunt
