#pragma once
// Editors bound to one field of a table's current record. A line field keeps
// what is typed as typed and the record reads it when it is stored (or when
// the field is left with Enter), so half a date is never stored; a memo puts
// its lines into the record as they change, and the record is stored a
// moment after typing stops (TypingSaver).
#include <QLineEdit>
#include <QPlainTextEdit>
#include <functional>

namespace zunt {

class Session;
class Table;
class TypingSaver;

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
  // name: the object name, by which tests find it.
  BoundMemo(Session& session, Table& table, QString field, const QString& name, QWidget* parent = nullptr);
  std::function<void()> onDoubleClick;
  // The command that saves what was typed, instead of storing the record.
  void SaveWith(std::function<void(Session&)> save);

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void Show();
  Table& table_;
  TypingSaver* saver_;
  QString field_;
  bool showing_ = false;
  QString written_;
};

}  // namespace zunt
