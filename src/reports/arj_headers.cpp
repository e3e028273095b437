#include "reports/arj_headers.h"

#include <QFile>

namespace zunt {
namespace {

constexpr quint8 kMark0 = 0x60, kMark1 = 0xEA;
constexpr int kLongestBasicHeader = 2600;
// Offsets inside the basic header.
constexpr int kFileTypeAt = 6, kCompressedAt = 12, kOriginalAt = 16, kFixedPartSize = 30;

quint32 Little32(const QByteArray& b, int at) {
  return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 | quint32(quint8(b[at + 2])) << 16 |
         quint32(quint8(b[at + 3])) << 24;
}

// Reads one header: its basic part, or an empty array at the end mark.
// Nothing when the bytes are not a header.
std::optional<QByteArray> ReadHeader(QFile& file) {
  const QByteArray head = file.read(4);
  if (head.size() != 4 || quint8(head[0]) != kMark0 || quint8(head[1]) != kMark1) return std::nullopt;
  const int size = quint8(head[2]) | quint8(head[3]) << 8;
  if (size == 0) return QByteArray();
  if (size > kLongestBasicHeader) return std::nullopt;
  QByteArray basic = file.read(size);
  if (basic.size() != size || file.read(4).size() != 4) return std::nullopt;  // and its CRC
  // Extended headers follow, each with its size and CRC, until a size of 0.
  for (;;) {
    const QByteArray ext = file.read(2);
    if (ext.size() != 2) return std::nullopt;
    const int extSize = quint8(ext[0]) | quint8(ext[1]) << 8;
    if (extSize == 0) break;
    if (!file.skip(extSize + 4)) return std::nullopt;
  }
  return basic;
}

}  // namespace

std::optional<QList<ArjMember>> ReadArjMembers(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const std::optional<QByteArray> main = ReadHeader(file);
  if (!main || main->isEmpty()) return std::nullopt;
  QList<ArjMember> members;
  for (;;) {
    const std::optional<QByteArray> basic = ReadHeader(file);
    if (!basic) return std::nullopt;
    if (basic->isEmpty()) return members;
    const QByteArray& b = *basic;
    const int first = quint8(b[0]);
    if (first < kFixedPartSize || first > b.size() || b.size() < kFixedPartSize) return std::nullopt;
    ArjMember m;
    m.fileType = quint8(b[kFileTypeAt]);
    m.originalSize = Little32(b, kOriginalAt);
    const qint64 compressed = Little32(b, kCompressedAt);
    const qsizetype end = b.indexOf('\0', first);
    m.name = b.mid(first, end < 0 ? -1 : end - first);
    if (compressed > file.size() - file.pos() || !file.skip(compressed)) return std::nullopt;
    members << m;
  }
}

}  // namespace zunt
