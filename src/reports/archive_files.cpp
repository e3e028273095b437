/*
 * Unpacks ZIP, RAR and ARJ archives into one flat target folder and packs a single file as ZIP.
 * ExtractArchive chooses the way by file extension: libarchive reads ZIP and RAR entry by entry,
 * while ARJ goes through an outside runner into a temporary folder whose files are then copied.
 * Both ways apply the same name checks and end in Placer, which writes the files and fills the
 * shared ExtractResult. A refused entry is noted and the work goes on; unreadable data ends it
 * with readable set to false, and files already placed stay listed.
 */
#include "reports/archive_files.h"

#include <archive.h>
#include <archive_entry.h>
#include "app/lazy_archive.h"
#include <sys/stat.h>

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

#include "app/atomic_file.h"
#include "app/case_paths.h"
#include "app/utf8_thread.h"
#include "app/folder_names.h"
#include "app/errors.h"
#include "reports/arj_headers.h"
#include "reports/report_identification.h"

namespace zunt {

namespace {

// Piece size for copying, and the block size libarchive reads the archive with.
constexpr qint64 kBlockSize = 64 * 1024;

QString UnreadableText(const QString& archive, const QString& why) {
  return QStringLiteral("Не удается прочитать архив \"%1\" : %2").arg(archive, why);
}

QString ReadErrorText(const QString& path) {
  return QStringLiteral("Ошибка чтения файла : \"%1\"").arg(path);
}

QString LibarchiveText(archive* a) {
  // The library gives null when it has recorded no message, hence the general text as a fallback.
  const char* text = ZUNT_ARCHIVE(archive_error_string)(a);
  return text ? QString::fromLocal8Bit(text) : QStringLiteral("ошибка в данных архива");
}

// Frees the reader on every way out of ExtractInProcess, early returns included.
struct ReadArchiveFree {
  void operator()(archive* a) const { ZUNT_ARCHIVE(archive_read_free)(a); }
};
struct WriteArchiveFree {
  void operator()(archive* a) const { ZUNT_ARCHIVE(archive_write_free)(a); }
};

bool IsSeparator(QChar c) { return c == u'/' || c == u'\\'; }

const QString kOutsideText = QStringLiteral("путь ведет вне \"!!Import\"");

// The entry's file name without its folders, or nothing when the path could
// lead outside the target folder or names no file. Backslashes count as
// separators because DOS and Windows packers write them.
std::optional<QString> SafeFileName(const QString& path) {
  // A zero character would end the name early in system calls that take C strings.
  if (path.isEmpty() || path.contains(QChar(0))) return std::nullopt;
  if (IsSeparator(path.front())) return std::nullopt;
  // A drive prefix such as "C:x.txt" is refused even without a separator after it.
  if (path.size() >= 2 && path[1] == u':' && path[0].isLetter()) return std::nullopt;
  QStringList parts;
  qsizetype start = 0;
  // Runs one step past the last character so that the final part is added too: "a\b/c.txt" gives
  // "a", "b" and "c.txt".
  for (qsizetype i = 0; i <= path.size(); ++i) {
    if (i == path.size() || IsSeparator(path[i])) {
      parts << path.mid(start, i - start);
      start = i + 1;
    }
  }
  // Any ".." part refuses the entry, even where the path would end inside again, as in
  // "a/../b.txt".
  if (parts.contains(QStringLiteral(".."))) return std::nullopt;
  const QString name = parts.last();
  // A path ending in a separator leaves an empty last part.
  if (name.isEmpty() || name == u'.') return std::nullopt;
  return name;
}


// Takes the entry type from libarchive and also st_mode & S_IFMT from the ARJ way; the AE_
// constants have the same values as the system's file types.
QString KindText(mode_t type) {
  switch (type) {
    case AE_IFLNK: return QStringLiteral("символьная ссылка");
    case AE_IFCHR: return QStringLiteral("символьное устройство");
    case AE_IFBLK: return QStringLiteral("блочное устройство");
    case AE_IFIFO: return QStringLiteral("именованный канал");
    case AE_IFSOCK: return QStringLiteral("сокет");
    default: return QStringLiteral("не обычный файл");
  }
}

QString TooBigText(qint64 size, qint64 free) {
  return QStringLiteral("не помещается на диске (%1 байт, свободно %2)").arg(size).arg(free);
}

// Bytes that are not text as \xNN, so a broken name is shown as it is.
QString ShownBytes(const QByteArray& bytes) {
  QString shown;
  for (const char c : bytes) {
    // A plain char may be negative for bytes from 0x80 up; as quint8 the byte 0x8F is shown as
    // "\x8F".
    const auto b = quint8(c);
    if (b >= 0x20 && b < 0x7F)
      shown += QChar(b);
    else
      shown += QStringLiteral("\\x") + QString::number(b, 16).toUpper().rightJustified(2, u'0');
  }
  return shown;
}

// Reads the next piece of an entry's data: the count, 0 at the end, or -1
// with *error set.
using DataSource = std::function<qint64(char* buffer, qint64 size, QString* error)>;

// Puts files into the target folder one by one, never over another file.
class Placer {
 public:
  Placer(FolderNames& target, ExtractResult& result) : target_(target), result_(result) {}

