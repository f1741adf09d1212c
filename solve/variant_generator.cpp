/*
 * Makes the puzzles of the variant kinds' banks. VariantSpecFor turns a kind's bank recipe into
 * the spec that VariantAttempt follows. VariantAttempt seeds its generator from seed, index, bank
 * and kind. It draws a region layout when the kind has its own, fills a random solution and
 * empties cells in shuffled order, then returns the puzzle's line or nothing. BuildVariantBank
 * hands attempts by index to CollectLines, each accepted line paired with its variant form.
 * LayoutIsSound tests a layout by the rules RandomLayout's exchanges keep: nine connected regions
 * of nine cells.
 */
#include "solve/variant_generator.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "puzzle/kinds.h"
#include "puzzle/variant.h"
#include "solve/constraint_grader.h"
#include "solve/constraint_solver.h"
#include "solve/generator.h"
#include "text/catalogue.h"

namespace quorvel::solve {

using puzzle::PuzzleKind;

// Throws std::out_of_range for a bank outside the kind's recipe list; with three recipes, banks -1
// and 3 both throw.
VariantSpec VariantSpecFor(PuzzleKind kind, int bank) {
  const std::vector<puzzle::KindInfo::BankRecipe>& recipes = puzzle::KindOf(kind).recipes;
  if (bank < 0 || bank >= static_cast<int>(recipes.size())) {
    throw std::out_of_range(puzzle::KindKey(kind) + " has no bank " + text::Number(bank));
  }
  const puzzle::KindInfo::BankRecipe& r = recipes[static_cast<size_t>(bank)];
  return {kind,        bank,           static_cast<Tier>(r.tier), r.min_givens, r.max_givens,
          r.by_target, r.while_singles};
}

namespace {

// Whether the cells of region `r` are connected.
bool Connected(const std::string& layout, char r) {
  std::vector<int> cells;
  for (int i = 0; i < 81; ++i) {
    if (layout[static_cast<size_t>(i)] == r) cells.push_back(i);
  }
  // A region with no cells counts as connected.
  if (cells.empty()) return true;
  std::vector<bool> seen(81, false);
  // Depth-first flood fill from the region's first cell over its up, down, left and right
  // neighbours of the same character; the region is connected exactly when the fill reaches all of
  // its cells.
  std::vector<int> todo = {cells[0]};
  seen[static_cast<size_t>(cells[0])] = true;
  size_t reached = 0;
  while (!todo.empty()) {
    const int c = todo.back();
    todo.pop_back();
    ++reached;
    const int row = c / 9, col = c % 9;
    for (auto [dr, dc] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
      const int nr = row + dr, nc = col + dc;
      if (nr < 0 || nr > 8 || nc < 0 || nc > 8) continue;
      const int n = nr * 9 + nc;
      if (seen[static_cast<size_t>(n)] || layout[static_cast<size_t>(n)] != r) continue;
      seen[static_cast<size_t>(n)] = true;
      todo.push_back(n);
    }
  }
  return reached == cells.size();
}

}  // namespace

bool LayoutIsSound(const std::string& layout) {
  // Each of '1' to '9' must fill exactly 9 cells, so a sound 81-character layout holds no other
  // character.
  if (layout.size() != 81) return false;
  for (char r = '1'; r <= '9'; ++r) {
    if (std::count(layout.begin(), layout.end(), r) != 9 || !Connected(layout, r)) return false;
  }
  return true;
}

std::string RandomLayout(std::mt19937_64& rng) {
  // Starts from the classic boxes, cell i getting '1' + 3 * (i / 27) + (i % 9) / 3; cell 40 gets
  // '1' + 3 + 1 = '5', the centre box.
  std::string layout(81, '1');
  for (int i = 0; i < 81; ++i) {
    layout[static_cast<size_t>(i)] = static_cast<char>('1' + (i / 27) * 3 + (i % 9) / 3);
  }
  std::uniform_int_distribution<int> cell(0, 80), side(0, 3);
  const std::pair<int, int> steps[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  auto neighbour = [&](int c) {
    auto [dr, dc] = steps[side(rng)];
    const int r = c / 9 + dr, col = c % 9 + dc;
    return (r < 0 || r > 8 || col < 0 || col > 8) ? -1 : r * 9 + col;
  };
  // Each exchange gives a cell of region a to its neighbour b and a cell of b to a, keeping both
  // connected; a hundred and fifty of them mix the boxes thoroughly.
  for (int done = 0, tries = 0; done < 150 && tries < 20000; ++tries) {
    // Each exchange moves one cell of a to b and one of b to a, so both regions keep nine cells;
    // tries caps the loop, and a layout short of 150 exchanges is returned as it stands.
    const int c = cell(rng), d = neighbour(c);
    if (d < 0) continue;
    const char a = layout[static_cast<size_t>(c)], b = layout[static_cast<size_t>(d)];
    if (a == b) continue;
    const int e = cell(rng), f = neighbour(e);
    if (f < 0 || layout[static_cast<size_t>(e)] != b || layout[static_cast<size_t>(f)] != a ||
        e == d || c == f) {
      continue;
    }
    std::string next = layout;
    next[static_cast<size_t>(c)] = b;
    next[static_cast<size_t>(e)] = a;
    // The exchange is kept only if both changed regions stay connected; no other region is
    // touched.
    if (Connected(next, a) && Connected(next, b)) {
      layout = std::move(next);
      ++done;
    }
  }
  return layout;
}

std::optional<std::string> VariantAttempt(PuzzleKind kind, int bank, uint64_t seed,
                                          uint64_t index) {
  const VariantSpec spec = VariantSpecFor(kind, bank);
  // Both 32-bit halves of seed and index go into the seed sequence, together with bank and kind.
  std::seed_seq seq{static_cast<uint32_t>(seed),  static_cast<uint32_t>(seed >> 32),
                    static_cast<uint32_t>(index), static_cast<uint32_t>(index >> 32),
                    static_cast<uint32_t>(bank),  static_cast<uint32_t>(kind)};
  std::mt19937_64 rng(seq);
  std::string layout, solution, grid;
  // Kinds without their own layout leave it empty for VariantGeometry.
  if (puzzle::KindOf(kind).own_layout) layout = RandomLayout(rng);
  const puzzle::GridGeometry geometry = puzzle::VariantGeometry(kind, layout);
  const ConstraintSolver solver(geometry);
  solution = solver.RandomSolution(rng);
  if (solution.empty()) return std::nullopt;  // a layout without a solution (or a slow one)
  grid = solution;
  std::vector<int> order(static_cast<size_t>(geometry.Cells()));
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), rng);
  int givens = geometry.Cells();
  // By target, a count is drawn in [min_givens, max_givens] and removal stops on reaching it;
  // while singles, the target is 0 and every cell is tried. A cell stays empty only if grading at
  // Tier::S still solves the grid.
  if (spec.by_target || spec.while_singles) {
    const int target =
        spec.by_target ? std::uniform_int_distribution<int>(spec.min_givens, spec.max_givens)(rng)
                       : 0;
    for (int c : order) {
      if (givens == target) break;
      const char keep = grid[static_cast<size_t>(c)];
      grid[static_cast<size_t>(c)] = '0';
      if (GradeOn(geometry, grid, Tier::S).solved) {
        --givens;
      } else {
        grid[static_cast<size_t>(c)] = keep;
      }
    }
    // By target the count must equal the target; while singles it only has to fall within the
    // spec's range.
    if (spec.by_target ? givens != target : givens < spec.min_givens || givens > spec.max_givens) {
      return std::nullopt;
    }
  } else {
    // Otherwise a cell stays empty only while the grid keeps exactly one solution; the solver
    // counts no further than 2.
    for (int c : order) {
      const char keep = grid[static_cast<size_t>(c)];
      grid[static_cast<size_t>(c)] = '0';
      if (solver.CountSolutions(grid, 2) == 1) {
        --givens;
      } else {
        grid[static_cast<size_t>(c)] = keep;
      }
    }
    if (givens < spec.min_givens || givens > spec.max_givens) return std::nullopt;
    const ConstraintGrade grade = GradeOn(geometry, grid, spec.tier);
    // The finished grid must grade at exactly the spec's tier and to the solution it was made
    // from.
    if (!grade.solved || grade.tier != spec.tier || grade.solution != solution) {
      return std::nullopt;
    }
  }
  puzzle::Puzzle p;
  p.kind = kind;
  p.n = geometry.Size();
  p.givens = puzzle::CellsOf(grid, p.n);
  p.solution = puzzle::CellsOf(solution, p.n);
  if (!layout.empty()) {
    // Layouts are written with their regions numbered in reading order of first appearance.
    for (char c : layout) p.regions.push_back(static_cast<uint8_t>(c - '1'));
    std::vector<int> same(static_cast<size_t>(p.n));
    std::iota(same.begin(), same.end(), 1);
    p = puzzle::Transform(p, 0, same);
  }
  return puzzle::LineOf(p);
}

std::vector<std::string> BuildVariantBank(
    PuzzleKind kind, int bank, int count, uint64_t seed, int jobs,
    const std::function<void(int found, uint64_t tried)>& progress) {
  // Called for its throw only, so a bank outside the recipes fails before any attempt runs.
  VariantSpecFor(kind, bank);
  return CollectLines(
      count, jobs, false,
      [&](uint64_t index) -> std::optional<Accepted> {
        std::optional<std::string> line = VariantAttempt(kind, bank, seed, index);
        if (!line) return std::nullopt;
        return Accepted{*line, puzzle::VariantForm(kind, *line)};
      },
      progress, 200000);
}

}  // namespace quorvel::solve
