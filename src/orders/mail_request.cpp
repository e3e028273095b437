/*
 * Builds mailto: requests and cuts them to a length limit. Values are escaped once, when they
 * enter a MailText; EncodedMailRequest then encodes the whole request, and the limit is measured
 * on that final form. FitMailRequest shortens the escaped texts from the end with CutOne until the
 * result fits.
 */
#include "orders/mail_request.h"

#include <QUrl>

namespace zunt {
namespace {

QString ReplaceFirst(const QString& text, const QString& placeholder, const QString& value) {
  const qsizetype at = text.indexOf(placeholder);
  if (at < 0) return text;
  QString out = text;
  out.replace(at, placeholder.size(), value);
  return out;
}

const QString kSubjectMark = QStringLiteral("?Subject=");
const QString kBodyMark = QStringLiteral("&Body=");

// Drops trailing characters, and a percent escape as a whole.
void CutOne(QString& text) {
  const qsizetype n = text.size();
  // A "%" third from the end begins a complete escape: "a%26" becomes "a", never "a%2". Likewise a
  // surrogate pair goes as one character.
  if (n >= 3 && text.at(n - 3) == u'%') {
    text.chop(3);
    return;
  }
  text.chop(n >= 2 && text.at(n - 1).isLowSurrogate() ? 2 : 1);
}

}  // namespace

QString ExpandSubject(const QString& subjectTemplate, const QString& first, const QString& second) {
  return ReplaceFirst(ReplaceFirst(subjectTemplate, QStringLiteral("###1"), first),
                      QStringLiteral("###2"), second);
}

QString EncodeMailValue(const QString& value) {
  QString out;
  out.reserve(value.size());
  // One pass over the input, so the "%" of an added escape is not escaped again: "5%&" gives
  // "5%25%26".
  for (QChar c : value) {
    switch (c.unicode()) {
      case u'%': out += QLatin1String("%25"); break;
      case u'&': out += QLatin1String("%26"); break;
      case u'?': out += QLatin1String("%3F"); break;
      case u'#': out += QLatin1String("%23"); break;
      default: out += c;
    }
  }
  return out;
}

QString BuildMailRequest(const QString& address, const MailText& subject,
                         const std::optional<MailText>& body) {
  QString request = QStringLiteral("mailto:") + EncodeMailValue(address) + kSubjectMark +
                    subject.Encoded();
  if (body) request += kBodyMark + body->Encoded();
  return request;
}

QByteArray EncodedMailRequest(const QString& request) {
  return QUrl(request, QUrl::TolerantMode).toEncoded();
}

std::optional<QByteArray> FitMailRequest(const QString& address, const MailText& subject,
                                         const std::optional<MailText>& body, qsizetype limit) {
  const QString head = QStringLiteral("mailto:") + EncodeMailValue(address) + kSubjectMark;
  if (EncodedMailRequest(head).size() > limit) return std::nullopt;
  QString subjectText = subject.Encoded();
  QString bodyText = body ? body->Encoded() : QString();
  auto build = [&] {
    QString r = head + subjectText;
    // A body cut down to nothing loses its "&Body=" mark too.
    if (body && !bodyText.isEmpty()) r += kBodyMark + bodyText;
    return EncodedMailRequest(r);
  };
  QByteArray encoded = build();
  // Each cut is measured anew because characters differ in encoded length: a Cyrillic letter takes
  // six bytes, a Latin one a single byte. The loop ends at the latest with both texts empty, since
  // the head alone was found to fit.
  while (encoded.size() > limit) {
    CutOne(bodyText.isEmpty() ? subjectText : bodyText);
    encoded = build();
  }
  return encoded;
}

}  // namespace zunt
