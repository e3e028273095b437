#include "app/folder_names.h"

#include "app/errors.h"
#include "app/text_routines.h"

namespace zunt {

bool IsValidFolderName(const QString& name) {
  const QString t = TrimCopy(name);
  if (t.isEmpty() || t == u'.' || t == QLatin1String("..")) return false;
  for (QChar c : t)
    if (c == u'/' || c == u'\\' || c == u':' || c == QChar(0)) return false;
  return true;
}

QString InvalidFolderNameText(const QString& name) {
  QString shown = name;
  shown.replace(QChar(0), u' ');
  return QStringLiteral("Имя \"%1\" не годится для имени каталога "
                        "(пустое, \".\", \"..\" или содержит / \\ :)")
      .arg(shown);
}

QString CheckedFolderName(const QString& name) {
  if (!IsValidFolderName(name)) throw MyInvalid(InvalidFolderNameText(name));
  return TrimCopy(name);
}

}  // namespace zunt
