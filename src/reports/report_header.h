#pragma once
// The header of a Galaxy PLUS turn report: its first three non-empty lines
// name the race, game, turn, date, version, map size, planets and players.
#include <QString>
#include <QStringList>
#include <functional>

namespace zunt {

class GalaxyReport {
 public:
  // Loads the file and reads its header; true when the header is valid. A
  // missing file changes nothing. An unreadable one throws FileError.
  bool LoadReport(const QString& path);
  // Reads the file named by FileNameReport again.
  bool ParseHeader();
  // Forgets the loaded text (the header properties stay).
  void ClearText() { lines_.clear(); }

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
  // The whole text, one entry per line of the file.
  const QStringList& Lines() const { return lines_; }

  // Called once per header line walked, so the window stays live.
  std::function<void()> processEvents;

 private:
  void Reset();
  void ReadLine1(const QString& line);
  void ReadLine2(const QString& line);
  void ReadLine3(const QString& line);

  QString fileName_, game_, race_, version_, date_;
  bool full_ = false;
  int turn_ = -1, size_ = -1, players_ = -1, planets_ = -1;
  QStringList lines_;
};

// "Jan 15 2001" → "15.01.2001"; "00.00.0000" for a date that does not exist;
// empty when month, day or year is missing.
QString ParseReportDate(const QString& text);
// DD.MM.YYYY, or "00.00.0000" and false when the date does not exist.
QString FormatReportDate(int year, int month, int day, bool* real = nullptr);

// Trims tabs and spaces at both ends (the report readers' trimming).
QString TrimBlanks(const QString& text);

}  // namespace zunt
