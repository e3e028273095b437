#pragma once
// Filling a game's race list from a report's "Status of Players" table.

namespace zunt {

class Session;

// "Список рас обновить из последнего отчета": adds the races the latest
// report of the selected race lists and marks the dead ones.
void UpdateRacesFromLatestReport(Session& session);
// "Список рас прочитать из отчета": replaces the race list by that of a
// chosen report.
void ReadRacesFromReport(Session& session);

}  // namespace zunt
