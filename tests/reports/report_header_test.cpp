/*
 * Checks how a report's header is read from disk and how the block reader beneath it splits lines
 * and searches for bytes. Tests write small files into a temporary folder, load them, and compare
 * the parsed fields or the lines returned. The reader tests repeat the same input with several
 * block sizes, since a line end or a searched word may be cut anywhere by a block boundary.
 * Results are compared with a plain whole-text computation where one exists. The last tests cover
 * blank trimming and date conversion on their own.
 */
#include <gtest/gtest.h>

#include "app/errors.h"
#include "app/text_files.h"
#include "reports/report_header.h"
#include "support/printers.h"
#include "support/temp_folder.h"
#include "texttools/cp1251.h"

namespace zunt {
namespace {

// The leading blanks and the suffix matter: the tests expect "1.0" from this line, so the version
// stops before the first dash.
const char* kLine2 = "                Galaxy PLUS version 1.0-NG-GPLUS-Emulator";
const char* kLine3 = "                Size: 320  Planets: 170  Players: 10";

// One file text with the fields expected after loading it. When valid is false, the strings are
// expected empty and the turn -1, not left partly filled from the lines that did parse.
struct HeaderCase {
  const char* name;
  QByteArray text;
  bool valid;
  const char* game;
  const char* race;
  bool full;
  int turn;
  const char* version;
  const char* date;
};

// Puts eol after every line, the last one included, so a text built here always ends with a line
// end.
QByteArray Lines(std::initializer_list<const char*> lines, const char* eol = "\r\n") {
  QByteArray out;
  for (const char* l : lines) out += QByteArray(l) + eol;
  return out;
}

TEST(GalaxyReport, ReadsTheFirstThreeNonEmptyLines) {
  const HeaderCase cases[] = {
      {"regular", Lines({"   Vega Report for Galaxy PLUS Andromeda Turn 15 Mon Jan 15 12:00:00 2001", kLine2, kLine3}), true,
       "Andromeda", "Vega", false, 15, "1.0", "15.01.2001"},
      {"LF ends and blank lines before and between",
       Lines({"", "\t  ", "Vega Report for Galaxy PLUS Andromeda Turn 3", "   ", kLine2, "", kLine3}, "\n"), true,
       "Andromeda", "Vega", false, 3, "1.0", ""},
      {"full report", Lines({"FULL Report for Galaxy PLUS Andromeda Turn 7 Sun Feb 29 10:00:00 2004", kLine2, kLine3}),
       true, "Andromeda", "", true, 7, "1.0", "29.02.2004"},
      {"no Turn", Lines({"Vega Report for Galaxy PLUS Andromeda", kLine2, kLine3}), false, "", "", false, -1, "", ""},
      {"a race named Turner", Lines({"Turner Report for Galaxy PLUS Andromeda Turn 15", kLine2, kLine3}), false, "", "",
       false, -1, "", ""},
      {"size without planets", Lines({"Vega Report for Galaxy PLUS Andromeda Turn 15", kLine2, "Size: 320 Players: 10"}),
       false, "", "", false, -1, "", ""},
      {"a date that does not exist",
       Lines({"Vega Report for Galaxy PLUS Andromeda Turn 15 Mon Feb 30 12:00:00 2001", kLine2, kLine3}), true,
       "Andromeda", "Vega", false, 15, "1.0", "00.00.0000"},
      {"not a report", Lines({"Bulletins for Galaxy Game Andromeda Turn 3", kLine2, kLine3}), false, "", "", false, -1,
       "", ""},
      {"version with a dash", Lines({"Vega Report for Galaxy PLUS G Turn 1", "Galaxy PLUS version 3.21-beta", kLine3}),
       true, "G", "Vega", false, 1, "3.21", ""},
  };
  test::TempFolder dir;
  for (const HeaderCase& c : cases) {
    dir.Write(QStringLiteral("r.rep"), c.text);
    // A fresh report for each case, because a loaded one can keep its old fields when a later load
    // fails, which would hide a wrong result.
    GalaxyReport report;
    EXPECT_EQ(report.LoadReport(dir(QStringLiteral("r.rep"))), c.valid) << c.name;
    EXPECT_EQ(report.GameName(), QString::fromLatin1(c.game)) << c.name;
    EXPECT_EQ(report.RaceOwner(), QString::fromLatin1(c.race)) << c.name;
    EXPECT_EQ(report.ItsFullReport(), c.full) << c.name;
    EXPECT_EQ(report.NumTurn(), c.turn) << c.name;
    EXPECT_EQ(report.VersionRep(), QString::fromLatin1(c.version)) << c.name;
    EXPECT_EQ(report.DateRep(), QString::fromLatin1(c.date)) << c.name;
    if (c.valid) {
      EXPECT_EQ(report.SizeMap(), 320) << c.name;
      EXPECT_EQ(report.Planets(), 170) << c.name;
      EXPECT_EQ(report.Races(), 10) << c.name;
    } else {
      EXPECT_EQ(report.Races(), -1) << c.name;
    }
    // The text can be read even when the header was rejected, so ReadLines does not depend on
    // LoadReport returning true.
    EXPECT_FALSE(report.ReadLines().isEmpty()) << c.name;
  }
}

TEST(GalaxyReport, AMissingFileLeavesTheLastReportInPlace) {
  test::TempFolder dir;
  dir.Write(QStringLiteral("a.rep"), Lines({"Vega Report for Galaxy PLUS Andromeda Turn 15", kLine2, kLine3}));
  GalaxyReport report;
  ASSERT_TRUE(report.LoadReport(dir(QStringLiteral("a.rep"))));
  // A file that cannot be found returns false without throwing and resets neither the fields nor
  // the file name. This differs from a file that is read but has a bad header, which leaves empty
  // fields.
  EXPECT_FALSE(report.LoadReport(dir(QStringLiteral("gone.rep"))));
  EXPECT_EQ(report.GameName(), QStringLiteral("Andromeda"));
  EXPECT_EQ(report.FileNameReport(), dir(QStringLiteral("a.rep")));
}

TEST(GalaxyReport, KeepsTheWholeTextInWindows1251) {
  test::TempFolder dir;
  // The escaped bytes are the Windows-1251 codes of the two Cyrillic names expected below, so
  // reading them as Latin-1 or UTF-8 would fail here.
  dir.Write(QStringLiteral("a.rep"), Lines({"\xc2\xe5\xe3\xe0 Report for Galaxy PLUS \xc8\xe3\xf0\xe0 Turn 2", kLine2,
                                            kLine3, "", "tail"}));
  GalaxyReport report;
  ASSERT_TRUE(report.LoadReport(dir(QStringLiteral("a.rep"))));
  EXPECT_EQ(report.RaceOwner(), QStringLiteral("Вега"));
  EXPECT_EQ(report.GameName(), QStringLiteral("Игра"));
  // The blank line counts as a line here, although the header parser skips it; the final line end
  // adds no sixth one.
  EXPECT_EQ(report.ReadLines().size(), 5);
  EXPECT_EQ(report.ReadLines().last(), QStringLiteral("tail"));
}

TEST(GalaxyReport, ReadsAHeaderAcrossReadBlocksAndWithCrOnlyLineEnds) {
  const QByteArray line1 = "Vega Report for Galaxy PLUS Andromeda Turn 15 Mon Jan 15 12:00:00 2001";
  test::TempFolder dir;
  // The first block ends at every byte of the first line and its CR LF.
  for (qsizetype cut = 0; cut <= line1.size() + 2; ++cut) {
    // The blanks and their CR LF take kBlock - cut bytes, so exactly cut bytes of the header fall
    // into the first block. With cut 1 that is only the "V" of "Vega"; with cut 0 the header
    // starts the second block.
    const QByteArray before = QByteArray(ReportLineReader::kBlock - cut - 2, ' ') + "\r\n";
    dir.Write(QStringLiteral("r.rep"), before + Lines({line1, kLine2, kLine3, "tail"}));
    GalaxyReport report;
    int walked = 0;
    report.processEvents = [&] { ++walked; };
    ASSERT_TRUE(report.LoadReport(dir(QStringLiteral("r.rep")))) << cut;
    EXPECT_EQ(report.GameName(), QStringLiteral("Andromeda")) << cut;
    EXPECT_EQ(report.DateRep(), QStringLiteral("15.01.2001")) << cut;
    EXPECT_EQ(report.Races(), 10) << cut;
    // Four calls match the blank line and the three header lines. The "tail" line adds none, so
    // loading stops once the header is complete.
    EXPECT_EQ(walked, 4) << cut;
  }
  dir.Write(QStringLiteral("r.rep"), Lines({"\t", line1, "", kLine2, kLine3}, "\r"));
  GalaxyReport report;
  ASSERT_TRUE(report.LoadReport(dir(QStringLiteral("r.rep"))));
  EXPECT_EQ(report.RaceOwner(), QStringLiteral("Vega"));
  EXPECT_EQ(report.VersionRep(), QStringLiteral("1.0"));
  EXPECT_EQ(report.Planets(), 170);
}

TEST(GalaxyReport, ReadsTheWholeTextWhenAsked) {
  test::TempFolder dir;
  GalaxyReport report;
  EXPECT_TRUE(report.ReadLines().isEmpty());
  dir.Write(QStringLiteral("a.rep"), Lines({"Vega Report for Galaxy PLUS Andromeda Turn 15", kLine2, kLine3, "tail"}));
  ASSERT_TRUE(report.LoadReport(dir(QStringLiteral("a.rep"))));
  EXPECT_EQ(report.ReadLines().size(), 4);
  // ReadLines goes back to the file each time and keeps no copy: once the file is gone, the same
  // report gives an empty list.
  QFile::remove(dir(QStringLiteral("a.rep")));
  EXPECT_TRUE(report.ReadLines().isEmpty());
}

// What SplitTextLines makes of the whole text, at every size of block.
TEST(ReportLineReader, SplitsLinesAsTheWholeTextIsSplit) {
  const QByteArray texts[] = {"",
                              "one",
                              "one\r\ntwo\r\n",
                              "one\ntwo\rthree\r\r\nfour\n\r\n",
                              "\r\n\r\n\r",
                              "\r",
                              "  a  \t\r\n\xc2\xe5\xe3\xe0\n" + QByteArray(40, 'x') + "\r\nend",
                              // Lines longer than the bytes the reader keeps in place.
                              QByteArray(10000, 'y') + "\r\nz" + QByteArray(4100, ' ') + "\r" + QByteArray(4000, 'w')};
  test::TempFolder dir;
  for (const QByteArray& text : texts) {
    dir.Write(QStringLiteral("t.txt"), text);
    const QStringList expected = SplitTextLines(DecodeCp1251(text));
    // Blocks of 1 to 3 bytes put CR and LF into different blocks, where a careless reader would
    // count two line ends instead of one.
    for (qsizetype block : {qsizetype(1), qsizetype(2), qsizetype(3), qsizetype(8), ReportLineReader::kBlock}) {
      ReportLineReader reader(dir(QStringLiteral("t.txt")), block);
      QStringList got;
      // Next hands out a view, so the bytes are copied and decoded before the following call.
      // Decoding line by line equals decoding the whole text because Windows-1251 uses one byte
      // per character.
      for (QByteArrayView line; reader.Next(line);) got << DecodeCp1251(line.toByteArray());
      EXPECT_EQ(got, expected) << text.toStdString() << " in blocks of " << block;
      EXPECT_EQ(reader.ReadAnything(), !text.isEmpty());
    }
  }
  // The reader throws on a file that is not there, while LoadReport above answers false.
  EXPECT_THROW(ReportLineReader(dir(QStringLiteral("gone.txt"))), FileError);
}

TEST(ReportLineReader, SkipsPastBytesAcrossBlocks) {
  test::TempFolder dir;
  dir.Write(QStringLiteral("t.txt"), "a\r\nxx Status of Xlayers Status of Players, then\r\nnext\r\n");
  for (qsizetype block : {qsizetype(1), qsizetype(4), qsizetype(7), qsizetype(16), ReportLineReader::kBlock}) {
    ReportLineReader reader(dir(QStringLiteral("t.txt")), block);
    QByteArrayView line;
    ASSERT_TRUE(reader.Next(line));
    // The earlier "Status of Xlayers" is a near miss: the search has to go on after the mismatch
    // and stop right behind the true match, so Next then gives only the rest of that line.
    ASSERT_TRUE(reader.SkipPast("Status of Players")) << block;
    ASSERT_TRUE(reader.Next(line));
    EXPECT_EQ(line, ", then") << block;
    ASSERT_TRUE(reader.Next(line));
    EXPECT_EQ(line, "next") << block;
    // A failed search uses up the remaining text, so no line is left for Next.
    EXPECT_FALSE(reader.SkipPast("Players")) << block;
    EXPECT_FALSE(reader.Next(line)) << block;
  }
  // Right after a CR whose LF has not been read yet.
  dir.Write(QStringLiteral("t.txt"), "a\r\nStatus\r\nb");
  // Blocks of two bytes end the first one at "a" and its CR. The LF waits in the next block, and
  // SkipPast has to cope with it before matching "Status".
  ReportLineReader reader(dir(QStringLiteral("t.txt")), 2);
  QByteArrayView line;
  ASSERT_TRUE(reader.Next(line));
  ASSERT_TRUE(reader.SkipPast("Status"));
  ASSERT_TRUE(reader.Next(line));
  // The match ends right before a CR LF, so the rest of that line is an empty line and not the end
  // of the text.
  EXPECT_TRUE(line.isEmpty());
  ASSERT_TRUE(reader.Next(line));
  EXPECT_EQ(line, "b");
}

TEST(ReportLineReader, FindsBytesAtEveryPlaceAmongNearMisses) {
  // Near misses share the first and the last byte, or all but one.
  const QByteArray misses = QByteArray("Status of Xlayers Status of Playerz tatus of Players ").repeated(3);
  test::TempFolder dir;
  for (qsizetype at = 0; at <= 200; ++at) {
    const QByteArray text = misses.left(at) + "Status of Players|" + misses;
    dir.Write(QStringLiteral("t.txt"), text);
    ReportLineReader reader(dir(QStringLiteral("t.txt")));
    ASSERT_TRUE(reader.SkipPast("Status of Players")) << at;
    QByteArrayView rest;
    ASSERT_TRUE(reader.Next(rest));
    // The text has no line ends, so the next line is everything after the match. The plain indexOf
    // gives the expected place, and 17 is the length of the searched words.
    EXPECT_EQ(rest, QByteArrayView(text).sliced(text.indexOf("Status of Players") + 17)) << at;
  }
  dir.Write(QStringLiteral("t.txt"), misses.repeated(10));
  EXPECT_FALSE(ReportLineReader(dir(QStringLiteral("t.txt"))).SkipPast("Status of Players"));
}

TEST(TrimBlankBytes, TrimsTabsAndSpacesOnly) {
  EXPECT_EQ(TrimBlankBytes(" \t a b\t "), "a b");
  // Byte A0 is the no-break space in Windows-1251 and must stay, unlike a tab or a plain space.
  EXPECT_EQ(TrimBlankBytes("\xa0x\xa0"), "\xa0x\xa0");
  EXPECT_TRUE(TrimBlankBytes(" \t\t ").isEmpty());
}

// Two failures are kept apart: an unknown month or a missing part gives an empty string, while a
// readable day that the calendar lacks gives "00.00.0000". Thus Feb 29 passes in 2000 but not in
// 1900, which was no leap year.
TEST(ParseReportDate, ConvertsMonthDayAndYear) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"Jan 5 2001", "05.01.2001"}, {"dec 31 1999", "31.12.1999"}, {"Feb 29 2000", "29.02.2000"},
               {"Feb 29 1900", "00.00.0000"}, {"Feb 30 2001", "00.00.0000"}, {"Foo 5 2001", ""},
               {"Jan 2001", ""},             {"", ""},                       {"Jan 15 2001", "15.01.2001"}};
  for (const auto& c : cases) EXPECT_EQ(ParseReportDate(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
  // Starts as true so that the check below proves the function itself wrote false.
  bool real = true;
  EXPECT_EQ(FormatReportDate(2001, 2, 30, &real), QStringLiteral("00.00.0000"));
  EXPECT_FALSE(real);
}

}  // namespace
}  // namespace zunt
