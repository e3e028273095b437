#pragma once
// Editors bound to one field of a table's current record. Typing changes the
// record's edit buffer; the record is stored by the next command or move.
#include <QLineEdit>
#include <QPlainTextEdit>

namespace zunt {

class Table;

class BoundLineEdit : public QLineEdit {
  Q_OBJECT
 public:
  BoundLineEdit(Table& table, QString field, QWidget* parent = nullptr);

 private:
  void Show();
  Table& table_;
  QString field_;
  bool showing_ = false;
  QVariant written_;  // what this editor last put into the record
};

class BoundMemo : public QPlainTextEdit {
  Q_OBJECT
 public:
  BoundMemo(Table& table, QString field, QWidget* parent = nullptr);
  std::function<void()> onDoubleClick;
  std::function<void()> onLeave;

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void Show();
  Table& table_;
  QString field_;
  bool showing_ = false;
  QString written_;
};

}  // namespace zunt
