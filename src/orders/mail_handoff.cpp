/*
 * Passes a prepared message to the desktop's mail program and tells the player in a dialog when
 * that fails. HandOffToMailClient fills the clipboard, lets FitMailRequest build a request of
 * allowed length and gives it to the Desktop. ForwardReport checks address and file, builds
 * subject and body, and uses the same hand-off; its packed file is deleted only after that
 * succeeded.
 */
#include "orders/mail_handoff.h"

#include "app/desktop.h"
#include "app/dialogs.h"

namespace zunt {

QString NoMailProgramText(bool textOnClipboard) {
  return QStringLiteral("Почтовая программа не открылась.") +
         (textOnClipboard ? QStringLiteral(" Текст положен в Clipboard : вставьте его в письмо сами.")
                          : QString()) +
         QStringLiteral("\n\nПочтовую программу для ссылок mailto: выбирают командой\n"
                        "xdg-mime default ИМЯ.desktop x-scheme-handler/mailto\n"
                        "(например : xdg-mime default thunderbird.desktop x-scheme-handler/mailto)");
}

bool HandOffToMailClient(Desktop& desktop, Dialogs& dialogs,
                         const std::optional<QString>& editorText, const QString& address,
                         const MailText& subject, const std::optional<MailText>& body) {
  // Done before anything can fail, so the text is already there when NoMailProgramText tells the
  // player to paste it.
  if (editorText) desktop.SetClipboardText(*editorText);
  const auto request = FitMailRequest(address, subject, body);
  if (!request) {
    dialogs.Message(QStringLiteral("Слишком длинный список адресов для почтовой программы. "
                                   "Текст положен в Clipboard."));
    return false;
  }
  if (desktop.OpenMailRequest(*request)) return true;
  dialogs.Message(NoMailProgramText(editorText.has_value()));
  return false;
}

}  // namespace zunt

#include <QFile>

#include "app/clock.h"
#include "app/text_routines.h"

namespace zunt {

bool ForwardReport(Desktop& desktop, Dialogs& dialogs, const Locale& locale, Clock& clock, const QString& address,
                   const QString& packedPath, const QString& game, const QString& race) {
  const QString to = TrimCopy(address);
  if (to.isEmpty()) {
    dialogs.Message(QStringLiteral("e-mail не задан !"));
    return false;
  }
  if (!QFile::exists(packedPath)) {
    dialogs.Message(QStringLiteral("Файл не найден : ") + packedPath);
    return false;
  }
  // Game and race go in through value(): a race "A&B" becomes "A%26B" and cannot start a new part
  // of the request.
  MailText subject;
  subject.fixed(QStringLiteral("[Kvo] Galaxy PLUS report for Game: "))
      .value(game)
      .fixed(QStringLiteral(" Race: "))
      .value(race)
      .fixed(QStringLiteral(" Date: "))
      .value(locale.DateTimeText(clock.Now()));
  // The line breaks are escapes already, so they need fixed(); value() would turn "%0D" into
  // "%250D".
  MailText body;
  body.fixed(QStringLiteral("Hi.%0D%0AIt`s my report.%0D%0ABest regards.%0D%0ABye.%0D%0A["))
      .value(race)
      .fixed(QStringLiteral(", "))
      .value(game)
      .fixed(QStringLiteral("]%0D%0ADate:"))
      .value(locale.DateTimeText(clock.Now()));
  // Without editor text the hand-off leaves the clipboard alone.
  if (!HandOffToMailClient(desktop, dialogs, std::nullopt, to, subject, body)) {
    dialogs.Message(QStringLiteral("Упакованный отчет оставлен : \"") + packedPath + u'"');
    return false;
  }
  dialogs.Message(QStringLiteral("Вы не забыли приаттачить отчет : \"") + packedPath + QStringLiteral("\" ?"));
  QFile::remove(packedPath);
  return true;
}

}  // namespace zunt
