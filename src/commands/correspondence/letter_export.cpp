#include "commands/correspondence/letter_export.h"

#include "app/workspace.h"
#include "commands/correspondence/export_run.h"
#include "commands/games/games.h"
#include "commands/games/races.h"
#include "commands/session/session.h"
#include "correspondence/export_files.h"
#include "database/fields.h"
#include "database/stored_records.h"

namespace zunt {

using namespace fields;

std::optional<QStringList> ExportLettersFor(Session& s, const QString& game, const std::optional<QString>& race,
                                            const ExportedFiles::Told& told) {
  const Store& store = s.OpenStore();
  Tables& t = s.tables;
  // The game's name as stored: the letters are filtered by it, as the list
  // of the selected game is.
  QString stored;
  {
    StoredRecords games(store, t.games.Def(), {{kGame, game}}, kGame);
    if (!games.Next()) {
      s.dialogs.Message(UnknownGameText(game));
      return std::nullopt;
    }
    stored = games.Text(kGame);
  }
  StoredRecords::Filter letters{{kGame, stored}};
  // The whole game as its list shows it with the race filter off; one
  // correspondence as with the filter on.
  QString order = kRaceOwn;
  if (race) {
    StoredRecords races(store, t.races.Def(), {{kGame, stored}, {kRace, *race}}, kRace);
    if (!races.Next()) {
      s.dialogs.Message(QStringLiteral("Раса = \"") + *race + QStringLiteral("\" не найдена"));
      return std::nullopt;
    }
    letters << QPair<QString, QVariant>{kRaceOwn, YourRaceOfGame(s, stored)}
            << QPair<QString, QVariant>{kRaceSlave, races.Text(kRace)};
    order = kNum;
  }
  const QString folder = s.workspace.ProgramSubFolder(kExportFolder);
  StoredRecords rows(store, t.mails.Def(), letters, order);
  return RunExport(s, [&](ExportedFiles& written) {
    while (rows.Next()) ExportLetterFile(rows, folder, written);
  }, told);
}

}  // namespace zunt