  void Refuse(const QString& entry, const QString& reason) { result_.refused << RefusedEntry{entry, reason}; }

  // False when extraction must end (the data could not be read).
  // declaredSize is -1 when the archive does not say.
  bool Place(const QString& entry, const QString& name, qint64 declaredSize, const DataSource& read) {
    // Asked anew for each entry, since the earlier ones have used up space. When the free space is
    // unknown, both size checks are skipped; an undeclared size of -1 passes the first one and is
    // left to the check in the loop.
    const std::optional<qint64> free = FreeSpace(target_.Folder());
    if (free && declaredSize > *free) {
      Refuse(entry, TooBigText(declaredSize, *free));
      // True although nothing was placed: one entry too big does not end the extraction.
      return true;
    }
    const QString placedAs = FreeEntryName(target_, name);
    const QString destination = target_.Folder() + placedAs;
    // The archive stays until every entry is on disk (one sync at the end).
    AtomicFile file(destination, FileAccess::Default, Durability::SyncedLater);
    QByteArray buffer(kBlockSize, Qt::Uninitialized);
    for (;;) {
      QString why;
      const qint64 got = read(buffer.data(), buffer.size(), &why);
      // The file is left uncommitted here, and the cause goes into the result for the caller to
      // report.
      if (got < 0) {
        result_.readable = false;
        result_.error = why;
        return false;
      }
      if (got == 0) break;
      // An entry that says less than it holds is stopped before the disk fills.
      if (free && file.Written() + got > *free) {
        // Free space was measured before the first write, so it is compared with the entry's whole
        // length so far. With 100000 bytes free, the first 65536 are written and a second full
        // piece, making 131072, cancels the file.
        file.Cancel();
        Refuse(entry, TooBigText(file.Written() + got, *free));
        return true;
      }
      file.Write(buffer.constData(), got);
    }
    // The name is recorded only after the commit. Adding it to the target makes FreeEntryName
    // avoid it for the next entry.
    file.Commit();
    target_.Add(placedAs);
    result_.placed << placedAs;
    if (placedAs != name) result_.renamed << RenamedEntry{name, placedAs};
    return true;
  }

