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

#include <QHash>
#include <QSet>
#include <optional>

namespace zunt {

// The names of one folder, listed once and kept up to date by the caller,
// for many case-blind lookups in a row (one listing per lookup is quadratic).
class FolderNames {
 public:
  explicit FolderNames(const QString& folder);
  // The folder with a trailing '/'.
  const QString& Folder() const { return folder_; }
  // The spelling on disk of the entry that matches name without regard to case.
  std::optional<QString> Find(const QString& name) const;
  // The name as ResolveEntryName gives it, without listing the folder again:
  // an exact entry, else the one that matches without regard to case, else
  // name itself.
  QString Spelling(const QString& name) const;
  bool Contains(const QString& name) const { return Find(name).has_value(); }
  void Add(const QString& name);
  void Remove(const QString& name);

 private:
  QString folder_;
  QHash<QString, QString> byFolded_;
  QSet<QString> exact_;
};

}  // namespace zunt
