// How reading a 50 MB report compares with reading its bytes. The header
// reader stops after the header and the status table reader after the
// table, which a real report has near its start; a report without the table,
// or with it last, is searched to its end. Run with scripts/bench: after the
// usual table it prints each time over that of reading the same file.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "reports/report_header.h"
#include "reports/report_identification.h"
#include "reports/status_table.h"

namespace {

enum class Layout { TableFirst, TableLast, NoTable };

constexpr qint64 kSize = 50 * 1024 * 1024;
constexpr int kPlayers = 60;

// The header, then the status table (first, last or not at all) and many
// lines of planets, as a big game's full report has.
QByteArray ReportText(Layout layout) {
  const QByteArray header =
      "Vega Report for Galaxy PLUS Andromeda Turn 15 Mon Jan 15 12:00:00 2001\r\n"
      "    Galaxy PLUS version 1.0\r\n    Size: 1000  Planets: 5000  Players: 60\r\n\r\n";
  QByteArray table = "\t\tStatus of Players\r\n\r\nN D W S C P I # R\r\n";
  for (int i = 0; i < kPlayers; ++i)
    table += "Race" + QByteArray::number(i) + " 1.00 1.00 1.00 1.00 1600.00 1600.00 3 War\r\n";
  table += "\r\n";
  const QByteArray line = "   17  Planet-17    123.45   678.90  1000.00  1000.00  1000.00   10.00  Vega   Cap\r\n";
  const QByteArray planets = line.repeated((kSize - header.size() - table.size()) / line.size());
  switch (layout) {
    case Layout::TableFirst: return header + table + planets;
    case Layout::TableLast: return header + planets + table;
    case Layout::NoTable: return header + planets;
  }
  return {};
}

const QString& BigReport(Layout layout) {
  static QTemporaryDir dir;
  static std::map<Layout, QString> paths;
  QString& path = paths[layout];
  if (path.isEmpty()) {
    path = dir.path() + QStringLiteral("/big%1.rep").arg(int(layout));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(ReportText(layout)) < kSize / 2 || !f.flush()) std::abort();
    // On disk before anything is timed, so no write-back slows the reading.
    ::fsync(f.handle());
  }
  return path;
}

// What cat does: read() into a page-aligned buffer of 128 KiB until the end
// (an unaligned one makes the copy from the page cache much slower).
qint64 ReadPlain(const QString& path) {
  constexpr size_t kBlock = 128 * 1024;
  static char* const buffer = static_cast<char*>(std::aligned_alloc(4096, kBlock));
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
  if (fd < 0 || !buffer) std::abort();
  qint64 total = 0;
  for (ssize_t got; (got = ::read(fd, buffer, kBlock)) > 0;) total += got;
  ::close(fd);
  return total;
}

void ReadBytes(benchmark::State& state, Layout layout) {
  const QString& path = BigReport(layout);
  ReadPlain(path);  // into the page cache
  for (auto _ : state) benchmark::DoNotOptimize(ReadPlain(path));
  state.SetBytesProcessed(state.iterations() * QFile(path).size());
}

void Header(benchmark::State& state, Layout layout) {
  const QString& path = BigReport(layout);
  ReadPlain(path);
  for (auto _ : state) {
    zunt::GalaxyReport report;
    if (!report.LoadReport(path)) state.SkipWithError("the header was not read");
    benchmark::DoNotOptimize(report.Races());
  }
}

// What `zunt players` does: the header, then the table.
void Players(benchmark::State& state, Layout layout) {
  const QString& path = BigReport(layout);
  ReadPlain(path);
  const int expected = layout == Layout::NoTable ? -1 : kPlayers;
  for (auto _ : state) {
    zunt::GalaxyReport report;
    report.LoadReport(path);
    zunt::StatusTable table;
    table.SetReport(&report);
    if (table.ReadStatusTable() != expected) state.SkipWithError("the table was not read");
  }
}

// The whole text in memory, as the header reader once loaded it.
void WholeText(benchmark::State& state, Layout layout) {
  const QString& path = BigReport(layout);
  ReadPlain(path);
  for (auto _ : state) {
    zunt::GalaxyReport report;
    report.LoadReport(path);
    benchmark::DoNotOptimize(report.ReadLines());
  }
}

void Identify(benchmark::State& state, Layout layout) {
  const QString& path = BigReport(layout);
  ReadPlain(path);
  for (auto _ : state) {
    zunt::ReportLine line;
    benchmark::DoNotOptimize(zunt::IdentifyReportFile(path, line));
  }
}

#define ZUNT_LAYOUTS(fn)                                                              \
  BENCHMARK_CAPTURE(fn, table_first, Layout::TableFirst)->Unit(benchmark::kMillisecond); \
  BENCHMARK_CAPTURE(fn, table_last, Layout::TableLast)->Unit(benchmark::kMillisecond);   \
  BENCHMARK_CAPTURE(fn, no_table, Layout::NoTable)->Unit(benchmark::kMillisecond)

ZUNT_LAYOUTS(ReadBytes);
ZUNT_LAYOUTS(Header);
ZUNT_LAYOUTS(Players);
BENCHMARK_CAPTURE(WholeText, table_first, Layout::TableFirst)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Identify, table_first, Layout::TableFirst)->Unit(benchmark::kMillisecond);

// The console table, then each time over that of ReadBytes on the same file
// (the fastest run of each, when there are repetitions).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const std::string name = run.benchmark_name();
      const double seconds = run.GetAdjustedRealTime();
      if (!best_.count(name)) order_.push_back(name);
      if (!best_.count(name) || seconds < best_[name]) best_[name] = seconds;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-28s %10s\n", "over reading the same file", "ratio");
    for (const std::string& name : order_) {
      const std::string file = name.substr(name.find('/') + 1);
      const auto base = best_.find("ReadBytes/" + file);
      if (base == best_.end() || name.rfind("ReadBytes/", 0) == 0) continue;
      std::printf("%-28s %10.3f\n", name.c_str(), best_[name] / base->second);
    }
  }

 private:
  std::map<std::string, double> best_;
  std::vector<std::string> order_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  for (Layout layout : {Layout::TableFirst, Layout::TableLast, Layout::NoTable}) BigReport(layout);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
