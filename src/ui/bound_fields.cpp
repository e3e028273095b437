#include "ui/bound_fields.h"

#include "app/text_files.h"
#include "database/table.h"
#include "ui/table_model.h"

namespace zunt {

BoundLineEdit::BoundLineEdit(Table& table, QString field, QWidget* parent)
    : QLineEdit(parent), table_(table), field_(std::move(field)) {
  connect(&table_, &Table::CurrentChanged, this, &BoundLineEdit::Show);
  connect(&table_, &Table::Reset, this, &BoundLineEdit::Show);
  connect(&table_, &Table::RecordChanged, this, &BoundLineEdit::Show);
  connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (showing_) return;
    table_.SetValue(field_, text);
    written_ = table_.Value(field_);
  });
  Show();
}

void BoundLineEdit::Show() {
  const int column = table_.Def().FieldIndex(field_);
  const QString text = TableModel::DisplayText(table_.Def().fields[column].type, table_.Value(field_));
  setEnabled(table_.IsOpen() && (table_.Position() >= 0 || table_.IsEditing()));
  // While typing, the stored form (trailing blanks cut) must not overwrite
  // what is being typed.
  if (hasFocus() && table_.IsEditing() && table_.Value(field_) == written_) return;
  if (text == this->text()) return;
  showing_ = true;
  setText(text);
  showing_ = false;
}

BoundMemo::BoundMemo(Table& table, QString field, QWidget* parent)
    : QPlainTextEdit(parent), table_(table), field_(std::move(field)) {
  connect(&table_, &Table::CurrentChanged, this, &BoundMemo::Show);
  connect(&table_, &Table::Reset, this, &BoundMemo::Show);
  connect(&table_, &Table::RecordChanged, this, &BoundMemo::Show);
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    if (showing_) return;
    const QString text = toPlainText();
    table_.SetLines(field_, text.isEmpty() ? QStringList() : text.split(u'\n'));
    written_ = table_.Text(field_);
  });
  Show();
}

void BoundMemo::Show() {
  setReadOnly(!(table_.IsOpen() && (table_.Position() >= 0 || table_.IsEditing())));
  if (hasFocus() && table_.IsEditing() && table_.Text(field_) == written_) return;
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

void BoundMemo::focusOutEvent(QFocusEvent* event) {
  QPlainTextEdit::focusOutEvent(event);
  if (onLeave) onLeave();
}

}  // namespace zunt
