#pragma once
// How a race's name cells are painted in the races grid.
#include <QString>

namespace zunt {

enum class Paint { Default, Black, Red, Aqua, Grey, Blue };

struct CellPaint {
  Paint text = Paint::Default;
  Paint background = Paint::Default;
  bool bold = false;
};

// For the columns RACE (nameColumn) and RACE_RIP; other cells are not painted.
CellPaint RaceCellPaint(int yesLetter, const QString& race, const QString& raceInReport, bool isYourRace,
                        bool nameColumn);

}  // namespace zunt
