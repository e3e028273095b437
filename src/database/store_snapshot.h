#pragma once
// One moment of the store copied into a file of its own, while a window may
// go on writing to it.
#include <QString>

namespace zunt {

// Copies the store at storePath into a new file at target (mode 0600, one
// file, no log beside it) through SQLite's online backup over a read-only
// connection: every commit made before the copy began is in it and none
// made after, and a writer meanwhile is not held up (WAL). The copy is then
// opened as the program's store and checked. Throws StoreError (a full disk
// named as such); the target is removed on a failure.
void SnapshotStore(const QString& storePath, const QString& target);

}  // namespace zunt
