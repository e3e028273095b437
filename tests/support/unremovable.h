#pragma once
// A file that cannot be removed, for real: its folder without write
// permission, or, for root (whom permissions do not stop), the file marked
// immutable. Undone when the guard goes.
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <unistd.h>

namespace zunt::test {

class Unremovable {
 public:
  explicit Unremovable(const QString& file) : file_(file), folder_(QFileInfo(file).absolutePath()) {
    if (::geteuid() == 0) {
      immutable_ = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), file_}) == 0;
      ok_ = immutable_;
    } else {
      saved_ = QFile::permissions(folder_);
      ok_ = QFile::setPermissions(folder_, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
  }
  ~Unremovable() {
    if (immutable_) QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), file_});
    if (saved_) QFile::setPermissions(folder_, *saved_);
  }
  // False where the machine allows neither (a file system without the mark).
  bool ok() const { return ok_; }

 private:
  QString file_, folder_;
  bool ok_ = false, immutable_ = false;
  std::optional<QFileDevice::Permissions> saved_;
};

}  // namespace zunt::test
