/*
 * Makes folders, finds free names, and copies, compares, reads and deletes files for the
 * workspace. Names are mostly resolved against the disk first, so a path in one letter case
 * reaches the entry spelt in another; ReadFileHead opens its path exactly as given. The mask
 * operations list names with MatchingFiles, join them to the folder from SplitFileMask, and count
 * the files that succeeded. Nothing is remembered between calls.
 */
#include "app/file_routines.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/atomic_file.h"
#include "app/case_paths.h"
#include "app/errors.h"
#include "app/file_masks.h"
#include "app/text_routines.h"

namespace zunt {

void ForceFolders(const QString& path) {
  QString p = path;
  if (p.endsWith(u'/')) p.chop(1);
  if (p.isEmpty() || QFileInfo(p).isDir()) return;  // the usual case: nothing to make
  const QStringList parts = p.split(u'/');
  // The walk starts below the longest leading part that exists as spelt, so
  // making one folder in a deep tree looks at a level or two, not all.
  qsizetype start = 0;
  QString prefix;
  // For "/a/b/c" where only "/a" exists, "/a/b" is tried and then "/a", so the walk starts at "b"
  // with the prefix "/a/".
  for (qsizetype i = parts.size() - 1; i > 0; --i) {
    const QString head = parts.mid(0, i).join(u'/');
    if (head.isEmpty() || head.contains(QLatin1String("//"))) break;
    if (QFileInfo(head).isDir()) {
      start = i;
      prefix = head + u'/';
      break;
    }
  }
  for (qsizetype i = start; i < parts.size(); ++i) {
    if (parts.at(i).isEmpty()) {
      if (i == 0 && start == 0) {
        prefix = QStringLiteral("/");
        continue;
      }
      break;  // two separators in a row end the walk
    }
    // Taking the spelling of an existing entry keeps mkdir from making a second folder that
    // differs only in case. On a folder already there mkdir just fails, and its result is not
    // looked at.
    prefix += ResolveEntryName(prefix, parts.at(i));
    QDir().mkdir(prefix);
    prefix += u'/';
  }
}

bool NormalizeFolderPath(QString& path) {
  Trim(path);
  if (path.isEmpty()) return true;
  if (!path.endsWith(u'/')) path += u'/';
  // Upper-casing has to come before resolving, or it would undo the spelling found on disk. With
  // only "/home" existing, "/home/rep" becomes "/HOME/REP/" and then "/home/REP/".
  UpperText(path);
  path = ResolveCasePath(path);
  return path.startsWith(u'/');
}

QString UniqueFileName(const QString& path) {
  if (!ExistsIgnoringCase(path)) return path;
  const qsizetype slash = path.lastIndexOf(u'/');
  const QString folder = path.left(slash + 1);
  const QString file = path.mid(slash + 1);
  // The dot is sought in the name part alone, so a dot in a folder name is not taken for an
  // extension. "r.d/a.tar.gz" gives "r.d/a.tar-1.gz", and "r.d/log" gives "r.d/log-1".
  const qsizetype dot = file.lastIndexOf(u'.');
  const QString name = dot < 0 ? file : file.left(dot);
  const QString ext = dot < 0 ? QString() : file.mid(dot);
  for (int i = 1; i < 999999; ++i) {
    const QString candidate = folder + name + u'-' + QString::number(i) + ext;
    if (!ExistsIgnoringCase(candidate)) return candidate;
  }
  return path;
}

bool CopyOneFile(const QString& sourcePath, const QString& targetPath, FileAccess access) {
  const QString source = ResolveCasePath(TrimCopy(sourcePath));
  const QString target = ResolveCasePath(TrimCopy(targetPath));
  if (source.compare(target, Qt::CaseInsensitive) == 0) return false;
  const QFileInfo sourceInfo(source), targetInfo(target);
  if (targetInfo.exists() && sourceInfo.canonicalFilePath() == targetInfo.canonicalFilePath())
    return false;  // one file under two names: copying would empty it

  QFile in(source);
  if (sourceInfo.isDir() || !in.open(QIODevice::ReadOnly)) return false;

  // Created only once the source is open, so an unreadable source never touches the target's
  // folder.
  AtomicFile out(target, access);
  QByteArray block(1 << 16, Qt::Uninitialized);
  for (;;) {
    const qint64 got = in.read(block.data(), block.size());
    if (got < 0) return false;  // the temporary copy goes with `out`
    if (got == 0) break;
    out.Write(block.constData(), got);
  }
  // A source that changed size while read is not a true copy.
  if (out.Written() != in.size())
    throw FileError(WriteErrorText(target, QStringLiteral("Записано %1 байт из %2").arg(out.Written()).arg(in.size())));
  // The target changes only here; an earlier return or throw leaves its old content in place.
  out.Commit();
  return true;
}

std::optional<FileHead> ReadFileHead(const QString& path, qsizetype size) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  // The file's size says whether the bytes read are all of it, without a
  // second read to find its end.
  struct stat st {};
  // Asking the open descriptor, not the path, makes type and size those of the very file being
  // read.
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  FileHead head;
  // Only a regular file's size limits the request: a 100-byte file asked for 4096 bytes needs a
  // buffer of 100. For a pipe or device the size tells nothing, so there the end shows only as a
  // read of 0 bytes.
  const qsizetype wanted = S_ISREG(st.st_mode) ? qMin<qsizetype>(size, qsizetype(st.st_size)) : size;
  head.bytes.resize(wanted);
  qsizetype got = 0;
  bool ended = false;
  while (got < wanted) {
    const ssize_t n = ::read(fd, head.bytes.data() + got, size_t(wanted - got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) {
      ended = true;
      break;
    }
    got += n;
  }
  ::close(fd);
  head.bytes.truncate(got);
  head.whole = ended || (S_ISREG(st.st_mode) && got >= qsizetype(st.st_size));
  return head;
}

bool SameFileContent(const QString& first, const QString& second) {
  QFile a(ResolveCasePath(first)), b(ResolveCasePath(second));
  if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.size() != b.size()) return false;
  while (!a.atEnd()) {
    const QByteArray x = a.read(1 << 16), y = b.read(1 << 16);
    // The empty check stops the loop when a read fails, since atEnd may then stay false for good.
    if (x != y || x.isEmpty()) return false;
  }
  return b.atEnd();
}

