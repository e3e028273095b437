// Every real report of the corpus, read by the three readers and compared
// with what the corpus says it holds.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "reports/report_header.h"
#include "reports/report_identification.h"
#include "reports/status_table.h"
#include "support/printers.h"

namespace zunt {
namespace {

const QString kCorpus = QStringLiteral(ZUNT_CORPUS);

// One row of expected.tsv, kept as text because an empty column has a meaning: the reader finds no
// such value. Rows are filled by position, so the order of the fields must match that of the
// columns.
struct Expected {
  QString file, race, game, turn, filed, version, size, planets, players, rows, racesL, sumPop;
};

QList<Expected> ReadExpected() {
  QFile f(kCorpus + QStringLiteral("/expected.tsv"));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
  QList<Expected> all;
  const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
  // Starts at 1 to pass over the heading row.
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QStringList c = lines[i].split(u'\t');
    // Empty columns survive the split by tabs and keep their place, so a shorter row is
    // incomplete; dropping it also keeps c[11] in range.
    if (c.size() < 12) continue;
    all.append({c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11]});
  }
  return all;
}

// Turns an empty column into the value the reader gives for nothing found, -1 in the calls below.
int Number(const QString& text, int none) { return text.isEmpty() ? none : text.toInt(); }

// Also with bulletins skipped: a report that has none reads the same (the
// reports as mailed are the next test's).
TEST(Corpus, EveryReportIsReadAsTheServerWroteIt) {
  const QList<Expected> expected = ReadExpected();
  // Guards the loops: a missing or cut table would otherwise let the test pass with little or
  // nothing compared.
  ASSERT_GE(expected.size(), 50);
  for (const bool skipBulletins : {false, true})
  for (const Expected& e : expected) {
    // The table describes these files as read with their bulletin in place, so their rows hold for
    // the first pass alone.
    if (skipBulletins && e.file.startsWith(QLatin1String("as-written/"))) continue;
    const QString path = kCorpus + u'/' + e.file;
    const std::string name = e.file.toStdString() + (skipBulletins ? " (bulletins skipped)" : "");
    ReportLine line;
    ASSERT_TRUE(IdentifyReportFile(path, line, skipBulletins)) << name;
    EXPECT_EQ(line.race, e.race) << name;
    EXPECT_EQ(line.game, e.game) << name;
    EXPECT_EQ(line.turn, Number(e.turn, -1)) << name;
    EXPECT_EQ(PlainFiledName(path, line.race, line.turn), e.filed) << name;

    GalaxyReport report;
    report.skipBulletins = skipBulletins;
    // A row without a version stands for a report that LoadReport turns down. The getters are
    // still asked afterwards, and must give an empty version and -1 wherever the table has no
    // value.
    EXPECT_EQ(report.LoadReport(path), !e.version.isEmpty()) << name;
    EXPECT_EQ(report.VersionRep(), e.version) << name;
    EXPECT_EQ(report.SizeMap(), Number(e.size, -1)) << name;
    EXPECT_EQ(report.Planets(), Number(e.planets, -1)) << name;
    EXPECT_EQ(report.Races(), Number(e.players, -1)) << name;

    StatusTable table;
    // The table keeps to the report it is given here, so this comes before ReadStatusTable. It is
    // declared after the report and is therefore destroyed first.
    table.SetReport(&report);
    EXPECT_EQ(table.ReadStatusTable(), Number(e.rows, -1)) << name;
    if (!e.racesL.isEmpty()) EXPECT_EQ(table.RacesL(), e.racesL.toInt()) << name;
    // The tolerance is half of one hundredth, enough for a sum written with two decimals.
    if (!e.sumPop.isEmpty()) EXPECT_NEAR(table.SumPop(), e.sumPop.toDouble(), 0.005) << name;
  }
}

TEST(Corpus, ReportsAsWrittenWithTheBulletinFirstAreNotIdentified) {
  for (const QString& name : QDir(kCorpus + QStringLiteral("/as-written")).entryList(QDir::Files)) {
    const QString path = kCorpus + QStringLiteral("/as-written/") + name;
    ReportLine line;
    // True does not mean that a report was recognised. The empty game tells that, so callers have
    // to look at both.
    EXPECT_TRUE(IdentifyReportFile(path, line));
    EXPECT_TRUE(line.game.isEmpty()) << name.toStdString();
    GalaxyReport report;
    EXPECT_FALSE(report.LoadReport(path)) << name.toStdString();
  }
}

// With bulletins skipped, a report as the server mailed it reads as the same
// report without its bulletin block.
TEST(Corpus, AReportAsWrittenIsReadAfterItsBulletin) {
  const struct {
    const char* asWritten;
    const char* cut;
  } pairs[] = {{"as-written/Draco-turn003.rep", "Andromeda/turn003/Draco.rep"},
               {"as-written/race_1-turn000.rep", "Andromeda/turn000/race_1.rep"}};
  for (const auto& p : pairs) {
    const QString mailed = kCorpus + u'/' + QString::fromLatin1(p.asWritten);
    const QString cut = kCorpus + u'/' + QString::fromLatin1(p.cut);
    ReportLine a, b;
    ASSERT_TRUE(IdentifyReportFile(mailed, a, true));
    ASSERT_TRUE(IdentifyReportFile(cut, b));
    // Without this check two reports that both failed to identify would compare as equal.
    EXPECT_FALSE(a.game.isEmpty()) << p.asWritten;
    EXPECT_EQ(QStringList({a.race, a.game, QString::number(a.turn)}), QStringList({b.race, b.game, QString::number(b.turn)}));

    GalaxyReport ra, rb;
    // Set before LoadReport, since loading is what has to pass over the bulletin. The cut report
    // keeps the default.
    ra.skipBulletins = true;
    ASSERT_TRUE(ra.LoadReport(mailed)) << p.asWritten;
    ASSERT_TRUE(rb.LoadReport(cut));
    EXPECT_EQ(QStringList({ra.GameName(), ra.RaceOwner(), ra.VersionRep()}),
              QStringList({rb.GameName(), rb.RaceOwner(), rb.VersionRep()}));
    EXPECT_EQ(QList<int>({ra.NumTurn(), ra.SizeMap(), ra.Planets(), ra.Races()}),
              QList<int>({rb.NumTurn(), rb.SizeMap(), rb.Planets(), rb.Races()}));
    StatusTable ta, tb;
    ta.SetReport(&ra);
    tb.SetReport(&rb);
    EXPECT_EQ(ta.ReadStatusTable(), tb.ReadStatusTable()) << p.asWritten;
    // With no races the loop below would compare nothing and the equalities would hold for two
    // empty tables.
    EXPECT_GT(ta.RacesL(), 0);
    EXPECT_EQ(ta.RacesL(), tb.RacesL());
    EXPECT_NEAR(ta.SumPop(), tb.SumPop(), 0.005);
    // Rows count from 1 up to and including RacesL. The first column is compared row by row, so a
    // shift by one line would show even where the totals agree.
    for (int r = 1; r <= tb.RacesL(); ++r) EXPECT_EQ(ta.Cell(0, r), tb.Cell(0, r)) << r;
  }
}

}  // namespace
}  // namespace zunt
