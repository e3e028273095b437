#pragma once
// What can still be read from a damaged store, put in its place, with the
// damaged file kept beside it as it was.
#include <QDateTime>
#include <QString>

namespace zunt {

struct StoreRecovery {
  QString keptCopy;  // the damaged file, kept under this name (its -wal beside)
  QString how;       // the way the rows were read, for the player
  qint64 records = 0;  // records of the nine tables in the store now
};

// Keeps a copy of the damaged store (and of its -wal), builds a new store
// from what it still holds (the sqlite3 shell's .recover when the shell is
// installed and can, else each table's rows that can still be read, from
// both ends) and puts it in the damaged file's place. The damaged file is
// only read, and only a copy of it. Throws StoreError; the copy, once made,
// stays.
StoreRecovery RecoverStore(const QString& path, const QDateTime& now);

// The name the damaged file is kept under: beside it, stamped with the time,
// never one that is taken.
QString DamagedCopyName(const QString& path, const QDateTime& now);

}  // namespace zunt
