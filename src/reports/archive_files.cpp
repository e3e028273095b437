#include "reports/archive_files.h"

#include <archive.h>
#include <archive_entry.h>
#include <langinfo.h>
#include <locale.h>
#include <sys/stat.h>

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

#include "app/atomic_file.h"
#include "app/case_paths.h"
#include "app/errors.h"
#include "texttools/cp1251.h"

namespace zunt {

namespace {

constexpr qint64 kBlockSize = 64 * 1024;

QString UnreadableText(const QString& archive, const QString& why) {
  return QStringLiteral("Не удается прочитать архив \"%1\" : %2").arg(archive, why);
}

QString ReadErrorText(const QString& path) {
  return QStringLiteral("Ошибка чтения файла : \"%1\"").arg(path);
}

QString LibarchiveText(archive* a) {
  const char* text = archive_error_string(a);
  return text ? QString::fromLocal8Bit(text) : QStringLiteral("ошибка в данных архива");
}

// libarchive converts entry names through this thread's character type, and
// in the plain C locale every non-ASCII name is lost; so while an archive is
// open the thread uses a UTF-8 one (the process locale stays untouched).
class Utf8Thread {
 public:
  Utf8Thread() {
    const char* codeset = nl_langinfo(CODESET);
    if (codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0))
      return;
    utf8_ = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
    if (utf8_ != locale_t(nullptr)) previous_ = uselocale(utf8_);
  }
  ~Utf8Thread() {
    if (utf8_ == locale_t(nullptr)) return;
    uselocale(previous_);
    freelocale(utf8_);
  }
  Utf8Thread(const Utf8Thread&) = delete;
  Utf8Thread& operator=(const Utf8Thread&) = delete;

 private:
  locale_t utf8_ = locale_t(nullptr);
  locale_t previous_ = locale_t(nullptr);
};

struct ReadArchiveFree {
  void operator()(archive* a) const { archive_read_free(a); }
};
struct WriteArchiveFree {
  void operator()(archive* a) const { archive_write_free(a); }
};

bool IsSeparator(QChar c) { return c == u'/' || c == u'\\'; }

// The entry's file name without its folders, or nothing when the path could
// lead outside the target folder or names no file. Backslashes count as
// separators because DOS and Windows packers write them.
std::optional<QString> SafeFileName(const QString& path) {
  if (path.isEmpty() || path.contains(QChar(0))) return std::nullopt;
  if (IsSeparator(path.front())) return std::nullopt;
  if (path.size() >= 2 && path[1] == u':' && path[0].isLetter()) return std::nullopt;
  QStringList parts;
  qsizetype start = 0;
  for (qsizetype i = 0; i <= path.size(); ++i) {
    if (i == path.size() || IsSeparator(path[i])) {
      parts << path.mid(start, i - start);
      start = i + 1;
    }
  }
  if (parts.contains(QStringLiteral(".."))) return std::nullopt;
  const QString name = parts.last();
  if (name.isEmpty() || name == u'.') return std::nullopt;
  return name;
}

// Reads the next piece of an entry's data: the count, 0 at the end, or -1
// with *error set.
using DataSource = std::function<qint64(char* buffer, qint64 size, QString* error)>;

// Puts files into the target folder one by one, asking about clashes.
class Placer {
 public:
  Placer(const QString& targetFolder, const ConflictQuestion& conflict, ExtractResult& result)
      : folder_(targetFolder.endsWith(u'/') ? targetFolder : targetFolder + u'/'),
        conflict_(conflict),
        result_(result) {}

  // False when extraction must end (Stop, or the data could not be read).
  bool Place(const QString& name, const DataSource& read) {
    const QString existing = ResolveEntryName(folder_, name);
    const QString destination = folder_ + existing;
    const QFileInfo info(destination);
    if (info.exists() || info.isSymLink()) {
      const ConflictAnswer answer =
          conflict_ ? conflict_(destination) : ConflictAnswer::Skip;
      if (answer == ConflictAnswer::Stop) {
        result_.stopped = true;
        return false;
      }
      if (answer == ConflictAnswer::Skip) {
        result_.skipped << name;
        return true;
      }
      if (IsReadOnlyFile(destination)) throw FileError(WriteErrorText(destination));
      // QSaveFile writes through a link, which may point outside the folder.
      if (info.isSymLink() && !QFile::remove(destination))
        throw FileError(WriteErrorText(destination));
    }

    QSaveFile file(destination);
    if (!file.open(QIODevice::WriteOnly)) throw FileError(WriteErrorText(destination));
    QByteArray buffer(kBlockSize, Qt::Uninitialized);
    for (;;) {
      QString why;
      const qint64 got = read(buffer.data(), buffer.size(), &why);
      if (got < 0) {
        file.cancelWriting();
        result_.readable = false;
        result_.error = why;
        return false;
      }
      if (got == 0) break;
      if (file.write(buffer.constData(), got) != got) throw FileError(WriteErrorText(destination));
    }
    if (!file.commit()) throw FileError(WriteErrorText(destination));
    result_.placed << existing;
    return true;
  }

