/*
 * Packs a workspace into one archive, checks such an archive, and restores it into a new or empty
 * folder. Writing takes a snapshot of the store, lists the other entries, streams them through
 * Packer while hashing them, and puts the manifest built from those hashes last. Checking and
 * restoring share ReadBackup, which hands entries to an Unpacked sink and then compares what it
 * found with the manifest in both directions. A restore is unpacked in a staging folder, its store
 * is opened and counted, and one rename puts it in place. Failures travel as exceptions.
 */
#include "backup/workspace_backup.h"

#include <archive.h>
#include <archive_entry.h>
#include "app/lazy_archive.h"
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <memory>
#include <optional>

#include "app/atomic_file.h"
#include "app/claimed_temp_folder.h"
#include "app/folder_names.h"
#include "app/utf8_thread.h"
#include "backup/backup_manifest.h"
#include "database/schema.h"
#include "database/store.h"
#include "database/store_snapshot.h"
#include "database/table_def.h"

namespace zunt {
namespace {

// Size of one read step, for workspace files and for archives alike; progress is reported after a
// step.
constexpr qint64 kBlockSize = 256 * 1024;
// A list longer than this is no list of ours.
constexpr qint64 kManifestLimit = 256 * 1024 * 1024;

// The workspace's entries that are the running program's, not the player's:
// the lock (and QLockFile's own), the hand-over socket, and the store's log
// files (the store goes in whole, as one moment of it).
const QStringList kRunningEntries{QStringLiteral("Zunt.lock"),     QStringLiteral("Zunt.lock.rmlock"),
                                  QStringLiteral("Zunt.socket"),   QStringLiteral("Zunt.db-wal"),
                                  QStringLiteral("Zunt.db-shm"),   QStringLiteral("Zunt.db-journal")};

// archive_free takes both read and write handles, so ArchivePtr serves Packer and ReadBackup
// alike.
struct ArchiveFree {
  void operator()(archive* a) const { ZUNT_ARCHIVE(archive_free)(a); }
};
using ArchivePtr = std::unique_ptr<archive, ArchiveFree>;
using EntryPtr = std::unique_ptr<archive_entry, decltype(&::archive_entry_free)>;

QString LibarchiveText(archive* a) {
  const char* text = ZUNT_ARCHIVE(archive_error_string)(a);
  return text ? QString::fromLocal8Bit(text) : QStringLiteral("ошибка в данных архива");
}

QString ReadErrorText(const QString& path) { return QStringLiteral("Ошибка чтения файла : \"%1\"").arg(path); }

// Why a relative path from a workspace or an archive cannot be a file of
// the restored workspace; empty when it can.
QString PathRefusal(const QString& relative) {
  // A leading '/' yields an empty first part and ".." stays a part of its own, so "/etc/x" and
  // "a/../b" are judged part by part like other names. Writer and reader share this rule, so a
  // name that was packed is not refused on restore.
  const QStringList parts = relative.split(u'/');
  for (const QString& part : parts)
    if (!IsValidFolderName(part) || IsUnfinishedWriteName(part))
      return QStringLiteral("небезопасное имя (абсолютный путь, \"..\" или недопустимый символ)");
  // Tested at the top level alone: "Zunt.lock" is refused here, "game/Zunt.lock" is not.
  if (parts.size() == 1 && kRunningEntries.contains(parts[0]))
    return QStringLiteral("служебный файл работающей программы");
  return {};
}

// ---- writing

struct ArchiveWriter {
  AtomicFile file;
  // What the file write failed with, kept here because an exception must not cross libarchive's C
  // frames; Check throws it later.
  QString error;
};

// libarchive calls this with its finished output, client being the ArchiveWriter given to
// archive_write_open2. It takes the whole length or fails, so there is no partial write to
// continue.
la_ssize_t WriteOut(archive* a, void* client, const void* buffer, size_t length) {
  auto* writer = static_cast<ArchiveWriter*>(client);
  try {
    writer->file.Write(static_cast<const char*>(buffer), qint64(length));
  } catch (const FileError& e) {
    writer->error = e.text();
    ZUNT_ARCHIVE(archive_set_error)(a, EIO, "write failed");
    return -1;
  }
  return la_ssize_t(length);
}

// What ListWorkspace found. The store is in neither files nor bytes, since its snapshot is added
// apart; skipped holds ready lines of the form "name : reason".
struct Listed {
  QStringList folders;
  QStringList files;  // relative
  qint64 bytes = 0;
  QStringList skipped;
};

Listed ListWorkspace(const QString& root, const QString& archivePath) {
  Listed listed;
  const QString archive = QFileInfo(archivePath).absoluteFilePath();
  // Without the flag to follow links, the walk does not enter linked folders, so it cannot loop or
  // leave the workspace.
  QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                  QDirIterator::Subdirectories);
  QStringList refusedFolders;
  while (it.hasNext()) {
    it.next();
    const QFileInfo info = it.fileInfo();
    const QString relative = QDir(root).relativeFilePath(info.filePath());
    // Left out without a line in skipped: the store is packed from its snapshot instead.
    if (relative == kStoreFileName || kRunningEntries.contains(relative)) continue;
    // An archive written into the workspace must not pack itself, nor the older archive of that
    // name it is about to replace.
    if (IsUnfinishedWriteName(info.fileName()) || info.absoluteFilePath() == archive) continue;
    bool inRefused = false;
    // The '/' keeps siblings apart: with "ab" refused, "ab/c" is dropped but "abc" is not. The
    // refused folder has its own line in skipped, so its contents get none.
    for (const QString& f : refusedFolders) inRefused = inRefused || relative.startsWith(f + u'/');
    if (inRefused) continue;
    const QString shown = ShownName(relative);
    // Tested before isDir and isFile, which look through a link at its target.
    if (info.isSymLink()) {
      listed.skipped << QStringLiteral("%1 : ссылка").arg(shown);
      continue;
    }
    if (!info.isDir() && !info.isFile()) {
      listed.skipped << QStringLiteral("%1 : не обычный файл").arg(shown);
      continue;
    }
    if (const QString why = PathRefusal(relative); !why.isEmpty()) {
      listed.skipped << QStringLiteral("%1 : %2").arg(shown, why);
      // Relies on the iterator returning a folder before what is in it.
      if (info.isDir()) refusedFolders << relative;
      continue;
    }
    if (info.isDir()) {
      listed.folders << relative;
    } else {
      listed.files << relative;
      listed.bytes += info.size();
    }
  }
  // Sorting puts a folder before its subfolders ("a" before "a/b") and makes the archive's order
  // independent of the file system's.
  listed.folders.sort();
  listed.skipped.sort();
  listed.files.sort();
  return listed;
}

// Writes the archive as one stream. The calls must come in order: Folder and File for the
// contents, then Manifest, then Commit, without which the archive does not get its name.
class Packer {
 public:
  Packer(const QString& archivePath, const BackupProgress& progress, qint64 total)
      // Written unnamed, so a killed copy leaves no part of it behind; an
      // archive there already is replaced at the end, unless read-only.
      : path_(archivePath),
        writer_{AtomicFile(archivePath, FileAccess::OwnerOnly, Durability::Synced, Target::New), {}},
        progress_(progress),
        total_(total), a_(ZUNT_ARCHIVE(archive_write_new)()) {
    // The name alone chooses: "copy.ZIP" gives a deflated zip with names marked as UTF-8, a name
    // without that ending a pax tar compressed with zstd.
    if (BackupFormatOf(archivePath) == BackupFormat::Zip) {
      Check(ZUNT_ARCHIVE(archive_write_set_format_zip)(a_.get()));
      Check(ZUNT_ARCHIVE(archive_write_zip_set_compression_deflate)(a_.get()));
      Check(ZUNT_ARCHIVE(archive_write_set_format_option)(a_.get(), "zip", "hdrcharset", "UTF-8"));
    } else {
      Check(ZUNT_ARCHIVE(archive_write_set_format_pax_restricted)(a_.get()));
      Check(ZUNT_ARCHIVE(archive_write_add_filter_zstd)(a_.get()));
    }
    // Keeps libarchive from padding the end of the output to a full block.
    Check(ZUNT_ARCHIVE(archive_write_set_bytes_in_last_block)(a_.get(), 1));
    // libarchive keeps the pointer to writer_, so the Packer must not move while a_ lives.
    Check(ZUNT_ARCHIVE(archive_write_open2)(a_.get(), &writer_, nullptr, WriteOut, nullptr, nullptr));
  }

