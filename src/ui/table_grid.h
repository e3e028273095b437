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
  // Opens the editor on the current row's first editable cell (a new row).
  void BeginTyping();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void ShowCurrent();
  void FitHeaders();
  Session& session_;
  TableModel* model_;
  bool syncing_ = false;
  bool fitted_ = false;
};

}  // namespace zunt
