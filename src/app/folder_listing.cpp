/*
 * Reads the entry names of a folder in one pass and orders names without regard to case. The
 * listing comes back unsorted, and sorting it is the caller's step. SortIgnoringCase and
 * ListedBefore share one comparison, so a place found with the second fits a list sorted by the
 * first.
 */
#include "app/folder_listing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <QFile>
#include <algorithm>
#include <numeric>
#include <vector>

namespace zunt {

QStringList FolderEntryNames(const QString& folder, ListedEntries which, ListedHidden hidden) {
  QStringList names;
  const QByteArray path = QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder);
  DIR* dir = ::opendir(path.constData());
  if (!dir) return names;
  const int fd = ::dirfd(dir);
  while (const dirent* e = ::readdir(dir)) {
    const char* n = e->d_name;
    if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
    if (n[0] == '.' && hidden == ListedHidden::Skip) continue;
    if (which != ListedEntries::All) {
      // The type readdir tells, else the one a stat through links finds.
      bool isFile = e->d_type == DT_REG, isDir = e->d_type == DT_DIR;
      // Some file systems tell no type. A broken link fails the stat and stays neither file nor
      // folder, so FilesAndSystem keeps it and Files drops it.
      if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
        struct stat st {};
        if (::fstatat(fd, n, &st, 0) == 0) {
          isFile = S_ISREG(st.st_mode);
          isDir = S_ISDIR(st.st_mode);
        }
      }
      if (isDir || (!isFile && which == ListedEntries::Files)) continue;
    }
    names << QFile::decodeName(n);
  }
  ::closedir(dir);
  return names;
}

namespace {

// The tie-break puts "A.txt" before "a.txt", so only identical names compare as equal.
bool Before(const QString& lowerA, const QString& lowerB, const QString& a, const QString& b) {
  const int c = lowerA.compare(lowerB);
  return c != 0 ? c < 0 : a < b;
}

}  // namespace

bool ListedBefore(const QString& a, const QString& b) { return Before(a.toLower(), b.toLower(), a, b); }

void SortIgnoringCase(QStringList& names) {
  std::vector<QString> lower;
  lower.reserve(size_t(names.size()));
  for (const QString& n : std::as_const(names)) lower.push_back(n.toLower());
  std::vector<qsizetype> order(size_t(names.size()));
  std::iota(order.begin(), order.end(), qsizetype(0));
  // Sorting indexes lets each name be lower-cased once, not at every comparison; names must stay
  // unchanged meanwhile.
  std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
    return Before(lower[size_t(a)], lower[size_t(b)], names[a], names[b]);
  });
  QStringList sorted;
  sorted.reserve(names.size());
  for (const qsizetype i : order) sorted << names[i];
  names = std::move(sorted);
}

}  // namespace zunt
