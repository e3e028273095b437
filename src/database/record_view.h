#pragma once
// The values of one record, wherever it is held: the current record of a
// table view, or a row read from the store as a query steps through them.
// Work that reads records one at a time (an export) takes either.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace zunt {

class Table;

class RecordView {
 public:
  virtual ~RecordView() = default;
  // The field's value typed as the table views hold it (StoredFieldValue).
  virtual QVariant Value(const QString& field) const = 0;
  QString Text(const QString& field) const { return Value(field).toString(); }
  QDate Date(const QString& field) const { return Value(field).toDate(); }
  // A memo's lines, as Table::Lines splits them.
  QStringList Lines(const QString& field) const;
};

// The current record of a table view (its edit buffer while editing).
class CurrentRecord : public RecordView {
 public:
  explicit CurrentRecord(const Table& table) : table_(table) {}
  QVariant Value(const QString& field) const override;

 private:
  const Table& table_;
};

}  // namespace zunt
