// The solver of any grid geometry: an n x n grid (n up to 16) of digits 1..n whose houses (rows,
// columns, regions of any shape, extra houses such as diagonals) each hold every digit once, and
// whose cages hold different digits adding up to their sums. It counts solutions up to a limit,
// which proves a puzzle unique; the classic 9 x 9 solver is the fast path for Standard and
// Samurai grids and agrees with it.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "puzzle/geometry.h"

namespace quorvel::solve {

class ConstraintSolver {
 public:
  explicit ConstraintSolver(const puzzle::GridGeometry& geometry);

  // The solutions of `puzzle` (n x n characters in reading order, "1".."n" a given, "0" or "."
  // an empty cell), counted up to `limit`; the first found goes to `solution`. A puzzle that
  // is not n x n such characters, or whose givens break a house, has none.
  int CountSolutions(std::string_view puzzle, int limit, std::string* solution = nullptr) const;
  // The same for givens as cells (0 an empty one); the first solution found goes to `solution`.
  // With a `node_limit` of 0 or more, -1 when the search would take more steps than that.
  int CountSolutions(const std::vector<uint8_t>& givens, int limit,
                     std::vector<uint8_t>* solution = nullptr, long node_limit = -1) const;

  // A complete grid drawn from `rng`: a search that tries the digits in random order, given up
  // (an empty string) after `node_limit` steps or when the geometry has no solution.
  std::string RandomSolution(std::mt19937_64& rng, long node_limit = 20000) const;

  int Size() const { return n_; }

 private:
  struct State;
  bool Assign(State& s, int cell, int digit) const;
  bool Eliminate(State& s, int cell, uint16_t bit) const;
  bool HiddenSingles(State& s) const;
  bool CageSums(State& s, bool& changed) const;
  void Search(State& s, int limit, int& found, std::vector<uint8_t>* solution, long& nodes) const;
  bool Fill(State& s, std::mt19937_64& rng, long& nodes) const;
  static std::string Digits(const State& s);
  State Start() const;
  // Adds cells whose different digits add up to `sum` (a cage, or a house's hidden cage).
  void AddSumSet(const std::vector<int>& cells, int sum);

  int n_, cells_;
  uint16_t all_;
  std::vector<std::vector<int>> houses_;
  std::vector<std::vector<int>> houses_of_;  // by cell
  std::vector<std::vector<int>> peers_;      // by cell: every other cell of its houses and cages
  // By cage (the geometry's, then each house's hidden cage): its cells, and every set of different
  // digits (bit d - 1 for d) that fills it with its sum.
  std::vector<std::vector<int>> cages_;
  std::vector<std::vector<uint16_t>> cage_sets_;
};

}  // namespace quorvel::solve
