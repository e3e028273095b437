#pragma once
// The notes files in the search: they are written by the desktop's editor,
// outside any command, so each search looks at their sizes and times and
// indexes anew those that changed, in the connection's own "temp" tables
// (a store opened for reading searches them too).
#include <QString>

namespace zunt {

class Session;

// Brings the connection's index of the notes files in step with the
// folders "!ANY" of the program and of each game. Throws StoreError.
void RefreshNotesIndex(Session& session);

// SQL giving a notes hit's file path, over the notes index's row.
QString NotesFileColumn();

}  // namespace zunt
