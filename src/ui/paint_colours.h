/*
 * Turns the paint names that the rules give into Qt colours, and the paint of a whole cell into
 * the form the grid model takes.
 */
#pragma once
// The colours the grids paint with, named as the rules name them.
#include <QColor>

#include "commands/games/race_colours.h"
#include "ui/table_model.h"

namespace zunt {

inline QColor ColourOf(Paint p) {
  switch (p) {
    case Paint::Black: return Qt::black;
    case Paint::Red: return QColor(255, 0, 0);
    case Paint::Aqua: return QColor(0, 255, 255);
    case Paint::Grey: return QColor(128, 128, 128);
    case Paint::Blue: return QColor(0, 0, 255);
    case Paint::Yellow: return QColor(255, 255, 0);
    case Paint::Default: break;
  }
  // Paint::Default ends here and gives an invalid QColor, which stands for no colour.
  return {};
}

inline GridPaint GridPaintOf(const CellPaint& p) {
  GridPaint g;
  // A default colour is not stored, so the field keeps its initial state.
  if (p.text != Paint::Default) g.text = ColourOf(p.text);
  if (p.background != Paint::Default) g.background = ColourOf(p.background);
  g.bold = p.bold;
  return g;
}

}  // namespace zunt
