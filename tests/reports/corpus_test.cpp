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

struct Expected {
  QString file, race, game, turn, filed, version, size, planets, players, rows, racesL, sumPop;
};

QList<Expected> ReadExpected() {
  QFile f(kCorpus + QStringLiteral("/expected.tsv"));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
  QList<Expected> all;
  const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QStringList c = lines[i].split(u'\t');
    if (c.size() < 12) continue;
    all.append({c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11]});
  }
  return all;
}

int Number(const QString& text, int none) { return text.isEmpty() ? none : text.toInt(); }

TEST(Corpus, EveryReportIsReadAsTheServerWroteIt) {
  const QList<Expected> expected = ReadExpected();
  ASSERT_GE(expected.size(), 50);
  for (const Expected& e : expected) {
    const QString path = kCorpus + u'/' + e.file;
    const std::string name = e.file.toStdString();
    ReportLine line;
    ASSERT_TRUE(IdentifyReportFile(path, line)) << name;
    EXPECT_EQ(line.race, e.race) << name;
    EXPECT_EQ(line.game, e.game) << name;
    EXPECT_EQ(line.turn, Number(e.turn, -1)) << name;
    EXPECT_EQ(PlainFiledName(path, line.race, line.turn), e.filed) << name;

    GalaxyReport report;
    EXPECT_EQ(report.LoadReport(path), !e.version.isEmpty()) << name;
    EXPECT_EQ(report.VersionRep(), e.version) << name;
    EXPECT_EQ(report.SizeMap(), Number(e.size, -1)) << name;
    EXPECT_EQ(report.Planets(), Number(e.planets, -1)) << name;
    EXPECT_EQ(report.Races(), Number(e.players, -1)) << name;

    StatusTable table;
    table.SetReport(&report);
    EXPECT_EQ(table.ReadStatusTable(), Number(e.rows, -1)) << name;
    if (!e.racesL.isEmpty()) EXPECT_EQ(table.RacesL(), e.racesL.toInt()) << name;
    if (!e.sumPop.isEmpty()) EXPECT_NEAR(table.SumPop(), e.sumPop.toDouble(), 0.005) << name;
  }
}

TEST(Corpus, ReportsAsWrittenWithTheBulletinFirstAreNotIdentified) {
  for (const QString& name : QDir(kCorpus + QStringLiteral("/as-written")).entryList(QDir::Files)) {
    const QString path = kCorpus + QStringLiteral("/as-written/") + name;
    ReportLine line;
    EXPECT_TRUE(IdentifyReportFile(path, line));
    EXPECT_TRUE(line.game.isEmpty()) << name.toStdString();
    GalaxyReport report;
    EXPECT_FALSE(report.LoadReport(path)) << name.toStdString();
  }
}

}  // namespace
}  // namespace zunt
