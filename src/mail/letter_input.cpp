#include "mail/letter_input.h"

#include <QStringList>

#include "mail/letter_lines.h"
#include "mail/mail_detect.h"
#include "mail/mail_parser.h"
#include "mail/mail_text.h"

namespace zunt {
namespace {

// Enough for any message's header to be judged.
constexpr qsizetype kHeadBytes = 8192;

// A letter that merely begins "From the desk of ..." is no mbox entry: the
// envelope line must be followed by a message header.
bool IsMessage(const QByteArray& input) {
  const QByteArray head = input.left(kHeadBytes);
  if (LooksLikeMailMessage(head)) return true;
  if (!LooksLikeMbox(head)) return false;
  const qsizetype lineEnd = head.indexOf('\n');
  return lineEnd >= 0 && LooksLikeMailMessage(head.mid(lineEnd + 1));
}

QString DecodedText(const QByteArray& input) {
  if (IsMessage(input)) {
    if (const std::optional<MailMessage> message = ParseMessage(input)) return MessageBodyText(*message);
  }
  return DecodeMailText(input, {});
}

}  // namespace

QString LetterInputText(const QByteArray& input) { return LetterText(DecodedText(input)); }

QString LetterText(const QString& text) {
  QStringList lines = WithoutPasswordLine(text.split(u'\n'));
  for (QString& line : lines)
    if (line.endsWith(u'\r')) line.chop(1);
  // Blank lines at the end are the transport's (procmail ends a piped
  // message with one), not the writer's.
  while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
  return lines.join(u'\n');
}

QString LetterTooLargeText() {
  return QStringLiteral("Письмо больше %1 МБ — не записано").arg(kLetterSizeLimit / (1024 * 1024));
}

bool IsLetterTooLarge(QStringView text) {
  // A UTF-16 unit is at least one byte of UTF-8: a long text is known at once.
  if (text.size() > kLetterSizeLimit) return true;
  qint64 bytes = 0;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    // A surrogate pair's two units make four bytes.
    bytes += u < 0x80 ? 1 : u < 0x800 || c.isSurrogate() ? 2 : 3;
  }
  return bytes > kLetterSizeLimit;
}

}  // namespace zunt
