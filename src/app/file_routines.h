#pragma once
// File routines of the workspace. Paths are found without regard to letter
// case, so a name built in one spelling finds the entry of another.
#include <QByteArray>
#include <QString>
#include <optional>

#include "app/atomic_file.h"

namespace zunt {

// Creates every missing folder along the path; failures are ignored (the
// operation that needs the folder reports them).
void ForceFolders(const QString& path);

// Trims; an empty path stays empty and gives true. Otherwise adds the
// trailing '/', upper-cases the path, then spells every existing component
// as on disk; true when the path is absolute.
bool NormalizeFolderPath(QString& path);

// The path itself when free, else the first free "name-1.ext", "name-2.ext"...
QString UniqueFileName(const QString& path);

// False when the paths differ only in letter case or the source cannot be
// read; an uncreatable or unwritable target throws FileError. The target is
// replaced atomically, with the access given (a copy of a file that holds
// passwords is the player's alone).
bool CopyOneFile(const QString& source, const QString& target, FileAccess access = FileAccess::Default);

// The first bytes of a file, read at once, and whether they are all of it:
// what several looks at a file's beginning share, so it is read once.
struct FileHead {
  QByteArray bytes;
  bool whole = false;  // the file ends within them
};
// At most size bytes; nothing when the file cannot be opened or read.
std::optional<FileHead> ReadFileHead(const QString& path, qsizetype size);

// True when both files can be read and hold the same bytes.
bool SameFileContent(const QString& first, const QString& second);

// Copies the ordinary (not hidden) files of the mask to the target's folder
// under their own names; the number copied.
int CopyMatchingFiles(const QString& sourceMask, const QString& targetPath);

// Deletes the files of the mask, hidden ones included; the number deleted.
int DeleteMatchingFiles(const QString& mask);

// An outside program's path follows the program's drive letter. There are
// no drive letters here, so the path is used as stored.
QString FollowDriveLetter(const QString& path, bool follow, const QString& programFolder);

}  // namespace zunt
