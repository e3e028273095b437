#pragma once
// A report as the game server writes it is Windows-1251, the code page of
// the whole workspace. One saved as UTF-8 (by a mail program or an editor)
// is told by its first bytes, read as UTF-8 and filed recoded.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

#include "app/file_routines.h"

namespace zunt {

// How much of a file tells its code page: the header and the status table,
// where the race names stand, lie well within it.
inline constexpr qsizetype kCodingSniffBytes = 64 * 1024;

// Valid UTF-8 holding more than ASCII; a character cut off at the end (the
// head of a longer file) is allowed.
bool LooksLikeUtf8(QByteArrayView head);

struct Utf8Report {
  QString text;       // as read, without a byte order mark
  QByteArray cp1251;  // the text in Windows-1251, when missing is empty
  QString missing;    // otherwise the first character Windows-1251 lacks
};
// The file's text when its head looks like UTF-8 and the whole of it is
// valid UTF-8; nothing otherwise (then it is Windows-1251), also when it
// cannot be read.
std::optional<Utf8Report> ReadUtf8Report(const QString& path);
// The same with the file's head read already (at least kCodingSniffBytes
// of it, or all): only a file told to be UTF-8 is read again, whole.
std::optional<Utf8Report> ReadUtf8Report(const QString& path, const FileHead& head);
// A report's text already decoded (one taken from a mail message), with its
// Windows-1251 bytes or the first character the code page lacks.
Utf8Report Cp1251Report(const QString& text);

// "в нем знак «★» (U+2605), которого нет в кодировке Windows-1251"
QString MissingCharacterText(const QString& character);

}  // namespace zunt
