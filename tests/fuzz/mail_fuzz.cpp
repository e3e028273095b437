// The mail readers on any bytes as a saved message or an mbox: detection,
// GMime's parse, the charset decoding, and the letter's lines.
#include <QString>
#include <QStringList>

#include "fuzz_files.h"
#include "mail/letter_lines.h"
#include "mail/mail_detect.h"
#include "mail/mail_parser.h"

using namespace zunt;

namespace {

// Holds for any parsed message, whatever bytes it came from: only text parts have text, and a body
// that is not empty equals the text of some part.
void CheckMessage(const MailMessage& message) {
  bool bodyFound = false;
  const QString body = MessageBodyText(message);
  for (const MailPart& part : message.parts) {
    if (!part.isText && !part.text.isEmpty()) fuzz::Fail(QStringLiteral("text in a part that is not text"));
    if (part.isText && part.text == body) bodyFound = true;
  }
  if (!body.isEmpty() && !bodyFound) fuzz::Fail(QStringLiteral("the body is no part's text"));
  const QStringList lines = body.split(QLatin1Char('\n'));
  // Splitting an empty body still gives one empty line, so lines.size() - 1 never falls below 0.
  const qsizetype kept = WithoutPasswordLine(lines).size();
  if (kept != lines.size() && kept != lines.size() - 1) fuzz::Fail(QStringLiteral("more than one line dropped"));
  RelaySender(message.subject);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = fuzz::Bytes(data, size);
  // The answers are dropped on purpose: the parsers below run either way, so input that does not
  // look like mail reaches them too.
  LooksLikeMailMessage(bytes);
  LooksLikeMbox(bytes);
  if (const std::optional<MailMessage> message = ParseMessage(bytes)) CheckMessage(*message);
  for (const MailMessage& message : ParseMbox(bytes)) CheckMessage(message);
  return 0;
}
