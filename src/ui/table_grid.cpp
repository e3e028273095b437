#include "ui/table_grid.h"

#include <QHeaderView>
#include <QKeyEvent>

#include "database/session.h"

namespace zunt {

TableGrid::TableGrid(Session& session, Table& table, QList<GridColumn> columns, QWidget* parent)
    : QTableView(parent), session_(session), model_(new TableModel(session, table, std::move(columns), this)) {
  setModel(model_);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  verticalHeader()->setDefaultSectionSize(20);
  verticalHeader()->setVisible(false);
  horizontalHeader()->setHighlightSections(false);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  connect(&table, &Table::CurrentChanged, this, &TableGrid::ShowCurrent);
  connect(&table, &Table::Reset, this, &TableGrid::ShowCurrent);
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current, const QModelIndex&) {
            if (syncing_ || !current.isValid() || current.row() == model_->table().Position()) return;
            const int row = current.row();
            const bool moved = RunCommand(session_, [&] { model_->table().MoveTo(row); });
            if (!moved) ShowCurrent();
          });
}

void TableGrid::ShowCurrent() {
  syncing_ = true;
  const int row = model_->table().Position();
  if (row >= 0 && row < model_->rowCount()) {
    const int column = std::max(0, currentIndex().column());
    setCurrentIndex(model_->index(row, column));
    scrollTo(model_->index(row, column));
  } else {
    clearSelection();
  }
  syncing_ = false;
}

void TableGrid::ApplyColumnVisibility() {
  for (int c = 0; c < model_->columnCount(); ++c) setColumnHidden(c, !model_->IsColumnVisible(c));
}

void TableGrid::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier && onInsert) {
    onInsert();
    return;
  }
  if (event->key() == Qt::Key_Delete && (event->modifiers() & Qt::ControlModifier) && onDelete) {
    onDelete();
    return;
  }
  QTableView::keyPressEvent(event);
}

void TableGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  if (onDoubleClick) {
    onDoubleClick();
    return;
  }
  QTableView::mouseDoubleClickEvent(event);
}

}  // namespace zunt
