/*
 * Builds puzzle banks, deriving each attempt from a seed, an attempt index and a level: a random
 * full grid, then clues removed in shuffled order while a check holds, then filters on clue count
 * and grade. Attempt serves the plain banks, and SymmetricAttempt serves the ladder, whose clues
 * are symmetric under a half-turn. CollectLines runs attempts on several threads and folds their
 * results in index order, dropping repeats by canonical form and, when asked, by clue pattern.
 * Results therefore follow index order, whatever the thread count or timing.
 */
#include "solve/generator.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <numeric>
#include <random>
#include <set>
#include <stdexcept>
#include <thread>

#include "puzzle/canonical.h"
#include "puzzle/puzzle.h"
#include "solve/solver.h"
#include "text/catalogue.h"

namespace quorvel::solve {

// BuildBank calls this first, so an unknown level throws before any thread starts.
BankSpec SpecFor(int level) {
  switch (level) {
    case 1:
      return {1, Tier::S, 41, 51};
    case 2:
      return {2, Tier::S, 17, 32};
    case 3:
      return {3, Tier::M, 17, 36};
    case 4:
      return {4, Tier::T, 17, 52};
    case 5:
      return {5, Tier::D, 17, 40};
    default:
      throw std::out_of_range("bank level " + text::Number(level) + " is not 1..5");
  }
}

// Expects 81-character puzzle and solution strings with '0' for removed cells. Givens stay as
// digits and each removed cell becomes a letter from its solution digit, so a removed 3 becomes
// 'C'.
std::string BankLine(const std::string& puzzle, const std::string& solution) {
  std::string line(81, '?');
  for (int i = 0; i < 81; ++i) {
    line[i] = puzzle[i] != '0' ? puzzle[i] : static_cast<char>('A' + (solution[i] - '1'));
  }
  return line;
}

std::optional<std::string> Attempt(int level, uint64_t seed, uint64_t index) {
  BankSpec spec = SpecFor(level);
  // The generator's seed depends only on seed, index and level, so any index can be re-run on its
  // own.
  std::seed_seq seq{static_cast<uint32_t>(seed), static_cast<uint32_t>(seed >> 32),
                    static_cast<uint32_t>(index), static_cast<uint32_t>(index >> 32),
                    static_cast<uint32_t>(level)};
  std::mt19937_64 rng(seq);
  std::string solution = RandomSolution(rng);
  std::string puzzle = solution;
  std::vector<int> order(81);
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), rng);
  int givens = 81;
  if (spec.tier == Tier::S && level == 1) {
    // Very easy: clues come out while the puzzle stays solvable by singles, down to a target.
    std::uniform_int_distribution<int> target_dist(spec.min_givens, spec.max_givens);
    int target = target_dist(rng);
    for (int c : order) {
      // Stops once the target count is reached; if the pass ends above the target, the attempt
      // fails below.
      if (givens == target) break;
      char keep = puzzle[c];
      puzzle[c] = '0';
      // A clue whose removal leaves the puzzle unsolved by singles-tier grading is put back.
      if (Grade(puzzle, Tier::S).solved) {
        --givens;
      } else {
        puzzle[c] = keep;
      }
    }
    if (givens != target) return std::nullopt;
  } else {
    // Minimal: every clue that can go while the solution stays unique goes.
    for (int c : order) {
      char keep = puzzle[c];
      puzzle[c] = '0';
      // Asking for at most two solutions is enough to tell a unique solution from several.
      if (CountSolutions(puzzle, 2) == 1) {
        --givens;
      } else {
        puzzle[c] = keep;
      }
    }
    if (givens < spec.min_givens || givens > spec.max_givens) return std::nullopt;
    GradeResult grade = Grade(puzzle, spec.tier);
    // The grade must land exactly on the bank's tier, and its solution must match the generated
    // grid.
    if (!grade.solved || grade.tier != spec.tier || grade.solution != solution) return std::nullopt;
  }
  return BankLine(puzzle, solution);
}

