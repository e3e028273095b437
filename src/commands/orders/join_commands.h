#pragma once
// The join list of the page "JoinReports" (the races whose latest reports
// the game client joins into one) and the joined start of the client.
#include <QString>
#include <QStringList>
#include <optional>

namespace zunt {

class Session;

// "Положить в список для объединения отчетов": the current race, last.
// Reads the join list of the selected game anew (a click on the notebook).
void ReadJoinList(Session& session);
void AddRaceToJoinList(Session& session);
// "Удалить расу из списка"
void RemoveJoinListEntry(Session& session, int index);
// "Очистить список"
void ClearJoinList(Session& session);

// The latest report of the race (exact name) among the selected game's
// races, its path appended as the client must see it; false when the race
// is not there or has no report. Moves the races cursor to it.
bool AppendLatestReport(Session& session, QStringList& list, const QString& race);

// "Объединить отчеты по списку рас (главная раса - текущая)", or a
// double-click on the list: the entry at index is the main race.
void JoinReports(Session& session, int index);

// "~ListRep.!!!" in the program folder.
QString JoinListFile(const Session& session);

// The command-line form, on any game without moving the window's cursors:
// writes the list file and "OrderDirectory" of the main race (the first
// entry of that name); the lines written, or nothing after a message.
std::optional<QStringList> WriteJoinListFor(Session& session, const QString& game, const QString& mainRace);

}  // namespace zunt
