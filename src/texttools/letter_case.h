#pragma once
// The program's own upper-casing: Latin a..z, Russian а..я and ё only,
// whatever the system locale says.
#include <QChar>
#include <QString>

namespace zunt {

void UpperChar(QChar& c);
void UpperText(QString& text);
QString UpperCopy(const QString& text);

// Names compared the way the program compares keys: equal after UpperCopy.
bool SameUpper(const QString& a, const QString& b);

}  // namespace zunt