LadderSpec LadderFor(int level) {
  switch (level) {
    case 0:
      return {0, Tier::S, Tier::S, 40, 46, true};
    case 1:
      return {1, Tier::S, Tier::S, 32, 36, true};
    case 2:
      return {2, Tier::S, Tier::M, 28, 31, false, false, 1};
    case 3:
      return {3, Tier::T, Tier::T, 25, 28};
    case 4:
      return {4, Tier::T, Tier::D, 23, 26};
    case 5:
      return {5, Tier::D, Tier::D, 17, 25, false, true};
    default:
      throw std::out_of_range("level " + text::Number(level) + " is not 0..5");
  }
}

// Removes clues in pairs mirrored through the centre, cell c with cell 80 - c, so the pattern of
// givens is symmetric under a half-turn.
std::optional<std::string> SymmetricAttempt(int level, uint64_t seed, uint64_t index) {
  const LadderSpec spec = LadderFor(level);
  // The level's own stream: a level's puzzles do not follow another's.
  std::seed_seq seq{static_cast<uint32_t>(seed),  static_cast<uint32_t>(seed >> 32),
                    static_cast<uint32_t>(index), static_cast<uint32_t>(index >> 32),
                    static_cast<uint32_t>(level), 0x5eedu};
  // The extra constant word in the sequence above makes this stream differ from Attempt's for the
  // same seed, index and level.
  std::mt19937_64 rng(seq);
  const std::string solution = RandomSolution(rng);
  std::string puzzle = solution;
  // Cells 0..40 stand for their pairs (cell, 80 - cell); 40 is the centre, alone.
  std::vector<int> order(41);
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), rng);
  // A minimal spec has target 0, so removal goes through every pair and keeps only the removals
  // that pass the check.
  const int target =
      spec.minimal ? 0 : std::uniform_int_distribution<int>(spec.min_givens, spec.max_givens)(rng);
  int givens = 81;
  for (int c : order) {
    const int pair = 80 - c;
    // For example, c = 3 pairs with 77 and counts as 2 givens, while c = 40 pairs with itself and
    // counts as 1.
    const int size = c == pair ? 1 : 2;
    // A pair would go below the target: only the centre can still come out.
    if (givens - size < target) continue;
    const char keep = puzzle[static_cast<size_t>(c)];
    puzzle[static_cast<size_t>(c)] = puzzle[static_cast<size_t>(pair)] = '0';
    // Singles specs keep a removal only if singles-tier grading still solves the puzzle; the
    // others keep it only if the solution stays unique.
    const bool keeps =
        spec.singles ? Grade(puzzle, Tier::S).solved : CountSolutions(puzzle, 2) == 1;
    if (keeps) {
      givens -= size;
    } else {
      puzzle[static_cast<size_t>(c)] = keep;
      // The partner cell held its solution digit before the removal, since each pair is visited
      // once, and for the centre both writes hit the same cell.
      puzzle[static_cast<size_t>(pair)] = solution[static_cast<size_t>(pair)];
    }
    if (givens == target) break;
  }
  if (givens < spec.min_givens || givens > spec.max_givens) return std::nullopt;
  const GradeResult grade = Grade(puzzle, spec.hardest);
  if (!grade.solved || grade.tier < spec.lowest || grade.tier > spec.hardest ||
      grade.solution != solution) {
    return std::nullopt;
  }
  // A negative limit turns this check off; otherwise the uses of every technique outside the
  // singles tier are summed and compared with it.
  if (spec.most_beyond_singles >= 0) {
    int beyond = 0;
    for (const TechniqueInfo& t : Techniques()) {
      if (t.tier == Tier::S) continue;
      const auto used = grade.counts.find(t.name);
      if (used != grade.counts.end()) beyond += used->second;
    }
    if (beyond > spec.most_beyond_singles) return std::nullopt;
  }
  return BankLine(puzzle, solution);
}

