#pragma once
// The one way texts leave the program: the text goes to the clipboard and the
// mail client opens a new message with address and subject.
#include <QString>
#include <optional>

#include "orders/mail_request.h"

namespace zunt {

class Desktop;
class Dialogs;

// editorText: what the editor shows, copied whole to the clipboard; nothing
// for no editor. When no mail program takes the request the player is told
// so, with where the text is and how to choose a mail program; false then.
bool HandOffToMailClient(Desktop& desktop, Dialogs& dialogs,
                         const std::optional<QString>& editorText, const QString& address,
                         const MailText& subject, const std::optional<MailText>& body = {});

// What is said when no mail program opened the request.
QString NoMailProgramText(bool textOnClipboard);

}  // namespace zunt

namespace zunt {

class Locale;
class Clock;

// Offers a packed report to the mail client with the fixed subject and
// body, reminds the player to attach it, then deletes it. When no mail
// program opened, the packed report stays for the player to send.
bool ForwardReport(Desktop& desktop, Dialogs& dialogs, const Locale& locale, Clock& clock, const QString& address,
                   const QString& packedPath, const QString& game, const QString& race);

}  // namespace zunt
