#include "ui/table_grid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTimer>

#include "commands/session/session.h"
#include "ui/selected_row_delegate.h"

namespace zunt {
namespace {

// A column grows to its texts up to this many characters.
constexpr int kWidestContent = 40;

}  // namespace

TableGrid::TableGrid(Session& session, Table& table, QList<GridColumn> columns, QWidget* parent)
    : QTableView(parent), session_(session), model_(new TableModel(session, table, std::move(columns), this)) {
  setModel(model_);
  setItemDelegate(new SelectedRowDelegate(this));
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  verticalHeader()->setDefaultSectionSize(20);
  verticalHeader()->setVisible(false);
  horizontalHeader()->setHighlightSections(false);
  // A column fits the texts in view, not those of a thousand rows around
  // them (a list of a race's letters is filled anew at every switch); rows
  // scrolled into view are fitted then.
  horizontalHeader()->setResizeContentsPrecision(0);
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
  // New rows and values may need wider columns.
  connect(model_, &QAbstractItemModel::modelReset, this, &TableGrid::FitSoon);
  connect(model_, &QAbstractItemModel::rowsInserted, this, &TableGrid::FitSoon);
  connect(model_, &QAbstractItemModel::dataChanged, this, &TableGrid::FitSoon);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &TableGrid::FitSoon);
  connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &TableGrid::FitSoon);
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column) {
    if (!fitting_) sizedByPlayer_.insert(column);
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

void TableGrid::FitColumn(int column) {
  // A hidden column has no width to go by (its size reads 0): it is fitted
  // when it is shown again. A width the player gave stays as given.
  if (isColumnHidden(column) || sizedByPlayer_.contains(column)) return;
  QHeaderView* header = horizontalHeader();
  // Every caption readable: a column is never narrower than its header; nor
  // than its texts, unless they are very long. A column already as wide as
  // the longest texts may make it needs its texts measured no more.
  const int widest = fontMetrics().averageCharWidth() * kWidestContent;
  const int now = header->sectionSize(column);
  const int width =
      std::max({now, header->sectionSizeHint(column), now >= widest ? 0 : std::min(sizeHintForColumn(column), widest)});
  if (width == header->sectionSize(column)) return;
  fitting_ = true;
  header->resizeSection(column, width);
  fitting_ = false;
}

void TableGrid::FitColumns() {
  fitPending_ = false;
  for (int c = 0; c < model_->columnCount(); ++c) FitColumn(c);
}

void TableGrid::FitSoon() {
  // Once after a burst of changes, and only where it is seen.
  if (fitPending_) return;
  fitPending_ = true;
  QTimer::singleShot(0, this, [this] {
    if (isVisible()) FitColumns();
  });
}

void TableGrid::showEvent(QShowEvent* event) {
  QTableView::showEvent(event);
  if (fitPending_) FitColumns();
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
  for (int c = 0; c < model_->columnCount(); ++c) {
    const bool hide = !model_->IsColumnVisible(c);
    if (hide == isColumnHidden(c)) continue;
    fitting_ = true;
    setColumnHidden(c, hide);
    fitting_ = false;
    if (hide) continue;
    if (isVisible())
      FitColumn(c);
    else
      fitPending_ = true;
  }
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
