#pragma once
// A grid over a table whose selected row is the table's current record.
#include <QTableView>
#include <functional>

#include "ui/table_model.h"

namespace zunt {

class TableGrid : public QTableView {
  Q_OBJECT
 public:
  TableGrid(Session& session, Table& table, QList<GridColumn> columns, QWidget* parent = nullptr);
  TableModel* tableModel() const { return model_; }

  // Keyboard: Insert asks for a new record, Ctrl+Delete deletes the current one.
  std::function<void()> onInsert, onDelete;
  std::function<void()> onDoubleClick;

  void ApplyColumnVisibility();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void ShowCurrent();
  Session& session_;
  TableModel* model_;
  bool syncing_ = false;
};

}  // namespace zunt
