#pragma once
// Recognising a report file by its first non-empty line, the name it is
// filed under in its race folder, and the entries of the turns list.
#include <QString>

namespace zunt {

class Dialogs;
class Workspace;

struct ReportLine {
  QString race, game;
  int turn = -1;
  QString fullDate, shortDate;
};

// False only for a line that is empty after trimming spaces; a line that is
// not an identification line gives true with nothing read.
bool ReadReportLine(const QString& line, ReportLine& out);
// True when the file opens and holds a non-empty line; out is filled only
// when that first line is an identification line. Throws FileError on a
// read error in the middle of the file.
bool IdentifyReportFile(const QString& path, ReportLine& out);

// The filed name by the naming rule alone: NNN-name, or NNN-raceNNN.rep
// for a server-MSK report (base name "GalRep"); the name itself for a
// turn below 0.
QString PlainFiledName(const QString& source, const QString& race, int turn);
// The filed name of a report. A server-MSK report (base name "GalRep")
// whose name is taken asks whether to file it as the next intermediate one.
QString FiledReportName(const Workspace& workspace, Dialogs& dialogs, const QString& source,
                        const QString& game, const QString& race, int turn);

// "Turn=" + the turn padded to three digits.
QString TurnEntry(int turn);
int TurnOfEntry(const QString& entry);

}  // namespace zunt
