/*
 * Deletes a table's current record once confirmed, or posts a half-typed one without reporting a
 * refusal.
 */
#include "commands/session/record_commands.h"

#include "app/errors.h"
#include "commands/session/session.h"
#include "database/table.h"

namespace zunt {

void DeleteRecordAsked(Session& s, Table& table) {
  if (!table.IsOpen() || table.IsEmpty()) return;
  if (!s.dialogs.OkCancel(QStringLiteral("Удалить запись ?"))) return;
  table.Delete();
}

void SaveTypedRecord(Table& table) {
  if (!table.IsOpen() || !table.IsEditing() || !table.IsModified()) return;
  // Only MyInvalid is swallowed; other exceptions reach the caller.
  try {
    table.Post();
  } catch (const MyInvalid&) {
  }
}

}  // namespace zunt
