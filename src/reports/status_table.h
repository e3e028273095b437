#pragma once
// The "Status of Players" table of a report: one row per player, the race
// name and its figures, read from the file of a loaded report.
#include <QList>
#include <QString>
#include <QStringList>

namespace zunt {

class GalaxyReport;

class StatusTable {
 public:
  static constexpr int kColumns = 11;

  // Links a report (or none) and resets the table.
  void SetReport(const GalaxyReport* report);
  // Fills the rows from the linked report's file, reading it only up to the
  // table's end; the number of rows, or -1 when there is no table. Throws
  // FileError when the file cannot be read.
  int ReadStatusTable();
  void ClearStatusTable();

  // Row 0 is the header row; rows 1.. are the players.
  int RowCount() const { return int(rows_.size()); }
  QString Cell(int column, int row) const;
  QStringList HeaderRow() const;

  const QString& RaceOwner() const { return owner_; }
  bool ItsFullReport() const { return full_; }
  int Races() const { return races_; }
  int RacesL() const { return racesL_; }
  double SumPop() const { return sumPop_; }
  const QString& ColsIsNum() const { return colsIsNum_; }
  // The cell of the report's own race, painted blue with aqua text.
  bool IsOwnRaceCell(int column, int row) const {
    return column == 0 && row > 0 && !owner_.isEmpty() && Cell(0, row) == owner_;
  }

 private:
  void CopyFromReport();
  const GalaxyReport* report_ = nullptr;
  QList<QStringList> rows_{QStringList(kColumns), QStringList(kColumns)};
  QString owner_;
  bool full_ = false;
  int races_ = -1, racesL_ = -1;
  double sumPop_ = 0;
  QString colsIsNum_ = QStringLiteral("1 2 3 4 5 6 7");
};

// Cuts a final "_RIP" (any case) from a race name; false when there is none.
bool StripDeadMark(QString& name);

}  // namespace zunt
