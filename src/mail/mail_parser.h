#pragma once
// Mail messages and mboxes taken apart by GMime.
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

#include "mail/mail_message.h"

namespace zunt {

// One whole message (RFC 5322 with MIME); nothing when the bytes hold no
// message header.
std::optional<MailMessage> ParseMessage(const QByteArray& bytes);
// Every message of an mbox, in order; empty when it is none.
QList<MailMessage> ParseMbox(const QByteArray& bytes);

// The text of the first text/plain part that is not an attachment (the
// letter the message carries); empty when there is none.
QString MessageBodyText(const MailMessage& message);

}  // namespace zunt
