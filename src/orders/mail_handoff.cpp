#include "orders/mail_handoff.h"

#include "app/desktop.h"
#include "app/dialogs.h"

namespace zunt {

void HandOffToMailClient(Desktop& desktop, Dialogs& dialogs,
                         const std::optional<QString>& editorText, const QString& address,
                         const MailText& subject, const std::optional<MailText>& body) {
  if (editorText) desktop.SetClipboardText(*editorText);
  const auto request = FitMailRequest(address, subject, body);
  if (!request) {
    dialogs.Message(QStringLiteral("Слишком длинный список адресов для почтовой программы. "
                                   "Текст положен в Clipboard."));
    return;
  }
  desktop.OpenMailRequest(*request);
}

}  // namespace zunt
