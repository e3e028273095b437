#pragma once
// The "Status of Players" table of one report as typed rows: the figures as
// numbers where they are numbers, for the history of a game's races.
#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace zunt {

// The numeric columns of the table, in its order: D W S C P I # V.
enum class Figure { Drive, Weapons, Shields, Cargo, Population, Industry, Planets, Votes };
inline constexpr int kFigureCount = 8;

struct StatusRow {
  int turn = -1;
  QString race;     // the clean name
  QString written;  // the name as the report writes it
  bool dead = false;
  std::array<std::optional<double>, kFigureCount> figures;
  QString relation;  // "R" ("M" in a full report)
  QString t;         // "T" of a full report
  int position = 0;  // the row's place in its table, from 0

  std::optional<double> Value(Figure f) const { return figures[int(f)]; }
  // The same figures (the relation is each reader's own and not compared).
  bool SameFigures(const StatusRow& other) const { return figures == other.figures; }
};

struct ReportStatus {
  bool valid = false;  // a report header with a status table
  QString game;
  QString owner;  // the race the report belongs to; empty for a full report
  bool full = false;
  int turn = -1;
  QList<StatusRow> rows;
};

// Reads the header and the status table of a report file. Throws FileError
// when it cannot be read.
ReportStatus ReadReportStatus(const QString& path, bool skipBulletins);

// The figure's header as the status table heads it ("D", ..., "#", "V").
QString FigureHeader(Figure f);

}  // namespace zunt
