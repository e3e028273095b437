#pragma once
// Editors bound to one field of a table's current record. A line field keeps
// what is typed as typed and the record reads it when it is stored (or when
// the field is left with Enter), so half a date is never stored; a memo puts
// its lines into the record as they change.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <functional>

namespace zunt {

class Session;
class Table;

class BoundLineEdit : public QLineEdit {
  Q_OBJECT
 public:
  BoundLineEdit(Session& session, Table& table, QString field, QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void Show();
  Session& session_;
  Table& table_;
  QString field_;
  bool showing_ = false;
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
