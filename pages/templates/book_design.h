// What the book design refuses before any work: answer counts it does not have, and counts
// whose digits would print under 7 pt on the paper.
#pragma once

#include <string>

#include "pages/options.h"
#include "pages/sheet.h"
#include "puzzle/samurai.h"
#include "puzzle/variant.h"
#include "templates/book_layout.h"

namespace quorvel::pages {

// "" when a book of `total_pages` pages can be made with these options in its design.
text::Message BookDesignProblem(const BookOptions& options, int total_pages);

// Pieces of the book design's pages that its other pages share.
// The top of a text line of `size` whose digits stand centred in a band `height` tall from `top`.
double CentredTop(double top, double height, int size);
// A puzzle's grid of side `side` from (x, y) by the one grid drawer, with its givens in `style`,
// or its solution (the givens bold, the digits filled in regular): region borders as heavy as
// box rules, and the cells its kind shades (X-Sudoku's diagonals) and the cell `marked` (row *
// n + column, -1 for none) light grey.
void PuzzleGrid(const Sheet& sheet, const puzzle::Puzzle& puzzle, bool solution, double x, double y,
                double side, int style = 0, int marked = -1);
// The light grey of shaded cells: 15% black, which prints reliably and leaves the digits on it
// as readable as the others.
inline constexpr report::TColor kShade = 0xD9D9D9;
// A Samurai puzzle (or its solution, the givens bold) `side` wide from (x, y).
void SamuraiField(const Sheet& sheet, const puzzle::SamuraiGrids& samurai, bool answers, double x,
                  double y, double side, int style = 0);

}  // namespace quorvel::pages