  void Folder(const QString& name, const QFileInfo& info) {
    EntryPtr entry(ZUNT_ARCHIVE(archive_entry_new)(), ZUNT_ARCHIVE(archive_entry_free));
    ZUNT_ARCHIVE(archive_entry_set_pathname_utf8)(entry.get(), (kBackupFilesFolder + name + u'/').toUtf8().constData());
    ZUNT_ARCHIVE(archive_entry_set_filetype)(entry.get(), AE_IFDIR);
    // A fixed mode, whatever the folder has; ReadBackup passes neither the mode nor the time of a
    // folder on.
    ZUNT_ARCHIVE(archive_entry_set_perm)(entry.get(), 0700);
    ZUNT_ARCHIVE(archive_entry_set_mtime)(entry.get(), info.lastModified().toSecsSinceEpoch(), 0);
    Check(ZUNT_ARCHIVE(archive_write_header)(a_.get(), entry.get()));
  }

  // The file's bytes as they are when it is opened: the program replaces
  // its files by renaming, so the open file stays whole.
  ManifestFile File(const QString& name, const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw FileError(ReadErrorText(path));
    struct Closer {
      int fd;
      ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    // Judged by the open descriptor, since the name may have been given to something else after
    // the listing.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) throw FileError(ReadErrorText(path));
    EntryPtr entry(ZUNT_ARCHIVE(archive_entry_new)(), ZUNT_ARCHIVE(archive_entry_free));
    ZUNT_ARCHIVE(archive_entry_set_pathname_utf8)(entry.get(), (kBackupFilesFolder + name).toUtf8().constData());
    ZUNT_ARCHIVE(archive_entry_set_filetype)(entry.get(), AE_IFREG);
    ZUNT_ARCHIVE(archive_entry_set_perm)(entry.get(), st.st_mode & 0777);
    // The size goes into the header ahead of the data, so exactly this many bytes have to follow.
    ZUNT_ARCHIVE(archive_entry_set_size)(entry.get(), st.st_size);
    ZUNT_ARCHIVE(archive_entry_set_mtime)(entry.get(), st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
    Check(ZUNT_ARCHIVE(archive_write_header)(a_.get(), entry.get()));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray buffer(kBlockSize, Qt::Uninitialized);
    qint64 left = st.st_size;
    // Reads up to the size seen at opening and no further, so a file that grows meanwhile is cut
    // at that size. 600 KiB goes in steps of at most 256, 256 and 88 KiB; an empty file skips the
    // loop and gets the hash of no bytes.
    while (left > 0) {
      const ssize_t got = ::read(fd, buffer.data(), size_t(std::min<qint64>(left, buffer.size())));
      if (got < 0 && errno == EINTR) continue;
      // Cut short while it was read: the copy would not be the file.
      if (got <= 0) throw FileError(ReadErrorText(path) + QStringLiteral("\nфайл изменился во время копирования"));
      Data(buffer.constData(), got);
      // Hashes the very bytes handed to the archive, so the manifest describes the copy and not a
      // second reading of the file.
      hash.addData(QByteArrayView(buffer.constData(), got));
      left -= got;
    }
    Check(ZUNT_ARCHIVE(archive_write_finish_entry)(a_.get()));
    return {name, qint64(st.st_size), hash.result().toHex()};
  }

  // Comes after the last File, because the list needs their hashes. Its bytes do not count towards
  // progress.
  void Manifest(const QByteArray& json) {
    EntryPtr entry(ZUNT_ARCHIVE(archive_entry_new)(), ZUNT_ARCHIVE(archive_entry_free));
    ZUNT_ARCHIVE(archive_entry_set_pathname_utf8)(entry.get(), kManifestEntry.toUtf8().constData());
    ZUNT_ARCHIVE(archive_entry_set_filetype)(entry.get(), AE_IFREG);
    ZUNT_ARCHIVE(archive_entry_set_perm)(entry.get(), 0600);
    ZUNT_ARCHIVE(archive_entry_set_size)(entry.get(), json.size());
    ZUNT_ARCHIVE(archive_entry_set_mtime)(entry.get(), QDateTime::currentSecsSinceEpoch(), 0);
    Check(ZUNT_ARCHIVE(archive_write_header)(a_.get(), entry.get()));
    if (ZUNT_ARCHIVE(archive_write_data)(a_.get(), json.constData(), size_t(json.size())) != json.size()) Check(ARCHIVE_FATAL);
    Check(ZUNT_ARCHIVE(archive_write_finish_entry)(a_.get()));
  }

  void Commit() {
    // Closing pushes out what libarchive still buffers, through WriteOut, so it must come before
    // the file takes its name.
    Check(ZUNT_ARCHIVE(archive_write_close)(a_.get()));
    writer_.file.Commit();
  }

 private:
  void Data(const char* data, qint64 size) {
    // A short count is a failure too; ARCHIVE_FATAL is passed just to make Check throw.
    if (ZUNT_ARCHIVE(archive_write_data)(a_.get(), data, size_t(size)) != size) Check(ARCHIVE_FATAL);
    done_ += size;
    if (progress_) progress_(done_, total_);
  }
  // Warnings pass, anything worse throws. The error saved by WriteOut goes first, as it holds the
  // cause while libarchive knows just "write failed".
  void Check(int status) {
    if (status >= ARCHIVE_WARN) return;
    throw FileError(writer_.error.isEmpty() ? WriteErrorText(path_, LibarchiveText(a_.get())) : writer_.error);
  }
  QString path_;
  ArchiveWriter writer_;
  BackupProgress progress_;
  qint64 total_;
  qint64 done_ = 0;
  // Declared last so that it is destroyed first: freeing an unclosed archive may still call
  // WriteOut, which needs writer_ alive.
  ArchivePtr a_;
};

// ---- reading

// Where the entries of a copy read go: nowhere (a check), or into a folder.
class Unpacked {
 public:
  virtual ~Unpacked() = default;
  virtual void Folder(const QString&) {}
  // A file comes as BeginFile, Data for its blocks, then EndFile; an empty file gets no Data call.
  // Entries arrive before they are compared with the manifest, so a sink holds unproven contents
  // until ReadBackup returns.
  virtual void BeginFile(const QString&, mode_t, time_t) {}
  virtual void Data(const char*, qint64) {}
  virtual void EndFile() {}
};

// Reads the archive once, feeding into and hashing on the way, and compares with the manifest
// after the loop. It throws at the first fault, by which time into may already hold part of the
// contents.
BackupSummary ReadBackup(const QString& archivePath, Unpacked& into, const BackupProgress& progress) {
  const Utf8Thread utf8;
  const QString shownArchive = archivePath;
  QString current = QStringLiteral("начало архива");  // the entry a fault of the archive itself is told at
  const auto fault = [&](const QString& entry, const QString& why) {
    return BackupFault(shownArchive, ShownName(entry), why);
  };
  if (!QFileInfo(archivePath).isFile()) throw FileError(QStringLiteral("Нет файла : \"%1\"").arg(archivePath));
  const qint64 total = QFileInfo(archivePath).size();
  ArchivePtr a(ZUNT_ARCHIVE(archive_read_new)());
  ZUNT_ARCHIVE(archive_read_support_format_tar)(a.get());
  ZUNT_ARCHIVE(archive_read_support_format_zip)(a.get());
  // Format and compression are recognised from the contents, so a renamed archive still opens.
  ZUNT_ARCHIVE(archive_read_support_filter_all)(a.get());
  if (ZUNT_ARCHIVE(archive_read_open_filename)(a.get(), QFile::encodeName(archivePath).constData(), size_t(kBlockSize)) !=
      ARCHIVE_OK)
    throw fault(current, QStringLiteral("не читается: ") + LibarchiveText(a.get()));

  std::optional<Manifest> manifest;
  QList<ManifestFile> found;
  QStringList folders;
  QSet<QString> seen;
  QByteArray buffer(kBlockSize, Qt::Uninitialized);
  for (;;) {
    archive_entry* entry = nullptr;
    const int status = ZUNT_ARCHIVE(archive_read_next_header)(a.get(), &entry);
    if (status == ARCHIVE_EOF) break;
    if (status < ARCHIVE_WARN)
      throw fault(current, QStringLiteral("архив обрывается или испорчен после этой записи: ") + LibarchiveText(a.get()));
    const char* utf8Name = ZUNT_ARCHIVE(archive_entry_pathname_utf8)(entry);
    const char* rawName = ZUNT_ARCHIVE(archive_entry_pathname)(entry);
    if (!utf8Name && !rawName) throw fault(current, QStringLiteral("следующая запись без имени"));
    // libarchive gives no UTF-8 form for a name it cannot convert; the raw bytes are then read in
    // the local encoding.
    const QString name = utf8Name ? QString::fromUtf8(utf8Name) : QString::fromLocal8Bit(rawName);
    current = name;
    if (seen.contains(name)) throw fault(name, QStringLiteral("повторяется"));
    seen.insert(name);
    // A hard link in a tar can carry the type of a regular file, so the link targets are asked for
    // besides the type.
    if (ZUNT_ARCHIVE(archive_entry_hardlink)(entry) || ZUNT_ARCHIVE(archive_entry_symlink)(entry) || ZUNT_ARCHIVE(archive_entry_filetype)(entry) == AE_IFLNK)
      throw fault(name, QStringLiteral("ссылка"));
    const mode_t type = ZUNT_ARCHIVE(archive_entry_filetype)(entry);
    if (type != AE_IFREG && type != AE_IFDIR) throw fault(name, QStringLiteral("не обычный файл"));
    // Handled before the prefix test below, since the manifest lies outside "workspace/". Its
    // place among the entries does not matter here.
    if (name == kManifestEntry) {
      if (type != AE_IFREG) throw fault(name, QStringLiteral("не обычный файл"));
      QByteArray json;
      for (;;) {
        const la_ssize_t got = ZUNT_ARCHIVE(archive_read_data)(a.get(), buffer.data(), size_t(buffer.size()));
        if (got < 0) throw fault(name, QStringLiteral("не читается: ") + LibarchiveText(a.get()));
        if (got == 0) break;
        json.append(buffer.constData(), got);
        // Tested while unpacking, so a small archive that swells cannot fill the memory; json
        // passes the limit by at most one buffer.
        if (json.size() > kManifestLimit) throw fault(name, QStringLiteral("опись слишком велика"));
      }
      QString why;
      manifest = ParseManifest(json, &why);
      if (!manifest) throw fault(name, why);
      continue;
    }
    QString relative = name;
    // Asks about ".." merely to borrow the wording of PathRefusal.
    if (!relative.startsWith(kBackupFilesFolder)) throw fault(name, PathRefusal(QStringLiteral("..")));
    relative = relative.mid(kBackupFilesFolder.size());
    // "workspace/a/b/" has become "a/b/" and must lose the '/', or the split would see an empty
    // last part and the name would not match "a/b" in the manifest.
    if (type == AE_IFDIR && relative.endsWith(u'/')) relative.chop(1);
    if (const QString why = PathRefusal(relative); !why.isEmpty()) throw fault(name, why);
    if (type == AE_IFDIR) {
      folders << relative;
      into.Folder(relative);
      continue;
    }
    into.BeginFile(relative, ZUNT_ARCHIVE(archive_entry_perm)(entry), ZUNT_ARCHIVE(archive_entry_mtime)(entry));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    qint64 size = 0;
    for (;;) {
      const la_ssize_t got = ZUNT_ARCHIVE(archive_read_data)(a.get(), buffer.data(), size_t(buffer.size()));
      if (got < 0) throw fault(name, QStringLiteral("не читается: ") + LibarchiveText(a.get()));
      if (got == 0) break;
      hash.addData(QByteArrayView(buffer.constData(), got));
      into.Data(buffer.constData(), got);
      size += got;
      // The filter -1 is the one nearest the file, so this counts compressed bytes taken from the
      // archive, the same measure as total. Packer counts unpacked bytes instead.
      if (progress) progress(ZUNT_ARCHIVE(archive_filter_bytes)(a.get(), -1), total);
    }
    into.EndFile();
    found.append({relative, size, hash.result().toHex()});
  }
  if (!manifest) throw fault(kManifestEntry, QStringLiteral("нет описи в архиве"));

  // Points into manifest->files, which must stay unchanged while this is in use. Matched rows are
  // removed, so what remains is in the list but not in the archive.
  QHash<QString, const ManifestFile*> listed;
  for (const ManifestFile& f : manifest->files) listed.insert(f.path, &f);
  BackupSummary summary;
  for (const ManifestFile& f : found) {
    const QString entry = kBackupFilesFolder + f.path;
    const ManifestFile* m = listed.value(f.path);
    if (!m) throw fault(entry, QStringLiteral("нет в описи"));
    if (m->size != f.size)
      throw fault(entry, QStringLiteral("размер %1 байт, по описи %2").arg(f.size).arg(m->size));
    if (m->sha256 != f.sha256) throw fault(entry, QStringLiteral("SHA-256 не совпадает с описью"));
    listed.remove(f.path);
    ++summary.files;
    summary.bytes += f.size;
  }
  for (const ManifestFile& f : manifest->files)
    if (listed.contains(f.path)) throw fault(kBackupFilesFolder + f.path, QStringLiteral("есть в описи, нет в архиве"));
  // Folders need their own comparison, in both directions: IntoFolder also makes parents that have
  // no entry, so a missing one would go unnoticed.
  for (const QString& f : folders)
    if (!manifest->folders.contains(f)) throw fault(kBackupFilesFolder + f + u'/', QStringLiteral("нет в описи"));
  for (const QString& f : manifest->folders)
    if (!folders.contains(f)) throw fault(kBackupFilesFolder + f + u'/', QStringLiteral("есть в описи, нет в архиве"));
  summary.folders = int(folders.size());
  // The reports above end with the last block of file data and may stop short of the archive's
  // size; this one completes them.
  if (progress) progress(total, total);
  return summary;
}

class IntoFolder : public Unpacked {
 public:
  // root must end in '/', as the relative paths are simply appended.
  explicit IntoFolder(QString root) : root_(std::move(root)) {}
  void Folder(const QString& relative) override {
    if (!QDir().mkpath(root_ + relative)) throw FileError(WriteErrorText(root_ + relative));
  }
  void BeginFile(const QString& relative, mode_t perm, time_t mtime) override {
    const QString path = root_ + relative;
    const QString folder = QFileInfo(path).path();
    // A file's entry may come before its folder's, so the parent is made here as well.
    if (!QDir().mkpath(folder)) throw FileError(WriteErrorText(path));
    // The store and every file nobody else could read stay the player's own.
    const bool own = relative == kStoreFileName || (perm & 077) == 0;
    // Of the stored mode just this yes or no is used: 0600 & 077 is 0, owner only; 0644 & 077 is
    // 044, default access. SyncedLater leaves the flush to SyncWrittenFiles, which RestoreBackup
    // calls once for the whole tree.
    file_.emplace(path, own ? FileAccess::OwnerOnly : FileAccess::Default, Durability::SyncedLater);
    mtime_ = mtime;
  }
  void Data(const char* data, qint64 size) override { file_->Write(data, size); }
  void EndFile() override {
    file_->Commit();
    const QByteArray path = QFile::encodeName(file_->Path());
    // Leaves the access time alone and sets the modification time in whole seconds. This follows
    // Commit, when the file has its name and no later write can move the time.
    const timespec times[2] = {{0, UTIME_OMIT}, {mtime_, 0}};
    ::utimensat(AT_FDCWD, path.constData(), times, 0);
    written_ << file_->Path();
    file_.reset();
  }
  const QStringList& Written() const { return written_; }

 private:
  QString root_;
  std::optional<AtomicFile> file_;
  time_t mtime_ = 0;
  QStringList written_;
};

// Makes a rename inside the folder last through a power loss. EINVAL comes from file systems that
// cannot sync a folder and is let pass.
void SyncFolder(const QString& folder) {
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  const bool failed = ::fsync(fd) != 0 && errno != EINVAL;
  // Taken before close, which may change errno.
  const int error = errno;
  ::close(fd);
  if (failed) throw FileError(WriteErrorText(folder, SystemErrorText(error)));
}

QString WithSlash(const QString& folder) { return folder.endsWith(u'/') ? folder : folder + u'/'; }

}  // namespace

BackupFormat BackupFormatOf(const QString& path) {
  return path.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive) ? BackupFormat::Zip : BackupFormat::TarZstd;
}

// One arg call with three texts fills the places in a single pass, so a "%2" inside a file name
// stays as it is.
BackupFault::BackupFault(const QString& archive, const QString& entry, const QString& why)
    : FileError(QStringLiteral("Резервная копия \"%1\" повреждена или не годится : запись \"%2\" — %3")
                    .arg(archive, entry, why)) {}

BackupSummary WriteBackup(const QString& workspaceFolder, const QString& archivePath, const BackupProgress& progress) {
  const QString root = WithSlash(QFileInfo(workspaceFolder).absoluteFilePath());
  const QString store = root + kStoreFileName;
  if (!QFileInfo(store).isFile())
    throw FileError(QStringLiteral("В каталоге \"%1\" нет базы данных %2 : это не рабочий каталог Zunt")
                        .arg(root, kStoreFileName));
  // The moment of the store, in a folder nobody else may enter.
  ClaimedTempFolder aside(QDir::tempPath(), QStringLiteral("zunt-backup-"));
  if (!aside.isValid()) throw FileError(WriteErrorText(QDir::tempPath(), aside.errorString()));
  const QString snapshot = aside.filePath(kStoreFileName);
  // The live store may be written to while the archive is packed, so packing reads this copy of
  // it.
  SnapshotStore(store, snapshot);

  const Listed listed = ListWorkspace(root, archivePath);
  const Utf8Thread utf8;
  // The total is what the listing saw plus the snapshot; a file that changes size before it is
  // packed makes the last report differ from it.
  Packer packer(archivePath, progress, listed.bytes + QFileInfo(snapshot).size());
  Manifest manifest;
  manifest.created = QDateTime::currentDateTime();
  manifest.folders = listed.folders;
  for (const QString& folder : listed.folders) packer.Folder(folder, QFileInfo(root + folder));
  BackupSummary summary;
  const auto add = [&](const QString& name, const QString& path) {
    manifest.files.append(packer.File(name, path));
    ++summary.files;
    summary.bytes += manifest.files.last().size;
  };
  add(kStoreFileName, snapshot);
  for (const QString& file : listed.files) add(file, root + file);
  packer.Manifest(ManifestJson(manifest));
  packer.Commit();
  summary.folders = int(listed.folders.size());
  summary.skipped = listed.skipped;
  return summary;
}

// Runs the same reading and comparison as a restore, into a sink that drops the data. The store's
// hash is checked, but the store is not opened.
BackupSummary VerifyBackup(const QString& archivePath, const BackupProgress& progress) {
  Unpacked nowhere;
  return ReadBackup(archivePath, nowhere, progress);
}

RestoreSummary RestoreBackup(const QString& archivePath, const QString& folder, const BackupProgress& progress) {
  // cleanPath drops a trailing '/': "/a/b/" becomes "/a/b", whose absolutePath is "/a". With the
  // '/' left on, the parent would come out as "/a/b" itself.
  const QString shown = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
  const QFileInfo target(shown);
  // A link is refused even when it leads to an empty folder, because rename would meet the link
  // and not the folder.
  if (target.isSymLink() || (target.exists() && !target.isDir()))
    throw MyInvalid(QStringLiteral("\"%1\" — не каталог").arg(shown));
  if (target.exists() && !QDir(target.absoluteFilePath())
                              .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)
                              .isEmpty())
    throw MyInvalid(NotEmptyFolderText(shown));
  // Staging sits in the target's own parent because rename works within one file system.
  const QString parent = target.absolutePath();
  if (!QDir().mkpath(parent)) throw FileError(WriteErrorText(parent));
  // Unpacked aside and renamed into place only when all of it is checked.
  ClaimedTempFolder staging(parent, QStringLiteral(".zunt-restore-"));
  if (!staging.isValid()) throw FileError(WriteErrorText(parent, staging.errorString()));
  const QString root = WithSlash(staging.path());
  IntoFolder into(root);
  RestoreSummary summary;
  summary.contents = ReadBackup(archivePath, into, progress);
  // ReadBackup compares the archive with its own manifest, so a copy whose list names no store
  // gets past it.
  if (!QFileInfo(root + kStoreFileName).isFile())
    throw BackupFault(archivePath, kBackupFilesFolder + kStoreFileName, QStringLiteral("нет базы данных в копии"));
  // Has to precede the rename: the paths collected are those in staging, and the final name must
  // not appear before the data is on disk.
  SyncWrittenFiles(into.Written());
  try {
    // Lives inside the try block, so the store is closed before its logs are removed and the
    // folder is renamed.
    const std::unique_ptr<Store> store = Store::OpenForReading(root + kStoreFileName);
    CheckStoreIntact(*store);
    for (const TableDef* table : schema::All()) {
      QSqlQuery q = store->Run(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table->name));
      if (q.next()) summary.records += q.value(0).toLongLong();
    }
  } catch (const StoreError& e) {
    // Told of the copy's entry: the folder it was looked at in is gone.
    QString why = e.text();
    why.replace(root + kStoreFileName, kStoreFileName);
    throw BackupFault(archivePath, kBackupFilesFolder + kStoreFileName, why);
  }
  // Nothing of the check may stay beside the store.
  for (const QString& log : {QStringLiteral("-wal"), QStringLiteral("-shm")}) QFile::remove(root + kStoreFileName + log);
  // rename replaces an empty folder but not a filled one, so a target filled since the test above
  // ends in the same message as there.
  if (::rename(QFile::encodeName(staging.path()).constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
    const int error = errno;
    if (error == ENOTEMPTY || error == EEXIST) throw MyInvalid(NotEmptyFolderText(shown));
    throw FileError(WriteErrorText(shown, SystemErrorText(error)));
  }
  // The staging folder is now the restored workspace. Removal is turned off after the rename, so
  // that a failed one still cleans up.
  staging.setAutoRemove(false);
  SyncFolder(parent);
  return summary;
}