int CopyMatchingFiles(const QString& sourceMask, const QString& targetPath) {
  const SplitMask split = SplitFileMask(sourceMask);
  // Only the folder part of the target counts: "out/x.txt" copies into "out/". A FileError from
  // CopyOneFile ends the loop, and the files copied before it stay.
  const QString targetFolder = targetPath.left(targetPath.lastIndexOf(u'/') + 1);
  int copied = 0;
  for (const QString& name : MatchingFiles(sourceMask, HiddenFiles::Skip))
    if (CopyOneFile(split.folder + name, targetFolder + name)) ++copied;
  return copied;
}

int DeleteMatchingFiles(const QString& mask) {
  const SplitMask split = SplitFileMask(mask);
  int deleted = 0;
  // The list is complete before the first removal. A file that cannot be removed is skipped and
  // not counted.
  for (const QString& name : MatchingFiles(mask, HiddenFiles::Include))
    if (QFile::remove(split.folder + name)) ++deleted;
  return deleted;
}

QString FollowDriveLetter(const QString& path, bool follow, const QString& programFolder) {
  // A drive letter is only there when both paths have one ("C:...").
  auto hasDrive = [](const QString& p) { return p.size() >= 2 && p.at(1) == u':'; };
  if (!follow || path.isEmpty() || !hasDrive(path) || !hasDrive(programFolder)) return path;
  // With the program in "D:\Z", a stored "C:\X" becomes "D:\X"; only the first character changes.
  QString followed = path;
  followed[0] = programFolder.at(0);
  return followed;
}

}  // namespace zunt
