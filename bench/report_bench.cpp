// How reading a report of tens of megabytes compares with just reading its
// bytes: the header reader loads the whole text, the identification reads
// only the first line. Run with scripts/bench; compare the times of a
// benchmark with its baseline in the same run.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "reports/report_header.h"
#include "reports/report_identification.h"
#include "reports/status_table.h"

namespace {

// A report of about 40 MB: the header, a status table, then many lines of
// planets, as a big game's full report has.
const QString& BigReport() {
  static QTemporaryDir dir;
  static const QString path = [] {
    const QString file = dir.path() + QStringLiteral("/big.rep");
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write("Vega Report for Galaxy PLUS Andromeda Turn 15 Mon Jan 15 12:00:00 2001\r\n"
            "    Galaxy PLUS version 1.0\r\n    Size: 1000  Planets: 5000  Players: 60\r\n\r\n"
            "\t\tStatus of Players\r\n\r\nN D W S C P I # R\r\n");
    for (int i = 0; i < 60; ++i) f.write(QByteArray("Race") + QByteArray::number(i) + " 1.00 1.00 1.00 1.00 1600.00 1600.00 3 War\r\n");
    f.write("\r\n");
    const QByteArray line = "   17  Planet-17    123.45   678.90  1000.00  1000.00  1000.00   10.00  Vega   Cap\r\n";
    for (int i = 0; i < 40 * 1024 * 1024 / line.size(); ++i) f.write(line);
    return file;
  }();
  return path;
}

void Baseline_ReadBytes(benchmark::State& state) {
  for (auto _ : state) {
    QFile f(BigReport());
    f.open(QIODevice::ReadOnly);
    benchmark::DoNotOptimize(f.readAll());
  }
}
BENCHMARK(Baseline_ReadBytes)->Unit(benchmark::kMillisecond);

void LoadReport(benchmark::State& state) {
  for (auto _ : state) {
    zunt::GalaxyReport report;
    benchmark::DoNotOptimize(report.LoadReport(BigReport()));
    zunt::StatusTable table;
    table.SetReport(&report);
    benchmark::DoNotOptimize(table.ReadStatusTable());
  }
}
BENCHMARK(LoadReport)->Unit(benchmark::kMillisecond);

void IdentifyReport(benchmark::State& state) {
  for (auto _ : state) {
    zunt::ReportLine line;
    benchmark::DoNotOptimize(zunt::IdentifyReportFile(BigReport(), line));
  }
}
BENCHMARK(IdentifyReport)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
