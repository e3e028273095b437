/*
 * Turns raw mail bytes into messages through a parse function looked up in a separately loaded
 * module, then fills in each text part's `text`, which the module leaves empty. Single messages
 * and mboxes share this path and differ only in the flag passed on.
 */
#include "mail/mail_parser.h"

#include "app/errors.h"
#include "app/program_module.h"
#include "mail/mail_module.h"
#include "mail/mail_text.h"

namespace zunt {
namespace {

// The module's messages, their text parts decoded here. Throws ZuntError
// when the module cannot be loaded.
QList<MailMessage> Parsed(const QByteArray& bytes, bool mbox) {
  QString why;
  // The cast is unchecked: ParseMailFunction must match the exported function's signature exactly.
  const auto parse = reinterpret_cast<ParseMailFunction>(
      ProgramModuleFunction(QString::fromLatin1(kMailModuleName), kParseMailSymbol, why));
  if (!parse) throw ZuntError(QStringLiteral("Модуль почты не загружается : ") + why);
  QList<MailMessage> messages;
  parse(bytes, mbox, messages);
  for (MailMessage& message : messages)
    for (MailPart& part : message.parts)
      if (part.isText) part.text = DecodeMailText(part.bytes, part.charset);
  return messages;
}

}  // namespace

std::optional<MailMessage> ParseMessage(const QByteArray& bytes) {
  QList<MailMessage> messages = Parsed(bytes, false);
  // An empty list means no message was found; a module that fails to load throws instead.
  if (messages.isEmpty()) return std::nullopt;
  return std::move(messages.first());
}

QList<MailMessage> ParseMbox(const QByteArray& bytes) { return Parsed(bytes, true); }

QString MessageBodyText(const MailMessage& message) {
  for (const MailPart& part : message.parts) {
    if (part.isText && !part.isAttachment && part.contentType == QLatin1String("text/plain")) return part.text;
  }
  return {};
}

}  // namespace zunt
