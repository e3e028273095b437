/*
 * Keeps free text in a spin box and reads it as a number only for stepping. The validator accepts
 * every input and fixup changes nothing, so validation leaves what was typed alone. The bounds
 * limit values only in stepBy and stepEnabled; SetValue and SetText store what they are given.
 */
#include "ui/typed_spin_box.h"

#include <QEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>

namespace zunt {

TypedSpinBox::TypedSpinBox(int minimum, int maximum, QWidget* parent)
    : QAbstractSpinBox(parent), minimum_(minimum), maximum_(maximum) {
  setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
  lineEdit()->installEventFilter(this);
}

void TypedSpinBox::SetValue(int value) { SetText(QString::number(value)); }

QString TypedSpinBox::Text() const { return lineEdit()->text(); }

void TypedSpinBox::SetText(const QString& text) {
  // Setting even the same text would move the cursor to the end and drop the selection.
  if (lineEdit()->text() != text) lineEdit()->setText(text);
}

QSize TypedSpinBox::sizeHint() const {
  ensurePolished();
  const QFontMetrics metrics(font());
  const QSize text(metrics.horizontalAdvance(QString::number(maximum_) + QStringLiteral("00")),
                   lineEdit()->sizeHint().height());
  QStyleOptionSpinBox option;
  initStyleOption(&option);
  return style()->sizeFromContents(QStyle::CT_SpinBox, &option, text, this);
}

QSize TypedSpinBox::minimumSizeHint() const { return sizeHint(); }

std::optional<int> TypedSpinBox::Number() const {
  bool ok = false;
  const int value = lineEdit()->text().trimmed().toInt(&ok);
  return ok ? std::optional<int>(value) : std::nullopt;
}

void TypedSpinBox::stepBy(int steps) {
  // Text that is no number counts as the minimum. With bounds 1 to 100, one step up from an empty
  // field gives 2, and one step down from 500 gives 499, clamped to 100.
  const int from = Number().value_or(minimum_);
  SetValue(std::clamp(from + steps, minimum_, maximum_));
  lineEdit()->selectAll();
}

QAbstractSpinBox::StepEnabled TypedSpinBox::stepEnabled() const {
  const std::optional<int> value = Number();
  if (!value) return StepUpEnabled | StepDownEnabled;
  StepEnabled enabled = StepNone;
  if (*value < maximum_) enabled |= StepUpEnabled;
  if (*value > minimum_) enabled |= StepDownEnabled;
  return enabled;
}

QValidator::State TypedSpinBox::validate(QString&, int&) const { return QValidator::Acceptable; }

void TypedSpinBox::fixup(QString&) const {}

bool TypedSpinBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lineEdit() && event->type() == QEvent::MouseButtonDblClick) Q_EMIT DoubleClicked();
  return QAbstractSpinBox::eventFilter(watched, event);
}

}  // namespace zunt
