#pragma once
// A grid's model over one table: the columns given, the table's view as
// rows. Stored rows change in place; only a new filter or order resets the
// model. Typed cells are stored through the table, so its rules run.
#include <QAbstractTableModel>
#include <QColor>
#include <QSet>
#include <functional>
#include <optional>

#include "database/table.h"

namespace zunt {

class Session;

struct GridColumn {
  QString field;
  bool editable = false;
  bool secret = false;  // shown masked unless the model is told to reveal
  // A looked-up text shown instead of the field's own value.
  std::function<QString(int row)> lookup = {};
  QString caption = {};  // the field's caption when empty
};

struct GridPaint {
  std::optional<QColor> text, background;
  bool bold = false;
};

class TableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  TableModel(Session& session, Table& table, QList<GridColumn> columns, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  // A cell's colours and font from one call of paint, not one a role.
  void multiData(const QModelIndex& index, QModelRoleDataSpan roleDataSpan) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  Table& table() { return table_; }
  const QList<GridColumn>& columns() const { return columns_; }
  void SetRevealSecrets(bool reveal);
  void SetColumnVisible(const QString& field, bool visible);
  bool IsColumnVisible(int column) const;
  // Every cell anew (looked-up texts and colours that depend on other state).
  void RepaintAll();
  std::function<GridPaint(int row, int column)> paint;

 private:
  void RepaintRow(int row);
  Session& session_;
  Table& table_;
  QList<GridColumn> columns_;
  QList<int> fieldIndex_;
  bool reveal_ = false;
  QSet<QString> hidden_;
};

}  // namespace zunt
