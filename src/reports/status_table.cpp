/*
 * Reads the player table of a linked report into rows of eleven text cells and adds up its totals.
 * SetReport links the report and clears the old table; ReadStatusTable then copies the owner and
 * flags again, finds the table's marker and stores lines until an empty line follows a player row.
 * The report is not owned and must outlive its use here.
 */
#include "reports/status_table.h"

#include <QFileInfo>

#include "app/case_paths.h"
#include "app/text_routines.h"
#include "reports/report_header.h"
#include "reports/report_words.h"
#include "schedule/number_text.h"
#include "texttools/cp1251.h"

namespace zunt {

// Leaves a header row and one blank player row, so RowCount() is 2 even when nothing was read.
void StatusTable::ClearStatusTable() { rows_ = {QStringList(kColumns), QStringList(kColumns)}; }

void StatusTable::CopyFromReport() {
  owner_.clear();
  full_ = false;
  races_ = -1;
  if (!report_) return;
  owner_ = report_->RaceOwner();
  full_ = report_->ItsFullReport();
  races_ = report_->Races();
}

void StatusTable::SetReport(const GalaxyReport* report) {
  sumPop_ = 0;
  ClearStatusTable();
  report_ = report;
  CopyFromReport();
}

int StatusTable::ReadStatusTable() {
  int result = -1;
  sumPop_ = 0;
  ClearStatusTable();
  racesL_ = -1;
  CopyFromReport();
  const QString path = report_ && !report_->FileNameReport().isEmpty() ? ResolveCasePath(report_->FileNameReport())
                                                                       : QString();
  if (!path.isEmpty() && QFileInfo(path).isFile()) {
    // From the marker's line to the first empty line after the column
    // names; the rest of the file is never read.
    const std::unique_ptr<ReportLineReader> at = report_->ReaderAtHeader(path);
    ReportLineReader& reader = *at;
    const bool found = reader.SkipPast("Status of Players");
    if (reader.ReadAnything()) racesL_ = 0;
    QByteArrayView raw;
    if (found) reader.Next(raw);  // the rest of the marker's line
    // The marker's line is 1, the column names make 2 and are skipped, and the first player makes
    // 3. Empty lines before that player are passed over; after it they end the table.
    int k = 1, n = 0;  // k counts non-empty lines from the marker's, n the rows
    while (found && reader.Next(raw)) {
      const QByteArrayView bytes = TrimBlankBytes(raw);
      if (bytes.isEmpty()) {
        if (k < 3) continue;
        break;
      }
      ++k;
      if (k < 3) continue;
      const QString line = DecodeCp1251(bytes.toByteArray());
      // One pass over the line: words beyond the last column are dropped.
      QStringList row = ReportWords(line);
      // Pads short lines with empty cells, so the fixed indexes below always exist.
      row.resize(kColumns);
      // The first player takes the blank row 1; from the second on a row is appended.
      if (rows_.size() <= n + 1) rows_.append(QStringList(kColumns));
      rows_[++n] = row;
      result = n;
      // Counts players whose planet number is whole and above zero.
      if (const auto planets = ReportNumber(row[7]); planets && *planets > 0) ++racesL_;
      if (const auto pop = ReadDecimalNumber(row[5]); pop && !row[5].isEmpty()) sumPop_ += *pop;
    }
  }
  rows_[0] = HeaderRow();
  colsIsNum_ = full_ ? QStringLiteral("1 2 3 4 5 6 7 8") : QStringLiteral("1 2 3 4 5 6 7");
  return result;
}

QStringList StatusTable::HeaderRow() const {
  return {QStringLiteral("Races"), QStringLiteral("D"), QStringLiteral("W"), QStringLiteral("S"),
          QStringLiteral("C"),     QStringLiteral("P"), QStringLiteral("I"), QStringLiteral("#"),
          full_ ? QStringLiteral("M") : QStringLiteral("R"), QStringLiteral("V"),
          full_ ? QStringLiteral("T") : QString()};
}

QString StatusTable::Cell(int column, int row) const {
  if (row < 0 || row >= rows_.size() || column < 0 || column >= kColumns) return {};
  return rows_[row][column];
}

bool StripDeadMark(QString& name) {
  const QString trimmed = TrimBlanks(name);
  if (trimmed.isEmpty()) return false;
  // Used only for the search; the name is cut from the original text, so "Foo_rip" gives "Foo".
  const QString upper = UpperCopy(trimmed);
  const qsizetype p = upper.indexOf(QLatin1String("_RIP"));
  if (p < 0 || upper.mid(p) != QLatin1String("_RIP")) return false;
  name = TrimBlanks(trimmed.left(p));
  return true;
}

}  // namespace zunt
