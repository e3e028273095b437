#include "app/atomic_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "app/errors.h"

namespace zunt {

QString WriteErrorText(const QString& path) {
  return QStringLiteral("Ошибка записи файла : \"%1\"").arg(path);
}

bool IsReadOnlyFile(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) return false;
  // No write bit for owner, group or others is the read-only mark, kept even
  // by root (the User bits say what this process may do, so they don't count).
  constexpr auto kWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
  return !info.isWritable() || !(info.permissions() & kWrite);
}

void WriteFileAtomically(const QString& path, const QByteArray& content, FileAccess access) {
  if (IsReadOnlyFile(path)) throw FileError(WriteErrorText(path));
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) throw FileError(WriteErrorText(path));
  // Set on the file being written, so the file is never readable by others.
  if (access == FileAccess::OwnerOnly && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
    file.cancelWriting();
    throw FileError(WriteErrorText(path));
  }
  if (file.write(content) != content.size() || !file.commit()) throw FileError(WriteErrorText(path));
}

std::optional<QByteArray> ReadWholeFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  QByteArray data = file.readAll();
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  return data;
}

}  // namespace zunt
