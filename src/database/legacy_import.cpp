/*
 * Carries old dBASE records into the store under a single transaction. For each table of the
 * schema the file is found whatever its letter case, read whole, its fields matched to columns by
 * name, and its rows converted and inserted one by one. A table without a file is skipped, and an
 * exception on the way leaves before the commit.
 */
#include "database/legacy_import.h"

#include <QFileInfo>

#include "app/case_paths.h"
#include "app/text_routines.h"
#include "database/dbase_reader.h"
#include "database/schema.h"
#include "database/store.h"

namespace zunt {
namespace {

// Gives values the form StoredFieldValue reads back: dates as ISO text, flags as 0 or 1. An absent
// text becomes an empty string, other absent values stay null.
QVariant ForStore(const FieldDef& field, const QVariant& value) {
  if (value.isNull()) return field.type == FieldType::Text || field.type == FieldType::Memo ? QVariant(QString()) : QVariant();
  switch (field.type) {
    case FieldType::Date: return value.toDate().isValid() ? QVariant(value.toDate().toString(Qt::ISODate)) : QVariant();
    case FieldType::Flag: return value.toBool() ? 1 : 0;
    case FieldType::Small: return qRound(value.toDouble());
    case FieldType::Number: {
      const double d = value.toDouble();
      // Whole numbers are stored as integers, so 5.0 goes in as 5 while 2.5 stays a double.
      return d == double(qint64(d)) ? QVariant(qint64(d)) : QVariant(d);
    }
    case FieldType::Text: {
      QString text = value.toString();
      TrimRight(text);
      return text;
    }
    case FieldType::Memo: return value.toString();
  }
  return value;
}

// The upper-case key of old records that lack it.
void DeriveKey(const TableDef& def, QVariantList& row, const char* source, const char* key) {
  // A table lacking either column is left alone, which lets the caller try both key pairs on every
  // table.
  const int s = def.FieldIndex(QString::fromLatin1(source));
  const int k = def.FieldIndex(QString::fromLatin1(key));
  if (s < 0 || k < 0) return;
  if (row[k].toString().isEmpty()) row[k] = UpperCopy(TrimCopy(row[s].toString()));
}

void ImportTable(Store& store, const TableDef& def, const QString& path) {
  const DbfTable old = ReadDbfTable(path);
  QList<int> target;  // schema column of each old field, -1 when unknown
  for (const DbfField& f : old.fields) target << def.FieldIndex(f.name);
  QStringList names, marks;
  for (const FieldDef& f : def.fields) {
    names << u'"' + f.name + u'"';
    marks << QStringLiteral("?");
  }
  const QString sql = QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)").arg(def.name, names.join(u','), marks.join(u','));
  for (const QVariantList& record : old.records) {
    QVariantList row;
    // Every column starts out empty, so one the old file lacks still has a value to bind.
    for (const FieldDef& f : def.fields) row << ForStore(f, QVariant());
    for (qsizetype i = 0; i < record.size() && i < target.size(); ++i)
      if (target[i] >= 0) row[target[i]] = ForStore(def.fields[target[i]], record[i]);
    // The keys come last because they are derived from names already copied into the row.
    DeriveKey(def, row, "GAME", "GAMEINDEX");
    DeriveKey(def, row, "RACE", "RACEINDEX");
    store.Run(sql, row);
  }
}

}  // namespace

// The names are joined without a separator, so the folder must end with one.
bool HasLegacyTables(const QString& folder) {
  return ExistsIgnoringCase(folder + schema::Games().oldFile);
}

void ImportLegacyTables(Store& store, const QString& folder) {
  Transaction tx(store);
  for (const TableDef* def : schema::All()) {
    const QString path = ResolveCasePath(folder + def->oldFile);
    if (QFileInfo(path).isFile()) ImportTable(store, *def, path);
  }
  tx.Commit();
}

}  // namespace zunt
