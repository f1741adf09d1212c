// Killer Sudoku grids: the generator's grids are sound (every cell in one connected cage of
// different digits adding up to its sum, the layout symmetric under the half turn) and their
// cages alone leave one solution, proven by the constraint solver; the checks refuse what a
// Killer grid must not be.
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <map>
#include <numeric>

#include "solve/constraint_solver.h"
#include "solve/killer_generator.h"

namespace quorvel::solve {
namespace {

int Solutions(const KillerGrid& grid, int limit) {
  return ConstraintSolver(KillerGeometry(grid.cages))
      .CountSolutions(std::vector<uint8_t>(81, 0), limit);
}

TEST(Killer, AttemptsGiveSoundUniqueGrids) {
  const KillerShape shapes[] = {{2, 3, 2, 0}, {2, 5, 2, 6}};
  for (const KillerShape& shape : shapes) {
    int kept = 0;
    uint64_t index = 0;
    const auto start = std::chrono::steady_clock::now();
    for (; kept < 4 && index < 400; ++index) {
      const std::optional<KillerGrid> grid = KillerAttempt(shape, 7, index);
      if (!grid) continue;
      ++kept;
      EXPECT_EQ(KillerProblem(*grid), "") << index;
      EXPECT_EQ(Solutions(*grid, 2), 1) << index;
      for (const puzzle::Cage& cage : grid->cages) {
        EXPECT_LE(static_cast<int>(cage.cells.size()), std::max(shape.largest, 3));
      }
      // The same seed and index give the same grid.
      const std::optional<KillerGrid> again = KillerAttempt(shape, 7, index);
      ASSERT_TRUE(again);
      EXPECT_EQ(again->cages, grid->cages);
    }
    EXPECT_EQ(kept, 4) << "cages of " << shape.smallest << " to " << shape.largest;
    std::cout << "cages of " << shape.smallest << " to " << shape.largest << ": 4 kept of " << index
              << " attempts in "
              << std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()
              << " s\n";
  }
}

// The grader places only the solution's digits; what it solves it solves whole, at a level its
// techniques give; the rule of 45 is one of them.
TEST(Killer, TheGraderSolvesByKillerTechniques) {
  int solved = 0, rule_of_45 = 0, graded = 0;
  std::map<int, int> levels;
  for (const KillerShape& shape : {KillerShape{2, 3, 2, 0}, KillerShape{2, 5, 2, 6}}) {
    int kept = 0;
    for (uint64_t index = 0; kept < 8 && index < 400; ++index) {
      const std::optional<KillerGrid> grid = KillerAttempt(shape, 11, index);
      if (!grid) continue;
      ++kept, ++graded;
      const ConstraintGrade grade = GradeKiller(grid->cages);
      for (size_t cell = 0; cell < 81; ++cell) {
        const char placed = grade.solution[cell];
        EXPECT_TRUE(placed == '0' || placed == static_cast<char>('0' + grid->solution[cell]))
            << "index " << index << " cell " << cell;
      }
      EXPECT_EQ(KillerLevelOf(grade) >= 0, grade.solved);
      if (!grade.solved) continue;
      ++solved;
      ++levels[KillerLevelOf(grade)];
      rule_of_45 += grade.counts.count("rule of 45") > 0;
      EXPECT_GT(grade.counts.at("cage combination"), 0);
    }
  }
  EXPECT_GE(solved, graded * 3 / 4);
  EXPECT_GT(rule_of_45, 0);
  EXPECT_GE(levels.size(), 2u) << "the grades spread over levels";
}

TEST(Killer, ProblemsAreFound) {
  std::optional<KillerGrid> grid;
  for (uint64_t index = 0; !grid; ++index) grid = KillerAttempt({2, 4, 2}, 3, index);
  ASSERT_EQ(KillerProblem(*grid), "");
  struct Case {
    const char* says;
    std::function<void(KillerGrid&)> spoil;
  };
  const std::vector<Case> cases = {
      {"a cage's sum is not its digits'", [](KillerGrid& g) { g.cages[0].sum += 1; }},
      {"a cell is in no cage or in two", [](KillerGrid& g) { g.cages.push_back(g.cages.front()); }},
      {"the layout is not symmetric under the half turn",
       [](KillerGrid& g) {
         // Two neighbouring one-sided cages joined: their twins stay apart.
         for (size_t a = 1; a < g.cages.size(); ++a) {
           for (size_t b = a + 1; b < g.cages.size(); ++b) {
             std::vector<int> joined = g.cages[a].cells;
             joined.insert(joined.end(), g.cages[b].cells.begin(), g.cages[b].cells.end());
             std::sort(joined.begin(), joined.end());
             uint16_t digits = 0;
             bool repeats = false;
             for (int cell : joined) {
               repeats = repeats || (digits >> g.solution[cell] & 1);
               digits |= uint16_t(1u << g.solution[cell]);
             }
             const bool touch = std::any_of(joined.begin(), joined.end(), [&](int x) {
               return std::any_of(g.cages[b].cells.begin(), g.cages[b].cells.end(), [&](int y) {
                 return std::find(g.cages[a].cells.begin(), g.cages[a].cells.end(), x) !=
                            g.cages[a].cells.end() &&
                        (std::abs(x - y) == 9 || (std::abs(x - y) == 1 && x / 9 == y / 9));
               });
             });
             if (repeats || !touch) continue;
             g.cages[a] = {joined, g.cages[a].sum + g.cages[b].sum};
             g.cages.erase(g.cages.begin() + static_cast<std::ptrdiff_t>(b));
             return;
           }
         }
       }},
      {"a cage holds a digit twice",
       [](KillerGrid& g) {
         // A whole row as one cage, then a cell of the next row in it: a digit repeats.
         std::vector<int> row(9);
         std::iota(row.begin(), row.end(), 0);
         row.push_back(9);
         int sum = 0;
         for (int cell : row) sum += g.solution[static_cast<size_t>(cell)];
         g.cages = {{row, sum}};
       }},
  };
  for (const Case& c : cases) {
    KillerGrid spoiled = *grid;
    c.spoil(spoiled);
    EXPECT_EQ(KillerProblem(spoiled), c.says);
  }
  // Cages of two cells in the rows' pairs of columns 1-2, 3-4 ...: swapping the two digits of
  // every cage keeps each sum, so such a layout does not decide the grid.
  KillerGrid loose = *grid;
  loose.cages.clear();
  for (int r = 0; r < 9; ++r) {
    for (int c = 0; c < 9; c += 3) {
      std::vector<int> cells = {r * 9 + c, r * 9 + c + 1, r * 9 + c + 2};
      int sum = 0;
      for (int cell : cells) sum += loose.solution[static_cast<size_t>(cell)];
      loose.cages.push_back({cells, sum});
    }
  }
  EXPECT_EQ(Solutions(loose, 2), 2);
}

}  // namespace
}  // namespace quorvel::solve
