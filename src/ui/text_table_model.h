#pragma once
// A read-only grid model over rows of texts, the first row the header: no
// item a cell, so a game of hundreds of races over a hundred turns fills
// at once.
#include <QAbstractTableModel>
#include <QList>
#include <QSet>
#include <QStringList>

namespace zunt {

class TextTableModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;
  // textColumn: the one column of names, left-aligned; numbers right.
  void SetRows(const QList<QStringList>& table, int textColumn = -1);
  // Header texts shown bold.
  void SetBoldHeaders(const QSet<QString>& names);
  const QList<QStringList>& Rows() const { return table_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  QList<QStringList> table_;
  QSet<QString> bold_;
  int textColumn_ = -1;
};

}  // namespace zunt
