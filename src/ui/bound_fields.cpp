#include "ui/bound_fields.h"

#include <QKeyEvent>

#include "app/errors.h"
#include "database/field_values.h"
#include "commands/session/session.h"
#include "commands/session/record_commands.h"
#include "ui/command_signals.h"
#include "ui/typing_saver.h"
#include "database/table.h"

namespace zunt {
namespace {

bool HasRecord(const Table& table) { return table.IsOpen() && (table.Position() >= 0 || table.IsEditing()); }

template <typename Widget>
void ShowOnChanges(Table& table, Widget* widget, void (Widget::*show)()) {
  for (auto signal : {&Table::CurrentChanged, &Table::Reset, &Table::RecordChanged})
    QObject::connect(&table, signal, widget, show);
}

}  // namespace

BoundLineEdit::BoundLineEdit(Session& session, Table& table, QString field, QWidget* parent)
    : QLineEdit(parent), session_(session), table_(table), field_(std::move(field)) {
  ShowOnChanges(table_, this, &BoundLineEdit::Show);
  connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (!showing_) table_.SetPendingText(field_, text);
  });
  OnSignal(session_, this, this, &QLineEdit::returnPressed, [this](Session&) { table_.ApplyPendingText(field_); },
           false);
  Show();
}

void BoundLineEdit::Show() {
  setEnabled(HasRecord(table_));
  // What is being typed stays as typed until the record has read it.
  const auto pending = table_.IsEditing() ? table_.PendingText(field_) : std::nullopt;
  const QString text = pending ? *pending : FieldText(table_.Def().Field(field_).type, table_.Value(field_));
  if (text == this->text()) return;
  showing_ = true;
  setText(text);
  showing_ = false;
}

void BoundLineEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && table_.PendingText(field_)) {
    table_.DropPendingText(field_);  // back to the stored value
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void BoundLineEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // Leaving the field reads a good text at once; a bad one stays as typed,
  // and the next command that stores the record says what is wrong with it.
  const auto pending = table_.PendingText(field_);
  if (!pending) return;
  try {
    table_.ApplyPendingText(field_);
  } catch (const MyInvalid&) {
  }
}

BoundMemo::BoundMemo(Session& session, Table& table, QString field, const QString& name, QWidget* parent)
    : QPlainTextEdit(parent),
      table_(table),
      saver_(new TypingSaver(session, this, [&table](Session&) { SaveTypedRecord(table); })),
      field_(std::move(field)) {
  setObjectName(name);
  ShowOnChanges(table_, this, &BoundMemo::Show);
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    if (showing_) return;
    const QString text = toPlainText();
    const QStringList lines = text.isEmpty() ? QStringList() : text.split(u'\n');
    // Known before the record says it changed, so the text being typed is
    // not shown anew (a last empty line reads back without it, and the
    // cursor would jump to the start).
    written_ = lines.join(QStringLiteral("\r\n"));
    table_.SetLines(field_, lines);
    written_ = table_.Text(field_);
    saver_->Typed();
  });
  Show();
}

void BoundMemo::SaveWith(std::function<void(Session&)> save) { saver_->SaveWith(std::move(save)); }

void BoundMemo::Show() {
  setReadOnly(!HasRecord(table_));
  // The record holds what is being typed, stored or not: the memo keeps its
  // own text and cursor (the stored lines lose a last empty line).
  if (hasFocus() && table_.Text(field_) == written_) return;
  const QString text = table_.Lines(field_).join(u'\n');
  if (text == toPlainText()) return;
  showing_ = true;
  setPlainText(text);
  showing_ = false;
}

void BoundMemo::mouseDoubleClickEvent(QMouseEvent* event) {
  if (onDoubleClick) onDoubleClick();
  QPlainTextEdit::mouseDoubleClickEvent(event);
}

}  // namespace zunt
