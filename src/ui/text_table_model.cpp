/*
 * Serves one stored table to a Qt view. Row 0 of the table supplies the headings, so model row r
 * reads table_[r + 1] and three stored rows show as two. SetRows swaps the data inside a model
 * reset, while SetBoldHeaders only announces changed headings.
 */
#include "ui/text_table_model.h"

#include <QFont>

namespace zunt {

void TextTableModel::SetRows(const QList<QStringList>& table, int textColumn) {
  beginResetModel();
  table_ = table;
  textColumn_ = textColumn;
  endResetModel();
}

void TextTableModel::SetBoldHeaders(const QSet<QString>& names) {
  bold_ = names;
  // With no columns the range would end at -1, so nothing is announced.
  if (columnCount() > 0) Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int TextTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || table_.isEmpty() ? 0 : int(table_.size()) - 1;
}

int TextTableModel::columnCount(const QModelIndex& parent) const {
  // The header row sets the width: a shorter row shows blanks, a longer one has its extra cells
  // left out.
  return parent.isValid() || table_.isEmpty() ? 0 : int(table_.first().size());
}

QVariant TextTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::DisplayRole) return table_.value(index.row() + 1).value(index.column());
  if (role == Qt::TextAlignmentRole)
    return int(index.column() == textColumn_ ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
  return {};
}

QVariant TextTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || table_.isEmpty()) return QAbstractTableModel::headerData(section, orientation, role);
  const QString text = table_.first().value(section);
  if (role == Qt::DisplayRole) return text;
  if (role == Qt::FontRole && bold_.contains(text)) {
    QFont bold;
    bold.setBold(true);
    return bold;
  }
  return {};
}

}  // namespace zunt
