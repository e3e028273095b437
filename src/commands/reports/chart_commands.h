#pragma once
// The commands of the page "Графики": the history of the selected game, and
// the chart saved as a picture or its figures as a spreadsheet table.
#include <QByteArray>
#include <QString>

#include "reports/status_measures.h"

namespace zunt {

class Session;

// The selected game's history (read in first where it lags the reports).
GameHistory SelectedGameHistory(Session& session);
// "Сохранить как PNG": the picture written where the player chooses.
void SaveChartPicture(Session& session, Measure measure, const QByteArray& png);
// "Сохранить как CSV": the measure's table, a column a race.
void SaveChartTable(Session& session, Measure measure, const GameHistory& history);
// The text of the page when there is nothing to draw; empty when there is.
QString NothingToDrawText(const GameHistory& history);
// The status line under the table.
QString HistoryStatusText(const GameHistory& history);

}  // namespace zunt
