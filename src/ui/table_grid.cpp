#include "ui/table_grid.h"

#include <QHeaderView>
#include <QKeyEvent>

#include "commands/session/session.h"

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
  for (auto signal : {&Table::CurrentChanged, &Table::Reset}) connect(&table, signal, this, &TableGrid::ShowCurrent);
  connect(&table, &Table::RowMoved, this, &TableGrid::ShowCurrent);
  connect(&table, &Table::RowInserted, this, &TableGrid::ShowCurrent);
  connect(&table, &Table::RowRemoved, this, &TableGrid::ShowCurrent);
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

void TableGrid::FitHeaders() {
  // Every caption readable: a column is never narrower than its header.
  QHeaderView* header = horizontalHeader();
  for (int c = 0; c < model_->columnCount(); ++c)
    header->resizeSection(c, std::max(header->sectionSize(c), header->sectionSizeHint(c)));
}

void TableGrid::showEvent(QShowEvent* event) {
  QTableView::showEvent(event);
  if (fitted_) return;
  fitted_ = true;
  FitHeaders();
}

void TableGrid::BeginTyping() {
  const int row = model_->table().Position();
  const QList<GridColumn>& columns = model_->columns();
  for (int c = 0; c < columns.size(); ++c) {
    if (!columns[c].editable || isColumnHidden(c)) continue;
    const QModelIndex cell = model_->index(row, c);
    setCurrentIndex(cell);
    setFocus();
    edit(cell);
    return;
  }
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
