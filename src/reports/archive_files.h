#pragma once
// Players receive their reports packed; these unpack them into the import
// folder without ever writing outside it or over another file, and pack one
// report for sending.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace zunt {

class FolderNames;

enum class ArchiveKind { None, Zip, Rar, Arj };

// By the extension, without regard to case: .zip, .rar, .arj.
ArchiveKind ArchiveKindOf(const QString& path);

// Runs the outside arj program so that it extracts the archive, without
// folders, into an empty private folder; returns false with a text on failure.
using ArjRunner =
    std::function<bool(const QString& archive, const QString& intoFolder, QString* error)>;

// How far the archive is read: bytes done of the total.
using ExtractProgress = std::function<void(qint64 done, qint64 total)>;

struct RefusedEntry {
  QString entry;   // the name as the archive gives it, fit to be shown
  QString reason;  // what it is, or why it was not extracted
};
struct RenamedEntry {
  QString entry;     // the name in the archive
  QString placedAs;  // the free name it was given
};

struct ExtractResult {
  bool readable = true;  // false: the archive could not be read (error says why)
  QStringList placed;    // file names now in the target folder, in archive order
  QList<RefusedEntry> refused;
  QList<RenamedEntry> renamed;  // a name already taken there (case-blind)
  QString error;
};

// Extracts every regular file without its folders into the folder of
// `target`, each through a temporary name renamed when complete. Absolute
// paths, ".." components, links, devices and other non-regular entries,
// names that cannot be file names (control characters, too long) and
// entries larger than the free space are refused with their reason; folders
// are passed over. A name already in the folder (case-blind), the archive's
// own among them, is never replaced: the entry gets the next free name.
// `target` is kept up to date with the names placed. ZIP and RAR are read
// in-process (ZIP names without the UTF-8 mark in code page 866, as DOS and
// Windows packers write them); ARJ is unpacked by arjRunner into a private
// folder beside the target first. An entry that cannot be read ends the
// extraction with readable=false; the files placed before it stay. Throws
// FileError when a file cannot be written (a full disk among others).
ExtractResult ExtractArchive(const QString& archivePath, FolderNames& target, const ArjRunner& arjRunner,
                             const ExtractProgress& progress = {});

// The name an entry is placed under: itself when free, else the next free
// one. Reports of the server MSK keep their base name "GalRep", which their
// filing depends on: "GalRep.003" becomes "GalRep.003-1"; other names get
// the number before the extension, "vega.rep" becoming "vega-1.rep".
QString FreeEntryName(const FolderNames& folder, const QString& name);

// Why a file name taken from outside (an archive entry without its folders,
// a mail attachment) cannot be placed; empty when it can.
QString PlacedNameRefusal(const QString& name);

// Packs one file into a new ZIP archive at packedPath (the entry is the
// file's own name, deflated), written to a temporary name and renamed when
// complete. Throws FileError naming the file that failed.
void PackZip(const QString& sourceFile, const QString& packedPath);

}  // namespace zunt
