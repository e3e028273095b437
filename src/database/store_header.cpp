#include "database/store_header.h"

#include <QFile>
#include <QFileInfo>

namespace zunt {
namespace {

// The header's fields are big-endian.
quint32 At(const QByteArray& header, int offset) {
  quint32 value = 0;
  for (int i = 0; i < 4; ++i) value = (value << 8) | quint8(header[offset + i]);
  return value;
}

}  // namespace

bool HeaderMarksCurrentStore(const QString& path, qint32 applicationId, qint64 layoutVersion) {
  // A journal left by a killed writer would be rolled back (written into
  // the file) by the first connection that may write.
  if (QFileInfo::exists(path + QStringLiteral("-journal"))) return false;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray header = file.read(100);
  if (header.size() < 100 || !header.startsWith(QByteArrayLiteral("SQLite format 3\0"))) return false;
  // Bytes 18 and 19: the file's write and read versions, 2 in WAL mode.
  if (header[18] != 2 || header[19] != 2) return false;
  return qint32(At(header, 68)) == applicationId && qint64(qint32(At(header, 60))) == layoutVersion;
}

}  // namespace zunt
