/*
 * Turns a game's status rows into what is charted and printed: a series per race, ranks at the
 * latest turn, and tables of text. Apart from the table with every column, values come from
 * MeasureValue, and a row without the value is left out and not counted as zero. RanksOf sorts the
 * latest turn and an earlier base turn with ValuesAt and compares the two; RankTable and
 * HistoryTable turn results into cells, which CsvText or TabText can join. The functions keep no
 * state, but they need the rows of the history in turn order.
 */
#include "reports/status_measures.h"

#include <QHash>
#include <QSet>
#include <algorithm>

#include "texttools/letter_case.h"

namespace zunt {
namespace {

struct MeasureInfo {
  Measure measure;
  const char* name;
  const char* word;  // on the command line
  const char* hint;
};

// Info uses the enum value as the index, so the entries must stand in the order of Measure.
// AllMeasures returns the same order.
const MeasureInfo kMeasures[] = {
    {Measure::Population, "население", "P", "население (P)"},
    {Measure::Industry, "промышленность", "I", "промышленность (I)"},
    {Measure::Planets, "планеты", "#", "число планет (#)"},
    {Measure::Drive, "двигатели", "D", "технология двигателей (D)"},
    {Measure::Weapons, "оружие", "W", "технология оружия (W)"},
    {Measure::Shields, "защита", "S", "технология защиты (S)"},
    {Measure::Cargo, "грузоподъемность", "C", "технология грузоподъемности (C)"},
    {Measure::Votes, "голоса", "V", "голоса (V)"},
    {Measure::Military, "военный потенциал", "M", "военный потенциал = I × (W + S)"},
};

const MeasureInfo& Info(Measure m) { return kMeasures[int(m)]; }

// Votes and Military both reach the return after the switch. MeasureValue handles Military before
// it calls this, so there only Votes does.
Figure FigureOf(Measure m) {
  switch (m) {
    case Measure::Population: return Figure::Population;
    case Measure::Industry: return Figure::Industry;
    case Measure::Planets: return Figure::Planets;
    case Measure::Drive: return Figure::Drive;
    case Measure::Weapons: return Figure::Weapons;
    case Measure::Shields: return Figure::Shields;
    case Measure::Cargo: return Figure::Cargo;
    case Measure::Votes:
    case Measure::Military: break;
  }
  return Figure::Votes;
}

// A missing figure becomes an empty cell, which keeps it distinct from a real zero.
QString Number(const std::optional<double>& v, Figure f) {
  if (!v) return {};
  return f == Figure::Planets ? QString::number(qint64(*v)) : QString::number(*v, 'f', 2);
}

bool SameRace(const QString& a, const QString& b) { return UpperCopy(a) == UpperCopy(b); }

}  // namespace

QList<Measure> AllMeasures() {
  QList<Measure> all;
  for (const MeasureInfo& i : kMeasures) all << i.measure;
  return all;
}

QString MeasureName(Measure m) { return QString::fromUtf8(Info(m).name); }
QString MeasureHint(Measure m) { return QString::fromUtf8(Info(m).hint); }

// The name is matched in any letter case by raising both sides. The short words are stored in
// capitals already, so only the typed word needs raising.
std::optional<Measure> MeasureFromWord(const QString& word) {
  const QString w = UpperCopy(word.trimmed());
  for (const MeasureInfo& i : kMeasures)
    if (w == UpperCopy(QString::fromUtf8(i.name)) || w == QString::fromUtf8(i.word)) return i.measure;
  return std::nullopt;
}

std::optional<double> MeasureValue(const StatusRow& row, Measure m) {
  if (m != Measure::Military) return row.Value(FigureOf(m));
  // All three figures must be present; one missing leaves the potential unknown. With I = 100, W =
  // 2 and S = 1.5 the value is 100 × 3.5 = 350.
  const auto i = row.Value(Figure::Industry), w = row.Value(Figure::Weapons), s = row.Value(Figure::Shields);
  if (!i || !w || !s) return std::nullopt;
  return *i * (*w + *s);
}

QString ValueText(Measure m, double value) {
  return m == Measure::Planets ? QString::number(qint64(value)) : QString::number(value, 'f', 2);
}

// Compares each row only with the last turn taken, so the rows of a turn must stand together: 1,
// 1, 2 gives 1, 2, but 1, 2, 1 would list turn 1 twice.
QList<int> GameHistory::Turns() const {
  QList<int> turns;
  for (const StatusRow& r : rows)
    if (turns.isEmpty() || turns.last() != r.turn) turns << r.turn;
  return turns;
}

QStringList GameHistory::Races() const {
  QStringList races;
  // The set answers whether a race was met, while the list keeps the order of first appearance.
  QSet<QString> seen;
  for (const StatusRow& r : rows)
    if (!seen.contains(r.race)) {
      seen.insert(r.race);
      races << r.race;
    }
  return races;
}

QList<RaceSeries> SeriesOf(const GameHistory& history, Measure m) {
  QList<RaceSeries> series;
  // Position of each race in the series list. Races() is built from the same rows, so every row
  // finds its race here.
  QHash<QString, qsizetype> at;
  for (const QString& race : history.Races()) {
    at.insert(race, series.size());
    RaceSeries s;
    s.race = race;
    s.own = history.ownRaces.contains(race);
    series << s;
  }
  for (const StatusRow& r : history.rows) {
    RaceSeries& s = series[at.value(r.race)];
    // Set on every row, before the value is checked, so the latest row decides even when it lacks
    // the measure.
    s.dead = r.dead;
    const auto v = MeasureValue(r, m);
    // Skips the point and its tip together, so both lists keep the same length and index.
    if (!v) continue;
    s.points << QPointF(r.turn, *v);
    s.tips << QStringLiteral("%1, ход %2: %3").arg(r.written).arg(r.turn).arg(ValueText(m, *v));
  }
  return series;
}

// Turns rise, so the last one that passes the test is the closest. With turns 1, 3, 6, 10 and
// since = 5 the limit is 5 and the base is turn 3; with since = 0 the base is the latest turn
// itself.
std::optional<int> RankBaseTurn(const GameHistory& history, int since) {
  const QList<int> turns = history.Turns();
  if (turns.isEmpty()) return std::nullopt;
  std::optional<int> base;
  for (int t : turns)
    if (t <= turns.last() - since) base = t;
  return base;
}

namespace {

// Race -> value at one turn, and race -> place among them.
struct TurnValues {
  QHash<QString, double> values;
  QHash<QString, int> places;
};

// Rows without the measure get neither a value nor a place. The pointers put into rows lead into
// history.rows, so they hold only while that list is alive and unchanged.
TurnValues ValuesAt(const GameHistory& history, Measure m, int turn, QList<const StatusRow*>* rows = nullptr) {
  TurnValues tv;
  QList<QPair<QString, double>> order;
  for (const StatusRow& r : history.rows) {
    if (r.turn != turn) continue;
    const auto v = MeasureValue(r, m);
    if (!v) continue;
    tv.values.insert(r.race, *v);
    order << QPair<QString, double>{r.race, *v};
    if (rows) *rows << &r;
  }
  // Equal values keep the table's order.
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  // Places run on without sharing: values 50, 50, 30 get places 1, 2, 3.
  for (qsizetype i = 0; i < order.size(); ++i) tv.places.insert(order[i].first, int(i) + 1);
  return tv;
}

}  // namespace

QList<RankRow> RanksOf(const GameHistory& history, Measure m, int since) {
  const QList<int> turns = history.Turns();
  if (turns.isEmpty()) return {};
  QList<const StatusRow*> latestRows;
  const TurnValues latest = ValuesAt(history, m, turns.last(), &latestRows);
  const std::optional<int> baseTurn = RankBaseTurn(history, since);
  const TurnValues base = baseTurn ? ValuesAt(history, m, *baseTurn) : TurnValues{};
  QList<RankRow> ranks;
  // Only races with a value at the latest turn are ranked; one that has dropped out of the table
  // does not appear.
  for (const StatusRow* r : latestRows) {
    RankRow row;
    row.race = r->race;
    row.value = latest.values.value(r->race);
    row.rank = latest.places.value(r->race);
    row.own = history.ownRaces.contains(r->race);
    row.dead = r->dead;
    // A race without a value at the base turn keeps both changes empty, which the table shows as
    // blank cells and not as 0.
    if (baseTurn && base.values.contains(r->race)) {
      row.change = row.value - base.values.value(r->race);
      // Old place minus new place, so climbing is positive: from place 5 to place 2 gives 3.
      row.rankChange = base.places.value(r->race) - row.rank;
    }
    ranks << row;
  }
  std::sort(ranks.begin(), ranks.end(), [](const RankRow& a, const RankRow& b) { return a.rank < b.rank; });
  return ranks;
}

namespace {

// Negative text brings its own minus and zero gets no sign. The sign follows the unrounded value,
// so 0.001 is shown as "+0.00".
QString Signed(double v, const QString& text) { return v > 0 ? u'+' + text : text; }

}  // namespace

QList<QStringList> RankTable(const GameHistory& history, Measure m, int since) {
  const std::optional<int> base = RankBaseTurn(history, since);
  const QString change = base ? QStringLiteral("С хода %1").arg(*base) : QStringLiteral("Изменение");
  QList<QStringList> table{{QStringLiteral("Место"), QStringLiteral("Раса"), MeasureName(m), change, QStringLiteral("Места")}};
  for (const RankRow& r : RanksOf(history, m, since))
    table << QStringList{QString::number(r.rank), r.dead ? r.race + QStringLiteral("_RIP") : r.race,
                         ValueText(m, r.value), r.change ? Signed(*r.change, ValueText(m, *r.change)) : QString(),
                         r.rankChange ? Signed(*r.rankChange, QString::number(*r.rankChange)) : QString()};
  return table;
}

QList<QStringList> HistoryTable(const GameHistory& history, std::optional<Measure> m, const QString& race) {
  QStringList races;
  // An unmatched race leaves this list empty, and the table then has no race data. Later
  // comparisons can be exact because these names come from the rows themselves.
  for (const QString& r : history.Races())
    if (race.isEmpty() || SameRace(r, race)) races << r;
  QList<QStringList> table;
  if (!m) {
    table << QStringList{QStringLiteral("Races"), QStringLiteral("Turn"), QStringLiteral("D"), QStringLiteral("W"),
                         QStringLiteral("S"),     QStringLiteral("C"),    QStringLiteral("P"), QStringLiteral("I"),
                         QStringLiteral("#"),     QStringLiteral("R"),    QStringLiteral("V")};
    // Groups the lines by race in order of first appearance; within a race they follow the turn
    // order of the rows.
    for (const QString& name : races)
      for (const StatusRow& r : history.rows) {
        if (r.race != name) continue;
        QStringList line{r.written, QString::number(r.turn)};
        for (Figure f : {Figure::Drive, Figure::Weapons, Figure::Shields, Figure::Cargo, Figure::Population,
                         Figure::Industry, Figure::Planets})
          line << Number(r.Value(f), f);
        line << r.relation << Number(r.Value(Figure::Votes), Figure::Votes);
        table << line;
      }
    return table;
  }
  table << (QStringList{QStringLiteral("Turn")} + races);
  QHash<QString, qsizetype> column;
  // Column 0 holds the turn, so the first race goes to column 1.
  for (qsizetype i = 0; i < races.size(); ++i) column.insert(races[i], i + 1);
  for (int turn : history.Turns()) {
    // Starts with empty cells, so a race without a row or value at this turn stays blank and the
    // columns stay aligned.
    QStringList line(races.size() + 1);
    line[0] = QString::number(turn);
    for (const StatusRow& r : history.rows) {
      if (r.turn != turn || !column.contains(r.race)) continue;
      if (const auto v = MeasureValue(r, *m)) line[column.value(r.race)] = ValueText(*m, *v);
    }
    table << line;
  }
  return table;
}

QString CsvText(const QList<QStringList>& table) {
  QString text;
  for (const QStringList& row : table) {
    QStringList fields;
    for (QString f : row) {
      if (f.contains(u',') || f.contains(u'"') || f.contains(u'\n') || f.contains(u'\r')) {
        // Inner quotes are doubled before the outer pair is added, otherwise the outer pair would
        // be doubled too. The field a"b becomes "a""b".
        f.replace(u'"', QStringLiteral("\"\""));
        f = u'"' + f + u'"';
      }
      fields << f;
    }
    text += fields.join(u',') + u'\n';
  }
  return text;
}

QString TabText(const QList<QStringList>& table) {
  QString text;
  for (const QStringList& row : table) text += row.join(u'\t') + u'\n';
  return text;
}

}  // namespace zunt
