#pragma once
// The list a backup carries of what it holds: each folder, and each file
// with its size and SHA-256, as JSON in the archive's last entry.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace zunt {

// The archive's entries: the workspace's own under this folder, the list
// beside it.
inline const QString kBackupFilesFolder = QStringLiteral("workspace/");
inline const QString kManifestEntry = QStringLiteral("manifest.json");

struct ManifestFile {
  QString path;  // relative to the workspace, '/' between folders
  qint64 size = 0;
  QByteArray sha256;  // lower-case hex
  bool operator==(const ManifestFile&) const = default;
};

struct Manifest {
  QDateTime created;
  QStringList folders;  // relative, every one (empty ones too)
  QList<ManifestFile> files;
};

QByteArray ManifestJson(const Manifest& manifest);
// Nothing when the text is not such a list (why says what is wrong).
std::optional<Manifest> ParseManifest(const QByteArray& json, QString* why);

}  // namespace zunt
