#pragma once
// Names built from games, races and fixed file names must find an existing
// entry whose name differs only in letter case, as on a case-blind disk.
#include <QString>

namespace zunt {

// The name of the entry of folder that matches name without regard to case;
// an exact match wins; name itself when there is none.
QString ResolveEntryName(const QString& folder, const QString& name);

// The path with every existing component spelt as on disk; components past
// the first missing one stay as given. A trailing '/' is kept.
QString ResolveCasePath(const QString& path);

bool ExistsIgnoringCase(const QString& path);

}  // namespace zunt
