#pragma once
// The rows command-line verbs wrote are left for the search index to take
// in later (a mail filter's letter is not searched for while it arrives).
#include "app/workspace.h"

namespace zunt {

// Takes those rows in under the workspace's lock, as a writing verb would,
// when the lock is free; false when it is held (a window holding it took
// them in at its start, and takes in what it writes) or the store cannot
// be written: the search then reads a copy of the index of its own.
bool IndexRowsVerbsWrote(const Workspace& workspace);

}  // namespace zunt
