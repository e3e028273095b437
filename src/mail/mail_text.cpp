#include "mail/mail_text.h"

#include <QStringDecoder>

#include "texttools/cp1251.h"

namespace zunt {
namespace {

// Labels that say nothing beyond UTF-8: 8-bit bytes under "us-ascii" are a
// mail program's mistake, so the fallback judges them.
bool SaysOnlyUtf8(const QByteArray& name) {
  return name.isEmpty() || name == "us-ascii" || name == "ascii" || name == "utf-8" || name == "utf8";
}

}  // namespace

bool IsValidUtf8(const QByteArray& bytes) {
  QStringDecoder decoder(QStringConverter::Utf8);
  // decode() is lazy: the text must be made for the error to be known.
  const QString text = decoder.decode(bytes);
  return !decoder.hasError();
}

QString DecodeMailText(const QByteArray& bytes, const QByteArray& charset) {
  const QByteArray name = charset.trimmed().toLower();
  if (!SaysOnlyUtf8(name)) {
    QStringDecoder decoder(name.constData());
    if (decoder.isValid()) return decoder.decode(bytes);
  }
  if (!IsValidUtf8(bytes)) return DecodeCp1251(bytes);
  QString text = QString::fromUtf8(bytes);
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);  // a byte order mark is no letter
  return text;
}

}  // namespace zunt