 private:
  // Both are references to the caller's objects, which must outlive the Placer.
  FolderNames& target_;
  ExtractResult& result_;
};

// The entry's path, and whether it could be read as text at all.
struct EntryName {
  // When readable is false this holds a text for display, not a path to work with.
  QString path;
  bool readable = true;
};

// A ZIP entry's name as stored in its local header at the given offset;
// libarchive gives none when the name cannot be converted.
QByteArray RawZipName(const QString& archivePath, qint64 headerOffset) {
  QFile file(archivePath);
  if (!file.open(QIODevice::ReadOnly) || !file.seek(headerOffset)) return {};
  // The fixed part of a ZIP local header is 30 bytes long and begins with this signature; the name
  // follows it directly.
  const QByteArray head = file.read(30);
  if (head.size() != 30 || !head.startsWith("PK\x03\x04")) return {};
  // The name length is stored low byte first: bytes 0x0C and 0x01 give 12 + 256 = 268.
  const int length = quint8(head[26]) | quint8(head[27]) << 8;
  return file.read(length);
}

// Tries the converted name first, then the raw bytes, then for ZIP the local header itself. Names
// from the last two are marked unreadable, so ExtractInProcess refuses the entry but can still
// show which one it was.
EntryName EntryPath(archive_entry* entry, bool conversionFailed, const QString& archivePath, qint64 headerOffset) {
  const char* utf8 = ZUNT_ARCHIVE(archive_entry_pathname_utf8)(entry);
  if (utf8 && !conversionFailed) {
    const QString path = QString::fromUtf8(utf8);
    // A replacement character means that some bytes were not valid text, so the converted name is
    // not used.
    if (!path.contains(QChar::ReplacementCharacter)) return {path, true};
  }
  const char* raw = ZUNT_ARCHIVE(archive_entry_pathname)(entry);
  QByteArray bytes = raw ? QByteArray(raw) : QByteArray();
  // The offset is read as a ZIP header, which makes sense for that format alone.
  if (bytes.isEmpty() && ArchiveKindOf(archivePath) == ArchiveKind::Zip) bytes = RawZipName(archivePath, headerOffset);
  return {bytes.isEmpty() ? QStringLiteral("(имя не прочитано)") : ShownBytes(bytes), false};
}

void ExtractInProcess(const QString& archivePath, Placer& placer, ExtractResult& result,
                      const ExtractProgress& progress) {
  const Utf8Thread utf8;
  std::unique_ptr<archive, ReadArchiveFree> a(ZUNT_ARCHIVE(archive_read_new)());
  ZUNT_ARCHIVE(archive_read_support_format_zip)(a.get());
  ZUNT_ARCHIVE(archive_read_support_format_rar)(a.get());
  ZUNT_ARCHIVE(archive_read_support_format_rar5)(a.get());
  ZUNT_ARCHIVE(archive_read_support_filter_all)(a.get());
  // Names without the UTF-8 mark are in the DOS code page.
  ZUNT_ARCHIVE(archive_read_set_format_option)(a.get(), "zip", "hdrcharset", "CP866");
  ZUNT_ARCHIVE(archive_read_set_format_option)(a.get(), "rar", "hdrcharset", "CP866");
  if (ZUNT_ARCHIVE(archive_read_open_filename)(a.get(), QFile::encodeName(archivePath).constData(),
                                 kBlockSize) != ARCHIVE_OK) {
    result.readable = false;
    result.error = UnreadableText(archivePath, LibarchiveText(a.get()));
    return;
  }
  // The archive's packed size, to match archive_filter_bytes with -1, which counts bytes taken
  // from the file and not unpacked ones.
  const qint64 total = QFileInfo(archivePath).size();
  for (;;) {
    archive_entry* entry = nullptr;
    const int status = ZUNT_ARCHIVE(archive_read_next_header)(a.get(), &entry);
    if (status == ARCHIVE_EOF) return;
    // libarchive's codes fall as they get worse: a warning is -20, failures are -25 and -30. Only
    // those below the warning stop the reading.
    if (status < ARCHIVE_WARN) {
      result.readable = false;
      result.error = UnreadableText(archivePath, LibarchiveText(a.get()));
      return;
    }
    if (progress) progress(ZUNT_ARCHIVE(archive_filter_bytes)(a.get(), -1), total);
    // A warning from the header is treated as a failed name conversion, so EntryPath passes over
    // the converted name.
    const EntryName path = EntryPath(entry, status == ARCHIVE_WARN, archivePath, ZUNT_ARCHIVE(archive_read_header_position)(a.get()));
    const mode_t type = ZUNT_ARCHIVE(archive_entry_filetype)(entry);
    // Folders are skipped without a note, because files are placed without their folders.
    if (type == AE_IFDIR) continue;
    if (!path.readable) {
      placer.Refuse(path.path, QStringLiteral("имя не читается ни как UTF-8, ни в кодировке DOS"));
      continue;
    }
    // Tested before the type, since a hard link entry can carry the type of a regular file.
    if (ZUNT_ARCHIVE(archive_entry_hardlink)(entry)) {
      placer.Refuse(path.path, QStringLiteral("жесткая ссылка"));
      continue;
    }
    if (ZUNT_ARCHIVE(archive_entry_symlink)(entry) || type != AE_IFREG) {
      placer.Refuse(path.path, KindText(ZUNT_ARCHIVE(archive_entry_symlink)(entry) ? AE_IFLNK : type));
      continue;
    }
    // Entries "a/x.txt" and "b/x.txt" both become "x.txt" here; Placer then renames the second.
    const std::optional<QString> name = SafeFileName(path.path);
    if (!name) {
      placer.Refuse(ShownName(path.path), kOutsideText);
      continue;
    }
    if (const QString why = PlacedNameRefusal(*name); !why.isEmpty()) {
      placer.Refuse(ShownName(path.path), why);
      continue;
    }
    const DataSource read = [&](char* buffer, qint64 size, QString* error) -> qint64 {
      const la_ssize_t got = ZUNT_ARCHIVE(archive_read_data)(a.get(), buffer, size_t(size));
      // The message is fetched at once, while the reader still holds the error of this call.
      if (got < 0) *error = UnreadableText(archivePath, LibarchiveText(a.get()));
      return got < 0 ? -1 : qint64(got);
    };
    const qint64 declared = ZUNT_ARCHIVE(archive_entry_size_is_set)(entry) ? qint64(ZUNT_ARCHIVE(archive_entry_size)(entry)) : -1;
    // False means that Placer has already stored the error in the result.
    if (!placer.Place(path.path, *name, declared, read)) return;
  }
}

// What the members of an ARJ archive need on disk; nothing when its headers
// cannot be read (arj then says what is wrong).
std::optional<qint64> ArjUnpackedSize(const QString& archivePath) {
  const auto members = ReadArjMembers(archivePath);
  if (!members) return std::nullopt;
  qint64 total = 0;
  for (const ArjMember& m : *members) total += m.originalSize;
  return total;
}

// The runner unpacks the whole archive first, so space is checked for all members together
// beforehand; Placer's checks apply only to the later copying. Every file found is then examined
// on disk, as its type and links are not known from the archive here.
void ExtractThroughArj(const QString& archivePath, const ArjRunner& arjRunner, Placer& placer,
                       ExtractResult& result, const QString& targetFolder, const ExtractProgress& progress) {
  // Beside the target, so it is on the same disk and out of every list.
  QString parent = targetFolder;
  // A target "/g/!!Import/" loses its last separator, then everything after the one before it,
  // leaving "/g/".
  if (parent.endsWith(u'/')) parent.chop(1);
  parent = parent.left(parent.lastIndexOf(u'/') + 1);
  // The folder and its contents are removed when this object goes out of scope, on early returns
  // as well.
  const QTemporaryDir temp(parent + QStringLiteral(".zunt-arj-XXXXXX"));
  if (!temp.isValid()) {
    result.readable = false;
    result.error = UnreadableText(archivePath, QStringLiteral("не удается создать временную папку"));
    return;
  }
  const std::optional<qint64> needed = ArjUnpackedSize(archivePath);
  const std::optional<qint64> free = FreeSpace(temp.path());
  // Compared only when both numbers are known. Unlike in Placer, too little space here refuses the
  // whole archive.
  if (needed && free && *needed > *free) {
    result.readable = false;
    result.error = UnreadableText(archivePath, TooBigText(*needed, *free));
    return;
  }
  QString why;
  // An empty runner is tested first, since calling an empty std::function throws.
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
  // Hidden and System bring in dot files, broken links, pipes and sockets, so they are refused by
  // name below and not passed over silently. Linked folders are not entered.
  QDirIterator it(temp.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) found << it.next().mid(root.size());
  // A directory is listed in no fixed order; sorting makes the numbering of files with equal names
  // repeatable.
  std::sort(found.begin(), found.end());

  for (qsizetype i = 0; i < found.size(); ++i) {
    const QString& relative = found[i];
    // Progress counts entries here, not bytes as in ExtractInProcess.
    if (progress) progress(i, found.size());
    struct stat st {};
    // lstat describes a symbolic link itself; stat would follow it and report its target.
    if (::lstat(QFile::encodeName(root + relative).constData(), &st) != 0) {
      placer.Refuse(ShownName(relative), QStringLiteral("не читается"));
      continue;
    }
    if (S_ISDIR(st.st_mode)) continue;
    // A second name for a file means a hard link, maybe to one outside.
    if (S_ISREG(st.st_mode) && st.st_nlink != 1) {
      placer.Refuse(ShownName(relative), QStringLiteral("жесткая ссылка"));
      continue;
    }
    if (!S_ISREG(st.st_mode)) {
      placer.Refuse(ShownName(relative), KindText(st.st_mode & S_IFMT));
      continue;
    }
    const std::optional<QString> name = SafeFileName(relative);
    if (!name) {
      placer.Refuse(ShownName(relative), kOutsideText);
      continue;
    }
    if (const QString refusal = PlacedNameRefusal(*name); !refusal.isEmpty()) {
      placer.Refuse(ShownName(relative), refusal);
      continue;
    }
    QFile source(root + relative);
    if (!source.open(QIODevice::ReadOnly)) {
      // A file that passed the checks but cannot be opened ends the extraction, unlike the
      // refusals above.
      result.readable = false;
      result.error = UnreadableText(archivePath, ReadErrorText(relative));
      return;
    }
    // QFile::read already keeps to the DataSource contract: 0 at the end and -1 on an error.
    const DataSource read = [&](char* buffer, qint64 size, QString* error) -> qint64 {
      const qint64 got = source.read(buffer, size);
      if (got < 0) *error = UnreadableText(archivePath, ReadErrorText(relative));
      return got;
    };
    if (!placer.Place(relative, *name, st.st_size, read)) return;
  }
}

// The packed file's writer; its error is kept for the message.
struct PackedFile {
  AtomicFile file;
  QString error;
};

// Called by libarchive, a C library, so no exception may leave it. A FileError is turned into its
// kept text and -1; the check in PackZip throws it again.
la_ssize_t WriteToPackedFile(archive* a, void* client, const void* buffer, size_t length) {
  auto* packed = static_cast<PackedFile*>(client);
  try {
    packed->file.Write(static_cast<const char*>(buffer), qint64(length));
  } catch (const FileError& e) {
    packed->error = e.text();
    ZUNT_ARCHIVE(archive_set_error)(a, EIO, "write failed");
    return -1;
  }
  return la_ssize_t(length);
}

}  // namespace

// Goes by the extension alone, in any letter case; the content is not looked at.
ArchiveKind ArchiveKindOf(const QString& path) {
  if (path.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive)) return ArchiveKind::Zip;
  if (path.endsWith(QLatin1String(".rar"), Qt::CaseInsensitive)) return ArchiveKind::Rar;
  if (path.endsWith(QLatin1String(".arj"), Qt::CaseInsensitive)) return ArchiveKind::Arj;
  return ArchiveKind::None;
}

