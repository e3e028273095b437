#pragma once
// Windows-1251 is the code page of every file the program reads or writes.
#include <QByteArray>
#include <QChar>
#include <QString>
#include <optional>

namespace zunt {

// Decodes Windows-1251 bytes; every byte 0..255 maps to one character and back.
QString DecodeCp1251(const QByteArray& bytes);
// Encodes to Windows-1251; characters the code page lacks become '?'. Files
// are written through EncodeTextFile, which never loses one silently.
QByteArray EncodeCp1251(const QString& text);

// Where the text first holds a character Windows-1251 lacks, and that
// character (both halves of a surrogate pair); nothing when it fits.
struct MissingCharacter {
  qsizetype at = 0;
  QString character;
};
std::optional<MissingCharacter> FirstCharacterNotInCp1251(const QString& text);
// "знак «★» (U+2605), которого нет в кодировке Windows-1251"
QString NotInCp1251Text(const QString& character);

// The byte a character stands for in Windows-1251, if it has one.
std::optional<unsigned char> Cp1251Byte(QChar c);
// The character of a Windows-1251 byte.
QChar Cp1251Char(unsigned char byte);

}  // namespace zunt
