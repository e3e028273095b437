#pragma once
// The records of one table that a filter takes, in the order of one field,
// read from the store one at a time, as a table view of that filter and
// index orders them (by the field, then as stored). For work that goes
// through many records once, such as an export, without loading them all
// with their texts: what it holds stays the same whatever their number.
#include <QList>
#include <QPair>
#include <QSqlQuery>
#include <QVariant>

#include "database/record_view.h"
#include "database/table_def.h"

namespace zunt {

class Store;

class StoredRecords : public RecordView {
 public:
  using Filter = QList<QPair<QString, QVariant>>;
  // Records whose fields equal the values (a text compared without its
  // trailing spaces, as stored). Throws StoreError.
  StoredRecords(const Store& store, const TableDef& def, const Filter& filter, const QString& order);
  ~StoredRecords() override;
  StoredRecords(const StoredRecords&) = delete;
  StoredRecords& operator=(const StoredRecords&) = delete;

  // Steps to the next record; false after the last.
  bool Next();
  // A value of the record stepped to.
  QVariant Value(const QString& field) const override;

 private:
  const TableDef& def_;
  QSqlQuery query_;
  bool at_ = false;
};

}  // namespace zunt
