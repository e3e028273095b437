#pragma once
// The text of a letter handed over by a mail filter or typed by the player.
#include <QByteArray>
#include <QString>

namespace zunt {

// A whole mail message (an mbox "From " line may stand first) gives its
// decoded body; anything else is plain text, UTF-8 when valid, otherwise
// Windows-1251. A first "#mail"/"#galaxy" line with a password is dropped
// and line ends become LF, without blank lines at the end. Empty when
// nothing is left.
QString LetterInputText(const QByteArray& input);
// The same cleaning of a text already decoded (a message's body): the
// password line dropped, LF line ends, no blank lines at the end.
QString LetterText(const QString& decoded);

// Letters, wall and team messages are at most this long, in UTF-8 or in the
// bytes received: a longer one is refused before it is read whole.
inline constexpr qint64 kLetterSizeLimit = 4 * 1024 * 1024;
// "Письмо больше 4 МБ — не записано"
QString LetterTooLargeText();
bool IsLetterTooLarge(QStringView text);

}  // namespace zunt
