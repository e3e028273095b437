#pragma once
// Recognising a report file by its first non-empty line, the name it is
// filed under in its race folder, and the entries of the turns list.
#include <QString>
#include <functional>
#include <optional>

namespace zunt {

class Dialogs;
struct FileHead;
class FolderNames;
class ReportLineReader;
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
// With skipBulletins, the identification line is the first of the file's
// first kBulletinLines lines that reads as one (a server may write a
// bulletin block before the report); the first non-empty line otherwise.
bool IdentifyReportFile(const QString& path, ReportLine& out, bool skipBulletins = false);
inline constexpr int kBulletinLines = 200;
// The same without skipBulletins from a file's head read already; nothing
// when the head ends before the first non-empty line does (the file must
// then be read on).
std::optional<bool> IdentifyReportHead(const FileHead& head, ReportLine& out);
// The same for a report's text already read (one written in UTF-8).
bool IdentifyReportText(QStringView text, ReportLine& out, bool skipBulletins = false);

// Reads on to the first of the reader's next kBulletinLines lines that
// names race and game as an identification line does, and reads it into
// out; its number among those lines (from 0), or none.
std::optional<int> FindReportLine(ReportLineReader& reader, ReportLine& out);

// A report of the server MSK: a file name whose base name is "GalRep".
bool IsServerMskName(const QString& fileName);

// The filed name by the naming rule alone: NNN-name, its extension made
// ".rep" when it is another (or none), or NNN-raceNNN.rep for a server-MSK
// report (base name "GalRep"); the name itself for a turn below 0.
QString PlainFiledName(const QString& source, const QString& race, int turn);
// A server-MSK report (base name "GalRep") whose filed name is taken in the
// race folder: filed as the next intermediate one (-1, -2 ...), under the
// same name (the import then asks before replacing), or left where it is.
enum class TakenName { NextIntermediate, SameName, Leave };
using TakenNameQuestion = std::function<TakenName(const QString& source, const QString& target)>;
// The window's question: OK files it as the next intermediate one.
TakenNameQuestion AskTakenName(Dialogs& dialogs);

// The filed name of a report in its race folder; nothing when the question
// answered Leave.
std::optional<QString> FiledReportName(const Workspace& workspace, const QString& source, const QString& game,
                                       const QString& race, int turn, const TakenNameQuestion& question);
// The same with the race folder's names listed once by the caller.
std::optional<QString> FiledReportName(const FolderNames& raceFolder, const QString& source, const QString& race,
                                       int turn, const TakenNameQuestion& question);

// "Turn=" + the turn padded to three digits.
QString TurnEntry(int turn);
int TurnOfEntry(const QString& entry);

}  // namespace zunt
