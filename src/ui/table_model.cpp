#include "ui/table_model.h"

#include <QFont>

#include "database/session.h"

namespace zunt {

TableModel::TableModel(Session& session, Table& table, QList<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), session_(session), table_(table), columns_(std::move(columns)) {
  for (const GridColumn& c : columns_) fieldIndex_ << table_.Def().FieldIndex(c.field);
  connect(&table_, &Table::Reset, this, [this] {
    beginResetModel();
    endResetModel();
  });
  connect(&table_, &Table::RecordChanged, this, [this] {
    if (table_.Position() >= 0)
      Q_EMIT dataChanged(index(table_.Position(), 0), index(table_.Position(), columnCount() - 1));
  });
}

int TableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : table_.Count(); }

int TableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(columns_.size()); }

QString TableModel::DisplayText(FieldType type, const QVariant& value) {
  if (value.isNull()) return QString();
  switch (type) {
    case FieldType::Date: return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case FieldType::Number:
    case FieldType::Small: return QString::number(qRound64(value.toDouble()));
    case FieldType::Flag: return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default: return value.toString();
  }
}

QVariant TableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int column = index.column();
  const GridColumn& c = columns_[column];
  const QVariant value = table_.ValueAt(index.row(), fieldIndex_[column]);
  const FieldType type = table_.Def().fields[fieldIndex_[column]].type;
  switch (role) {
    case Qt::DisplayRole: {
      const QString text = DisplayText(type, value);
      if (c.secret && !reveal_ && !text.isEmpty()) return QStringLiteral("••••••");
      return text;
    }
    case Qt::EditRole: return DisplayText(type, value);
    case Qt::ForegroundRole:
    case Qt::BackgroundRole:
    case Qt::FontRole: {
      if (!paint) return {};
      const GridPaint p = paint(index.row(), column);
      if (role == Qt::ForegroundRole && p.text) return *p.text;
      if (role == Qt::BackgroundRole && p.background) return *p.background;
      if (role == Qt::FontRole && p.bold) {
        QFont f;
        f.setBold(true);
        return f;
      }
      return {};
    }
    default: return {};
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

bool TableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole || !columns_[index.column()].editable) return false;
  const QString field = columns_[index.column()].field;
  const FieldType type = table_.Def().fields[fieldIndex_[index.column()]].type;
  QVariant stored = value;
  if (type == FieldType::Date) {
    const QString text = value.toString().trimmed();
    stored = text.isEmpty() ? QVariant() : QVariant(QDate::fromString(text, QStringLiteral("dd.MM.yyyy")));
    if (!text.isEmpty() && !stored.toDate().isValid()) {
      session_.dialogs.Message(QStringLiteral("Неверная дата : \"%1\". Дата пишется так : 06.04.2002").arg(text));
      return false;
    }
  }
  if (type == FieldType::Number || type == FieldType::Small) {
    const QString text = value.toString().trimmed();
    bool ok = text.isEmpty();
    if (!ok) text.toLongLong(&ok);
    if (!ok) {
      session_.dialogs.Message(QStringLiteral("Неверное число : \"%1\"").arg(text));
      return false;
    }
  }
  // Storing reloads the view, which must not happen while the grid is still
  // committing its editor: the store runs once the editor is closed.
  const int row = index.row();
  QMetaObject::invokeMethod(
      this,
      [this, row, field, stored] {
        RunCommand(session_, [&] {
          if (table_.Position() != row) table_.MoveTo(row);
          table_.SetValue(field, stored);
          table_.Post();
        });
      },
      Qt::QueuedConnection);
  return true;
}

void TableModel::SetRevealSecrets(bool reveal) {
  reveal_ = reveal;
  if (rowCount() > 0) Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void TableModel::SetColumnVisible(const QString& field, bool visible) {
  if (visible)
    hidden_.remove(field);
  else
    hidden_.insert(field);
  Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

bool TableModel::IsColumnVisible(int column) const { return !hidden_.contains(columns_[column].field); }

}  // namespace zunt
