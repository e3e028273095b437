#pragma once
// Conversion of the 64 Russian letters (without Ё/ё) between Windows-1251
// and DOS code page 866. Strings hold the characters the bytes stand for in
// Windows-1251, so 866 text is shown as the 1251 characters of its bytes.
#include <QChar>
#include <QString>
#include <QStringList>

namespace zunt {

void To866Char(QChar& c);
void To866Text(QString& text);
void From866Char(QChar& c);
void From866Text(QString& text);

enum class Conversion { To866, To1251 };
// Converts every line in place; a null or empty list is left alone.
void ConvertLines(Conversion direction, QStringList* lines);

}  // namespace zunt
