#include "app/case_paths.h"

#include <QDir>
#include <QFileInfo>

namespace zunt {

QString ResolveEntryName(const QString& folder, const QString& name) {
  if (name.isEmpty() || name == u'.' || name == QLatin1String("..")) return name;
  QString base = folder;
  if (!base.isEmpty() && !base.endsWith(u'/')) base += u'/';
  if (QFileInfo::exists(base + name)) return name;
  const QStringList entries =
      QDir(folder.isEmpty() ? QStringLiteral(".") : folder)
          .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QString& entry : entries)
    if (entry.compare(name, Qt::CaseInsensitive) == 0) return entry;
  return name;
}

QString ResolveCasePath(const QString& path) {
  if (path.isEmpty()) return path;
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
