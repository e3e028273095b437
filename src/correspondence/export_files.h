#pragma once
// One letter, wall message, team message or treaty as one text file, and
// the team roster file.
#include <QString>

namespace zunt {

class Locale;
class Table;
class Clock;

// The descriptive file name of the current record (with ".txt").
QString LetterFileName(const Table& mails);
QString WallFileName(const Table& wall);
QString TeamFileName(const Table& team);
QString TreatyFileName(const Table& treaties);

// Write the current record into folder (ending in '/'); the path written.
// A name the file system cannot take fails with FileError.
QString ExportLetterFile(const Table& mails, const QString& folder);
QString ExportWallFile(const Table& wall, const QString& folder);
QString ExportTeamFile(const Table& team, const QString& folder);
QString ExportTreatyFile(const Table& treaties, const QString& folder);

// "ListTeam.txt" of the roster's records, when there are any. Moves the
// roster's cursor.
void WriteTeamList(Table& roster, const QString& game, const QString& now, const QString& folder);

}  // namespace zunt
