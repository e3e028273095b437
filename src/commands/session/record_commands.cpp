#include "commands/session/record_commands.h"

#include "commands/session/session.h"

namespace zunt {

void DeleteRecordAsked(Session& s, Table& table) {
  if (!table.IsOpen() || table.IsEmpty()) return;
  if (!s.dialogs.OkCancel(QStringLiteral("Удалить запись ?"))) return;
  table.Delete();
}

}  // namespace zunt
