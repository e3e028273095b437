/*
 * Remembers which mail messages were taken and copies from a Maildir those that were not.
 * CopyMaildirMessages derives a key from each message's bytes, looks it up in TakenMail and
 * records it once the copy is written. New keys live in memory until Save, so without that call
 * the next run would copy the same messages again.
 */
#include "reports/mail_taken.h"

#include <QCryptographicHash>
#include <QDir>

#include "app/atomic_file.h"
#include "app/case_paths.h"
#include "mail/mail_parser.h"
#include "reports/archive_files.h"
#include "reports/mail_unpacking.h"

namespace zunt {

QString MailKey(const QByteArray& message) {
  const auto parsed = ParseMessage(message);
  // A message that cannot be parsed gets an empty id and so falls to the hash of its bytes.
  return MailKey(message, parsed ? parsed->messageId : QString());
}

QString MailKey(const QByteArray& message, const QString& messageId) {
  if (!messageId.trimmed().isEmpty()) {
    QString id = messageId.trimmed();
    // One key a line in the list.
    id.replace(u'\n', u' ').replace(u'\r', u' ');
    // The two prefixes keep an id from ever equalling a hash key.
    return QStringLiteral("id:") + id;
  }
  return QStringLiteral("sha256:") +
         QString::fromLatin1(QCryptographicHash::hash(message, QCryptographicHash::Sha256).toHex());
}

TakenMail::TakenMail(const QString& path) : path_(path) {
  const std::optional<QByteArray> bytes = ReadWholeFile(path);
  if (!bytes) return;
  for (const QString& line : QString::fromUtf8(*bytes).split(u'\n', Qt::SkipEmptyParts)) Add(line);
  // Loading goes through Add, which marks a change; without this reset Save would rewrite an
  // untouched list.
  changed_ = false;
}

void TakenMail::Add(const QString& key) {
  if (keys_.contains(key)) return;
  keys_.insert(key);
  lines_ << key;
  changed_ = true;
}

void TakenMail::Save() {
  if (!changed_) return;
  WriteFileAtomically(path_, (lines_.join(u'\n') + u'\n').toUtf8(), FileAccess::OwnerOnly);
  // Cleared only after the write, so a Save that threw can be repeated.
  changed_ = false;
}

namespace {

// A Maildir name carries its flags after a colon, which no folder name may hold.
QString CopyName(const QString& maildirName) {
  // "1700.M1.host:2,S" becomes "1700.M1.host.eml".
  const QString name = maildirName.section(u':', 0, 0) + QStringLiteral(".eml");
  return PlacedNameRefusal(name).isEmpty() ? name : QStringLiteral("maildir.eml");
}

}  // namespace

MaildirCopy CopyMaildirMessages(const QString& maildir, FolderNames& importFolder, TakenMail& taken) {
  MaildirCopy result;
  for (const char* sub : {"new", "cur"}) {
    const QDir folder(maildir + u'/' + QLatin1String(sub));
    // Names beginning with a dot are no messages in a Maildir.
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
      const std::optional<QByteArray> bytes = ReadWholeFile(folder.filePath(name));
      if (!bytes || !IsMailFile(bytes->left(4096))) continue;
      const QString key = MailKey(*bytes);
      if (taken.Contains(key)) {
        ++result.skipped;
        continue;
      }
      const QString placedAs = FreeEntryName(importFolder, CopyName(name));
      WriteFileAtomically(importFolder.Folder() + placedAs, *bytes);
      importFolder.Add(placedAs);
      result.copied << placedAs;
      // Comes after the write, so a copy that throws leaves its message untaken.
      taken.Add(key);
    }
  }
  return result;
}

}  // namespace zunt