 private:
  QString folder_;
  const ConflictQuestion& conflict_;
  ExtractResult& result_;
};

QString EntryPath(archive_entry* entry) {
  if (const char* utf8 = archive_entry_pathname_utf8(entry)) return QString::fromUtf8(utf8);
  if (const char* raw = archive_entry_pathname(entry)) return DecodeCp1251(QByteArray(raw));
  return {};
}

void ExtractInProcess(const QString& archivePath, Placer& placer, ExtractResult& result) {
  const Utf8Thread utf8;
  std::unique_ptr<archive, ReadArchiveFree> a(archive_read_new());
  archive_read_support_format_zip(a.get());
  archive_read_support_format_rar(a.get());
  archive_read_support_format_rar5(a.get());
  archive_read_support_filter_all(a.get());
  if (archive_read_open_filename(a.get(), QFile::encodeName(archivePath).constData(),
                                 kBlockSize) != ARCHIVE_OK) {
    result.readable = false;
    result.error = UnreadableText(archivePath, LibarchiveText(a.get()));
    return;
  }
  for (;;) {
    archive_entry* entry = nullptr;
    const int status = archive_read_next_header(a.get(), &entry);
    if (status == ARCHIVE_EOF) return;
    if (status < ARCHIVE_WARN) {
      result.readable = false;
      result.error = UnreadableText(archivePath, LibarchiveText(a.get()));
      return;
    }
    const QString path = EntryPath(entry);
    const mode_t type = archive_entry_filetype(entry);
    if (type == AE_IFDIR) continue;
    const std::optional<QString> name = SafeFileName(path);
    const bool link = archive_entry_hardlink(entry) || archive_entry_symlink(entry);
    if (!name || link || type != AE_IFREG) {
      result.refused << path;
      continue;
    }
    const DataSource read = [&](char* buffer, qint64 size, QString* error) -> qint64 {
      const la_ssize_t got = archive_read_data(a.get(), buffer, size_t(size));
      if (got < 0) *error = UnreadableText(archivePath, LibarchiveText(a.get()));
      return got < 0 ? -1 : qint64(got);
    };
    if (!placer.Place(*name, read)) return;
  }
}

void ExtractThroughArj(const QString& archivePath, const ArjRunner& arjRunner, Placer& placer,
                       ExtractResult& result) {
  const QTemporaryDir temp;
  if (!temp.isValid()) {
    result.readable = false;
    result.error = UnreadableText(archivePath, QStringLiteral("не удается создать временную папку"));
    return;
  }
  QString why;
  if (!arjRunner || !arjRunner(archivePath, temp.path(), &why)) {
    result.readable = false;
    result.error = why.isEmpty()
                       ? UnreadableText(archivePath, QStringLiteral("программа arj не распаковала архив"))
                       : why;
    return;
  }

  // The folder's order stands in for the archive's, which is not known here.
  const QString root = temp.path() + u'/';
  QStringList found;
  QDirIterator it(temp.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) found << it.next().mid(root.size());
  std::sort(found.begin(), found.end());

  for (const QString& relative : found) {
    struct stat st {};
    if (::lstat(QFile::encodeName(root + relative).constData(), &st) != 0) {
      result.refused << relative;
      continue;
    }
    if (S_ISDIR(st.st_mode)) continue;
    const std::optional<QString> name = SafeFileName(relative);
    // A second name for a file means a hard link, maybe to one outside.
    if (!name || !S_ISREG(st.st_mode) || st.st_nlink != 1) {
      result.refused << relative;
      continue;
    }
    QFile source(root + relative);
    if (!source.open(QIODevice::ReadOnly)) {
      result.readable = false;
      result.error = UnreadableText(archivePath, ReadErrorText(relative));
      return;
    }
    const DataSource read = [&](char* buffer, qint64 size, QString* error) -> qint64 {
      const qint64 got = source.read(buffer, size);
      if (got < 0) *error = UnreadableText(archivePath, ReadErrorText(relative));
      return got;
    };
    if (!placer.Place(*name, read)) return;
  }
}

la_ssize_t WriteToSaveFile(archive* a, void* client, const void* buffer, size_t length) {
  auto* file = static_cast<QSaveFile*>(client);
  const qint64 written = file->write(static_cast<const char*>(buffer), qint64(length));
  if (written != qint64(length)) {
    archive_set_error(a, EIO, "write failed");
    return -1;
  }
  return la_ssize_t(written);
}

}  // namespace

