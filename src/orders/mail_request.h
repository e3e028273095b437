#pragma once
// The mailto: request that hands a text to the desktop mail client:
// "mailto:" address "?Subject=" subject ["&Body=" body]. In every value the
// characters % & ? # are percent-encoded, so a value can neither end its
// part nor add one; fixed texts go in as written.
#include <QByteArray>
#include <QString>
#include <optional>

namespace zunt {

// The first "###1" replaced by first, then the first "###2" by second.
QString ExpandSubject(const QString& subjectTemplate, const QString& first, const QString& second);

QString EncodeMailValue(const QString& value);

// Text of a request part, built from fixed pieces and values.
class MailText {
 public:
  MailText() = default;
  static MailText Value(const QString& value) { return MailText().value(value); }
  MailText& fixed(const QString& text) {
    text_ += text;
    return *this;
  }
  MailText& value(const QString& text) {
    text_ += EncodeMailValue(text);
    return *this;
  }
  const QString& Encoded() const { return text_; }

 private:
  QString text_;
};

QString BuildMailRequest(const QString& address, const MailText& subject,
                         const std::optional<MailText>& body);

// The request as the desktop receives it: spaces and non-ASCII letters
// percent-encoded (UTF-8), the escapes already made kept as they are.
QByteArray EncodedMailRequest(const QString& request);

// Longest encoded request handed over. Linux takes far longer arguments
// (128 KiB) but mail clients and launchers differ; this stays clear of all.
constexpr qsizetype kMailRequestLimit = 8000;

// The request cut to fit the limit: the body first, then the subject lose
// their tails, never inside an escape; nothing when even the address part
// does not fit.
std::optional<QByteArray> FitMailRequest(const QString& address, const MailText& subject,
                                         const std::optional<MailText>& body,
                                         qsizetype limit = kMailRequestLimit);

}  // namespace zunt