// Why a name that is a safe path still cannot be placed; empty when it can.
QString PlacedNameRefusal(const QString& name) {
  if (!IsValidFolderName(name)) {
    // The limit counts UTF-8 bytes, not letters: 128 Cyrillic letters make 256 bytes and are too
    // long.
    if (name.toUtf8().size() > 255) return QStringLiteral("имя длиннее 255 байт");
    return QStringLiteral("имя с управляющими символами");
  }
  if (IsUnfinishedWriteName(name)) return QStringLiteral("имя служебного файла программы");
  return {};
}

// Tries numbers from 1 up until the folder lacks the name. "report.txt" becomes "report-1.txt",
// while "report" and ".cfg" get the number at the end.
QString FreeEntryName(const FolderNames& folder, const QString& name) {
  if (!folder.Contains(name)) return name;
  const qsizetype dot = name.lastIndexOf(u'.');
  const bool msk = IsServerMskName(name);
  for (int i = 1;; ++i) {
    const QString n = QString::number(i);
    QString candidate;
    // Such names keep their whole spelling in front: "a.b" becomes "a.b-1", and one without a dot,
    // "ab", becomes "ab.1".
    if (msk)
      candidate = dot < 0 ? name + u'.' + n : name + u'-' + n;
    else
      candidate = dot <= 0 ? name + u'-' + n : name.left(dot) + u'-' + n + name.mid(dot);
    if (!folder.Contains(candidate)) return candidate;
  }
}

