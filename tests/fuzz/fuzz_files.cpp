/*
 * Gives the fuzz targets a scratch folder, whole-file reads and writes, and a listing that lets a
 * folder be compared before and after a run. The file system errors checked here go to Fail, which
 * ends the process. The scratch folder is shared by every input of a run, so what one input leaves
 * there meets the next one until it is overwritten or removed.
 */
#include "fuzz_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace zunt::fuzz {

const QString& ScratchFolder() {
  // Must be static like path: a local QTemporaryDir would delete the folder on return.
  static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/zunt-fuzz-XXXXXX"));
  static const QString path = [] {
    if (!dir.isValid()) Fail(QStringLiteral("cannot make a scratch folder"));
    return dir.path();
  }();
  return path;
}

QByteArray Bytes(const uint8_t* data, size_t size) {
  return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

void WriteFileOrDie(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  // A short write counts as a failure too.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
    Fail(QStringLiteral("cannot write %1").arg(path));
}

QByteArray ReadFileOrDie(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) Fail(QStringLiteral("cannot read %1").arg(path));
  return file.readAll();
}

void EmptyFolder(const QString& folder) {
  const QDir dir(folder);
  // Without Hidden and System, dot files, dangling links and sockets would be left behind.
  const auto entries = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
  for (const QFileInfo& entry : entries) {
    const QString path = entry.absoluteFilePath();
    // QDir::removeRecursively would follow a link to a folder.
    if (entry.isDir() && !entry.isSymLink()) {
      if (!QDir(path).removeRecursively()) Fail(QStringLiteral("cannot remove %1").arg(path));
    } else if (::unlink(QFile::encodeName(path).constData()) != 0) {
      Fail(QStringLiteral("cannot remove %1").arg(path));
    }
  }
}

QMap<QString, QString> Listing(const QString& folder) {
  QMap<QString, QString> result;
  const QString root = folder + u'/';
  QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    struct stat st {};
    // With stat a link would pass as its target, and a dangling one would fail.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) Fail(QStringLiteral("cannot stat %1").arg(path));
    const char kind = S_ISREG(st.st_mode) ? 'f' : S_ISDIR(st.st_mode) ? 'd' : S_ISLNK(st.st_mode) ? 'l' : 'o';
    // A folder's own size changes with what it holds, which is compared anyway.
    const QString size = kind == 'd' ? QString() : QString::number(qint64(st.st_size));
    // A 12-byte file a/x.txt is listed as "a/x.txt" with "f 12".
    result.insert(path.mid(root.size()), QStringLiteral("%1 %2").arg(QChar(kind), size));
  }
  return result;
}

void Fail(const QString& message) {
  std::fprintf(stderr, "fuzz check failed: %s\n", message.toLocal8Bit().constData());
  std::abort();
}

}  // namespace zunt::fuzz
