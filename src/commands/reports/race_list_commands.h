#pragma once
// Filling a game's race list from a report's "Status of Players" table.
#include <QString>

namespace zunt {

class Session;

// "Список рас обновить из последнего отчета": adds the races the latest
// report of the selected race lists and marks the dead ones.
void UpdateRacesFromLatestReport(Session& session);
// "Список рас прочитать из отчета": the race list becomes that of a chosen
// report; races it lists keep what is known of them, the others go.
void ReadRacesFromReport(Session& session);
// The same from that report, of the selected game; with skipBulletins its
// header may follow a bulletin block whatever the setting says.
void ReadRacesFromReportFile(Session& session, const QString& file, bool skipBulletins = false);

}  // namespace zunt
