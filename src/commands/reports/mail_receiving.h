#pragma once
// "zunt receive": one message from a mail filter, its reports filed as the
// import files them, or its text recorded as a letter of a known race.
#include <QByteArray>
#include <QString>
#include <optional>

#include "commands/reports/report_import.h"

namespace zunt {

class Session;

struct ReceiveOptions {
  bool createGames = false;
  // The sender named by the caller ("--letter GAME RACE").
  std::optional<std::pair<QString, QString>> letterFrom;
};

struct Received {
  enum class Kind {
    NothingForZunt,  // no report, archive or letter of a known race; nothing written
    Refused,         // reports of games not in the list; nothing written
    TakenBefore,     // the same message was taken already
    Reports,         // reports placed into the import folder and imported
    Letter,          // recorded as an incoming letter
  };
  Kind kind = Kind::NothingForZunt;
  ImportResult import;
  int letter = 0;            // the letter's number
  int alreadyFiled = 0;      // reports found filed with the same bytes
};

// Messages go to the session's dialogs. Throws FileError when a file
// cannot be written.
Received ReceiveMessage(Session& session, const QByteArray& message, const ImportQuestions& questions,
                        const ReceiveOptions& options);

}  // namespace zunt
