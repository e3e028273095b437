#include "app/folder_names.h"

#include "app/errors.h"
#include "app/text_routines.h"

namespace zunt {

namespace {

// Longest file name the file systems here take, in bytes of its UTF-8 form.
constexpr qsizetype kLongestName = 255;

bool IsControl(QChar c) { return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F); }

}  // namespace

bool IsValidFolderName(const QString& name) {
  const QString t = TrimCopy(name);
  if (t.isEmpty() || t == u'.' || t == QLatin1String("..")) return false;
  if (name.toUtf8().size() > kLongestName) return false;
  for (QChar c : t)
    if (c == u'/' || c == u'\\' || c == u':' || IsControl(c)) return false;
  return true;
}

namespace {

QString Escaped(const QString& text, bool keepLineBreaks) {
  QString shown;
  shown.reserve(text.size());
  for (QChar c : text) {
    if (IsControl(c) && !(keepLineBreaks && (c == u'\n' || c == u'\t')))
      shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QChar(u'0'));
    else
      shown += c;
  }
  return shown;
}

}  // namespace

QString ShownName(const QString& name) { return Escaped(name, false); }
QString ShownText(const QString& text) { return Escaped(text, true); }

QString InvalidFolderNameText(const QString& name) {
  return QStringLiteral("Имя \"%1\" не годится для имени каталога или файла "
                        "(пустое, \".\", \"..\", длиннее 255 байт или содержит / \\ : или управляющие символы)")
      .arg(ShownName(name));
}

QString CheckedFolderName(const QString& name) {
  if (!IsValidFolderName(name)) throw MyInvalid(InvalidFolderNameText(name));
  return TrimCopy(name);
}

}  // namespace zunt
