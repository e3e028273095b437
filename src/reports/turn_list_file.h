#pragma once
// The turns known for a race: "ListTurn.txt" in the race folder's "!!SYS",
// one turn entry per line, in name order.
#include <QSet>
#include <QString>
#include <QStringList>

namespace zunt {

class Workspace;

QString TurnListFile(const Workspace& workspace, const QString& game, const QString& race);
// The entries of the file, blank lines left out; none when it is missing.
QStringList ReadTurnList(const QString& file);
// Adds the entry to the list in name order; false when it was there.
bool AddTurnEntry(QStringList& entries, const QString& entry);

// A turn list that many entries are added to, as AddTurnEntry adds them one
// by one, but looked up in a set and sorted once when read (sorting after
// every entry is quadratic in a folder of thousands of reports).
class TurnEntries {
 public:
  explicit TurnEntries(QStringList entries = {});
  // False when the entry was there.
  bool Add(const QString& entry);
  bool Contains(const QString& entry) const { return present_.contains(entry); }
  bool Changed() const { return !added_.isEmpty(); }
  // The list as AddTurnEntry would have left it.
  QStringList List() const;

 private:
  QStringList entries_, added_;
  QSet<QString> present_;
};
// Writes the list, creating "!!SYS"; throws FileError.
void WriteTurnList(const Workspace& workspace, const QString& game, const QString& race, const QStringList& entries);

// A game whose reports an import files before it writes their turns
// lists: noted in the game folder's "!!SYS" before the first such report
// moves (synced, so it is on disk before the move is), cleared once the
// lists are written, so that after a kill in between the next start mends
// the lists of the game's races.
QString PendingTurnListsNote(const Workspace& workspace, const QString& game);
// Both throw FileError.
void WritePendingTurnListsNote(const QString& note);
void RemovePendingTurnListsNote(const QString& note);
// Adds to each race folder's turns list of the game the turn of every
// report filed there; the number of lists written. Throws FileError.
int MendTurnLists(const Workspace& workspace, const QString& game, bool skipBulletins);

}  // namespace zunt
