#pragma once
// Players receive their reports packed; these unpack them into the import
// folder without ever writing outside it, and pack one report for sending.
#include <QString>
#include <QStringList>
#include <functional>

namespace zunt {

enum class ArchiveKind { None, Zip, Rar, Arj };

// By the extension, without regard to case: .zip, .rar, .arj.
ArchiveKind ArchiveKindOf(const QString& path);

enum class ConflictAnswer { Replace, Skip, Stop };

// Asked with the full path of a file already in the target folder whose name
// equals (without regard to letter case) the name of an entry to extract.
using ConflictQuestion = std::function<ConflictAnswer(const QString& existingPath)>;

// Runs the outside arj program so that it extracts the archive, without
// folders, into an empty private folder; returns false with a text on failure.
using ArjRunner =
    std::function<bool(const QString& archive, const QString& intoFolder, QString* error)>;

struct ExtractResult {
  bool readable = true;  // false: the archive could not be read (error says why)
  bool stopped = false;  // the question was answered Stop; later entries were not placed
  QStringList placed;    // file names now in the target folder, in archive order
  QStringList refused;   // entry paths not extracted because they are unsafe
  QStringList skipped;   // file names left out because the answer was Skip
  QString error;
};

// Extracts every regular file without its folders into targetFolder, each
// through a temporary name renamed when complete. Absolute paths, ".."
// components, links, devices and other non-regular entries are refused;
// folders are passed over. A file of the same name (case-blind) is replaced,
// keeping its spelling, only after conflict answered Replace. ZIP and RAR are
// read in-process; ARJ is unpacked by arjRunner into a private temporary
// folder first. An entry that cannot be read stops the extraction with
// readable=false; the files placed before it stay (ARJ places by name order).
// Throws FileError when a file in targetFolder cannot be written.
ExtractResult ExtractArchive(const QString& archivePath, const QString& targetFolder,
                             const ConflictQuestion& conflict, const ArjRunner& arjRunner);

// Packs one file into a new ZIP archive at packedPath (the entry is the
// file's own name, deflated), written to a temporary name and renamed when
// complete. Throws FileError naming the file that failed.
void PackZip(const QString& sourceFile, const QString& packedPath);

}  // namespace zunt
