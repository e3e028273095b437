/*
 * Loads a report, has a StatusTable read its player lines, and converts the cells to typed rows.
 * The report must be loaded before SetReport, and it must live as long as the table uses it, since
 * the table keeps a pointer to it. A failed load or a table without rows returns a status that is
 * not valid.
 */
#include "reports/status_rows.h"

#include "reports/report_header.h"
#include "reports/status_table.h"
#include "schedule/number_text.h"

namespace zunt {
namespace {

// Columns of the status table that hold each figure.
constexpr std::array<int, kFigureCount> kFigureColumns{1, 2, 3, 4, 5, 6, 7, 9};
// Lies between # in column 7 and V in column 9, hence the jump in the figure columns.
constexpr int kRelationColumn = 8;
constexpr int kTColumn = 10;

std::optional<double> Number(const QString& cell) {
  if (cell.isEmpty()) return std::nullopt;
  return ReadDecimalNumber(cell);
}

}  // namespace

ReportStatus ReadReportStatus(const QString& path, bool skipBulletins) {
  ReportStatus status;
  GalaxyReport report;
  report.skipBulletins = skipBulletins;
  if (!report.LoadReport(path)) return status;
  StatusTable table;
  table.SetReport(&report);
  const int rows = table.ReadStatusTable();
  if (rows <= 0) return status;
  status.valid = true;
  status.game = report.GameName();
  status.owner = report.RaceOwner();
  status.full = report.ItsFullReport();
  status.turn = report.NumTurn();
  for (int r = 1; r <= rows; ++r) {
    StatusRow row;
    row.turn = status.turn;
    row.written = table.Cell(0, r).trimmed();
    if (row.written.isEmpty()) continue;
    row.race = row.written;
    // Cuts the mark from race in place, while written keeps it.
    row.dead = StripDeadMark(row.race);
    for (int f = 0; f < kFigureCount; ++f) row.figures[f] = Number(table.Cell(kFigureColumns[f], r));
    row.relation = table.Cell(kRelationColumn, r);
    row.t = table.Cell(kTColumn, r);
    row.position = int(status.rows.size());
    status.rows << row;
  }
  // Rows without a name were skipped, so there may be none left.
  status.valid = !status.rows.isEmpty();
  return status;
}

QString FigureHeader(Figure f) {
  static const char* const headers[] = {"D", "W", "S", "C", "P", "I", "#", "V"};
  return QString::fromLatin1(headers[int(f)]);
}

}  // namespace zunt