ArchiveKind ArchiveKindOf(const QString& path) {
  if (path.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive)) return ArchiveKind::Zip;
  if (path.endsWith(QLatin1String(".rar"), Qt::CaseInsensitive)) return ArchiveKind::Rar;
  if (path.endsWith(QLatin1String(".arj"), Qt::CaseInsensitive)) return ArchiveKind::Arj;
  return ArchiveKind::None;
}

ExtractResult ExtractArchive(const QString& archivePath, const QString& targetFolder,
                             const ConflictQuestion& conflict, const ArjRunner& arjRunner) {
  ExtractResult result;
  Placer placer(targetFolder, conflict, result);
  switch (ArchiveKindOf(archivePath)) {
    case ArchiveKind::Zip:
    case ArchiveKind::Rar:
      ExtractInProcess(archivePath, placer, result);
      break;
    case ArchiveKind::Arj:
      ExtractThroughArj(archivePath, arjRunner, placer, result);
      break;
    case ArchiveKind::None:
      result.readable = false;
      result.error = UnreadableText(archivePath, QStringLiteral("неизвестный вид архива"));
      break;
  }
  return result;
}

void PackZip(const QString& sourceFile, const QString& packedPath) {
  QFile source(sourceFile);
  if (!source.open(QIODevice::ReadOnly)) throw FileError(ReadErrorText(sourceFile));
  const QFileInfo info(sourceFile);
  if (IsReadOnlyFile(packedPath)) throw FileError(WriteErrorText(packedPath));
  QSaveFile packed(packedPath);
  if (!packed.open(QIODevice::WriteOnly)) throw FileError(WriteErrorText(packedPath));

  const Utf8Thread utf8;
  std::unique_ptr<archive, WriteArchiveFree> a(archive_write_new());
  const auto check = [&](int status) {
    if (status < ARCHIVE_WARN) throw FileError(WriteErrorText(packedPath));
  };
  check(archive_write_set_format_zip(a.get()));
  check(archive_write_zip_set_compression_deflate(a.get()));
  // Names go out as UTF-8 and are flagged so.
  check(archive_write_set_format_option(a.get(), "zip", "hdrcharset", "UTF-8"));
  check(archive_write_set_bytes_in_last_block(a.get(), 1));
  check(archive_write_open2(a.get(), &packed, nullptr, WriteToSaveFile, nullptr, nullptr));

  std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(),
                                                                      archive_entry_free);
  archive_entry_set_pathname_utf8(entry.get(), info.fileName().toUtf8().constData());
  archive_entry_set_filetype(entry.get(), AE_IFREG);
  archive_entry_set_perm(entry.get(), 0644);
  archive_entry_set_size(entry.get(), source.size());
  archive_entry_set_mtime(entry.get(), info.lastModified().toSecsSinceEpoch(), 0);
  check(archive_write_header(a.get(), entry.get()));

  QByteArray buffer(kBlockSize, Qt::Uninitialized);
  for (;;) {
    const qint64 got = source.read(buffer.data(), buffer.size());
    if (got < 0) throw FileError(ReadErrorText(sourceFile));
    if (got == 0) break;
    if (archive_write_data(a.get(), buffer.constData(), size_t(got)) != got)
      throw FileError(WriteErrorText(packedPath));
  }
  check(archive_write_finish_entry(a.get()));
  check(archive_write_close(a.get()));
  if (!packed.commit()) throw FileError(WriteErrorText(packedPath));
}

}  // namespace zunt
