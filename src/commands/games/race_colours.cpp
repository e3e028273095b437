/*
 * Picks cell colours by testing conditions in order of importance; the first match returns, so
 * reordering the tests changes the result.
 */
#include "commands/games/race_colours.h"

namespace zunt {

CellPaint RaceCellPaint(int yesLetter, const QString& race, const QString& raceInReport, bool isYourRace,
                        bool nameColumn) {
  // A waiting letter outranks the other states; your own race then differs only by background.
  if (yesLetter > 0) {
    if (isYourRace) return {Paint::Red, Paint::Aqua, true};
    return {Paint::Red, Paint::Default, true};
  }
  if (isYourRace) return {Paint::Aqua, Paint::Blue, nameColumn};
  if (race != raceInReport) return {Paint::Grey, Paint::Default, false};
  return {Paint::Black, Paint::Default, nameColumn};
}

CellPaint TreatyCellPaint(int inWork, int turnsLeft, TreatyColumn column) {
  if (inWork < 1) return {Paint::Grey, Paint::Default, false};
  if (column == TreatyColumn::Turn2) {
    // With TURN2 at 12, turn 10 leaves 2 (aqua), turn 11 leaves 1 (yellow), turn 12 leaves 0
    // (red).
    if (turnsLeft <= 0) return {Paint::Yellow, Paint::Red, true};
    if (turnsLeft == 1) return {Paint::Red, Paint::Yellow, true};
    if (turnsLeft <= 3) return {Paint::Black, Paint::Aqua, true};
    return {Paint::Black, Paint::Default, true};
  }
  if (column == TreatyColumn::Race1 || column == TreatyColumn::Race2) return {Paint::Black, Paint::Default, true};
  return {};
}

}  // namespace zunt
