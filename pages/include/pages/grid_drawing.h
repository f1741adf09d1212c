// One way to draw a grid of any kind onto any surface: the book's pages (through the report
// sheet) and the cover (through its PDF page), and so the window's previews of both.
#pragma once

#include <string>

#include "puzzle/puzzle.h"

namespace quorvel::pages {

// What a grid is drawn onto, in inches from the page's top left; each surface gives rules,
// shading and digits its own widths, colours and fonts.
class GridCanvas {
 public:
  virtual ~GridCanvas() = default;
  // A shaded cell `side` square from (left, top).
  virtual void Shade(double left, double top, double side) = 0;
  // A rule `length` long from (x, y): across the page or down it; heavy where regions meet.
  virtual void Rule(bool across, double x, double y, double length, bool heavy) = 0;
  // A cell rule of a grid whose cages are drawn: lighter than the cages' outlines, so that the
  // eye follows the cages, and still plain at print size.
  virtual void FaintRule(bool across, double x, double y, double length) = 0;
  // `digit` in the cell `side` square from (left, top): one of the puzzle's givens, or a digit
  // its solution fills in.
  virtual void Digit(double left, double top, double side, char digit, bool given) = 0;
  // A stretch of a cage's dashed outline, `length` long from (x, y), across or down.
  virtual void CageRule(bool across, double x, double y, double length) = 0;
  // A cage's sum at the top-left corner of the cell `side` square from (left, top), on a white
  // ground of its own.
  virtual void CageSum(double left, double top, double side, const std::string& sum) = 0;
};

// How far inside its cells a cage's outline runs, as a share of the cell: clear of a box's
// heavy rule by a point or more in the smallest cells a caged puzzle is printed in.
inline constexpr double kCageInset = 0.12;
// A cage's sum in a cell `side` inches wide: a fifth of the cell, and never under 7 pt.
inline constexpr int kSmallestCageSum = 7;
inline int CageSumPoints(double side) {
  const double points = 0.2 * side * 72;
  return points < kSmallestCageSum ? kSmallestCageSum : static_cast<int>(points + 0.5);
}
// The smallest cell, in inches, a caged puzzle is printed in: its sum takes at most 30% of the
// cell's height (a fifth where the cell is larger), leaving room below for the digit a solver
// writes.
inline constexpr double kSmallestCageCell = kSmallestCageSum / (0.3 * 72);
inline bool CagesFitCell(double side) { return side >= kSmallestCageCell - 1e-9; }

// A puzzle's grid, `side` wide from (x, y): the cells its kind shades and the cell `marked`
// (row * n + column, -1 for none), every cell rule light, the region borders heavy over them
// (each run of border in one piece), its cages' dashed outlines inside their cells with each
// sum at its first cell, then its givens, or every digit of its solution.
void DrawGrid(GridCanvas& canvas, const puzzle::Puzzle& puzzle, bool solution, double x, double y,
              double side, int marked = -1);

}  // namespace quorvel::pages
