#pragma once
// A grid over a table whose selected row is the table's current record.
#include <QSet>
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

  // Hides and shows the columns as the model says; a column shown again
  // gets its width back, as wide as its caption and content.
  void ApplyColumnVisibility();
  // Opens the editor on the current row's first editable cell (a new row).
  void BeginTyping();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void ShowCurrent();
  void FitColumns();
  void FitColumn(int column);
  void FitSoon();
  Session& session_;
  TableModel* model_;
  bool syncing_ = false;
  bool fitPending_ = true;  // the widths wait until the grid is shown
  bool fitting_ = false;    // the grid sizes its columns itself
  QSet<int> sizedByPlayer_;  // columns the player gave a width: kept as set
};

}  // namespace zunt
