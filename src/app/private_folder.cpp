/*
 * Tries the candidate folders in turn and keeps those that pass OursAlone. The candidates are
 * functions, so a folder is made only when the search reaches it: the single lookup stops at the
 * first good one, the full list goes through them all.
 */
#include "app/private_folder.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <functional>

namespace zunt {
namespace {

// lstat looks at a link itself, so a link to a good folder fails. Mode 0700 passes and 0750 does
// not.
bool OursAlone(const QString& folder) {
  struct stat st {};
  if (folder.isEmpty() || ::lstat(QFile::encodeName(folder).constData(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

// The folder, made for this user alone when it is missing.
QString Made(const QString& folder) {
  // An existing name counts as success whoever owns it, so the result must still go through
  // OursAlone.
  if (::mkdir(QFile::encodeName(folder).constData(), S_IRWXU) != 0 && errno != EEXIST) return {};
  return folder;
}

// The folders in order of preference, up to the first that will do, or all.
QStringList Folders(bool firstOnly) {
  const std::function<QString()> candidates[] = {
      [] { return qEnvironmentVariable("XDG_RUNTIME_DIR"); },
      [] { return Made(QDir::tempPath() + QStringLiteral("/zunt-%1").arg(::geteuid())); },
      [] {
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        return cache.isEmpty() || !QDir().mkpath(cache) ? QString() : Made(cache + QStringLiteral("/zunt"));
      },
  };
  QStringList folders;
  for (const auto& candidate : candidates) {
    // Trailing slashes go first: with one, lstat would follow a link, and the same folder spelt
    // two ways would be listed twice.
    QString folder = candidate();
    while (folder.size() > 1 && folder.endsWith(u'/')) folder.chop(1);
    if (!OursAlone(folder) || folders.contains(folder)) continue;
    folders << folder;
    if (firstOnly) break;
  }
  return folders;
}

}  // namespace

QString PrivateRuntimeFolder() {
  const QStringList folders = Folders(true);
  return folders.isEmpty() ? QString() : folders.first();
}

QStringList PrivateRuntimeFolders() { return Folders(false); }

}  // namespace zunt
