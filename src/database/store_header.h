#pragma once
// The first bytes of a store's file, read without SQLite: whether the file
// is marked as the program's store of this layout.
#include <QString>

namespace zunt {

// True for an SQLite file in WAL mode, with no rollback journal beside it,
// whose header holds the program's mark and this layout's version. Its log
// may say otherwise (a commit not yet folded into the file): the header
// only tells that opening it to write folds nothing of it back (SQLite
// rolls back no journal), so that it can be inspected on the writing
// connection itself and still be left as it was when refused.
bool HeaderMarksCurrentStore(const QString& path, qint32 applicationId, qint64 layoutVersion);

}  // namespace zunt
