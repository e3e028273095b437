#pragma once
// How a field's value is shown, and what the text a user types into a grid
// cell or a bound field stands for. One routine serves both, so a date
// typed anywhere is read the same way.
#include <QString>
#include <QVariant>

#include "database/table_def.h"

namespace zunt {

// A field's value as the store gives it, typed as the table views hold it:
// texts never null, numbers as doubles, dates as QDate (empty when not a
// valid date), flags as bools.
QVariant StoredFieldValue(FieldType type, const QVariant& stored);

// The text of a value as grids and fields show it (dates dd.mm.yyyy).
QString FieldText(FieldType type, const QVariant& value);

// The value a typed text stands for: dates as dd.mm.yyyy or dd.mm.yy with any
// separator, whole numbers in the field's range, flags 0 or 1; an empty text
// is an empty value. A text that stands for no value throws
// MyInvalid with a message naming the text and the field.
QVariant FieldValueOfText(const FieldDef& field, const QString& text);

}  // namespace zunt
