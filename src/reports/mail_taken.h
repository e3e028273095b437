#pragma once
// The messages the program has taken from a Maildir or a mail filter, so a
// message delivered or imported again is not filed twice.
#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

namespace zunt {

class FolderNames;

// The file, in the archive store "!ZIP", that lists them.
inline const QString kMailTakenFile = QStringLiteral(".zunt-mail-taken");

// What tells a message from another: its Message-ID, or a hash of its
// bytes when it carries none.
QString MailKey(const QByteArray& message);
// The same for a message already parsed, with the Message-ID it carries.
QString MailKey(const QByteArray& message, const QString& messageId);

class TakenMail {
 public:
  // Reads the list; a missing file is an empty one.
  explicit TakenMail(const QString& path);
  bool Contains(const QString& key) const { return keys_.contains(key); }
  void Add(const QString& key);
  // Writes the list atomically when it changed; throws FileError.
  void Save();

 private:
  QString path_;
  QStringList lines_;
  QSet<QString> keys_;
  bool changed_ = false;
};

struct MaildirCopy {
  QStringList copied;  // names placed in the import folder
  int skipped = 0;     // messages taken before
};

// Every message file of the Maildir's "new" and "cur" not taken before is
// copied into the import folder under a free name ending in ".eml" and
// added to the list (the caller saves it). The Maildir is only read.
// Throws FileError when a copy cannot be written.
MaildirCopy CopyMaildirMessages(const QString& maildir, FolderNames& importFolder, TakenMail& taken);

}  // namespace zunt
