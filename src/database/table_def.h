#pragma once
// Field and table definitions of the nine tables.
#include <QList>
#include <QString>
#include <QStringList>

namespace zunt {

enum class FieldType {
  Text,    // single-line text; stored without trailing spaces
  Number,  // whole numbers (turns, sequence numbers); may be empty
  Small,   // small whole number (16-bit); may be empty
  Date,    // ISO "YYYY-MM-DD" text, NULL when empty
  Flag,    // 0 or 1
  Memo,    // lines joined by CR LF
};

struct FieldDef {
  QString name;
  FieldType type;
  int width = 0;    // the old character width, for text fields
  QString caption;  // the grid caption; messages about the field name it
};

struct TableDef {
  QString name;                // SQL table name, the old file name without extension
  QString oldFile;             // the old dBASE file name ("games.DBF")
  QList<FieldDef> fields;      // in field order
  QStringList indexes;         // the first is active when the table is opened

  int FieldIndex(const QString& field) const;
  // The field's definition; throws StoreError for a field the table lacks.
  const FieldDef& Field(const QString& field) const;
};

}  // namespace zunt
