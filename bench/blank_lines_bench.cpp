// What blank lines before the identification line cost: IdentifyReportFile
// on a file of 1 million blank lines (CR LF) and on one of 5 MB of them,
// each followed by an identification line, against a plain read() of the
// same bytes into a buffer until the end.
#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

#include "reports/report_identification.h"
#include "timing.h"

using zunt::bench::Die;

namespace {

const QByteArray kIdentification = "Vega Report for Galaxy PLUS Andromeda Turn 15 Mon Jan 15 12:00:00 2001\r\n";

void MakeFile(const QString& path, qint64 blankLines) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) Die("cannot create a report");
  const QByteArray chunk = QByteArray("\r\n").repeated(64 * 1024);
  for (qint64 left = blankLines; left > 0; left -= 64 * 1024)
    f.write(left >= 64 * 1024 ? chunk : chunk.left(int(left) * 2));
  f.write(kIdentification);
}

qint64 ReadPlain(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
  if (fd < 0) Die("plain: cannot open the report");
  std::vector<char> buffer(64 * 1024);
  qint64 total = 0;
  for (ssize_t got; (got = ::read(fd, buffer.data(), buffer.size())) > 0;) total += got;
  ::close(fd);
  return total;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = zunt::bench::RunsFromArgs(argc, argv, 5);
  QTemporaryDir dir;
  if (!dir.isValid()) Die("cannot make a temporary folder");
  std::printf("IdentifyReportFile on blank lines (CR LF) before the identification line; best of %d runs.\n"
              "plain = read() into a 64 KiB buffer until the end of the file.\n\n",
              runs);
  std::printf("%-22s %10s %12s %12s %8s\n", "file", "MB", "zunt ms", "plain ms", "ratio");
  struct Case {
    const char* label;
    qint64 blankLines;
  };
  for (const Case& c : {Case{"1,000,000 blank lines", 1000000}, Case{"5 MB of blank lines", 5 * 1024 * 1024 / 2}}) {
    const QString path = dir.path() + QStringLiteral("/blank.rep");
    MakeFile(path, c.blankLines);
    ReadPlain(path);  // into the page cache, for both
    zunt::ReportLine line;
    bool found = false;
    const double zunt = zunt::bench::BestSeconds(runs, nullptr, [&] { found = zunt::IdentifyReportFile(path, line); });
    if (!found || line.race != QLatin1String("Vega") || line.turn != 15)
      Die("IdentifyReportFile did not read the identification line");
    qint64 bytes = 0;
    const double plain = zunt::bench::BestSeconds(runs, nullptr, [&] { bytes = ReadPlain(path); });
    std::printf("%-22s %10.2f %12.2f %12.2f %8.1f\n", c.label, double(bytes) / (1024 * 1024), zunt * 1e3,
                plain * 1e3, zunt / plain);
    std::fflush(stdout);
  }
  return 0;
}
