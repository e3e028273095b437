#pragma once
// Letter templates: the default template and the race-template file.
#include <QString>
#include <QStringList>

namespace zunt {

class Workspace;

// The ten lines a new game receives as its letter template.
QStringList DefaultLetterTemplate();

// race + "_Letter.txt" in "!!SYS" of the race folder.
QString RaceTemplateFile(const Workspace& workspace, const QString& game, const QString& race);
// Writes the race-template file, creating the game folder and the race's
// "!!ORD" and "!!SYS" folders. Throws FileError or MyInvalid (bad names).
void SaveRaceTemplateFile(const Workspace& workspace, const QString& game, const QString& race,
                          const QStringList& lines);

}  // namespace zunt
