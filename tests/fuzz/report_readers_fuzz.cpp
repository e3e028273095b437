// The report readers on any bytes as a report's text: the identification
// line, the identification of a file, the header and the status table.
#include <QString>

#include "app/errors.h"
#include "fuzz_files.h"
#include "reports/report_header.h"
#include "reports/report_identification.h"
#include "reports/status_table.h"
#include "texttools/cp1251.h"

using namespace zunt;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = fuzz::Bytes(data, size);
  static const QString path = fuzz::ScratchFolder() + QStringLiteral("/input.rep");

  // Each line alone, as the import reads the first one it meets.
  for (const QByteArray& line : bytes.split('\n')) {
    ReportLine out;
    ReadReportLine(DecodeCp1251(line), out);
  }
  ParseReportDate(DecodeCp1251(bytes));

  fuzz::WriteFileOrDie(path, bytes);
  try {
    ReportLine id;
    IdentifyReportFile(path, id);

    GalaxyReport report;
    report.LoadReport(path);
    StatusTable table;
    table.SetReport(&report);
    const int rows = table.ReadStatusTable();
    if (rows >= 0 && table.RowCount() != rows + 1)
      fuzz::Fail(QStringLiteral("%1 rows read, %2 in the table").arg(rows).arg(table.RowCount()));
    for (int row = 0; row < table.RowCount(); ++row) {
      for (int column = 0; column < StatusTable::kColumns; ++column) {
        table.Cell(column, row);
        table.IsOwnRaceCell(column, row);
      }
      QString name = table.Cell(0, row);
      StripDeadMark(name);
    }
  } catch (const FileError&) {
    // A read error is the documented outcome; the file was just written, so
    // it would be a surprise, but not a memory error.
  }
  return 0;
}
