#include "app/case_paths.h"

#include <QDir>
#include <QFileInfo>

#include "app/folder_listing.h"

namespace zunt {

QString ResolveEntryName(const QString& folder, const QString& name) {
  if (name.isEmpty() || name == u'.' || name == QLatin1String("..")) return name;
  QString base = folder;
  if (!base.isEmpty() && !base.endsWith(u'/')) base += u'/';
  if (QFileInfo::exists(base + name)) return name;
  const QString listed = folder.isEmpty() ? QStringLiteral(".") : folder;
  // One unsorted pass over the entries, as the system lists them: a folder
  // of thousands of reports is looked through for a missing subfolder's name.
  QStringList matches;
  for (const QString& entry : FolderEntryNames(listed, ListedEntries::All, ListedHidden::Include))
    if (entry.compare(name, Qt::CaseInsensitive) == 0) matches << entry;
  if (matches.size() <= 1) return matches.value(0, name);
  // Of names that differ only in case, the first in the folder's sorted
  // listing stands for them all: the first of them in that order.
  SortIgnoringCase(matches);
  return matches.first();
}

QString ResolveCasePath(const QString& path) {
  if (path.isEmpty()) return path;
  // A path that is there as written, without empty parts, resolves to itself.
  if (!path.contains(QLatin1String("//")) && QFileInfo::exists(path)) return path;
  const bool absolute = path.startsWith(u'/');
  const bool trailing = path.endsWith(u'/') && path.size() > 1;
  const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
  QString resolved = absolute ? QStringLiteral("/") : QString();
  bool missing = false;
  for (const QString& part : parts) {
    const QString name = missing ? part : ResolveEntryName(resolved, part);
    if (!missing && !QFileInfo::exists(resolved + name)) missing = true;
    resolved += name;
    resolved += u'/';
  }
  if (!trailing && resolved.size() > 1) resolved.chop(1);
  return resolved;
}

bool ExistsIgnoringCase(const QString& path) {
  return QFileInfo::exists(ResolveCasePath(path));
}

}  // namespace zunt

namespace zunt {

FolderNames::FolderNames(const QString& folder)
    : folder_(folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/') {
  const QStringList entries = FolderEntryNames(folder, ListedEntries::All, ListedHidden::Include);
  byFolded_.reserve(entries.size());
  exact_.reserve(entries.size());
  // Of names that differ only in case the first in the sorted listing
  // stands for them all, as ResolveEntryName takes it.
  for (const QString& entry : entries) {
    const QString folded = entry.toCaseFolded();
    const auto it = byFolded_.find(folded);
    if (it == byFolded_.end())
      byFolded_.insert(folded, entry);
    else if (ListedBefore(entry, *it))
      *it = entry;
    exact_.insert(entry);
  }
}

std::optional<QString> FolderNames::Find(const QString& name) const {
  const auto it = byFolded_.constFind(name.toCaseFolded());
  if (it == byFolded_.constEnd()) return std::nullopt;
  return it.value();
}

QString FolderNames::Spelling(const QString& name) const {
  if (name.isEmpty() || name == u'.' || name == QLatin1String("..") || exact_.contains(name)) return name;
  return Find(name).value_or(name);
}

void FolderNames::Add(const QString& name) {
  byFolded_.insert(name.toCaseFolded(), name);
  exact_.insert(name);
}

void FolderNames::Remove(const QString& name) {
  if (const auto spelt = Find(name)) exact_.remove(*spelt);
  exact_.remove(name);
  byFolded_.remove(name.toCaseFolded());
}

}  // namespace zunt
