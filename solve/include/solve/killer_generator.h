// Killer Sudoku grids made from a seed: a random complete 9 x 9 grid, and over it cages grown
// as orthogonally connected cells with different digits, laid out symmetric under the half
// turn; a layout is kept only when its cages alone, without a given digit, leave the grid one
// solution.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "puzzle/geometry.h"
#include "solve/constraint_grader.h"

namespace quorvel::solve {

struct KillerGrid {
  std::vector<uint8_t> solution;    // 81 digits, row by row
  std::vector<puzzle::Cage> cages;  // every cell in one cage, each cage's sum its digits'
};

// How a layout grows: each cage aims at a size drawn from `smallest`..`largest`; a layout with
// more than `most_single` cages of one cell is not kept; while its cages leave more than one
// solution, one of the largest and its twin are split in two, `most_splits` times at most.
struct KillerShape {
  int smallest = 2, largest = 4;
  int most_single = 2;
  int most_splits = 6;
};

// Cages over `solution` symmetric under the half turn: a cage and the cage of its cells turned
// half round (the centre cell's cage its own turn).
std::vector<puzzle::Cage> GrowCages(const std::vector<uint8_t>& solution, const KillerShape& shape,
                                    std::mt19937_64& rng);

// Why `grid` is not a sound Killer grid, or "": every cell in exactly one cage, each cage
// connected, its digits different and adding up to its sum, the layout symmetric under the half
// turn, and the solution a complete grid.
std::string KillerProblem(const KillerGrid& grid);

// One attempt from (seed, index): a sound grid whose cages leave one solution, or nothing.
// The same seed and index give the same grid.
std::optional<KillerGrid> KillerAttempt(const KillerShape& shape, uint64_t seed, uint64_t index);

// The geometry a Killer grid is solved on: the classic houses and its cages.
puzzle::GridGeometry KillerGeometry(const std::vector<puzzle::Cage>& cages);

// A Killer grid graded by the techniques its solvers use (cage combinations, a digit a cage
// needs kept to one house, the rule of 45 on one house and on neighbouring rows or columns)
// besides the classic ones, from no given digit.
ConstraintGrade GradeKiller(const std::vector<puzzle::Cage>& cages);

// The level 0..5 a solved grade's techniques put a Killer at, -1 unsolved: cage combinations and
// singles alone, Very Easy; a digit a cage needs kept to one house, Easy; the rule of 45 on one
// house, Standard; on neighbouring rows or columns, or the classic locked candidates and
// subsets, Hard; the classic fish, wings and colouring, Expert; chains, Extreme.
int KillerLevelOf(const ConstraintGrade& grade);

// The shape of the layouts a Killer bank of level 0..3 grows: cages of 2-3 cells at Very Easy,
// up to 4, 5 and 6 cells at Easy, Standard and Hard; at most four cages of one cell at Very
// Easy, two at the others.
KillerShape KillerShapeOf(int level);

// A Killer grid as its kind's bank line: 81 letters "A".."I" (every cell empty, with its
// solution digit), a space and its cage map.
std::string KillerLine(const KillerGrid& grid);

// One attempt at a line of the Killer bank of level 0..3: a grid from (seed, index) whose
// grade puts it at that level (Hard: at Hard or beyond), or nothing.
std::optional<std::string> KillerBankAttempt(int level, uint64_t seed, uint64_t index);

// The first `count` accepted lines of the Killer bank of level 0..3 in index order, each a
// different puzzle under the kind's moves; the same seed gives the same bank whatever the
// number of jobs.
std::vector<std::string> BuildKillerBank(
    int level, int count, uint64_t seed, int jobs,
    const std::function<void(int found, uint64_t tried)>& progress);

}  // namespace quorvel::solve
