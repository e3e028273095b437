#pragma once
// "Импорт Отчетов": every report of the import folder filed into the folder
// of its game and race.
#include <QList>
#include <QString>
#include <functional>

namespace zunt {

class Session;

struct ImportedFile {
  enum class Outcome {
    Filed,        // copied into the race folder and removed from the import folder
    NotReadable,  // cannot be opened or holds no non-empty line
    UnknownGame,  // not an identification line, or a game that is not in the list
    BadName,      // a game or race name that cannot be a folder name
    Declined,     // a report of that name is there already and was kept
    CopyFailed,
    NotReached,   // the import was cancelled before this file
  };
  QString file;
  Outcome outcome = Outcome::NotReadable;
  QString detail;  // the filed path, or the message shown
};

struct ImportResult {
  QList<ImportedFile> files;
  bool cancelled = false;  // the first showing of the buffer, or Cancel at an overwrite question
};

// Shows the import buffer with a message; true when closed with "OK". The
// window shows its dialog; the command line unpacks without questions.
using ImportBufferShowing = std::function<bool(const QString& message)>;

ImportResult ImportReports(Session& session, const ImportBufferShowing& showBuffer);

}  // namespace zunt
