// The solver of any grid geometry: it agrees with the classic solver on every classic bank
// line, and small hand-made grids of the variants show what the houses decide.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "bank_audit.h"
#include "banks/builtin_banks.h"
#include "puzzle/puzzle.h"
#include "puzzle/variant.h"
#include "solve/constraint_grader.h"
#include "solve/constraint_solver.h"
#include "solve/grader.h"
#include "solve/solver.h"

namespace quorvel {
namespace {

using puzzle::GridGeometry;
using solve::ConstraintSolver;

TEST(ConstraintSolver, AgreesWithTheClassicSolverOnEveryBankLine) {
  const ConstraintSolver general(GridGeometry::Classic());
  for (int bank = 0; bank < 5; ++bank) {
    for (std::string_view line : banks::BuiltInBanks().Bank(bank)) {
      std::string puzzle(line);
      for (char& c : puzzle) {
        if (c >= 'A' && c <= 'I') c = '0';
      }
      std::string classic, found;
      ASSERT_EQ(solve::CountSolutions(puzzle, 2, &classic), 1) << line;
      ASSERT_EQ(general.CountSolutions(puzzle, 2, &found), 1) << line;
      ASSERT_EQ(found, classic) << line;
    }
  }
}

TEST(ConstraintGrader, AgreesWithTheClassicGraderOnEveryBankLine) {
  // Every line gets the classic grader's tier and solution (a sample of them in an ordinary run).
  const testing::BankAudit audit("constraint_grader");
  for (int bank = 0; bank < 5; ++bank) {
    const std::vector<std::string_view>& lines = banks::BuiltInBanks().Bank(bank);
    for (size_t i = 0; i < lines.size(); ++i) {
      if (!audit.Audits(i, lines.size())) continue;
      const std::string_view line = lines[i];
      std::string puzzle(line);
      for (char& c : puzzle) {
        if (c >= 'A' && c <= 'I') c = '0';
      }
      const solve::GradeResult classic = solve::Grade(puzzle);
      const solve::ConstraintGrade general = solve::GradeOn(GridGeometry::Classic(), puzzle);
      ASSERT_TRUE(general.solved) << line;
      ASSERT_EQ(general.tier, classic.tier) << line;
      ASSERT_EQ(general.solution, classic.solution) << line;
    }
  }
}

TEST(ConstraintSolver, HandMadeGridsOfTheVariants) {
  GridGeometry x4 = GridGeometry::Boxes(4, 2, 2);
  x4.AddDiagonals();
  // A jigsaw layout of six connected regions that no grid can fill.
  const GridGeometry dead =
      GridGeometry::Regions(6, {1, 1, 1, 0, 0, 0, 1, 4, 4, 0, 0, 0, 1, 1, 4, 4, 4, 2,
                                3, 3, 5, 5, 4, 2, 3, 3, 5, 5, 2, 2, 3, 3, 5, 5, 2, 2});
  struct Case {
    const char* what;
    GridGeometry geometry;
    std::string puzzle;
    int solutions;  // counted up to 2
    std::string solution = std::string();
  };
  const std::vector<Case> cases = {
      {"4x4 with two solutions", GridGeometry::Boxes(4, 2, 2), "1200340000000000", 2},
      {"4x4, unique", GridGeometry::Boxes(4, 2, 2), "1000002003000004", 1, "1243342143122134"},
      {"X 4x4, unique by its diagonals", x4, "0200000040210100", 1, "1234341243212143"},
      {"the same without the diagonals", GridGeometry::Boxes(4, 2, 2), "0200000040210100", 2},
      {"6x6 boxes, empty", GridGeometry::Boxes(6, 2, 3), std::string(36, '0'), 2},
      {"a jigsaw layout with no solution", dead, std::string(36, '0'), 0},
      {"givens that break a column", GridGeometry::Boxes(4, 2, 2), "1000100000000000", 0},
      {"a digit the grid does not have", GridGeometry::Boxes(4, 2, 2), "5000000000000000", 0},
      {"the wrong length", GridGeometry::Boxes(4, 2, 2), "123", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ConstraintSolver solver(c.geometry);
    std::string solution;
    EXPECT_EQ(solver.CountSolutions(c.puzzle, 2, &solution), c.solutions);
    if (!c.solution.empty()) {
      EXPECT_EQ(solution, c.solution);
    }
    if (c.solutions > 0) {
      // Whatever it finds fills every house with every digit and keeps the givens.
      ASSERT_EQ(solution.size(), c.puzzle.size());
      for (const std::vector<int>& house : c.geometry.Houses()) {
        std::string digits;
        for (int cell : house) digits += solution[static_cast<size_t>(cell)];
        std::sort(digits.begin(), digits.end());
        EXPECT_EQ(digits, std::string("123456789").substr(0, house.size()));
      }
      for (size_t i = 0; i < c.puzzle.size(); ++i) {
        if (c.puzzle[i] != '0') {
          EXPECT_EQ(solution[i], c.puzzle[i]);
        }
      }
    }
  }
}

// Cages of cells grown at random from `solution` (n x n digits row by row): every cell in one
// cage of 1..`largest` orthogonally connected cells, the sum of its solution digits.
std::vector<puzzle::Cage> RandomCages(const std::vector<uint8_t>& solution, int n, int largest,
                                      std::mt19937& rng) {
  std::vector<int> cage_of(solution.size(), -1);
  std::vector<puzzle::Cage> cages;
  std::vector<int> order(solution.size());
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), rng);
  for (int start : order) {
    if (cage_of[static_cast<size_t>(start)] >= 0) continue;
    puzzle::Cage cage{{start}, solution[static_cast<size_t>(start)]};
    cage_of[static_cast<size_t>(start)] = static_cast<int>(cages.size());
    const int size = std::uniform_int_distribution<int>(1, largest)(rng);
    while (static_cast<int>(cage.cells.size()) < size) {
      std::vector<int> next;
      for (int cell : cage.cells) {
        const int r = cell / n, c = cell % n;
        for (auto [dr, dc] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
          if (r + dr < 0 || r + dr >= n || c + dc < 0 || c + dc >= n) continue;
          const int other = (r + dr) * n + c + dc;
          // A cage's digits differ: a neighbour with a digit already in the cage stays out.
          bool repeats = cage_of[static_cast<size_t>(other)] >= 0;
          for (int in : cage.cells)
            repeats |= solution[static_cast<size_t>(in)] == solution[static_cast<size_t>(other)];
          if (!repeats) next.push_back(other);
        }
      }
      if (next.empty()) break;
      const int chosen = next[std::uniform_int_distribution<size_t>(0, next.size() - 1)(rng)];
      cage.cells.push_back(chosen);
      cage.sum += solution[static_cast<size_t>(chosen)];
      cage_of[static_cast<size_t>(chosen)] = static_cast<int>(cages.size());
    }
    cages.push_back(std::move(cage));
  }
  return cages;
}

bool KeepsCages(const std::vector<uint8_t>& grid, const std::vector<puzzle::Cage>& cages) {
  for (const puzzle::Cage& cage : cages) {
    int sum = 0;
    std::vector<bool> seen(17);
    for (int cell : cage.cells) {
      const uint8_t d = grid[static_cast<size_t>(cell)];
      if (seen[d]) return false;
      seen[d] = true;
      sum += d;
    }
    if (sum != cage.sum) return false;
  }
  return true;
}

// Cages decide as a count of every 4 x 4 grid does: for random cage layouts over a grid, the
// solver's count is the number of the 288 grids of 4 x 4 Sudoku whose cages add up.
TEST(ConstraintSolver, CagesCountAsEveryGridDoes) {
  const GridGeometry boxes = GridGeometry::Boxes(4, 2, 2);
  std::vector<std::vector<uint8_t>> grids;
  {
    std::string all;
    std::vector<uint8_t> grid(16);
    // Every filling of the 16 cells, digit by digit, that keeps rows, columns and boxes.
    auto fits = [&](size_t at, uint8_t d) {
      for (const std::vector<int>& house : boxes.Houses()) {
        if (std::find(house.begin(), house.end(), static_cast<int>(at)) == house.end()) continue;
        for (int other : house) {
          if (static_cast<size_t>(other) < at && grid[static_cast<size_t>(other)] == d)
            return false;
        }
      }
      return true;
    };
    auto fill = [&](auto&& self, size_t at) -> void {
      if (at == grid.size()) return grids.push_back(grid);
      for (uint8_t d = 1; d <= 4; ++d) {
        if (!fits(at, d)) continue;
        grid[at] = d;
        self(self, at + 1);
      }
    };
    fill(fill, 0);
  }
  ASSERT_EQ(grids.size(), 288u);
  std::mt19937 rng(2026);
  int unique = 0;
  for (int trial = 0; trial < 300; ++trial) {
    const std::vector<uint8_t>& solution = grids[static_cast<size_t>(trial) % grids.size()];
    GridGeometry caged = boxes;
    const std::vector<puzzle::Cage> cages = RandomCages(solution, 4, 1 + trial % 4, rng);
    for (const puzzle::Cage& cage : cages) caged.AddCage(cage);
    const auto counted = static_cast<int>(std::count_if(
        grids.begin(), grids.end(), [&](const auto& g) { return KeepsCages(g, cages); }));
    std::vector<uint8_t> found;
    ASSERT_EQ(ConstraintSolver(caged).CountSolutions(std::vector<uint8_t>(16), 300, &found),
              counted)
        << "trial " << trial;
    EXPECT_TRUE(KeepsCages(found, cages)) << "trial " << trial;
    unique += counted == 1;
  }
  EXPECT_GT(unique, 10);  // the table holds unique puzzles as well as loose ones
}

// A 9 x 9 grid caged with no givens: the solver finds a solution within the cages, and one only
// when the cages allow no other; the cages move with the symmetry moves of a scramble.
TEST(ConstraintSolver, CagesOfAFullGridWithoutGivens) {
  const puzzle::Puzzle line =
      puzzle::FromLine(puzzle::PuzzleKind::kX, banks::BuiltInBanks().Bank(5).front());
  std::mt19937 rng(7);
  puzzle::Puzzle p = line;
  p.givens.assign(81, 0);
  p.cages = RandomCages(p.solution, 9, 3, rng);
  std::vector<uint8_t> found;
  const int count = ConstraintSolver(puzzle::GeometryOf(p)).CountSolutions(p.givens, 2, &found);
  ASSERT_GE(count, 1);
  EXPECT_TRUE(KeepsCages(found, p.cages));
  if (count == 1) {
    EXPECT_EQ(found, p.solution);
  }
  const puzzle::Puzzle moved = puzzle::Transform(p, 5, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  EXPECT_TRUE(KeepsCages(moved.solution, moved.cages));
  EXPECT_EQ(ConstraintSolver(puzzle::GeometryOf(moved)).CountSolutions(moved.givens, 2), count);

  // A search given a number of steps says so when it would need more (-1), and counts as
  // before when they suffice.
  const ConstraintSolver empty(GridGeometry::Classic());
  EXPECT_EQ(empty.CountSolutions(std::vector<uint8_t>(81), 2, nullptr, 3), -1);
  EXPECT_EQ(empty.CountSolutions(std::vector<uint8_t>(81), 2, nullptr, 1000), 2);

  // Cages that no digits can fill are refused when they are added.
  GridGeometry g = GridGeometry::Boxes(4, 2, 2);
  for (const puzzle::Cage& bad :
       {puzzle::Cage{{0, 1}, 2}, puzzle::Cage{{0, 1}, 8}, puzzle::Cage{{0, 0}, 3},
        puzzle::Cage{{16}, 1}, puzzle::Cage{{}, 0}}) {
    EXPECT_THROW(g.AddCage(bad), std::invalid_argument);
  }
}

}  // namespace
}  // namespace quorvel
