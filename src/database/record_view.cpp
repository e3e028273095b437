/*
 * Reads values through to the table at each call, so they follow its current record.
 */
#include "database/record_view.h"

#include "app/text_files.h"
#include "database/table.h"

namespace zunt {

QStringList RecordView::Lines(const QString& field) const { return SplitTextLines(Text(field)); }

QVariant CurrentRecord::Value(const QString& field) const { return table_.Value(field); }

}  // namespace zunt
