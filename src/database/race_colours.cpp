/*
 * Chooses colours by precedence: a letter mark comes before your own race, which comes before a
 * report name that differs; without a letter mark, bold depends on nameColumn.
 */
#include "database/race_colours.h"

namespace zunt {

CellPaint RaceCellPaint(int yesLetter, const QString& race, const QString& raceInReport, bool isYourRace,
                        bool nameColumn) {
  if (yesLetter > 0) {
    if (isYourRace) return {Paint::Red, Paint::Aqua, true};
    return {Paint::Red, Paint::Default, true};
  }
  if (isYourRace) return {Paint::Aqua, Paint::Blue, nameColumn};
  if (race != raceInReport) return {Paint::Grey, Paint::Default, false};
  return {Paint::Black, Paint::Default, nameColumn};
}

}  // namespace zunt
