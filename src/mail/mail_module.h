#pragma once
// What the mail module (zunt_mime.so, GMime) and the program share: the one
// function it exports. Only Qt types and the plain structs of
// mail_message.h cross; the texts are decoded on the program's side.
#include <QByteArray>
#include <QList>

#include "mail/mail_message.h"

namespace zunt {

// Takes apart one message (mbox false: nothing added when the bytes hold no
// message header) or every message of an mbox, appending them to `out`;
// the parts' `text` is left empty.
using ParseMailFunction = void (*)(const QByteArray& bytes, bool mbox, QList<MailMessage>& out);
inline constexpr const char* kParseMailSymbol = "zunt_parse_mail";
inline constexpr char kMailModuleName[] = "zunt_mime.so";

}  // namespace zunt
