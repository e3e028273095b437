#pragma once
// The header of a Galaxy PLUS turn report: its first three non-empty lines
// name the race, game, turn, date, version, map size, planets and players.
#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace zunt {

class GalaxyReport {
 public:
  // Reads the header of the file, only up to its third non-empty line; true
  // when the header is valid. A missing file changes nothing. One that
  // cannot be opened or read throws FileError.
  bool LoadReport(const QString& path);
  // Reads the header of the file named by FileNameReport again.
  bool ParseHeader();

  const QString& FileNameReport() const { return fileName_; }
  const QString& GameName() const { return game_; }
  const QString& RaceOwner() const { return race_; }
  bool ItsFullReport() const { return full_; }
  int NumTurn() const { return turn_; }
  int SizeMap() const { return size_; }
  int Races() const { return players_; }
  int Planets() const { return planets_; }
  const QString& VersionRep() const { return version_; }
  const QString& DateRep() const { return date_; }
  // The whole text of the file named by FileNameReport, one entry per line;
  // empty when there is no such file. Throws FileError when it cannot be
  // read. The header and status table readers never load it.
  QStringList ReadLines() const;

  // Called once per header line walked, so the window stays live.
  std::function<void()> processEvents;
  // The header (and the status table after it) start at the identification
  // line found among the first lines, after a server's bulletin block.
  bool skipBulletins = false;
  // A reader of the file standing at the header's first line.
  std::unique_ptr<class ReportLineReader> ReaderAtHeader(const QString& path) const;

 private:
  void Reset();
  void ReadLine1(const QString& line);
  void ReadLine2(const QString& line);
  void ReadLine3(const QString& line);

  QString fileName_, game_, race_, version_, date_;
  bool full_ = false;
  int turn_ = -1, size_ = -1, players_ = -1, planets_ = -1;
};

// The lines of a report file, read a block at a time so that a big report
// is never in memory whole. Lines end as SplitTextLines ends them: at CR LF,
// LF or a lone CR.
class ReportLineReader {
 public:
  static constexpr qsizetype kBlock = 128 * 1024;

  // Opens the file; throws FileError when it cannot.
  explicit ReportLineReader(const QString& path, qsizetype block = kBlock);
  // The next line's bytes without its end, valid until the next call; false
  // at the end of the file. Throws FileError on a read error.
  bool Next(QByteArrayView& line);
  // Skips past the first occurrence of the bytes (which hold no line end),
  // so that Next gives the rest of their line; false, at the end of the
  // file, when they do not occur.
  bool SkipPast(QByteArrayView bytes);
  // Whether the file has given any byte so far.
  bool ReadAnything() const { return total_ > 0; }

 private:
  bool Fill();

  QFile file_;
  qsizetype block_;
  QByteArray buffer_;
  qsizetype begin_ = 0, end_ = 0;
  qint64 total_ = 0;
  bool atEnd_ = false, afterCr_ = false;
};

// "Jan 15 2001" → "15.01.2001"; "00.00.0000" for a date that does not exist;
// empty when month, day or year is missing.
QString ParseReportDate(const QString& text);
// DD.MM.YYYY, or "00.00.0000" and false when the date does not exist.
QString FormatReportDate(int year, int month, int day, bool* real = nullptr);

// Trims tabs and spaces at both ends (the report readers' trimming).
QString TrimBlanks(const QString& text);
// The same on the Windows-1251 bytes of a line.
QByteArrayView TrimBlankBytes(QByteArrayView bytes);

}  // namespace zunt
