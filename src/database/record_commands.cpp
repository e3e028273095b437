/*
 * Deletes the table's current record once the user agrees; a closed or empty table raises no
 * question.
 */
#include "database/record_commands.h"

#include "database/session.h"

namespace zunt {

void DeleteRecordAsked(Session& s, Table& table) {
  if (!table.IsOpen() || table.IsEmpty()) return;
  if (!s.dialogs.OkCancel(QStringLiteral("Удалить запись ?"))) return;
  table.Delete();
}

}  // namespace zunt
