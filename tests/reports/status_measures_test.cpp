// The measures of the history, its series, ranks and printed tables.
#include <gtest/gtest.h>

#include "reports/status_measures.h"

namespace zunt {
namespace {

// Row puts population and industry before weapons and shields in its arguments. Drive and cargo
// stay 1 and planets 3 in each row, and no votes figure is set, so the V column prints empty.
StatusRow Row(const char* race, int turn, double pop, double ind, double w, double s, bool dead = false,
              int position = 0) {
  StatusRow r;
  r.race = QString::fromUtf8(race);
  // A dead race carries the mark only in written; race keeps the bare name, by which its rows
  // before and after its death join into one series.
  r.written = dead ? r.race + QStringLiteral("_RIP") : r.race;
  r.dead = dead;
  r.turn = turn;
  r.position = position;
  r.figures[int(Figure::Drive)] = 1.0;
  r.figures[int(Figure::Weapons)] = w;
  r.figures[int(Figure::Shields)] = s;
  r.figures[int(Figure::Cargo)] = 1.0;
  r.figures[int(Figure::Population)] = pop;
  r.figures[int(Figure::Industry)] = ind;
  r.figures[int(Figure::Planets)] = 3;
  r.relation = QStringLiteral("War");
  return r;
}

// Two turns, 1 and 3, with a gap at 2, so looking back one turn or two lands on the same base. The
// name with a comma forces quoting in the CSV, and that race is dead by turn 3.
GameHistory ThreeRaces() {
  GameHistory h;
  // By population turn 1 ranks Vega 200, Orion 100, Lyra 50, and turn 3 ranks Orion 300, Vega 210,
  // Lyra 0. The first two swap places, which gives the rank changes their signs.
  h.rows = {Row("Orion", 1, 100, 50, 1, 1, false, 0),    Row("Vega", 1, 200, 80, 1.5, 1, false, 1),
            Row("Lyra, Major", 1, 50, 10, 1, 1, false, 2), Row("Orion", 3, 300, 90, 2, 1, false, 0),
            Row("Vega", 3, 210, 85, 1.5, 1, false, 1),     Row("Lyra, Major", 3, 0, 0, 1, 1, true, 2)};
  h.ownRaces = {QStringLiteral("Orion")};
  return h;
}

TEST(StatusMeasures, AMeasureIsNamedByItsWordItsHeaderOrM) {
  const struct {
    const char* word;
    std::optional<Measure> measure;
  } cases[] = {{"население", Measure::Population}, {"ПРОМЫШЛЕННОСТЬ", Measure::Industry}, {"#", Measure::Planets},
               {"d", Measure::Drive},                {"W", Measure::Weapons},              {"s", Measure::Shields},
               {"C", Measure::Cargo},                {"v", Measure::Votes},                {"m", Measure::Military},
               {"военный потенциал", Measure::Military}, {"x", std::nullopt},             {"", std::nullopt}};
  // Case does not matter, in Cyrillic or in Latin letters. An unknown or empty word gives no
  // measure.
  for (const auto& c : cases) EXPECT_EQ(MeasureFromWord(QString::fromUtf8(c.word)), c.measure) << c.word;
  EXPECT_EQ(AllMeasures().size(), 9);
  EXPECT_EQ(MeasureHint(Measure::Military), QStringLiteral("военный потенциал = I × (W + S)"));
}

TEST(StatusMeasures, MilitaryPotentialIsIndustryTimesWeaponsAndShields) {
  const StatusRow r = Row("Vega", 1, 200, 80, 1.5, 1);
  // 80 × (1.5 + 1) = 200.
  EXPECT_EQ(MeasureValue(r, Measure::Military), 200.0);
  StatusRow missing = r;
  // A missing factor leaves the potential without a value instead of counting as zero.
  missing.figures[int(Figure::Shields)].reset();
  EXPECT_FALSE(MeasureValue(missing, Measure::Military).has_value());
  // Planets print as a whole number, population rounded to two decimals.
  EXPECT_EQ(ValueText(Measure::Planets, 3), QStringLiteral("3"));
  EXPECT_EQ(ValueText(Measure::Population, 1880.486), QStringLiteral("1880.49"));
}

TEST(StatusMeasures, SeriesAreOneLineARaceWithOwnAndDeadMarked) {
  const QList<RaceSeries> series = SeriesOf(ThreeRaces(), Measure::Population);
  ASSERT_EQ(series.size(), 3);
  EXPECT_EQ(series[0].race, QStringLiteral("Orion"));
  EXPECT_TRUE(series[0].own);
  // Points are (turn, value); the gap at turn 2 gets no point of its own.
  EXPECT_EQ(series[0].points, (QList<QPointF>{{1, 100}, {3, 300}}));
  EXPECT_EQ(series[0].tips, (QStringList{QStringLiteral("Orion, ход 1: 100.00"), QStringLiteral("Orion, ход 3: 300.00")}));
  EXPECT_FALSE(series[1].own);
  EXPECT_TRUE(series[2].dead);
  // Tips show the name as written in the report, mark included.
  EXPECT_EQ(series[2].tips.last(), QStringLiteral("Lyra, Major_RIP, ход 3: 0.00"));
}

// Ranked at the latest turn; the change since the latest turn at least N
// earlier, nothing when there is none.
TEST(StatusMeasures, RanksShowTheChangeSinceNTurns) {
  const GameHistory h = ThreeRaces();
  QList<RankRow> ranks = RanksOf(h, Measure::Population, 2);
  ASSERT_EQ(ranks.size(), 3);
  EXPECT_EQ(ranks[0].race, QStringLiteral("Orion"));
  EXPECT_EQ(ranks[0].rank, 1);
  EXPECT_EQ(ranks[0].change, 200.0);
  // The rank change is the old rank less the new, so a climb is positive: Orion 2 - 1 = 1, Vega 1
  // - 2 = -1.
  EXPECT_EQ(ranks[0].rankChange, 1);
  EXPECT_EQ(ranks[1].race, QStringLiteral("Vega"));
  EXPECT_EQ(ranks[1].rankChange, -1);
  // A dead race is still ranked, here with 0 - 50.
  EXPECT_EQ(ranks[2].change, -50.0);
  EXPECT_TRUE(ranks[2].dead);
  EXPECT_EQ(RankBaseTurn(h, 2), 1);
  // One turn back from 3 asks for turn 2 or earlier, and turn 1 is the latest there is.
  EXPECT_EQ(RankBaseTurn(h, 1), 1);
  EXPECT_EQ(RankBaseTurn(h, 5), std::nullopt);
  ranks = RanksOf(h, Measure::Population, 5);
  EXPECT_FALSE(ranks[0].change.has_value());
}

TEST(StatusMeasures, TablesAndCsvAreExact) {
  const GameHistory h = ThreeRaces();
  // Orion has 50 × (1 + 1) = 100, then 90 × (2 + 1) = 270. The dead race's column is headed by its
  // bare name.
  EXPECT_EQ(CsvText(HistoryTable(h, Measure::Military)),
            QStringLiteral("Turn,Orion,Vega,\"Lyra, Major\"\n1,100.00,200.00,20.00\n3,270.00,212.50,0.00\n"));
  // The race filter ignores case, and the heading keeps the spelling of the rows.
  EXPECT_EQ(CsvText(HistoryTable(h, Measure::Planets, QStringLiteral("vega"))), QStringLiteral("Turn,Vega\n1,3\n3,3\n"));
  // Without a measure the table lists all the figures, a row a turn; the empty last field keeps
  // its tab.
  EXPECT_EQ(TabText(HistoryTable(h, std::nullopt, QStringLiteral("ORION"))),
            QStringLiteral("Races\tTurn\tD\tW\tS\tC\tP\tI\t#\tR\tV\n"
                           "Orion\t1\t1.00\t1.00\t1.00\t1.00\t100.00\t50.00\t3\tWar\t\n"
                           "Orion\t3\t1.00\t2.00\t1.00\t1.00\t300.00\t90.00\t3\tWar\t\n"));
  EXPECT_EQ(CsvText({{QStringLiteral("a\"b"), QStringLiteral("c\nd")}}), QStringLiteral("\"a\"\"b\",\"c\nd\"\n"));
}

}  // namespace
}  // namespace zunt
