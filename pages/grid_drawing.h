// One way to draw a grid of any kind onto any surface: the book's pages (through the report
// sheet) and the cover (through its PDF page), and so the window's previews of both.
#pragma once

#include <string_view>

#include "puzzle/geometry.h"
#include "puzzle/kinds.h"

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
  // `digit` in the cell `side` square from (left, top).
  virtual void Digit(double left, double top, double side, char digit) = 0;
};

// A grid of `kind` on `geometry`, `side` wide from (x, y): the cells the kind shades, every
// cell rule light, the region borders heavy over them (each run of border in one piece), then
// the digits of `cells` (n x n characters row by row, "0" an empty cell).
void DrawGrid(GridCanvas& canvas, const puzzle::KindInfo& kind,
              const puzzle::GridGeometry& geometry, std::string_view cells, double x, double y,
              double side);

}  // namespace quorvel::pages
