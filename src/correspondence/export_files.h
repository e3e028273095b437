#pragma once
// One letter, wall message, team message or treaty as one text file, and
// the team roster file.
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>

#include "app/case_paths.h"
#include "app/text_files.h"

namespace zunt {

class Locale;
class RecordView;
class Table;
class Clock;

// The files one export or archive has written, in order, and those of them
// written in UTF-8 because Windows-1251 lacks a character of their text.
// The files are copies of what the store holds: they reach the disk together
// in Sync, not one sync each.
class ExportedFiles {
 public:
  // Told each file as it is written; such an export keeps no list of the
  // files it has written, so one of any size holds as little.
  using Told = std::function<void(const QString& path)>;
  ExportedFiles() = default;
  explicit ExportedFiles(Told told) : told_(std::move(told)) {}
  // Writes the lines (WriteTextLines) and adds the file. Throws FileError.
  void Write(const QString& path, const QStringList& lines, FileAccess access = FileAccess::Default);
  // The same into the entry of the folder (ending in '/') that matches name
  // without regard to case, as Workspace::Entry finds it; each folder is
  // listed once, not once a file.
  void WriteEntry(const QString& folder, const QString& name, const QStringList& lines,
                  FileAccess access = FileAccess::Default);
  void Add(const QString& path, TextEncoding encoding);
  // Puts the files written on the disk (SyncWrittenFiles). Throws FileError.
  void Sync();
  // Empty when the files were told.
  const QStringList& Paths() const { return paths_; }
  // The files written in UTF-8 and why, for the player; empty when there
  // are none.
  QString Utf8Text() const;
  // A failure's text with the files written before it, so the player knows
  // what is there (unless they were told already).
  QString FailureText(const QString& failure) const;

 private:
  void Write(const QString& path, const QStringList& lines, FileAccess access, Target target);
  // A folder as it was listed before the export wrote into it, and the
  // names written into it since, case-blind, as hashes: a name met again
  // (or a hash shared) is looked up on the disk.
  struct Folder {
    FolderNames listed;
    QSet<size_t> written;
  };
  Told told_;
  QStringList paths_, utf8_;
  // What Sync puts on the disk: how many files, the first of them (a few
  // are synced each) and their folders.
  qsizetype unsynced_ = 0;
  QStringList firstUnsynced_, unsyncedFolders_;
  std::map<QString, Folder> folders_;
};

// The descriptive file name of the record (with ".txt").
QString LetterFileName(const RecordView& letter);
QString WallFileName(const RecordView& message);
QString TeamFileName(const RecordView& message);
QString TreatyFileName(const RecordView& treaty);
// The same of a view's current record.
QString LetterFileName(const Table& mails);
QString TreatyFileName(const Table& treaties);

// Write the record into folder (ending in '/'), added to the files
// written. A name the file system cannot take fails with FileError.
void ExportLetterFile(const RecordView& letter, const QString& folder, ExportedFiles& written);
void ExportWallFile(const RecordView& message, const QString& folder, ExportedFiles& written);
void ExportTeamFile(const RecordView& message, const QString& folder, ExportedFiles& written);
void ExportTreatyFile(const RecordView& treaty, const QString& folder, ExportedFiles& written);

// "ListTeam.txt" of the roster's records, when there are any. Moves the
// roster's cursor.
void WriteTeamList(Table& roster, const QString& game, const QString& now, const QString& folder,
                   ExportedFiles& written);

}  // namespace zunt
