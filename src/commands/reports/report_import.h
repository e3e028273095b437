#pragma once
// "Импорт Отчетов": every report of the import folder filed into the folder
// of its game and race.
#include <QList>
#include <QStringList>
#include <QString>
#include <functional>

#include "app/dialogs.h"
#include "reports/report_identification.h"

namespace zunt {

class Session;

struct ImportedFile {
  enum class Outcome {
    Filed,        // copied into the race folder and removed from the import folder
    NotReadable,  // cannot be opened or holds no non-empty line
    UnknownGame,  // not an identification line, or a game that is not in the list
    BadName,      // a game or race name that cannot be a folder name, or one the program uses itself
    NoFolder,     // the race's folder cannot be made (a file of that name is in the way)
    Unencodable,  // written in UTF-8 with a character Windows-1251 lacks
    Declined,     // a report of that name is there already and was kept
    CopyFailed,
    NotRemoved,   // filed, but the source could not be removed from the import folder
    WriteFailed,  // the copy could not be written (a full disk); the import ended here
    NotReached,   // the import was cancelled before this file
    MailMessage,  // a mail message or an mbox: what it carried was taken out by the unpacking
  };
  QString file;
  Outcome outcome = Outcome::NotReadable;
  QString detail;  // the filed path, or the message shown
};

struct ImportResult {
  QList<ImportedFile> files;
  bool cancelled = false;  // the first showing of the buffer, or Cancel at an overwrite question
  bool failed = false;     // a write failed: shown in an error box, and the import ended
  int Filed() const;
};

// Shows the import buffer with a message; true when closed with "OK". The
// window shows its dialog; the command line unpacks without questions.
using ImportBufferShowing = std::function<bool(const QString& message)>;

// How a report whose filed name is taken is settled: the window asks the
// player, the command line follows its flags.
struct ImportQuestions {
  TakenNameQuestion takenName;
  // A filed report of that name is there: Yes replaces it, No leaves the
  // source, Cancel ends the import.
  std::function<Dialogs::Answer(const QString& source, const QString& target)> replaceFiled;
  // A report of a game not in the list (asked once per game and import):
  // true creates the game and files the report.
  std::function<bool(const QString& game, const QString& file)> createGame;
  // A report filed into a game without races: true reads the game's race
  // list from it.
  std::function<bool(const QString& game, const QString& file)> readRaces;
  // Or-ed with the setting: reports may begin with a bulletin block.
  bool skipBulletins = false;
  // When not empty, only these files of the import folder are imported
  // (those a received message placed there).
  QStringList onlyFiles;
};
// The questions of the window, in its texts.
ImportQuestions AskingQuestions(Dialogs& dialogs);

ImportResult ImportReports(Session& session, const ImportBufferShowing& showBuffer);
ImportResult ImportReports(Session& session, const ImportBufferShowing& showBuffer, const ImportQuestions& questions);
// Files opened with the program ("Open with", zunt FILE…): copied into the
// import folder under free names, then imported as the menu's import does.
ImportResult ImportOpenedFiles(Session& session, const QStringList& files, const ImportBufferShowing& showBuffer);
// "Открыть папку !!Import": the folder the reports go into, in the file manager.
void OpenImportFolder(Session& session);
// "Искать строку отчета после бюллетеня", written when changed.
void SetSkipBulletins(Session& session, bool on);

}  // namespace zunt
