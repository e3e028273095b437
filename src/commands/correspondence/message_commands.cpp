/*
 * Records, composes, names, exports and sends the messages of two channels through one set of
 * functions, where the Channel argument picks the table, the memo field and the texts that differ.
 * New rows, incoming or own, go through Record, which numbers them and marks their direction.
 * Sending, saving and opening then work on the table's current record, so they depend on where the
 * table stands. The variants that take a game select it first, because sender, password, nick and
 * turn are read from the session.
 */
#include "commands/correspondence/message_commands.h"

#include <QFile>

#include "app/errors.h"
#include "app/file_routines.h"
#include "app/folder_names.h"
#include "app/launch.h"
#include "app/settings_access.h"
#include "app/text_files.h"
#include "app/text_routines.h"
#include "commands/correspondence/export_run.h"
#include "commands/correspondence/letter_commands.h"
#include "commands/correspondence/record_values.h"
#include "database/fields.h"
#include "mail/letter_input.h"
#include "commands/games/games.h"
#include "commands/session/session.h"
#include "orders/mail_handoff.h"
#include "orders/mail_request.h"

namespace zunt {
namespace {

using namespace fields;

Table& TableOf(Session& s, Channel c) { return c == Channel::Wall ? s.tables.wall : s.tables.team; }
const Table& TableOf(const Session& s, Channel c) { return c == Channel::Wall ? s.tables.wall : s.tables.team; }
QString MemoOf(Channel c) { return c == Channel::Wall ? kWall : kMail; }

QString TurnText(const std::optional<int>& turn) { return turn ? QString::number(*turn) : QString(); }

// The number after the highest of the game, the table on its last message.
int NextNumber(Table& t) {
  // The order by number makes Last() land on the highest one: after 3, 7 and 8 comes 9, and gaps
  // are not refilled. The table keeps this index afterwards.
  t.SetIndex(kNum);
  t.Last();
  return t.IsEmpty() ? 1 : t.Integer(kNum) + 1;
}

// The values are positional and must keep the field order of both tables. The number is worked out
// before the append, from the rows already there.
int Record(Session& s, Channel c, const QString& sender, bool incoming, const QStringList& text) {
  Table& t = TableOf(s, c);
  const int number = NextNumber(t);
  // Passed on as the raw value, so a game without a turn hands over null and not 0.
  const QVariant turn = s.tables.games.Value(kNumTurn);
  const QDate today = s.clock.Now().date();
  const int in = incoming ? 1 : 0;
  // Wall and team messages have the same fields in the same order; the text
  // goes into the same row, each line with its line break, so a last empty
  // line stays a line.
  t.Append({s.RaceGame().isEmpty() ? s.Game() : s.RaceGame(), number, sender, turn, today, QString(), in,
            JoinTextLines(text)});
  return number;
}

// An empty roster gives an empty sender; the message is still recorded.
QString SenderOfIncoming(const Session& s, Channel c) {
  if (c == Channel::Wall) return s.Race();
  const Table& roster = s.tables.roster;
  return roster.IsEmpty() ? QString() : roster.Text(kNick);
}

// The refusals differ: sending an incoming wall message is "не исходящая
// стенка", saving and sending one "не исходящее письмо".
enum class OwnCheck { Send, SaveAndSend };

// True means refused, with the player already told. An empty table is refused too, and a value
// below 1 counts as own, matching the 0 that Record stores for own messages.
bool RefuseUnlessOwn(Session& s, Channel c, OwnCheck check) {
  const Table& t = TableOf(s, c);
  if (!t.IsEmpty() && t.Integer(kItsIn) < 1) return false;
  if (c == Channel::Team)
    s.dialogs.Message(QStringLiteral("Бестолочь! Это не исходящее сообщение."));
  else if (check == OwnCheck::Send)
    s.dialogs.Message(QStringLiteral("Бестолочь! Это не исходящая стенка."));
  else
    s.dialogs.Message(QStringLiteral("Бестолочь! Это не исходящее письмо."));
  return true;
}

// The text comes from the stored memo, not from an exported file. A wall subject names the sender
// kept in the record, while a team subject uses the session's present nick: game G1 and nick Bob
// give "[G1] from Bob for Team".
void HandOff(Session& s, Channel c) {
  const Table& t = TableOf(s, c);
  const QString text = t.Lines(MemoOf(c)).join(u'\n');
  if (c == Channel::Wall) {
    HandOffToMailClient(s.desktop, s.dialogs, text, s.tables.games.Text(kEmailMail),
                        MailText::Value(ExpandSubject(s.tables.games.Text(kTopicMail), t.Text(kRaceFrom),
                                                      QStringLiteral("Wall"))));
  } else {
    HandOffToMailClient(s.desktop, s.dialogs, text, s.teamEmailList,
                        MailText::Value(u'[' + s.Game() + QStringLiteral("] from ") + s.nick +
                                        QStringLiteral(" for Team")));
  }
}

// Also false for an empty table, so callers can read the current record once this holds.
bool HasGame(const Session& s, Channel c) {
  const Table& t = TableOf(s, c);
  return !t.IsEmpty() && !t.Text(kGame).isEmpty();
}

// The nick is settled after the selection, since its fallback is the YourRace of the game just
// selected.
bool SelectGame(Session& s, const QString& game) {
  if (!SelectGameNamed(s, game)) return false;
  // The nick field fills itself with the race when the setting is empty.
  s.nick = PlayersNick(s);
  return true;
}

bool IsRaceOfGame(Session& s, const QString& race) {
  if (s.tables.races.FindRow(kRace, race) >= 0) return true;
  s.dialogs.Message(QStringLiteral("Раса = \"") + race + QStringLiteral("\" не найдена"));
  return false;
}

}  // namespace

std::optional<int> RecordIncomingMessageFor(Session& s, Channel c, const QString& game, const QString& sender,
                                            const QString& text) {
  if (!SelectGame(s, game)) return std::nullopt;
  // Only the wall needs this check, and it must follow the selection, as it searches the selected
  // game's races.
  if (c == Channel::Wall && !IsRaceOfGame(s, sender)) return std::nullopt;
  return RecordIncomingMessage(s, c, text, sender);
}

std::optional<QStringList> NewOwnMessageFor(Session& s, Channel c, const QString& game) {
  if (!SelectGame(s, game)) return std::nullopt;
  NewOwnMessage(s, c);
  // Read back from the current record, so it relies on the append leaving the table on the new
  // row.
  return TableOf(s, c).Lines(MemoOf(c));
}

// The first line holds the password, which is why the export restricts access to its file. The
// empty strings in the middle leave room for the player's words. Without a turn the "Ход N" line
// simply ends after its colon.
QStringList WallSkeleton(const QString& game, const QString& password, const QString& race, const QString& now,
                         const std::optional<int>& turn) {
  return {QStringLiteral("#wall ") + game + u' ' + password,
          QStringLiteral("Привет"),
          QString(),
          QString(),
          QString(),
          QStringLiteral("Пока"),
          QStringLiteral("   С уважением, ") + race,
          QStringLiteral("   Дата : ") + now + QStringLiteral("   Ход N : ") + TurnText(turn),
          QStringLiteral("#end"),
          QString()};
}

QStringList TeamSkeleton(const QString& nick, const QString& race, const QString& now, const std::optional<int>& turn) {
  return {QStringLiteral("Привет"),
          QString(),
          QString(),
          QString(),
          QStringLiteral("Пока"),
          QStringLiteral("   ") + nick + QStringLiteral(" [") + race + u']',
          QStringLiteral("Дата  : ") + now,
          QStringLiteral("Ход N : ") + TurnText(turn),
          QString()};
}

int RecordIncomingMessage(Session& s, Channel c) {
  return RecordIncomingMessage(s, c, s.desktop.ClipboardText(), SenderOfIncoming(s, c));
}

int RecordIncomingMessage(Session& s, Channel c, const QString& text, const QString& sender) {
  // Tested before the table is touched, so a text that is too large throws and adds no row.
  if (IsLetterTooLarge(text)) throw MyInvalid(LetterTooLargeText());
  return Record(s, c, sender, true, SplitTextLines(text));
}

// Stored as not incoming, which is what later lets RefuseUnlessOwn pass it for sending. The wall
// message is signed by YourRace, the team one by the nick.
int NewOwnMessage(Session& s, Channel c) {
  const QString now = s.locale.DateTimeText(s.clock.Now());
  if (c == Channel::Wall)
    return Record(s, c, s.yourRace, false, WallSkeleton(s.Game(), s.yourRacePassword, s.yourRace, now, GameTurn(s)));
  return Record(s, c, s.nick, false, TeamSkeleton(s.nick, s.yourRace, now, GameTurn(s)));
}

// Wall sender Orc, turn 12 and number 7 give "_w_Orc_Turn_12_(date)_7.txt". Null fields leave
// their place empty, as in "_Turn__(".
QString MessageExportName(const Session& s, Channel c) {
  const Table& t = TableOf(s, c);
  return (c == Channel::Wall ? QStringLiteral("_w_") : QStringLiteral("_t_")) + t.Text(kRaceFrom) +
         QStringLiteral("_Turn_") + DecimalOrEmpty(t.Value(kNumTurn)) + QStringLiteral("_(") +
         DateOrEmpty(t.Value(kDate99)) + QStringLiteral(")_") + DecimalOrEmpty(t.Value(kNum)) + QStringLiteral(".txt");
}

// Gives an empty path when the current record has no game. A name that cannot be used throws
// before the export starts.
QString SaveMessageToExport(Session& s, Channel c) {
  if (!HasGame(s, c)) return {};
  const QString name = MessageExportName(s, c);
  // Built from a race name or a nick: never a path that leads out of "!!Export".
  if (!IsValidFolderName(name))
    throw MyInvalid(QStringLiteral("Сообщение не сохранено : ") + InvalidFolderNameText(name));
  // The name is appended without a separator, so the folder path has to end with one.
  const QString path = s.workspace.ProgramSubFolder(kExportFolder) + name;
  // An own wall message carries the password in its "#wall " line.
  RunExport(s, [&](ExportedFiles& written) { written.Write(path, TableOf(s, c).Lines(MemoOf(c)), FileAccess::OwnerOnly); });
  return path;
}

void SendMessage(Session& s, Channel c) {
  // The first check tells the player why it refuses; a record without a game is passed over
  // silently.
  if (RefuseUnlessOwn(s, c, OwnCheck::Send) || !HasGame(s, c)) return;
  HandOff(s, c);
}

void SaveAndSendMessage(Session& s, Channel c) {
  if (RefuseUnlessOwn(s, c, OwnCheck::SaveAndSend) || !HasGame(s, c)) return;
  // Saving comes first, so a refused file name throws before the mail program is involved.
  const QString path = SaveMessageToExport(s, c);
  HandOff(s, c);
  const QString what = c == Channel::Wall ? QStringLiteral("стенку") : QStringLiteral("сообщение");
  // Asked after the hand-off, which took its text from the table, so deleting the file does not
  // touch the letter.
  if (s.dialogs.OkCancel(QStringLiteral("Удалить файл(") + what + QStringLiteral(") из Экспорта ?"))) QFile::remove(path);
}

void OpenMessageInEditor(Session& s, Channel c) {
  if (!HasGame(s, c)) return;
  OpenInEditor({s.desktop, s.dialogs}, s.workspace, TableOf(s, c).Lines(MemoOf(c)));
}

// Resolves to the overload taking a table and a field from letter_commands.h, not to itself.
void TransliterateMessage(Session& s, Channel c) { TransliterateMessage(TableOf(s, c), MemoOf(c)); }

// The session's nick changes even when the game name cannot serve as a folder; only the write to
// the settings is skipped then.
void NickTyped(Session& s, const QString& text) {
  s.nick = TrimCopy(text);
  const QString game = s.Game();
  if (!IsGameFolderName(game)) return;
  ForceFolders(s.workspace.GameFolder(game));
  Write(s.workspace.GameSettingsFile(game), settings::kYourNick, s.nick);
}

// Spaces alone count as empty. The fallback goes through NickTyped, so YourRace is also written to
// the settings as the nick.
QString NickLeft(Session& s, const QString& text) {
  QString nick = TrimCopy(text);
  if (nick.isEmpty()) nick = s.yourRace;
  NickTyped(s, nick);
  return nick;
}

QString PlayersNick(const Session& s) { return s.nick.isEmpty() ? s.yourRace : s.nick; }

}  // namespace zunt
