/*
 * Checks how the table of players is read out of a report and how the mark of a dead race is cut
 * from a name. Report composes the text and Load takes it through a file, the loaded report and
 * the linked table to the row count, after which the tests ask the table for cells and totals. The
 * order matters, since the table reads from the report it was linked to. A count of -1 means that
 * no rows were read.
 */
#include <gtest/gtest.h>

#include "reports/report_header.h"
#include "reports/status_table.h"
#include "support/printers.h"
#include "support/temp_folder.h"

namespace zunt {
namespace {

// The blank line after the rows ends the table, so the section that follows must add nothing to
// the count.
QByteArray Report(const QByteArray& header1, const QByteArray& players, const QList<QByteArray>& table) {
  QByteArray out = header1 + "\r\nGalaxy PLUS version 1.0\r\nSize: 100 Planets: 50 Players: " + players +
                   "\r\n\r\n\t\tStatus of Players\r\n\r\nN D W S C P I # R\r\n";
  for (const QByteArray& row : table) out += row + "\r\n";
  return out + "\r\n\t\tYour Ship Types\r\nnot a row\r\n";
}

// The table is given the address of the report beside it, so both live in one object. Members are
// destroyed in reverse order, so the table goes before the report it was given.
struct Loaded {
  GalaxyReport report;
  StatusTable table;
  int rows = 0;
};

// Fills l in place, so the address passed to SetReport stays good for the rest of the test.
void Load(Loaded& l, const QByteArray& text) {
  test::TempFolder dir;
  dir.Write(QStringLiteral("r.rep"), text);
  l.report.LoadReport(dir(QStringLiteral("r.rep")));
  l.table.SetReport(&l.report);
  l.rows = l.table.ReadStatusTable();
}

TEST(StatusTable, ReadsRowsCountsPlanetsAndSumsPopulation) {
  Loaded l;
  Load(l, Report("Vega Report for Galaxy PLUS G Turn 4", "3",
                 {"Vega 1 2 3 4 1234.56 7 12 x 9", "  Lyra\t1.0 1 1 1 100 1 0 War  ", "Dead_RIP 1 1 1 1 n/a 1 -3 War"}));
  ASSERT_EQ(l.rows, 3);
  // RowCount includes the heading row, so three races make 4 and the first race is row 1.
  EXPECT_EQ(l.table.RowCount(), 4);
  for (int c = 0; c < 10; ++c)
    EXPECT_EQ(l.table.Cell(c, 1), QStringList({"Vega", "1", "2", "3", "4", "1234.56", "7", "12", "x", "9"}).at(c));
  // A column past the row's ten fields reads as empty text.
  EXPECT_EQ(l.table.Cell(10, 1), QString());
  EXPECT_EQ(l.table.Cell(0, 2), QStringLiteral("Lyra"));
  // Of the planet counts 12, 0 and -3 only the first counts as a race with planets.
  EXPECT_EQ(l.table.RacesL(), 1);
  // 1234.56 + 100; the n/a of the dead race adds nothing.
  EXPECT_DOUBLE_EQ(l.table.SumPop(), 1334.56);
  EXPECT_EQ(l.table.RaceOwner(), QStringLiteral("Vega"));
  EXPECT_EQ(l.table.Races(), 3);
  EXPECT_EQ(l.table.HeaderRow(), (QStringList{"Races", "D", "W", "S", "C", "P", "I", "#", "R", "V", ""}));
  // A cell is the own race's only in the name column and on the row of the report's owner.
  EXPECT_TRUE(l.table.IsOwnRaceCell(0, 1));
  EXPECT_FALSE(l.table.IsOwnRaceCell(1, 1));
  EXPECT_FALSE(l.table.IsOwnRaceCell(0, 2));
}

TEST(StatusTable, FullReportHeaderAndMissingTable) {
  Loaded full;
  Load(full, Report("FULL Report for Galaxy PLUS G Turn 4", "1", {"Vega 1 1 1 1 1 1 1 x"}));
  // A full report belongs to no race: two headings differ from a race's report, the owner is empty
  // and even the name cell of the first row is not an own one.
  EXPECT_EQ(full.table.HeaderRow().at(8), QStringLiteral("M"));
  EXPECT_EQ(full.table.HeaderRow().at(10), QStringLiteral("T"));
  EXPECT_EQ(full.table.ColsIsNum(), QStringLiteral("1 2 3 4 5 6 7 8"));
  EXPECT_TRUE(full.table.RaceOwner().isEmpty());
  EXPECT_FALSE(full.table.IsOwnRaceCell(0, 1));

  Loaded none;
  Load(none, "Vega Report for Galaxy PLUS G Turn 4\r\nGalaxy PLUS version 1\r\nSize: 1 Planets: 1 Players: 1\r\n");
  EXPECT_EQ(none.rows, -1);
  // A report without the table has 0 races with planets, while a table without a report answers
  // -1.
  EXPECT_EQ(none.table.RacesL(), 0);
  StatusTable unlinked;
  EXPECT_EQ(unlinked.ReadStatusTable(), -1);
  EXPECT_EQ(unlinked.RacesL(), -1);
}

TEST(StatusTable, ReadsATableThatEndsTheFile) {
  const QByteArray head =
      "Vega Report for Galaxy PLUS G Turn 4\r\nGalaxy PLUS version 1.0\r\nSize: 100 Planets: 50 Players: 2\r\n";
  const QByteArray table =
      "\t\tStatus of Players\r\n\r\nN D W S C P I # R\r\nVega 1 1 1 1 10.5 1 2 x\r\nLyra 1 1 1 1 1 1 0 x";
  // The last row has to be read whether the file stops right after it, after a line end, or after
  // a line of blanks.
  for (const QByteArray& end : {QByteArray(), QByteArray("\r\n"), QByteArray("\r\n   \r\n")}) {
    Loaded l;
    Load(l, head + table + end);
    ASSERT_EQ(l.rows, 2) << end.size();
    EXPECT_EQ(l.table.Cell(0, 2), QStringLiteral("Lyra"));
    EXPECT_EQ(l.table.RacesL(), 1);
    EXPECT_DOUBLE_EQ(l.table.SumPop(), 11.5);
  }
  // Lone CRs end the lines as well.
  Loaded cr;
  Load(cr, QByteArray(head + table).replace("\r\n", "\r"));
  EXPECT_EQ(cr.rows, 2);
  EXPECT_EQ(cr.table.Cell(8, 1), QStringLiteral("x"));
  // The marker with nothing after it, and the column names with no rows.
  for (const QByteArray& cut :
       {QByteArray("\t\tStatus of Players"), QByteArray("Status of Players\r\n\r\nN D W\r\n\r\n")}) {
    Loaded none;
    Load(none, head + cut);
    // A table without rows counts as missing: -1, not 0.
    EXPECT_EQ(none.rows, -1);
    EXPECT_EQ(none.table.RacesL(), 0);
  }
}

TEST(StatusTable, FindsTheTableAcrossReadBlocks) {
  const QByteArray head =
      "Vega Report for Galaxy PLUS G Turn 4\r\nGalaxy PLUS version 1.0\r\nSize: 100 Planets: 50 Players: 1\r\n";
  const QByteArray table =
      "Status of Players\r\n\r\nN D W S C P I # R\r\nVega 1 1 1 1 7 1 3 x\r\n\r\nLyra 1 1 1 1 1 1 1 x\r\n";
  // The first block ends in each place of the marker's line and the first row.
  for (qsizetype cut = 0; cut <= 60; ++cut) {
    // The filler makes the table start cut bytes before the end of the first block: head, filler
    // and line end add up to kBlock - cut. The marker's line, the blank line and the headings take
    // 40 bytes and the row 20, so 60 puts the boundary right after the row's text.
    const qsizetype fill = ReportLineReader::kBlock - head.size() - cut - 2;
    Loaded l;
    Load(l, head + QByteArray(fill, 'x') + "\r\n" + table);
    // Lyra stands after a blank line, outside the table.
    ASSERT_EQ(l.rows, 1) << cut;
    EXPECT_EQ(l.table.Cell(0, 1), QStringLiteral("Vega")) << cut;
    EXPECT_DOUBLE_EQ(l.table.SumPop(), 7) << cut;
  }
}

TEST(StatusTable, AnEmptyFileHasNoText) {
  Loaded l;
  Load(l, "");
  EXPECT_EQ(l.rows, -1);
  // With no text at all the answer is -1, unlike the 0 for a report that merely lacks the table.
  EXPECT_EQ(l.table.RacesL(), -1);
}

TEST(StatusTable, AMarkerInsideALineStartsTheTable) {
  Loaded mid;
  // Text around the marker does no harm, and the headings may follow without a blank line between.
  Load(mid, "x Status of Players y\nN D\nVega 1 1 1 1 2 1 1 x\n");
  EXPECT_EQ(mid.rows, 1);
  EXPECT_EQ(mid.table.RacesL(), 1);
}

TEST(StripDeadMark, CutsOnlyAFinalMark) {
  struct Case {
    const char* in;
    bool cut;
    const char* out;
  } cases[] = {{"Vega_RIP", true, "Vega"},     {"vega_rip", true, "vega"},    {"Vega_RIPx", false, "Vega_RIPx"},
               {"A_RIP_RIP", false, "A_RIP_RIP"}, {"  ", false, "  "},       {"Big Vega _RIP", true, "Big Vega"}};
  for (const auto& c : cases) {
    QString name = QString::fromLatin1(c.in);
    // The name is edited in place and the result tells whether a mark was cut. Blanks before the
    // mark go with it, case is ignored, and a name with the mark twice is left whole.
    EXPECT_EQ(StripDeadMark(name), c.cut) << c.in;
    EXPECT_EQ(name, QString::fromLatin1(c.out)) << c.in;
  }
}

}  // namespace
}  // namespace zunt