ExtractResult ExtractArchive(const QString& archivePath, FolderNames& target, const ArjRunner& arjRunner,
                             const ExtractProgress& progress) {
  ExtractResult result;
  Placer placer(target, result);
  switch (ArchiveKindOf(archivePath)) {
    case ArchiveKind::Zip:
    case ArchiveKind::Rar:
      ExtractInProcess(archivePath, placer, result, progress);
      break;
    case ArchiveKind::Arj:
      ExtractThroughArj(archivePath, arjRunner, placer, result, target.Folder(), progress);
      break;
    case ArchiveKind::None:
      result.readable = false;
      result.error = UnreadableText(archivePath, QStringLiteral("неизвестный вид архива"));
      break;
  }
  // Placer leaves its files unsynced, so one sync covers them all. It also runs after a read
  // error, since files placed before it are kept.
  if (!result.placed.isEmpty()) SyncFileSystem(target.Folder());
  // Reports completion whatever unit was counted before, but not after a failure.
  if (progress && result.readable) progress(1, 1);
  return result;
}

void PackZip(const QString& sourceFile, const QString& packedPath) {
  QFile source(sourceFile);
  if (!source.open(QIODevice::ReadOnly)) throw FileError(ReadErrorText(sourceFile));
  const QFileInfo info(sourceFile);
  // Declared before the archive object so that it is destroyed later: freeing an unfinished
  // archive can still write through the callback, which uses this object.
  PackedFile packed{AtomicFile(packedPath), {}};

  const Utf8Thread utf8;
  std::unique_ptr<archive, WriteArchiveFree> a(ZUNT_ARCHIVE(archive_write_new)());
  // Warnings pass. For failures the writer's own error, if there is one, takes precedence over
  // libarchive's general message.
  const auto check = [&](int status) {
    if (status < ARCHIVE_WARN)
      throw FileError(packed.error.isEmpty() ? WriteErrorText(packedPath, LibarchiveText(a.get())) : packed.error);
  };
  check(ZUNT_ARCHIVE(archive_write_set_format_zip)(a.get()));
  check(ZUNT_ARCHIVE(archive_write_zip_set_compression_deflate)(a.get()));
  // Names go out as UTF-8 and are flagged so.
  check(ZUNT_ARCHIVE(archive_write_set_format_option)(a.get(), "zip", "hdrcharset", "UTF-8"));
  // A last block of 1 byte means the end of the file is not padded.
  check(ZUNT_ARCHIVE(archive_write_set_bytes_in_last_block)(a.get(), 1));
  check(ZUNT_ARCHIVE(archive_write_open2)(a.get(), &packed, nullptr, WriteToPackedFile, nullptr, nullptr));

  std::unique_ptr<archive_entry, decltype(&::archive_entry_free)> entry(ZUNT_ARCHIVE(archive_entry_new)(),
                                                                      ZUNT_ARCHIVE(archive_entry_free));
  // Only the file name goes into the archive, not the folders of the source.
  ZUNT_ARCHIVE(archive_entry_set_pathname_utf8)(entry.get(), info.fileName().toUtf8().constData());
  ZUNT_ARCHIVE(archive_entry_set_filetype)(entry.get(), AE_IFREG);
  ZUNT_ARCHIVE(archive_entry_set_perm)(entry.get(), 0644);
  // The size must be known before the header is written.
  ZUNT_ARCHIVE(archive_entry_set_size)(entry.get(), source.size());
  ZUNT_ARCHIVE(archive_entry_set_mtime)(entry.get(), info.lastModified().toSecsSinceEpoch(), 0);
  check(ZUNT_ARCHIVE(archive_write_header)(a.get(), entry.get()));

  QByteArray buffer(kBlockSize, Qt::Uninitialized);
  qint64 read = 0;
  for (;;) {
    const qint64 got = source.read(buffer.data(), buffer.size());
    if (got < 0) throw FileError(ReadErrorText(sourceFile));
    if (got == 0) break;
    read += got;
    // Fewer bytes taken than offered counts as a failure; passing ARCHIVE_FATAL makes check throw.
    if (ZUNT_ARCHIVE(archive_write_data)(a.get(), buffer.constData(), size_t(got)) != got) check(ARCHIVE_FATAL);
  }
  // The bytes read must add up to the source's size, otherwise the packed file is not committed.
  if (read != source.size()) throw FileError(ReadErrorText(sourceFile));
  check(ZUNT_ARCHIVE(archive_write_finish_entry)(a.get()));
  // Closing writes the ZIP directory through the callback, so it must come before the commit. An
  // error at any earlier step throws past the commit.
  check(ZUNT_ARCHIVE(archive_write_close)(a.get()));
  packed.file.Commit();
}

}  // namespace zunt
