#pragma once
// Reads the dBASE tables and memo files the older version of the program
// kept, so their rows can be carried over. Never writes them.
#include <QList>
#include <QString>
#include <QVariant>

namespace zunt {

struct DbfField {
  QString name;
  char type;
  int length;
  int decimals;
};

struct DbfTable {
  QList<DbfField> fields;
  QList<QVariantList> records;  // deleted records skipped
};

// Values per field type: C → QString (Windows-1251, trailing spaces cut);
// N, F → double or null; D → QDate or null; L → bool; M → memo text from
// the .DBT beside the table (found whatever its letter case); any other
// type → the trimmed raw text.
// Throws zunt::FileError with a Russian text naming the file on any failure.
DbfTable ReadDbfTable(const QString& dbfPath);

}  // namespace zunt
