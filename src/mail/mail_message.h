#pragma once
// A mail message as the import and the letter commands need it: its
// headers decoded and its leaf parts in order.
#include <QByteArray>
#include <QList>
#include <QString>

namespace zunt {

struct MailPart {
  QString fileName;           // decoded (RFC 2047 and RFC 2231 names); empty when none
  QString contentType;        // lower case, "text/plain", "application/zip", ...
  bool isText = false;        // a text/* part: `text` holds it decoded
  bool isAttachment = false;  // disposition "attachment" or a file name given
  QString text;
  QByteArray bytes;    // transfer encoding undone, charset untouched
  QByteArray charset;  // a text part's charset parameter, as given
};

struct MailMessage {
  QString subject;
  QString from;
  QString messageId;      // without the angle brackets
  QList<MailPart> parts;  // every leaf part; an alternative's plain part first
};

}  // namespace zunt
