/*
 * Turns a backup's list of folders and files into JSON and back. Both directions share one format
 * name and one version number, so a list of another kind or version is refused before its rows are
 * read. Parsing stops at the first bad row and returns nothing, so a caller gets a whole list or a
 * reason.
 */
#include "backup/backup_manifest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace zunt {
namespace {

const QString kFormat = QStringLiteral("zunt-backup");
constexpr int kVersion = 1;

// Capitals are refused too: the hashes are later compared byte by byte with toHex output, which is
// lower case.
bool IsSha256(const QString& text) {
  if (text.size() != 64) return false;
  for (const QChar c : text)
    if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'))) return false;
  return true;
}

}  // namespace

QByteArray ManifestJson(const Manifest& manifest) {
  QJsonArray files;
  for (const ManifestFile& f : manifest.files)
    files.append(QJsonObject{{QStringLiteral("path"), f.path},
                             {QStringLiteral("size"), f.size},
                             {QStringLiteral("sha256"), QString::fromLatin1(f.sha256)}});
  const QJsonObject root{{QStringLiteral("format"), kFormat},
                         {QStringLiteral("version"), kVersion},
                         {QStringLiteral("created"), manifest.created.toString(Qt::ISODate)},
                         {QStringLiteral("folders"), QJsonArray::fromStringList(manifest.folders)},
                         {QStringLiteral("files"), files}};
  return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

std::optional<Manifest> ParseManifest(const QByteArray& json, QString* why) {
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
  // why may be null when the caller has no use for the reason.
  const auto fail = [why](const QString& text) {
    if (why) *why = text;
    return std::nullopt;
  };
  if (!doc.isObject()) return fail(QStringLiteral("опись не читается: %1").arg(error.errorString()));
  const QJsonObject root = doc.object();
  if (root.value(QStringLiteral("format")).toString() != kFormat)
    return fail(QStringLiteral("это не опись резервной копии Zunt"));
  // A missing or non-numeric version reads as 0 and is refused as well.
  if (root.value(QStringLiteral("version")).toInt() != kVersion)
    return fail(QStringLiteral("опись версии %1, эта программа понимает версию %2")
                    .arg(root.value(QStringLiteral("version")).toInt())
                    .arg(kVersion));
  Manifest m;
  m.created = QDateTime::fromString(root.value(QStringLiteral("created")).toString(), Qt::ISODate);
  // A missing array reads as empty, so such a list still parses and just names no folders.
  for (const QJsonValue v : root.value(QStringLiteral("folders")).toArray()) {
    if (!v.isString()) return fail(QStringLiteral("в описи каталог без имени"));
    m.folders << v.toString();
  }
  for (const QJsonValue v : root.value(QStringLiteral("files")).toArray()) {
    const QJsonObject o = v.toObject();
    const QJsonValue path = o.value(QStringLiteral("path")), size = o.value(QStringLiteral("size"));
    const QString sha = o.value(QStringLiteral("sha256")).toString();
    // A row that is not an object came out as an empty one above and fails here, since its path is
    // not a string.
    if (!path.isString() || !size.isDouble() || size.toDouble() < 0 || !IsSha256(sha))
      return fail(QStringLiteral("в описи неполная строка файла"));
    m.files.append({path.toString(), qint64(size.toDouble()), sha.toLatin1()});
  }
  return m;
}

}  // namespace zunt
