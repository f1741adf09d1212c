#include "pages/grid_drawing.h"

namespace quorvel::pages {

void DrawGrid(GridCanvas& canvas, const puzzle::Puzzle& puzzle, bool solution, double x, double y,
              double side, int marked) {
  const puzzle::KindInfo& kind = puzzle::KindOf(puzzle.kind);
  const puzzle::GridGeometry geometry = puzzle::GeometryOf(puzzle);
  const std::vector<uint8_t>& cells = solution ? puzzle.solution : puzzle.givens;
  const int n = geometry.Size();
  const double c = side / n;
  // The shading first, under the rules and digits.
  for (int cell : kind.shaded) canvas.Shade(x + cell % n * c, y + cell / n * c, c);
  if (marked >= 0) canvas.Shade(x + marked % n * c, y + marked / n * c, c);
  for (int k = 0; k <= n; ++k) {
    canvas.Rule(true, x, y + k * c, n * c, false);
    canvas.Rule(false, x + k * c, y, n * c, false);
  }
  for (const puzzle::GridGeometry::BorderRun& run : geometry.BorderRuns()) {
    if (run.across) {
      canvas.Rule(true, x + run.from * c, y + run.line * c, (run.to - run.from) * c, true);
    } else {
      canvas.Rule(false, x + run.line * c, y + run.from * c, (run.to - run.from) * c, true);
    }
  }
  for (int r = 0; r < n; ++r) {
    for (int col = 0; col < n; ++col) {
      const auto at = static_cast<size_t>(r * n + col);
      const int digit = cells.at(at);
      if (digit != 0) {
        canvas.Digit(x + col * c, y + r * c, c, puzzle::Symbol(digit), puzzle.givens.at(at) != 0);
      }
    }
  }
}

}  // namespace quorvel::pages