// The counts include the store and leave out the manifest; bytes are unpacked sizes. Skipped
// entries follow one per line.
QString BackupWrittenText(const QString& archivePath, const BackupSummary& summary) {
  QString text = QStringLiteral("Резервная копия записана : \"%1\" (файлов %2, каталогов %3, байт %4)")
                     .arg(archivePath)
                     .arg(summary.files)
                     .arg(summary.folders)
                     .arg(summary.bytes);
  if (!summary.skipped.isEmpty())
    text += QStringLiteral("\nНе скопировано :\n") + summary.skipped.join(u'\n');
  return text;
}

QString BackupIntactText(const QString& archivePath, const BackupSummary& summary) {
  return QStringLiteral("Резервная копия \"%1\" цела : файлов %2, каталогов %3, байт %4")
      .arg(archivePath)
      .arg(summary.files)
      .arg(summary.folders)
      .arg(summary.bytes);
}

// The record total comes from counting rows in the restored store, so it tells more than that the
// hashes matched.
QString RestoredText(const QString& archivePath, const QString& folder, const RestoreSummary& summary) {
  return QStringLiteral("Рабочий каталог \"%1\" восстановлен из \"%2\" : файлов %3, каталогов %4, байт %5; "
                        "база данных открыта и проверена, записей %6")
      .arg(folder, archivePath)
      .arg(summary.contents.files)
      .arg(summary.contents.folders)
      .arg(summary.contents.bytes)
      .arg(summary.records);
}

// Shared by the early test and the failed rename in RestoreBackup, so both give the same reason.
QString NotEmptyFolderText(const QString& folder) {
  return QStringLiteral("Каталог \"%1\" не пуст : копия восстанавливается только в пустой или новый каталог")
      .arg(folder);
}

}  // namespace zunt
