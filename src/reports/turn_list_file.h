#pragma once
// The turns known for a race: "ListTurn.txt" in the race folder's "!!SYS",
// one turn entry per line, in name order.
#include <QString>
#include <QStringList>

namespace zunt {

class Workspace;

QString TurnListFile(const Workspace& workspace, const QString& game, const QString& race);
// The entries of the file, blank lines left out; none when it is missing.
QStringList ReadTurnList(const QString& file);
// Adds the entry to the list in name order; false when it was there.
bool AddTurnEntry(QStringList& entries, const QString& entry);
// Writes the list, creating "!!SYS"; throws FileError.
void WriteTurnList(const Workspace& workspace, const QString& game, const QString& race, const QStringList& entries);

}  // namespace zunt
