#pragma once
// How a race's name cells are painted in the races grid.
#include <QString>

namespace zunt {

enum class Paint { Default, Black, Red, Aqua, Grey, Blue, Yellow };

struct CellPaint {
  Paint text = Paint::Default;
  Paint background = Paint::Default;
  bool bold = false;
};

// For the columns RACE (nameColumn) and RACE_RIP; other cells are not painted.
CellPaint RaceCellPaint(int yesLetter, const QString& race, const QString& raceInReport, bool isYourRace,
                        bool nameColumn);

// A treaty-grid cell by the treaty's state and the turns it has left
// (turnsLeft = TURN2 - the game's turn, an empty number counting as 0).
enum class TreatyColumn { Race1, Race2, Turn1, Date1, Turn2, Prim, InWork };
CellPaint TreatyCellPaint(int inWork, int turnsLeft, TreatyColumn column);

}  // namespace zunt
