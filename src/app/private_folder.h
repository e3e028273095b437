#pragma once
// A folder of this user's alone, for the per-user lock of the window and
// the hand-over socket when the workspace's path is too long for one: the
// session's runtime folder ($XDG_RUNTIME_DIR), else "zunt-UID" in the
// temporary folder, else "zunt" in the user's cache folder. Another local
// user can make a name in the shared temporary folder first (Qt's own
// "runtime-USER" there too), so a folder is taken only when it is a folder,
// not a link, of this user that nobody else may enter.
#include <QString>
#include <QStringList>

namespace zunt {

// The first such folder (without a trailing '/'); empty when none will do.
QString PrivateRuntimeFolder();
// Every one that will do, in that order (each made when missing): copies
// started with and without $XDG_RUNTIME_DIR meet in one of them.
QStringList PrivateRuntimeFolders();

}  // namespace zunt
