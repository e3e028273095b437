#include <gtest/gtest.h>

#include "app/errors.h"
#include "reports/report_header.h"
#include "support/printers.h"
#include "support/temp_folder.h"
#include "texttools/cp1251.h"

namespace zunt {
namespace {

const char* kLine2 = "                Galaxy PLUS version 1.0-NG-GPLUS-Emulator";
const char* kLine3 = "                Size: 320  Planets: 170  Players: 10";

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
    EXPECT_FALSE(report.Lines().isEmpty()) << c.name;
  }
}

TEST(GalaxyReport, AMissingFileLeavesTheLastReportInPlace) {
  test::TempFolder dir;
  dir.Write(QStringLiteral("a.rep"), Lines({"Vega Report for Galaxy PLUS Andromeda Turn 15", kLine2, kLine3}));
  GalaxyReport report;
  ASSERT_TRUE(report.LoadReport(dir(QStringLiteral("a.rep"))));
  EXPECT_FALSE(report.LoadReport(dir(QStringLiteral("gone.rep"))));
  EXPECT_EQ(report.GameName(), QStringLiteral("Andromeda"));
  EXPECT_EQ(report.FileNameReport(), dir(QStringLiteral("a.rep")));
}

TEST(GalaxyReport, KeepsTheWholeTextInWindows1251) {
  test::TempFolder dir;
  dir.Write(QStringLiteral("a.rep"), Lines({"\xc2\xe5\xe3\xe0 Report for Galaxy PLUS \xc8\xe3\xf0\xe0 Turn 2", kLine2,
                                            kLine3, "", "tail"}));
  GalaxyReport report;
  ASSERT_TRUE(report.LoadReport(dir(QStringLiteral("a.rep"))));
  EXPECT_EQ(report.RaceOwner(), QStringLiteral("Вега"));
  EXPECT_EQ(report.GameName(), QStringLiteral("Игра"));
  EXPECT_EQ(report.Lines().size(), 5);
  EXPECT_EQ(report.Lines().last(), QStringLiteral("tail"));
}

TEST(ParseReportDate, ConvertsMonthDayAndYear) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"Jan 5 2001", "05.01.2001"}, {"dec 31 1999", "31.12.1999"}, {"Feb 29 2000", "29.02.2000"},
               {"Feb 29 1900", "00.00.0000"}, {"Feb 30 2001", "00.00.0000"}, {"Foo 5 2001", ""},
               {"Jan 2001", ""},             {"", ""},                       {"Jan 15 2001", "15.01.2001"}};
  for (const auto& c : cases) EXPECT_EQ(ParseReportDate(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
  bool real = true;
  EXPECT_EQ(FormatReportDate(2001, 2, 30, &real), QStringLiteral("00.00.0000"));
  EXPECT_FALSE(real);
}

}  // namespace
}  // namespace zunt
