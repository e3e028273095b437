#pragma once
// The history of the "Status of Players" tables of a game's filed reports,
// kept in the store: filled as each report is filed, once for the reports
// filed before (with a progress bar), and emptied of a report or a game
// that is deleted.
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

#include "reports/status_measures.h"

namespace zunt {

class Session;

// A report just filed (or filed again under its name): its rows replace
// those it gave before.
void RecordFiledReport(Session& session, const QString& game, const QString& path);
// The same for many (game, path) pairs, read on worker threads and written
// in their order, in one transaction.
void RecordFiledReports(Session& session, const QList<QPair<QString, QString>>& reports);
// A filed report about to be replaced: its rows go now, so that a kill
// before the new one's rows are written leaves it to the catch-up, which
// reads the reports the history lacks.
void ForgetReplacedReport(Session& session, const QString& game, const QString& path);
// A report deleted: its rows go, and the other reports of its turn give
// theirs in its place.
void ForgetFiledReport(Session& session, const QString& game, const QString& path);
// A game deleted: all of its history goes.
void ForgetGameHistory(Session& session, const QString& game);
// Reads in the game's reports the history does not hold yet and drops
// those no longer on disk; a progress bar while reports are read. Nothing
// on a store opened for reading.
void BringHistoryUpToDate(Session& session, const QString& game);
// The game's history, brought up to date first. A store opened for reading
// whose history is behind the reports on disk gives the history read from
// the reports themselves.
GameHistory ReadGameHistory(Session& session, const QString& game);
// The history of a game named on the command line, its table kept to one
// race when one is named (case-blind); nothing after "Такая игра ... не
// найдена !" or "Раса = ... не найдена".
std::optional<QList<QStringList>> HistoryTableFor(Session& session, const QString& game,
                                                  std::optional<Measure> measure, const QString& race);

}  // namespace zunt
