#pragma once
// The member list of an ARJ archive, read from its headers without
// unpacking, so that what the outside arj program will write is known
// before it runs.
#include <QByteArray>
#include <QList>
#include <optional>

namespace zunt {

struct ArjMember {
  QByteArray name;  // as stored, in the packer's code page
  qint64 originalSize = 0;
  int fileType = 0;  // 0 binary, 1 text, 3 folder, 4 volume label ...
};

// Nothing when the file does not hold a well-formed ARJ archive.
std::optional<QList<ArjMember>> ReadArjMembers(const QString& path);

}  // namespace zunt
