#include "database/stored_records.h"

#include <QStringList>

#include "app/text_routines.h"
#include "database/field_values.h"
#include "database/store.h"

namespace zunt {
namespace {

// The statement of the filter and order; the filter's values go to values.
QString Select(const TableDef& def, const StoredRecords::Filter& filter, const QString& order, QVariantList& values) {
  QStringList columns;
  for (const FieldDef& f : def.fields) columns << u'"' + f.name + u'"';
  QString sql = QStringLiteral("SELECT %1 FROM \"%2\"").arg(columns.join(u','), def.name);
  QStringList where;
  for (const auto& [field, value] : filter) {
    const FieldDef& f = def.Field(field);
    where << QStringLiteral("\"%1\" = ?").arg(f.name);
    QVariant stored = value;
    if (f.type == FieldType::Text) {
      QString text = value.toString();
      TrimRight(text);
      stored = text;
    }
    values << stored;
  }
  if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
  return sql + QStringLiteral(" ORDER BY \"%1\", rowid").arg(def.Field(order).name);
}

QSqlQuery Run(const Store& store, const TableDef& def, const StoredRecords::Filter& filter, const QString& order) {
  QVariantList values;
  const QString sql = Select(def, filter, order, values);
  // Read forward only, so no row is kept once stepped past.
  return store.RunForward(sql, values);
}

}  // namespace

StoredRecords::StoredRecords(const Store& store, const TableDef& def, const Filter& filter, const QString& order)
    : def_(def), query_(Run(store, def, filter, order)) {}

// A walk ended early (a failed write) leaves no statement reading.
StoredRecords::~StoredRecords() { query_.finish(); }

bool StoredRecords::Next() {
  at_ = query_.next();
  return at_;
}

QVariant StoredRecords::Value(const QString& field) const {
  const int column = def_.FieldIndex(field);
  const FieldType type = def_.Field(field).type;
  return StoredFieldValue(type, at_ ? query_.value(column) : QVariant());
}

}  // namespace zunt
