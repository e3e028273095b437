#pragma once
// A mail message or an mbox in the import folder taken apart like an
// archive: the reports its texts carry and the reports and archives
// attached to it are placed into the folder for the import to file.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "app/file_routines.h"
#include "reports/archive_files.h"

namespace zunt {

class FolderNames;

// The head of a file (its first kilobytes) is a mail message or an mbox.
bool IsMailFile(const QByteArray& head);
// The same for the file at the path; false when it cannot be read.
bool IsMailFileAt(const QString& path);
// The same for a file's head read already (at least its first kilobytes).
bool IsMailFileHead(const FileHead& head);

struct MailUnpackResult {
  int messages = 0;      // messages read; 0: the bytes hold none
  QString subject;       // the first message's subject
  QStringList messageIds;  // of every message, those that carry one
  QStringList placed;    // file names now in the target folder, in order
  QList<RefusedEntry> refused;
  QList<RenamedEntry> renamed;
};

// Every text part whose identification line stands among its first
// kBulletinLines lines (after any bulletin) is placed, from that line on,
// as "<race>.rep" in Windows-1251; one with a character that code page lacks is refused. Every
// attachment that is a report (by its name or its text) or an archive is
// placed under its own decoded name; a name that could lead out of the
// folder is refused. Taken names get the next free one. Each file is
// written atomically. Throws FileError when a file cannot be written.
MailUnpackResult UnpackMail(const QByteArray& bytes, FolderNames& target);

// The mbox writer's quoting undone: ">From " (and ">>From " ...) at a
// line's start loses one '>'.
QString WithoutMboxQuoting(const QString& text);

}  // namespace zunt
