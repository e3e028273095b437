#pragma once
// The wall and the team channel: incoming messages recorded from the
// clipboard, the player's own composed from a fixed skeleton, sent, saved
// and opened like letters. One set of commands serves both.
#include <QString>
#include <QStringList>
#include <optional>

namespace zunt {

class Session;
class Table;

enum class Channel { Wall, Team };

// The skeletons of the player's own messages.
QStringList WallSkeleton(const QString& game, const QString& password, const QString& race, const QString& now,
                         const std::optional<int>& turn);
QStringList TeamSkeleton(const QString& nick, const QString& race, const QString& now, const std::optional<int>& turn);

// The incoming message (the clipboard's text, or the given one) from the
// race selected in the races list (wall) or the member selected in the
// roster (team); its number.
int RecordIncomingMessage(Session& session, Channel channel);
int RecordIncomingMessage(Session& session, Channel channel, const QString& text, const QString& sender);
// The player's own new message from the skeleton; its number.
int NewOwnMessage(Session& session, Channel channel);
// "_w_" / "_t_" + RACEFROM + "_Turn_" + N + "_(" + date + ")_" + NUM + ".txt".
QString MessageExportName(const Session& session, Channel channel);
QString SaveMessageToExport(Session& session, Channel channel);
void SendMessage(Session& session, Channel channel);
void SaveAndSendMessage(Session& session, Channel channel);
void OpenMessageInEditor(Session& session, Channel channel);
void TransliterateMessage(Session& session, Channel channel);

// The nick field: every change is written to the game settings at once
// (trimmed); leaving an empty field puts YourRace into it. The text the
// field shows afterwards.
void NickTyped(Session& session, const QString& text);
QString NickLeft(Session& session, const QString& text);
// The player's nick in the game: the setting, or YourRace when it is empty.
QString PlayersNick(const Session& session);

// The same named from the command line: the game selected as a click would
// (so YourRace, its password and the nick are the game's); nothing after a
// message naming what is not there. The wall's sender must be a race of the
// game; a team sender need not be on the roster.
std::optional<int> RecordIncomingMessageFor(Session& session, Channel channel, const QString& game,
                                            const QString& sender, const QString& text);
std::optional<QStringList> NewOwnMessageFor(Session& session, Channel channel, const QString& game);

}  // namespace zunt
