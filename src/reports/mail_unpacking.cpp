/*
 * Takes a mail message or an mbox apart and writes the reports and archives it carries into the
 * target folder. UnpackMail parses the bytes and feeds each message to a MailPlacer, which sends
 * named attachments and text parts down separate paths that meet in Place. The placer fills the
 * shared result and keeps the folder's name list current, so later names are chosen against
 * earlier ones.
 */
#include "reports/mail_unpacking.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>

#include "app/atomic_file.h"
#include "app/case_paths.h"
#include "mail/mail_detect.h"
#include "mail/mail_parser.h"
#include "reports/report_coding.h"
#include "reports/report_identification.h"
#include "texttools/cp1251.h"

namespace zunt {
namespace {

constexpr qsizetype kMailHeadBytes = 4096;

const QString kOutsideText = QStringLiteral("путь ведет вне \"!!Import\"");

// Why an attachment's name may not be used as it stands; empty when it may.
QString AttachmentNameRefusal(const QString& name) {
  if (name.isEmpty()) return QStringLiteral("вложение без имени");
  if (name.contains(u'/') || name.contains(u'\\')) return QStringLiteral("имя с разделителем пути; ") + kOutsideText;
  if (name == u'.' || name == QLatin1String("..")) return kOutsideText;
  // A drive prefix such as "C:x" holds no separator, yet on Windows it names a place on another
  // path.
  if (name.size() >= 2 && name[1] == u':' && name[0].isLetter()) return kOutsideText;
  return PlacedNameRefusal(name);
}

// An attachment's text as the import would read it, for its identification.
QString AttachmentText(const QByteArray& bytes) {
  const QByteArray head = bytes.left(kCodingSniffBytes);
  // The head is a cheap first test, the whole is then checked because a bad sequence may follow
  // later. Pure ASCII fails the first test and decodes the same as Windows-1251.
  if (LooksLikeUtf8(head) && QByteArrayView(bytes).isValidUtf8()) return QString::fromUtf8(bytes);
  return DecodeCp1251(bytes);
}

bool HoldsReport(const QString& text) {
  ReportLine line;
  return IdentifyReportText(text, line, true) && !line.game.isEmpty() && !line.race.isEmpty();
}

bool IsReportName(const QString& name) {
  return name.endsWith(QLatin1String(".rep"), Qt::CaseInsensitive) || IsServerMskName(name);
}

// Holds references only, so the folder names and the result must outlive it.
class MailPlacer {
 public:
  MailPlacer(FolderNames& target, MailUnpackResult& result) : target_(target), result_(result) {}

  void Take(const MailMessage& message, bool fromMbox) {
    ++result_.messages;
    if (result_.messages == 1) result_.subject = message.subject;
    if (!message.messageId.isEmpty()) result_.messageIds << message.messageId;
    for (const MailPart& part : message.parts) {
      // A named attachment is never read as a text part, even when it is plain text; a text
      // attachment without a name falls through to TakeText.
      if (part.isAttachment && !part.fileName.isEmpty())
        TakeAttachment(part);
      else if (part.isText)
        TakeText(fromMbox ? WithoutMboxQuoting(part.text) : part.text);
    }
  }

 private:
  void TakeText(QString text) {
    // The transport's line ends are no part of the report.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The report begins at its identification line: a bulletin the server
    // puts before it is left out, so it is filed whatever the settings say.
    const QStringList lines = text.split(u'\n');
    ReportLine line;
    qsizetype first = 0;
    // Stops at the first line giving both game and race, leaving them in `line` for the file name.
    // A text of 3 lines is searched to 3, a longer one to kBulletinLines.
    for (; first < std::min<qsizetype>(lines.size(), kBulletinLines); ++first)
      if (ReadReportLine(lines[first], line) && !line.game.isEmpty() && !line.race.isEmpty()) break;
    // Reaching the limit means no report was found; ordinary letter text is dropped without an
    // entry in refused.
    if (first == std::min<qsizetype>(lines.size(), kBulletinLines)) return;
    text = lines.mid(first).join(u'\n');
    const QString name = line.race + QStringLiteral(".rep");
    if (const QString why = PlacedNameRefusal(name); !why.isEmpty()) {
      result_.refused << RefusedEntry{name, why};
      return;
    }
    const Utf8Report report = Cp1251Report(text);
    // The encoded bytes are filled only when no character is missing, so this check has to precede
    // Place.
    if (!report.missing.isEmpty()) {
      result_.refused << RefusedEntry{name, MissingCharacterText(report.missing)};
      return;
    }
    Place(name, report.cp1251);
  }

  void TakeAttachment(const MailPart& part) {
    const QString& name = part.fileName;
    // The cheap name tests come first, and the content is decoded only when the name does not
    // settle it.
    const bool usable = ArchiveKindOf(name) != ArchiveKind::None || IsReportName(name) ||
                        HoldsReport(AttachmentText(part.bytes));
    // Other attachments, a picture for instance, are passed over silently; only useful ones can
    // appear in refused.
    if (!usable) return;
    if (const QString why = AttachmentNameRefusal(name); !why.isEmpty()) {
      result_.refused << RefusedEntry{name, why};
      return;
    }
    Place(name, part.bytes);
  }

  void Place(const QString& name, const QByteArray& bytes) {
    const QString placedAs = FreeEntryName(target_, name);
    WriteFileAtomically(target_.Folder() + placedAs, bytes);
    // Must follow each write: a second "vega.rep" in the same mail then becomes "vega-1.rep" and
    // is listed as renamed.
    target_.Add(placedAs);
    result_.placed << placedAs;
    if (placedAs != name) result_.renamed << RenamedEntry{name, placedAs};
  }

  FolderNames& target_;
  MailUnpackResult& result_;
};

}  // namespace

bool IsMailFile(const QByteArray& head) { return LooksLikeMbox(head) || LooksLikeMailMessage(head); }

bool IsMailFileAt(const QString& path) {
  const std::optional<FileHead> head = ReadFileHead(path, kMailHeadBytes);
  return head && IsMailFileHead(*head);
}

// A longer head is cut to the same 4096 bytes, so the verdict matches that of IsMailFileAt.
bool IsMailFileHead(const FileHead& head) { return IsMailFile(head.bytes.left(kMailHeadBytes)); }

QString WithoutMboxQuoting(const QString& text) {
  // ">>From x" becomes ">From x", while "> From x" stays, since only further '>' signs may stand
  // before "From ".
  static const QRegularExpression quoted(QStringLiteral("(^|\\n)>(>*From )"));
  QString plain = text;
  plain.replace(quoted, QStringLiteral("\\1\\2"));
  return plain;
}

MailUnpackResult UnpackMail(const QByteArray& bytes, FolderNames& target) {
  MailUnpackResult result;
  MailPlacer placer(target, result);
  // Only mbox texts have their quoting undone, hence the flag. Bytes that are neither form leave
  // messages at 0.
  if (LooksLikeMbox(bytes.left(kMailHeadBytes))) {
    for (const MailMessage& message : ParseMbox(bytes)) placer.Take(message, true);
  } else if (const auto message = ParseMessage(bytes)) {
    placer.Take(*message, false);
  }
  return result;
}

}  // namespace zunt
