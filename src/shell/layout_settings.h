#pragma once
// The panel sizes of the main window in "PROPERTY_PRG" of Zunt.ini.
#include <QList>
#include <QString>

namespace zunt {

// The nine sizes in their order, missing ones at their defaults.
QList<int> ReadLayout(const QString& iniFile);
// Whether the file holds any of the nine sizes (none on a first start and
// after the reset).
bool HasStoredLayout(const QString& iniFile);
void WriteLayout(const QString& iniFile, const QList<int>& sizes);
// "Настройки внешнего вида программы - по умолчанию": the section goes, so
// the next read gives the defaults.
void ResetLayout(const QString& iniFile);

}  // namespace zunt
