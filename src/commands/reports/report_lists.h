#pragma once
// The reports and turns of the selected race, and the commands of the
// report list.
#include <QString>

namespace zunt {

class Session;

// The race-folder part of refreshing a race: its reports, its turns file,
// and the selection of its latest report.
void LoadRaceReports(Session& session);
// Selecting a report: its turn becomes the current one; a newer turn
// advances the game's turn and date and is added to the turns list.
void SelectReport(Session& session, int index);
// The selected game's turn and date become the report's when it is later.
void AdvanceGameTurn(Session& session, int turn, const QString& shortDate);
// Selecting a turn: the order list of that turn.
void SelectTurn(Session& session, int index);
// The reports "*.rep" of a race folder, sorted without regard to case: the
// last is the latest.
QStringList ReportFiles(const QString& raceFolder);
// After work elsewhere (handed over from the command line): the race's
// reports, turns and orders read again from its folder, each list keeping
// its selected item and the editor its text; the race's first reports are
// shown as on choosing the race.
void RereadRaceListsInPlace(Session& session);
// Full path of the selected report, empty when none.
QString SelectedReportPath(const Session& session);

// "Обновить на экране"
void RereadReports(Session& session);
// "Отчет Удалить"
void DeleteSelectedReport(Session& session);
// "Отчет запустить"
void OpenReportInClient(Session& session);
// "Текст отчета (посмотреть в NotePad)"
void ViewReportText(Session& session);

}  // namespace zunt
