/*
 * Presents a table to Qt's views as a flat grid and sends typed cells back to it. The table's
 * signals drive the model: each "about to" signal opens a begin call and its partner closes it, so
 * views follow rows without a reset. Reading goes through data and multiData, which share the
 * paint callback for colours and font. Writing goes through setData, which puts the value into the
 * record at once where it can and leaves the storing to a queued command.
 */
#include "ui/table_model.h"

#include <QFont>

#include "app/errors.h"
#include "database/field_values.h"
#include "commands/session/session.h"

namespace zunt {

TableModel::TableModel(Session& session, Table& table, QList<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), session_(session), table_(table), columns_(std::move(columns)) {
  for (GridColumn& c : columns_) {
    // Runs parallel to columns_: entry n is the table's field index for column n, so data need not
    // look the name up for every cell.
    fieldIndex_ << table_.Def().FieldIndex(c.field);
    if (c.caption.isEmpty()) c.caption = table_.Def().Field(c.field).caption;
  }
  connect(&table_, &Table::Reset, this, [this] {
    beginResetModel();
    endResetModel();
  });
  connect(&table_, &Table::RowAboutToBeInserted, this, [this](int row) { beginInsertRows({}, row, row); });
  connect(&table_, &Table::RowInserted, this, [this] { endInsertRows(); });
  connect(&table_, &Table::RowAboutToBeRemoved, this, [this](int row) { beginRemoveRows({}, row, row); });
  connect(&table_, &Table::RowRemoved, this, [this] { endRemoveRows(); });
  // Qt wants the row before which the moved one lands, counted while it is still in its old place.
  // Moving 2 down to 5 therefore passes 6, while moving 5 up to 2 passes 2.
  connect(&table_, &Table::RowAboutToBeMoved, this,
          [this](int from, int to) { beginMoveRows({}, from, from, {}, to > from ? to + 1 : to); });
  connect(&table_, &Table::RowMoved, this, [this] { endMoveRows(); });
  connect(&table_, &Table::RowChanged, this, &TableModel::RepaintRow);
  connect(&table_, &Table::RecordChanged, this, [this] { RepaintRow(table_.Position()); });
}

void TableModel::RepaintRow(int row) {
  // A position outside the rows, such as that of a table without a current record, is ignored
  // here, so callers need not check it.
  if (row >= 0 && row < rowCount()) Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void TableModel::RepaintAll() {
  if (rowCount() > 0) Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

namespace {

bool IsPaintRole(int role) { return role == Qt::ForegroundRole || role == Qt::BackgroundRole || role == Qt::FontRole; }

// An unset colour or a plain font gives an empty QVariant, which leaves the choice to the view's
// defaults.
QVariant PaintRole(const GridPaint& p, int role) {
  if (role == Qt::ForegroundRole && p.text) return *p.text;
  if (role == Qt::BackgroundRole && p.background) return *p.background;
  if (role == Qt::FontRole && p.bold) {
    QFont f;
    f.setBold(true);
    return f;
  }
  return {};
}

}  // namespace

// Cells have no children: a valid parent gets 0 rows and 0 columns, as Qt expects of a table
// model.
int TableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : table_.Count(); }

int TableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(columns_.size()); }

QVariant TableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int column = index.column();
  const GridColumn& c = columns_[column];
  const auto text = [&] {
    if (c.lookup) return c.lookup(index.row());
    return FieldText(table_.Def().fields[fieldIndex_[column]].type, table_.ValueAt(index.row(), fieldIndex_[column]));
  };
  switch (role) {
    case Qt::DisplayRole: {
      const QString shown = text();
      // The mask has a fixed length, so it does not tell how long the text is; an empty value
      // stays visibly empty.
      if (c.secret && !reveal_ && !shown.isEmpty()) return QStringLiteral("••••••");
      return shown;
    }
    case Qt::EditRole: return text();
    case Qt::ForegroundRole:
    case Qt::BackgroundRole:
    case Qt::FontRole:
      if (!paint) return {};
      return PaintRole(paint(index.row(), column), role);
    default: return {};
  }
}

void TableModel::multiData(const QModelIndex& index, QModelRoleDataSpan roleDataSpan) const {
  // A view asks a cell's roles together; paint may weigh the row (the games
  // grid reads the clock and the turn days), so it runs once for them.
  std::optional<GridPaint> painted;
  for (QModelRoleData& roleData : roleDataSpan) {
    const int role = roleData.role();
    if (!index.isValid() || !paint || !IsPaintRole(role)) {
      roleData.setData(data(index, role));
      continue;
    }
    // Called on the first paint role and kept for the rest of this cell; other roles go through
    // data as usual.
    if (!painted) painted = paint(index.row(), index.column());
    roleData.setData(PaintRole(*painted, role));
  }
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal && section >= 0 && section < columns_.size()) return columns_[section].caption;
  return {};
}

Qt::ItemFlags TableModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  if (index.isValid() && columns_[index.column()].editable) f |= Qt::ItemIsEditable;
  return f;
}

// True means the edit was accepted, not that it is stored: Post runs later from the event loop.
bool TableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole || !columns_[index.column()].editable) return false;
  const QString field = columns_[index.column()].field;
  const QString text = value.toString();
  const int row = index.row();
  // Storing may move rows and its rules refresh other views, which must not
  // happen while the grid still commits its editor: it runs once the editor
  // is closed. The value itself goes into the record now, so the record is
  // changed (a new row is then stored, not dropped as untouched).
  bool now = false;
  // Only the current record can take the value at once. For another row, or for text that does not
  // convert, now stays false and the queued command starts from the raw text.
  if (row == table_.Position()) {
    try {
      const QVariant stored = FieldValueOfText(table_.Def().Field(field), text);
      table_.SetValue(field, stored);
      now = true;
    } catch (const MyInvalid&) {
    }
  }
  // The lambda holds copies, as index and value may be gone when it runs. With this as the context
  // object, the call is dropped if the model is destroyed first.
  QMetaObject::invokeMethod(
      this,
      [this, row, field, text, now] {
        RunCommand(session_, [&] {
          if (!now) {
            // The value belongs to the edited row, so the table must stand on it before SetText;
            // the move is skipped when it already does.
            if (table_.Position() != row) table_.MoveTo(row);
            table_.SetText(field, text);
          }
          table_.Post();
        });
      },
      Qt::QueuedConnection);
  return true;
}

void TableModel::SetRevealSecrets(bool reveal) {
  reveal_ = reveal;
  RepaintAll();
}

// Only records the choice by field name; data and columnCount still cover hidden columns, and a
// view has to ask IsColumnVisible and hide them itself.
void TableModel::SetColumnVisible(const QString& field, bool visible) {
  if (visible)
    hidden_.remove(field);
  else
    hidden_.insert(field);
  Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

bool TableModel::IsColumnVisible(int column) const { return !hidden_.contains(columns_[column].field); }

}  // namespace zunt
