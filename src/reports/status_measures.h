#pragma once
// What the history of a game's status tables shows: the measures, one
// series of a measure per race, the ranks of the latest turn, and the
// tables the command line prints and the charts page saves.
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <optional>

#include "reports/status_rows.h"

namespace zunt {

enum class Measure { Population, Industry, Planets, Drive, Weapons, Shields, Cargo, Votes, Military };

// In the order of the page's selector.
QList<Measure> AllMeasures();
// "население", ..., "военный потенциал".
QString MeasureName(Measure m);
// What the measure is, for the selector's tooltip.
QString MeasureHint(Measure m);
// A measure named on the command line: its name, its column's header (D,
// W, S, C, P, I, #, V) or "M" for the military potential; any letter case.
std::optional<Measure> MeasureFromWord(const QString& word);
std::optional<double> MeasureValue(const StatusRow& row, Measure m);
// Planets as a whole number, the rest with two decimals as the table writes them.
QString ValueText(Measure m, double value);

// The rows of a game's reports, one per turn and race, in turn order and
// each turn in its table's order.
struct GameHistory {
  QList<StatusRow> rows;
  QStringList ownRaces;  // the owners of the game's filed reports
  int disagreements = 0;  // rows of later reports whose figures differed from the kept ones
  QList<int> Turns() const;
  // The races in the order they first appear.
  QStringList Races() const;
};

struct RaceSeries {
  QString race;
  bool own = false;
  bool dead = false;  // dead at its latest turn
  QList<QPointF> points;  // turn, value
  QStringList tips;       // "race, ход N: value" of each point
};
QList<RaceSeries> SeriesOf(const GameHistory& history, Measure m);

struct RankRow {
  int rank = 0;
  QString race;
  double value = 0;
  std::optional<double> change;  // since the base turn
  std::optional<int> rankChange;  // places gained since the base turn
  bool own = false;
  bool dead = false;
};
// The races of the latest turn ranked by the measure, highest first, with
// the change since the latest turn at least `since` turns earlier.
QList<RankRow> RanksOf(const GameHistory& history, Measure m, int since);
// The turn the ranks compare with; nothing when no turn is that early.
std::optional<int> RankBaseTurn(const GameHistory& history, int since);

// The ranks as the page's table shows them: "Место", "Раса", the measure,
// "За N ход." (the change, signed) and "Места" (places gained, signed).
QList<QStringList> RankTable(const GameHistory& history, Measure m, int since);

// A header row and the data rows. Without a measure, one row per race and
// turn with every column ("Races", "Turn", "D", ... "#", "R", "V"); with
// one, one row per turn and a column per race. `race` (case-blind) keeps
// one race; empty keeps all.
QList<QStringList> HistoryTable(const GameHistory& history, std::optional<Measure> m, const QString& race = {});
// RFC 4180: fields with a comma, quote or line end quoted; lines end in LF.
QString CsvText(const QList<QStringList>& table);
QString TabText(const QList<QStringList>& table);

}  // namespace zunt
