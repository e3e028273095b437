// The verbs of the correspondence: letters, the wall, the team channel,
// treaties and their export.
#include "shell/verb_output.h"
#include "shell/verbs.h"
#include "app/errors.h"
#include "mail/letter_input.h"
#include "commands/correspondence/letter_commands.h"
#include "commands/correspondence/letter_export.h"
#include "commands/correspondence/message_commands.h"
#include "commands/correspondence/treaty_commands.h"
#include "commands/session/session.h"

namespace zunt::verbs {
namespace {

// An empty delivery (a filter's mistake, a message cut off) is refused
// before anything is written, so no race is marked as owed a reply.
// So is one too long to keep, also when it comes as --text or handed over.
QString ReceivedText(const VerbCall& call, const QString& what) {
  QString text = call.Value(kTextFlag);
  if (text.trimmed().isEmpty()) throw MyInvalid(what + QStringLiteral(": текст не получен, ничего не записано"));
  if (IsLetterTooLarge(text)) throw MyInvalid(LetterTooLargeText());
  return text;
}

WritingVerb IncomingMessage(Channel channel, const VerbCall& call) {
  const QStringList& a = call.arguments;
  const QString what = channel == Channel::Wall ? QStringLiteral("Новая стенка") : QStringLiteral("Новое сообщение команды");
  return Printing([channel, a, text = ReceivedText(call, QStringLiteral("Пустое сообщение"))](Session& s) {
    return RecordIncomingMessageFor(s, channel, a[0], a[1], text);
  }, ArrivalText(what, a[1], a[0]));
}

WritingVerb NewMessage(Channel channel, const VerbCall& call) {
  const QString& game = call.arguments[0];
  const QString what =
      channel == Channel::Wall ? QStringLiteral("Исходящая стенка") : QStringLiteral("Исходящее сообщение команды");
  return Printing([channel, game](Session& s) { return NewOwnMessageFor(s, channel, game); },
                  what + QStringLiteral(" (") + game + u')');
}

}  // namespace

WritingVerb IncomingLetter(const VerbCall& call) {
  const QStringList& a = call.arguments;
  return Printing([a, text = ReceivedText(call, QStringLiteral("Пустое письмо"))](Session& s) {
    return RecordIncomingLetterFor(s, a[0], a[1], text);
  }, ArrivalText(QStringLiteral("Новое письмо"), a[1], a[0]));
}

WritingVerb NewLetter(const VerbCall& call) {
  const QStringList& a = call.arguments;
  return Printing([a](Session& s) { return ComposeLetterFor(s, a[0], a[1], std::nullopt); },
                  ArrivalText(QStringLiteral("Исходящее письмо"), a[1], a[0]));
}

WritingVerb ReplyLetter(const VerbCall& call) {
  const QStringList& a = call.arguments;
  bool ok = false;
  const int replyTo = a[2].toInt(&ok);
  if (!ok || replyTo < 1) throw WrongCommand{QStringLiteral("Неверный номер письма : ") + a[2]};
  return Printing([a, replyTo](Session& s) { return ComposeLetterFor(s, a[0], a[1], replyTo); },
                  ArrivalText(QStringLiteral("Исходящее письмо"), a[1], a[0]));
}

WritingVerb IncomingWall(const VerbCall& call) { return IncomingMessage(Channel::Wall, call); }
WritingVerb NewWall(const VerbCall& call) { return NewMessage(Channel::Wall, call); }
WritingVerb IncomingTeam(const VerbCall& call) { return IncomingMessage(Channel::Team, call); }
WritingVerb NewTeam(const VerbCall& call) { return NewMessage(Channel::Team, call); }

WritingVerb NewTreaty(const VerbCall& call) {
  const QStringList& a = call.arguments;
  return Printing([a](Session& s) { return NewTreatyFor(s, a[0], a[1], a[2]); },
                  ArrivalText(QStringLiteral("Новый договор"), a[1] + QStringLiteral(" до хода ") + a[2], a[0]));
}

WritingVerb ExportTreaties(const VerbCall& call) {
  return Printing([game = call.arguments[0]](Session& s) { return ExportTreatiesFor(s, game); });
}

WritingVerb ExportLetters(const VerbCall& call) {
  const QStringList& a = call.arguments;
  const std::optional<QString> race = a.size() == 2 ? std::optional<QString>(a[1]) : std::nullopt;
  // Each path printed as its file is written: a game of any size is
  // exported in as little memory.
  return WritingVerb{false, [game = a[0], race](Session& s, Dialogs&, Console& out) {
                       return ExportLettersFor(s, game, race, [&out](const QString& path) { Print(out, path); }) ? 0 : 1;
                     }};
}

}  // namespace zunt::verbs
