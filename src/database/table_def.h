#pragma once
// Field and table definitions of the nine tables.
#include <QList>
#include <QString>
#include <QStringList>

namespace zunt {

enum class FieldType {
  Text,    // single-line text; stored without trailing spaces
  Number,  // whole numbers (turns, sequence numbers); may be empty
  Small,   // small whole number; may be empty
  Date,    // ISO "YYYY-MM-DD" text, NULL when empty
  Flag,    // 0 or 1
  Memo,    // lines joined by CR LF
};

struct FieldDef {
  QString name;
  FieldType type;
  int width = 0;  // the old character width, for text fields
};

struct TableDef {
  QString name;                // SQL table name, the old file name without extension
  QString oldFile;             // the old dBASE file name ("games.DBF")
  QList<FieldDef> fields;      // in field order
  QStringList indexes;         // the first is active when the table is opened

  int FieldIndex(const QString& field) const;
};

}  // namespace zunt
