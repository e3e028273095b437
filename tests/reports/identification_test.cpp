/*
 * Checks how a report is recognised by its identification line and what it is called once filed.
 * ReadReportLine takes race, game, turn and dates out of one line, and three readers find that
 * line in a file, in decoded text or in the first bytes of a file. The file reader is held to
 * literal tables, and the other two are then compared with it over one shared set of texts. The
 * last tests turn a race and a turn into a file name and a "Turn=" entry.
 */
#include <gtest/gtest.h>

#include "app/file_routines.h"
#include "app/workspace.h"
#include "reports/report_identification.h"
#include "support/fake_dialogs.h"
#include "support/printers.h"
#include "support/temp_folder.h"
#include "texttools/cp1251.h"

namespace zunt {
namespace {

// The return value says whether the line holds something, not whether it is a report: two tabs
// give true with nothing read, three spaces give false. Fields are filled as far as the line goes,
// so a line that stops after "Galaxy PLUS" still gives the race, with an empty game and turn -1.
TEST(ReadReportLine, RecognisesBothKindsWithoutRegardToCase) {
  struct Case {
    const char* line;
    bool nonEmpty;
    const char* race;
    const char* game;
    int turn;
    const char* full;
    // The short date is the full one without weekday and time: "Mon Jan 15 12:00:00 2001" gives
    // "Jan 15 2001".
    const char* brief;
  } cases[] = {
      {"Vega Report for Galaxy PLUS Andromeda Turn 15 Mon Jan 15 12:00:00 2001", true, "Vega", "Andromeda", 15,
       "Mon Jan 15 12:00:00 2001", "Jan 15 2001"},
      {"  Vega report for galaxy plus andromeda turn 7", true, "Vega", "andromeda", 7, "", ""},
      {"Vega Intermediate Report Andromeda Galaxy PLUS Turn 9 Tue Feb 2 08:00:00 2002", true, "Vega", "Andromeda", 9,
       "Tue Feb 2 08:00:00 2002", "Feb 2 2002"},
      {"Vega Report for Galaxy PLUS Andromeda Turn 12b", true, "Vega", "Andromeda", 12, "", ""},
      {"Vega Report for Galaxy PLUS", true, "Vega", "", -1, "", ""},
      {"Bulletins for Galaxy Game Andromeda Turn 3", true, "", "", -1, "", ""},
      {"\t\t", true, "", "", -1, "", ""},
      {"   ", false, "", "", -1, "", ""},
  };
  for (const auto& c : cases) {
    // Made anew for each case, so that a field left from the case before cannot pass for one just
    // read.
    ReportLine out;
    EXPECT_EQ(ReadReportLine(QString::fromLatin1(c.line), out), c.nonEmpty) << c.line;
    EXPECT_EQ(out.race, QString::fromLatin1(c.race)) << c.line;
    EXPECT_EQ(out.game, QString::fromLatin1(c.game)) << c.line;
    EXPECT_EQ(out.turn, c.turn) << c.line;
    EXPECT_EQ(out.fullDate, QString::fromLatin1(c.full)) << c.line;
    EXPECT_EQ(out.shortDate, QString::fromLatin1(c.brief)) << c.line;
  }
}

TEST(IdentifyReportFile, LooksAtTheFirstNonEmptyLineOnly) {
  test::TempFolder dir;
  // The result and the turn are independent. "Hello" as first line gives true with turn -1,
  // because a line was found but is no identification line; false is for texts of spaces and line
  // ends alone. The 65530 spaces make the report line run across byte 65536.
  struct Case {
    const char* name;
    QByteArray text;
    bool result;
    int turn;
    int turnAfterBulletins;  // with bulletins skipped
  } cases[] = {
      {"after blank lines", "\r\n  \r\nVega Report for Galaxy PLUS A Turn 5\r\n", true, 5, 5},
      {"lone CR ends", "\rVega Report for Galaxy PLUS A Turn 6\r", true, 6, 6},
      {"other first line", "Hello\nVega Report for Galaxy PLUS A Turn 5\n", true, -1, 5},
      {"tabs only", "\t\nVega Report for Galaxy PLUS A Turn 5\n", true, -1, 5},
      {"empty", "", false, -1, -1},
      {"blank", "   \r\n  ", false, -1, -1},
      // Past the first block of the file, and a line split across blocks.
      {"after a million blank lines", QByteArray("\r\n").repeated(1000000) + "Vega Report for Galaxy PLUS A Turn 7\r\n", true, 7, 7},
      {"across a block boundary", QByteArray(" ").repeated(65530) + "Vega Report for Galaxy PLUS A Turn 8", true, 8, 8},
      {"only spaces and line ends", QByteArray("  \n \r").repeated(200000), false, -1, -1},
  };
  for (const auto& c : cases) {
    dir.Write(QStringLiteral("r"), c.text);
    ReportLine line;
    EXPECT_EQ(IdentifyReportFile(dir(QStringLiteral("r")), line), c.result) << c.name;
    EXPECT_EQ(line.turn, c.turn) << c.name;
    // Looking past a bulletin block loses nothing that is read without it.
    ReportLine skipped;
    // Skipping bulletins may change the turn, as for "Hello" from -1 to 5, but not the result,
    // which depends on there being a non-empty line at all.
    EXPECT_EQ(IdentifyReportFile(dir(QStringLiteral("r")), skipped, true), c.result) << c.name << " (bulletins skipped)";
    EXPECT_EQ(skipped.turn, c.turnAfterBulletins) << c.name << " (bulletins skipped)";
  }
  ReportLine line;
  // A file that is not there gives false, the same answer as an empty one.
  EXPECT_FALSE(IdentifyReportFile(dir(QStringLiteral("missing")), line));

  // Blanks are skipped many bytes at a time: the line is found wherever in
  // such a group it starts, with the spaces that begin it.
  for (int blanks = 0; blanks < 40; ++blanks) {
    // Cutting the repeated pattern to the count gives a lead of exactly that many bytes, which may
    // end inside the pattern: 4 gives space, CR, LF, space.
    const QByteArray lead = QByteArray(" \r\n").repeated(blanks).left(blanks);
    dir.Write(QStringLiteral("r"), lead + "  Vega Report for Galaxy PLUS A Turn 9\r\n");
    ReportLine found;
    EXPECT_TRUE(IdentifyReportFile(dir(QStringLiteral("r")), found)) << blanks;
    EXPECT_EQ(found.turn, 9) << blanks;
    // The two spaces before "Vega" must not get into the race name.
    EXPECT_EQ(found.race, QStringLiteral("Vega")) << blanks;
  }
}

// The head test searches the texts for this line to learn where it ends, so they must hold it byte
// for byte.
const QByteArray kReportLine = "Vega Report for Galaxy PLUS A Turn 9 Mon Jan 15 12:00:00 2001";

// Texts with their first non-empty line, the identification line or
// another, in different places.
QList<QByteArray> FirstLineTexts() {
  const QByteArray& line = kReportLine;
  // The first three texts are blank throughout. Three others put another non-empty line before the
  // report line, a lone tab counting as one, so reading with and without skipping gives different
  // turns there.
  return {"",
          "\r\n\r\n",
          "  \r\n \r",
          line,
          line + "\r\nrest",
          "\r\n  \n\r" + line + "\r\n",
          "\r\n  \n\r  " + line + "\rrest",
          "\t\r\n" + line,
          "not a report\n" + line + "\n",
          "bulletin\r\n\r\nmore\r" + line + "\r\nrest",
          QByteArray(" \r\n").repeated(40) + line + "\n",
          QByteArray(" \r\n").repeated(300) + line};
}

// A text read already (a report in UTF-8) is identified as its file would be.
TEST(IdentifyReportText, ReadsAsTheFileReaderDoes) {
  test::TempFolder dir;
  for (const QByteArray& text : FirstLineTexts()) {
    dir.Write(QStringLiteral("r"), text);
    for (const bool skip : {false, true}) {
      ReportLine fromFile, fromText;
      const bool file = IdentifyReportFile(dir(QStringLiteral("r")), fromFile, skip);
      // Only agreement is tested here; what the file reader itself must answer is fixed by the
      // literal table of its own test.
      EXPECT_EQ(IdentifyReportText(DecodeCp1251(text), fromText, skip), file) << text.left(60).toStdString() << skip;
      EXPECT_EQ(fromText.race, fromFile.race) << text.left(60).toStdString() << skip;
      EXPECT_EQ(fromText.game, fromFile.game) << text.left(60).toStdString() << skip;
      EXPECT_EQ(fromText.turn, fromFile.turn) << text.left(60).toStdString() << skip;
      EXPECT_EQ(fromText.fullDate, fromFile.fullDate) << text.left(60).toStdString() << skip;
    }
  }
}

// The head read once by the import identifies a file as the file reader
// does, or says the file must be read on: heads of every length cut the
// texts before, inside and after their first non-empty line.
TEST(IdentifyReportHead, ReadsAsTheFileReaderDoesOrAsksForMore) {
  test::TempFolder dir;
  const QByteArray& line = kReportLine;
  for (const QByteArray& text : FirstLineTexts()) {
    dir.Write(QStringLiteral("r"), text);
    ReportLine fromFile;
    const bool file = IdentifyReportFile(dir(QStringLiteral("r")), fromFile);
    // From an empty head to one byte more than the file has, so both sides of the point where a
    // head becomes whole are met.
    for (qsizetype size = 0; size <= text.size() + 1; ++size) {
      const std::optional<FileHead> head = ReadFileHead(dir(QStringLiteral("r")), size);
      ASSERT_TRUE(head.has_value());
      EXPECT_EQ(head->bytes, text.left(size));
      // A head of exactly the file's size already counts as whole; one byte less does not.
      EXPECT_EQ(head->whole, size >= text.size()) << size;
      ReportLine fromHead;
      // Three answers are possible: no value asks for more of the file, false means the whole file
      // is blank, true means a non-empty line was read.
      const std::optional<bool> read = IdentifyReportHead(*head, fromHead);
      const std::string trace = text.left(40).toStdString() + " / " + std::to_string(size);
      // A whole file is always told; a head that holds the line tells it.
      if (head->whole) EXPECT_TRUE(read.has_value()) << trace;
      // A cut head may ask for more at this point; the check after the loop sets the limit for
      // heads that hold the finished line.
      if (!read) continue;
      EXPECT_EQ(*read, file) << trace;
      EXPECT_EQ(fromHead.race, fromFile.race) << trace;
      EXPECT_EQ(fromHead.game, fromFile.game) << trace;
      EXPECT_EQ(fromHead.turn, fromFile.turn) << trace;
      EXPECT_EQ(fromHead.fullDate, fromFile.fullDate) << trace;
    }
    // The line ended within the head: no need to read on.
    if (const qsizetype end = text.indexOf(line); end >= 0 && end + line.size() < text.size()) {
      // The head reaches one byte past the line, which takes in the CR or LF that ends it. Texts
      // that stop with the line are left out by the condition, since nothing there shows that the
      // line is finished.
      ReportLine found;
      EXPECT_TRUE(IdentifyReportHead(*ReadFileHead(dir(QStringLiteral("r")), end + line.size() + 1), found).has_value());
    }
  }
  EXPECT_FALSE(ReadFileHead(dir(QStringLiteral("missing")), 10).has_value());
  // A folder gives no head either, just like a missing file.
  EXPECT_FALSE(ReadFileHead(dir.path(), 10).has_value());
}

// A filed name is the turn padded to three digits, a dash and the source's own name ending in
// ".rep"; a source called GalRep, whatever its case and extension, takes race and turn as its name
// instead. A negative turn leaves the source name as it is, extension included.
TEST(FiledReportName, NamesByTurnAndServer) {
  test::TempFolder dir;
  const Workspace ws(dir.path());
  test::FakeDialogs dialogs;
  // Only the last extension is replaced, so "lupus.rep.bak" ends in ".rep.rep", and a leading dot
  // starts no extension: ".hidden" becomes ".hidden.rep".
  struct Case {
    const char* source;
    int turn;
    const char* filed;
  } cases[] = {{"vega.rep", 15, "015-vega.rep"},
               {"VEGA.REP", 15, "015-VEGA.REP"},
               {"Vega.Rep", 3, "003-Vega.Rep"},
               // Another extension, or none, becomes ".rep", so the report list shows it.
               {"/x/!!Import/lupus1.txt", 1, "001-lupus1.rep"},
               {"lupus1", 1, "001-lupus1.rep"},
               {"lupus.1.eml", 2, "002-lupus.1.rep"},
               {"lupus.", 2, "002-lupus.rep"},
               {".hidden", 2, "002-.hidden.rep"},
               {"lupus.rep.bak", 2, "002-lupus.rep.rep"},
               {"/x/!!Import/GalRep.003", 15, "015-Vega015.rep"},
               {"GALREP", 15, "015-Vega015.rep"},
               {" galrep .12", 1234, "1234-Vega1234.rep"},
               {"odd.rep", -1, "odd.rep"},
               {"odd.txt", -1, "odd.txt"},
               {"GalRep.003", -2, "GalRep.003"}};
  for (const auto& c : cases)
    EXPECT_EQ(FiledReportName(ws, QString::fromLatin1(c.source), QStringLiteral("A"), QStringLiteral("Vega"), c.turn,
                              AskTakenName(dialogs)),
              QString::fromLatin1(c.filed))
        << c.source;
  // The workspace holds no filed reports, so no name is taken and there is nothing to ask.
  EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST(FiledReportName, AnMskReportWhoseNameIsTakenMayBecomeTheNextIntermediate) {
  test::TempFolder dir;
  const Workspace ws(dir.path());
  // With the plain name and "-1" both taken, the next free intermediate is "-2".
  dir.Write(QStringLiteral("A/Vega/015-Vega015.rep"), "x");
  dir.Write(QStringLiteral("A/Vega/015-Vega015-1.rep"), "x");
  test::FakeDialogs dialogs;
  // Answers are used up in the order of the calls. OK gives the next free name; Cancel gives back
  // the taken name itself, which means overwriting it.
  dialogs.okCancel = {true, false};
  const auto ask = AskTakenName(dialogs);
  EXPECT_EQ(FiledReportName(ws, QStringLiteral("GalRep.003"), QStringLiteral("A"), QStringLiteral("Vega"), 15, ask),
            QStringLiteral("015-Vega015-2.rep"));
  EXPECT_EQ(FiledReportName(ws, QStringLiteral("GalRep.003"), QStringLiteral("A"), QStringLiteral("Vega"), 15, ask),
            QStringLiteral("015-Vega015.rep"));
  // Leave is the third way out: no name comes back, so the caller has nothing to file under.
  const auto leave = [](const QString&, const QString&) { return TakenName::Leave; };
  EXPECT_EQ(FiledReportName(ws, QStringLiteral("GalRep.003"), QStringLiteral("A"), QStringLiteral("Vega"), 15, leave),
            std::nullopt);
  EXPECT_EQ(dialogs.shown,
            QStringList(2, QStringLiteral("OkCancel(confirmation): Отчет с таким именем уже есть. Ok-сохранить,как "
                                          "следующий промежуточный, Cancel-перезаписать")));
}

TEST(TurnEntries, PadToThreeDigitsAndReadBack) {
  EXPECT_EQ(TurnEntry(15), QStringLiteral("Turn=015"));
  EXPECT_EQ(TurnEntry(1234), QStringLiteral("Turn=1234"));
  EXPECT_EQ(TurnEntry(9), QStringLiteral("Turn=009"));
  EXPECT_EQ(TurnOfEntry(QStringLiteral(" Turn=015 ")), 15);
  EXPECT_EQ(TurnOfEntry(QStringLiteral("Turn=12x")), 12);
  // An entry without digits reads as turn 0, not as the -1 that stands for a missing turn in a
  // report line.
  EXPECT_EQ(TurnOfEntry(QStringLiteral("Turn=")), 0);
  // Entries sort as text, so beyond three digits the order is not that of the numbers: "1234"
  // comes before "124" because 3 is less than 4 in the third place.
  QStringList sorted{TurnEntry(124), TurnEntry(1234)};
  sorted.sort();
  EXPECT_EQ(sorted.first(), QStringLiteral("Turn=1234"));
}

}  // namespace
}  // namespace zunt
