#pragma once
// The import buffer: the import folder and the archive store, unpacking the
// archives of the import folder, and deleting files from both folders.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "reports/archive_files.h"

namespace zunt {

class FolderNames;
class Session;
struct MaildirCopy;

class ImportBuffer {
 public:
  explicit ImportBuffer(Session& session) : s_(session) {}

  // The mask chooser: (label, mask) in order.
  static const QList<QPair<QString, QString>>& Masks();
  int maskIndex = 0;
  bool unpack = true;     // "Раз`архивировать"
  bool moveToZip = true;  // "После раз`архивации архивы переносить в каталог !ZIP"
  QString message;

  QString ImportFolder() const;
  QString ZipFolder() const;
  // The files each list shows, sorted without regard to case.
  QStringList ImportFiles() const;
  QStringList ZipFiles() const;

  // "Раз`архивировать". With askAfterEach the player confirms each archive
  // (and may stop); without, every archive is handled.
  void Unpack(bool askAfterEach = true);

  // The messages of a Maildir not taken before, copied into the import
  // folder; the list of taken messages in the archive store is updated.
  MaildirCopy TakeMaildir(const QString& maildir);
  // Copies the files into the import folder, each under a free name there
  // (the given files stay); the names placed. Throws ZuntError, naming the
  // file, when one cannot be read or written.
  QStringList TakeFiles(const QStringList& paths);
  // The outside arj program as the unpacking runs it.
  ArjRunner Arj() const;

  void DeleteImportFile(const QString& name);  // "Удалить ЭТОТ файл"
  void DeleteZipFilesFromImport();             // "Удалить *.zip"
  void DeleteAllImportFiles();                 // "Удалить ВСЕ"
  void DeleteArchiveFile(const QString& name); // "Удалить этот файл"
  void DeleteAllArchives();                    // "Удалить ВСЕ их архива ZIP-файлов"

 private:
  // Unpacks one archive; false when the command must end.
  bool UnpackOne(const QString& archive, FolderNames& names, bool askAfterEach);
  // Takes a mail message or an mbox apart; false when the command must end.
  bool UnpackMessage(const QString& file, FolderNames& names, bool askAfterEach);
  void Dispose(const QString& archive);
  bool AskTwice(const QString& first, const QString& second);
  void DeleteOneFile(const QString& folder, const QString& name);
  Session& s_;
};

}  // namespace zunt
