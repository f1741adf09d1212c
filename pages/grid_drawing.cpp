#include "pages/grid_drawing.h"

#include <algorithm>
#include <charconv>

namespace quorvel::pages {
namespace {

// A cage's outline: along each side of its cells that another cage lies beyond, a stretch
// inset inside the cell. At a corner where the cage goes on, the stretch runs to the cell's
// edge to meet the next cell's; at an inner corner (the cell across the corner in the cage
// too) it runs on by the inset to meet the stretch turning there.
void DrawCage(GridCanvas& canvas, const puzzle::Cage& cage, int n, double x, double y, double c) {
  auto in = [&](int r, int col) {
    return r >= 0 && col >= 0 && r < n && col < n &&
           std::find(cage.cells.begin(), cage.cells.end(), r * n + col) != cage.cells.end();
  };
  const double d = kCageInset * c;
  // How far a stretch runs past its cell toward the neighbour along it (dr, dc), its side's
  // outward step (sr, sc): short of the corner where the cage turns, to the edge where it goes
  // straight on, past it by the inset at an inner corner.
  auto end = [&](int r, int col, int dr, int dc, int sr, int sc) {
    if (!in(r + dr, col + dc)) return -d;
    return in(r + dr + sr, col + dc + sc) ? d : 0.0;
  };
  for (int cell : cage.cells) {
    const int r = cell / n, col = cell % n;
    const double left = x + col * c, top = y + r * c;
    if (!in(r - 1, col)) {
      const double a = end(r, col, 0, -1, -1, 0), b = end(r, col, 0, 1, -1, 0);
      canvas.CageRule(true, left - a, top + d, c + a + b);
    }
    if (!in(r + 1, col)) {
      const double a = end(r, col, 0, -1, 1, 0), b = end(r, col, 0, 1, 1, 0);
      canvas.CageRule(true, left - a, top + c - d, c + a + b);
    }
    if (!in(r, col - 1)) {
      const double a = end(r, col, -1, 0, 0, -1), b = end(r, col, 1, 0, 0, -1);
      canvas.CageRule(false, left + d, top - a, c + a + b);
    }
    if (!in(r, col + 1)) {
      const double a = end(r, col, -1, 0, 0, 1), b = end(r, col, 1, 0, 0, 1);
      canvas.CageRule(false, left + c - d, top - a, c + a + b);
    }
  }
  const int first = *std::min_element(cage.cells.begin(), cage.cells.end());
  char sum[8];
  const auto [end_of, ec] = std::to_chars(sum, sum + sizeof sum, cage.sum);
  canvas.CageSum(x + first % n * c, y + first / n * c, c, std::string(sum, end_of));
}

}  // namespace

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
  // A solution is drawn without its cages, as the other kinds' solutions are: the digits are
  // the answer.
  const bool cages = !solution && !puzzle.cages.empty();
  for (int k = 0; k <= n; ++k) {
    if (cages) {
      canvas.FaintRule(true, x, y + k * c, n * c);
      canvas.FaintRule(false, x + k * c, y, n * c);
    } else {
      canvas.Rule(true, x, y + k * c, n * c, false);
      canvas.Rule(false, x + k * c, y, n * c, false);
    }
  }
  for (const puzzle::GridGeometry::BorderRun& run : geometry.BorderRuns()) {
    if (run.across) {
      canvas.Rule(true, x + run.from * c, y + run.line * c, (run.to - run.from) * c, true);
    } else {
      canvas.Rule(false, x + run.line * c, y + run.from * c, (run.to - run.from) * c, true);
    }
  }
  if (cages) {
    for (const puzzle::Cage& cage : puzzle.cages) DrawCage(canvas, cage, n, x, y, c);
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