std::vector<GradedLine> SymmetricPuzzles(int level, int count, uint64_t seed, int jobs,
                                         const std::function<bool(const std::string&)>& skip,
                                         const std::function<void(int, uint64_t)>& progress) {
  // Called so that an unknown level throws before any thread starts.
  LadderFor(level);
  std::vector<std::string> lines = CollectLines(
      count, jobs, false,
      [&](uint64_t index) -> std::optional<Accepted> {
        std::optional<std::string> line = SymmetricAttempt(level, seed, index);
        if (!line) return std::nullopt;
        std::string form = puzzle::CanonicalForm(*line);
        // skip is given the canonical form, so callers can exclude puzzles they already hold.
        if (skip && skip(form)) return std::nullopt;
        return Accepted{std::move(*line), std::move(form)};
      },
      progress);
  // Easier first: each graded once, in attempt order among equal scores.
  std::vector<GradedLine> graded;
  for (std::string& line : lines) {
    const GradeResult grade =
        Grade(puzzle::ClassicText(puzzle::FromLine(puzzle::PuzzleKind::kStandard, line).givens));
    graded.push_back({std::move(line), Score(grade), HardestTechnique(grade)});
  }
  std::stable_sort(graded.begin(), graded.end(),
                   [](const GradedLine& a, const GradedLine& b) { return a.score < b.score; });
  return graded;
}

// Banks require both a new puzzle and a new clue pattern, unlike the ladder.
std::vector<std::string> BuildBank(int level, int count, uint64_t seed, int jobs,
                                   const std::function<void(int, uint64_t)>& progress) {
  SpecFor(level);
  return CollectLines(
      count, jobs, true,
      [&](uint64_t index) -> std::optional<Accepted> {
        std::optional<std::string> line = Attempt(level, seed, index);
        if (!line) return std::nullopt;
        return Accepted{*line, puzzle::CanonicalForm(*line)};
      },
      progress);
}

// Attempt indexes come from a shared counter. Each worker runs its attempt outside the lock, then
// under the mutex parks the result in done and folds whatever is contiguous from folded. Once stop
// is set, workers quit and nothing more is folded, so results for later indexes are discarded.
std::vector<std::string> CollectLines(
    int count, int jobs, bool distinct_patterns,
    const std::function<std::optional<Accepted>(uint64_t index)>& attempt,
    const std::function<void(int found, uint64_t tried)>& progress, uint64_t give_up_after) {
  std::mutex mu;
  // Attempted indexes not yet folded: the line and its canonical form.
  std::map<uint64_t, std::optional<Accepted>> done;
  std::vector<std::string> lines;
  std::set<std::string> patterns, forms;
  uint64_t folded = 0;  // every index below this is folded into `lines`
  uint64_t last_taken = 0;
  std::atomic<uint64_t> next{0};
  std::atomic<bool> stop{false};
  auto fold = [&] {
    // Takes finished attempts in index order, so the result does not depend on timing.
    for (auto it = done.find(folded); it != done.end() && !stop; it = done.find(folded)) {
      if (it->second) {
        // A line joins when both its given pattern and the puzzle itself are new to the bank.
        const auto& [line, form] = *it->second;
        std::string pattern;
        if (distinct_patterns) {
          pattern = line;
          // The pattern marks digit cells 'x' and every other cell '.', so two lines with givens
          // in the same places clash.
          for (char& ch : pattern) ch = (ch >= '1' && ch <= '9') ? 'x' : '.';
        }
        if (!patterns.count(pattern) && !forms.count(form)) {
          forms.insert(form);
          if (distinct_patterns) patterns.insert(pattern);
          lines.push_back(line);
          last_taken = folded;
        }
        // Reaching count stops further folding and tells the workers to quit.
        if (static_cast<int>(lines.size()) == count) stop = true;
      }
      // A small variant has only so many different puzzles: a long run of attempts without a
      // new one ends the bank where it is (at the same index whatever the number of jobs).
      if (give_up_after && folded - last_taken >= give_up_after) stop = true;
      done.erase(it);
      ++folded;
    }
  };
  auto worker = [&] {
    while (!stop) {
      uint64_t index = next++;
      std::optional<Accepted> result = attempt(index);
      std::lock_guard<std::mutex> lock(mu);
      done.emplace(index, std::move(result));
      size_t before = lines.size();
      fold();
      // Called under the lock, and only when a line was added, with the bank size and the number
      // of indexes folded.
      if (progress && lines.size() != before) progress(static_cast<int>(lines.size()), folded);
    }
  };
  std::vector<std::thread> threads;
  // The calling thread is one of the workers, so jobs threads run in all, and a jobs value below 1
  // counts as 1.
  for (int j = 1; j < std::max(1, jobs); ++j) threads.emplace_back(worker);
  worker();
  for (std::thread& t : threads) t.join();
  return lines;
}

}  // namespace quorvel::solve
