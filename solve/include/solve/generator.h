// The bank generator: random complete grids made into graded puzzles, one attempt per index, so
// that a bank depends only on its seed.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "solve/grader.h"

namespace quorvel::solve {

struct BankSpec {
  int level;  // bank level 1..5
  Tier tier;  // the hardest tier a puzzle of the bank needs
  int min_givens, max_givens;
};

// The spec of bank level 1..5.
BankSpec SpecFor(int level);

// The book design's six levels as puzzles that look made by hand: givens symmetric under the
// half turn, their count rising with ease, and the tiers the level asks for. Very Easy and Easy
// are solved by singles alone; Standard needs at most one step of the M tier; Hard and Expert
// need the T tier (Expert may need the D tier too), and Extreme the D tier's chains. Givens come
// out in pairs of cells the half turn swaps (the centre alone), while singles still solve the
// puzzle (`singles`) or while it stays unique, down to a count drawn from the range (or as far
// as they go, `minimal`).
struct LadderSpec {
  int level;  // 0..5, "very-easy" .. "extreme"
  Tier lowest, hardest;
  int min_givens, max_givens;
  bool singles = false, minimal = false;
  int most_beyond_singles = -1;  // Standard: the most steps beyond singles, -1 for no limit
};
LadderSpec LadderFor(int level);

// One attempt at a symmetric puzzle of level 0..5 drawn from (seed, index): its bank line, or
// nothing when the attempt misses the level.
std::optional<std::string> SymmetricAttempt(int level, uint64_t seed, uint64_t index);

// A puzzle as the ladder makes it: its bank line, the grader's Score and the place of its
// hardest technique among Techniques().
struct GradedLine {
  std::string line;
  int score = 0, technique = 0;
  bool operator==(const GradedLine&) const = default;
};

// `count` different symmetric puzzles of level 0..5 as graded bank lines, from attempts 0, 1, 2,
// ... of (seed, level) on `jobs` threads, the same whatever the number of jobs; none whose
// canonical form `skip` holds (the forms of puzzles a series has printed before); in order of
// their grader's Score, easier first (attempt order among equals).
std::vector<GradedLine> SymmetricPuzzles(int level, int count, uint64_t seed, int jobs,
                                         const std::function<bool(const std::string&)>& skip,
                                         const std::function<void(int, uint64_t)>& progress = {});

// The bank line of a puzzle and its solution: digits for givens, "A".."I" for empty cells.
std::string BankLine(const std::string& puzzle, const std::string& solution);

// One attempt: a puzzle of the bank's level drawn from (seed, index), or nothing when the
// attempt does not meet the bank's tier and given range.
std::optional<std::string> Attempt(int level, uint64_t seed, uint64_t index);

// Attempts indexes 0, 1, 2, ... on `jobs` threads and returns the first `count` accepted lines
// in index order with distinct given patterns and distinct puzzles (canonical forms); the same seed
// gives the same bank whatever the number of jobs. `progress` is called now and then with the
// number of lines found.
std::vector<std::string> BuildBank(int level, int count, uint64_t seed, int jobs,
                                   const std::function<void(int found, uint64_t tried)>& progress);

// An accepted attempt: its bank line and the line's canonical form.
struct Accepted {
  std::string line, form;
};
// The bank builder's loop for any kind of line: attempts 0, 1, 2, ... on `jobs` threads, taken in
// index order while their forms are new (and their given patterns, when `distinct_patterns`).
// With `give_up_after`, that many attempts in a row without a new line end the search early.
std::vector<std::string> CollectLines(
    int count, int jobs, bool distinct_patterns,
    const std::function<std::optional<Accepted>(uint64_t index)>& attempt,
    const std::function<void(int found, uint64_t tried)>& progress, uint64_t give_up_after = 0);

}  // namespace quorvel::solve
