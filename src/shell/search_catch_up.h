#pragma once
// The rows command-line verbs write are left for the search index to take
// in later (a mail filter's letter is not searched for while it arrives),
// and an index of another layout is filled anew at the next search.
#include "shell/reading_session.h"

namespace zunt {

// Brings the store's own index up to date under the workspace's lock, as a
// writing verb would, when the lock is free: the rows waiting taken in, or
// the index filled anew (with the progress told). False when the lock is
// held (a window holding it keeps the index up to date itself) or the store
// cannot be written: the search then reads a copy of the index of its own.
bool IndexUnderTheLock(ReadingSession& reading);

}  // namespace zunt
