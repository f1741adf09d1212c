#include "solve/killer_generator.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "puzzle/puzzle.h"
#include "puzzle/variant.h"
#include "solve/constraint_solver.h"
#include "solve/generator.h"

namespace quorvel::solve {
namespace {

constexpr int kN = 9, kCells = 81;

int Turned(int cell) { return kCells - 1 - cell; }

std::vector<int> Neighbours(int cell) {
  std::vector<int> out;
  const int r = cell / kN, c = cell % kN;
  if (r > 0) out.push_back(cell - kN);
  if (r < kN - 1) out.push_back(cell + kN);
  if (c > 0) out.push_back(cell - 1);
  if (c < kN - 1) out.push_back(cell + 1);
  return out;
}

bool Connected(const std::vector<int>& cells) {
  if (cells.empty()) return false;
  std::vector<int> reached = {cells.front()};
  for (size_t k = 0; k < reached.size(); ++k) {
    for (int next : Neighbours(reached[k])) {
      if (std::find(cells.begin(), cells.end(), next) != cells.end() &&
          std::find(reached.begin(), reached.end(), next) == reached.end()) {
        reached.push_back(next);
      }
    }
  }
  return reached.size() == cells.size();
}

}  // namespace

std::vector<puzzle::Cage> GrowCages(const std::vector<uint8_t>& solution, const KillerShape& shape,
                                    std::mt19937_64& rng) {
  std::vector<int> cage_of(kCells, -1);
  std::vector<std::vector<int>> cages;
  auto digits_of = [&](int cage) {
    uint16_t mask = 0;
    for (int cell : cages[static_cast<size_t>(cage)]) mask |= uint16_t(1u << solution[cell]);
    return mask;
  };
  auto place = [&](int cell, int cage) {
    cage_of[static_cast<size_t>(cell)] = cage;
    cages[static_cast<size_t>(cage)].push_back(cell);
  };
  // The centre cell's cage is its own turn: the centre alone, or with a pair of opposite
  // neighbours.
  const int centre = kCells / 2;
  cages.push_back({});
  place(centre, 0);
  {
    std::vector<std::pair<int, int>> pairs = {{centre - 1, centre + 1}, {centre - kN, centre + kN}};
    std::shuffle(pairs.begin(), pairs.end(), rng);
    if (std::uniform_int_distribution<int>(0, 3)(rng) > 0) {
      const auto [a, b] = pairs.front();
      if (solution[a] != solution[b] && solution[a] != solution[centre] &&
          solution[b] != solution[centre]) {
        place(a, 0), place(b, 0);
      }
    }
  }
  std::vector<int> order(kCells);
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), rng);
  for (int start : order) {
    if (cage_of[static_cast<size_t>(start)] >= 0) continue;
    // A cage and its turned twin grow together, cell for turned cell.
    const int a = static_cast<int>(cages.size()), b = a + 1;
    cages.push_back({}), cages.push_back({});
    place(start, a), place(Turned(start), b);
    const int target = std::uniform_int_distribution<int>(shape.smallest, shape.largest)(rng);
    while (static_cast<int>(cages[static_cast<size_t>(a)].size()) < target) {
      std::vector<int> options;
      for (int cell : cages[static_cast<size_t>(a)]) {
        for (int next : Neighbours(cell)) {
          const int twin = Turned(next);
          if (next == twin || cage_of[static_cast<size_t>(next)] >= 0 ||
              cage_of[static_cast<size_t>(twin)] >= 0 ||
              std::find(options.begin(), options.end(), next) != options.end()) {
            continue;
          }
          // Neither cage may come to hold its twin's cells, nor a digit twice.
          if ((digits_of(a) >> solution[next] & 1) || (digits_of(b) >> solution[twin] & 1)) {
            continue;
          }
          if (std::find(cages[static_cast<size_t>(b)].begin(), cages[static_cast<size_t>(b)].end(),
                        next) != cages[static_cast<size_t>(b)].end()) {
            continue;
          }
          options.push_back(next);
        }
      }
      if (options.empty()) break;
      const int next = options[std::uniform_int_distribution<size_t>(0, options.size() - 1)(rng)];
      place(next, a), place(Turned(next), b);
    }
  }
  std::vector<puzzle::Cage> out;
  for (const std::vector<int>& cells : cages) {
    if (cells.empty()) continue;
    puzzle::Cage cage;
    cage.cells = cells;
    std::sort(cage.cells.begin(), cage.cells.end());
    for (int cell : cells) cage.sum += solution[static_cast<size_t>(cell)];
    out.push_back(cage);
  }
  return out;
}

std::string KillerProblem(const KillerGrid& grid) {
  if (grid.solution.size() != kCells) return "the solution is not 81 digits";
  std::vector<int> seen(kCells, 0);
  for (const puzzle::Cage& cage : grid.cages) {
    int sum = 0;
    uint16_t digits = 0;
    for (int cell : cage.cells) {
      if (cell < 0 || cell >= kCells) return "a cage has a cell off the grid";
      ++seen[static_cast<size_t>(cell)];
      const int d = grid.solution[static_cast<size_t>(cell)];
      if (digits >> d & 1) return "a cage holds a digit twice";
      digits |= uint16_t(1u << d);
      sum += d;
    }
    if (sum != cage.sum) return "a cage's sum is not its digits'";
    if (!Connected(cage.cells)) return "a cage is not connected";
    // Its turned twin is a cage too.
    std::vector<int> turned;
    for (int cell : cage.cells) turned.push_back(Turned(cell));
    std::sort(turned.begin(), turned.end());
    if (std::none_of(grid.cages.begin(), grid.cages.end(), [&](const puzzle::Cage& other) {
          std::vector<int> cells = other.cells;
          std::sort(cells.begin(), cells.end());
          return cells == turned;
        })) {
      return "the layout is not symmetric under the half turn";
    }
  }
  if (std::any_of(seen.begin(), seen.end(), [](int n) { return n != 1; })) {
    return "a cell is in no cage or in two";
  }
  if (ConstraintSolver(puzzle::GridGeometry::Classic()).CountSolutions(grid.solution, 1) != 1) {
    return "the solution is not a complete grid";
  }
  return std::string();
}

namespace {

// A layout whose uniqueness takes longer to prove than this is given up: the search's steps
// grow fast with the largest cages, and a layout a solver needs so long for is no pleasure.
constexpr long kMostSteps = 4000;

// The layout's solutions, counted up to `limit`; -1 when the search runs past kMostSteps.
// The cages of one cell.
long SingleCells(const std::vector<puzzle::Cage>& cages) {
  return std::count_if(cages.begin(), cages.end(),
                       [](const puzzle::Cage& c) { return c.cells.size() == 1; });
}

int Solutions(const std::vector<puzzle::Cage>& cages, int limit) {
  return ConstraintSolver(KillerGeometry(cages))
      .CountSolutions(std::vector<uint8_t>(kCells, 0), limit, nullptr, kMostSteps);
}

puzzle::Cage CageOf(std::vector<int> cells, const std::vector<uint8_t>& solution) {
  std::sort(cells.begin(), cells.end());
  int sum = 0;
  for (int cell : cells) sum += solution[static_cast<size_t>(cell)];
  return {cells, sum};
}

// Splits one of the largest cages that is not its own twin, and its twin the same way, into
// two connected parts each; false when no cage can be split so.
bool SplitLargest(std::vector<puzzle::Cage>& cages, const std::vector<uint8_t>& solution,
                  std::mt19937_64& rng) {
  std::vector<size_t> order(cages.size());
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), rng);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return cages[a].cells.size() > cages[b].cells.size();
  });
  for (size_t k : order) {
    const std::vector<int> cells = cages[k].cells;
    if (cells.size() < 2) return false;
    std::vector<int> turned;
    for (int cell : cells) turned.push_back(Turned(cell));
    std::sort(turned.begin(), turned.end());
    if (turned == cells) continue;  // the centre's cage
    const auto twin = std::find_if(cages.begin(), cages.end(),
                                   [&](const puzzle::Cage& c) { return c.cells == turned; });
    if (twin == cages.end()) continue;
    // A part grown from a random cell, half the cage, whose rest stays connected.
    std::vector<int> starts = cells;
    std::shuffle(starts.begin(), starts.end(), rng);
    for (int start : starts) {
      std::vector<int> part = {start};
      for (size_t at = 0; at < part.size() && part.size() < cells.size() / 2; ++at) {
        for (int next : Neighbours(part[at])) {
          if (part.size() < cells.size() / 2 &&
              std::find(cells.begin(), cells.end(), next) != cells.end() &&
              std::find(part.begin(), part.end(), next) == part.end()) {
            part.push_back(next);
          }
        }
      }
      std::vector<int> rest;
      for (int cell : cells) {
        if (std::find(part.begin(), part.end(), cell) == part.end()) rest.push_back(cell);
      }
      if (!Connected(part) || !Connected(rest)) continue;
      std::vector<int> twin_part, twin_rest;
      for (int cell : part) twin_part.push_back(Turned(cell));
      for (int cell : rest) twin_rest.push_back(Turned(cell));
      const size_t twin_at = static_cast<size_t>(twin - cages.begin());
      cages[k] = CageOf(part, solution);
      cages[twin_at] = CageOf(twin_part, solution);
      cages.push_back(CageOf(rest, solution));
      cages.push_back(CageOf(twin_rest, solution));
      return true;
    }
  }
  return false;
}

}  // namespace

std::optional<KillerGrid> KillerAttempt(const KillerShape& shape, uint64_t seed, uint64_t index) {
  std::mt19937_64 rng(seed * 0x9E3779B97F4A7C15ull + index);
  const ConstraintSolver classic(puzzle::GridGeometry::Classic());
  const std::string full = classic.RandomSolution(rng);
  if (full.empty()) return std::nullopt;
  KillerGrid grid;
  for (char c : full) grid.solution.push_back(static_cast<uint8_t>(c - '0'));
  grid.cages = GrowCages(grid.solution, shape, rng);
  if (SingleCells(grid.cages) > shape.most_single) return std::nullopt;
  // The cages alone, without a given, must leave exactly one solution: while they leave more,
  // one of the largest cages and its twin are split, a few times at most.
  for (int split = 0; split <= shape.most_splits; ++split) {
    const int solutions = Solutions(grid.cages, 2);
    if (solutions == 1) {
      // Splitting may leave cells alone: a layout of more single cells than its shape allows
      // reads as givens.
      if (SingleCells(grid.cages) > shape.most_single) break;
      return grid;
    }
    if (solutions < 0) break;
    if (split == shape.most_splits || !SplitLargest(grid.cages, grid.solution, rng)) break;
  }
  return std::nullopt;
}

puzzle::GridGeometry KillerGeometry(const std::vector<puzzle::Cage>& cages) {
  puzzle::GridGeometry geometry = puzzle::GridGeometry::Classic();
  for (const puzzle::Cage& cage : cages) geometry.AddCage(cage);
  return geometry;
}

ConstraintGrade GradeKiller(const std::vector<puzzle::Cage>& cages) {
  return GradeOn(KillerGeometry(cages), std::string(kCells, '0'));
}

int KillerLevelOf(const ConstraintGrade& grade) {
  if (!grade.solved) return -1;
  if (grade.tier == Tier::D) return 5;
  auto used = [&](const char* name) { return grade.counts.count(name) > 0; };
  // Tier T but for the rule of 45 on several houses is the classic fish, wings and colouring.
  if (grade.tier == Tier::T) {
    for (const auto& [name, count] : grade.counts) {
      if (name != "rule of 45 on several houses" && TierOfTechnique(name) == Tier::T) return 4;
    }
    return 3;
  }
  if (grade.tier == Tier::M) {
    for (const auto& [name, count] : grade.counts) {
      if (name != "cage and house" && name != "rule of 45" && TierOfTechnique(name) == Tier::M) {
        return 3;
      }
    }
    return used("rule of 45") ? 2 : 1;
  }
  return 0;
}

KillerShape KillerShapeOf(int level) {
  if (level < 0 || level > 3) throw std::out_of_range("Killer has levels 0..3");
  KillerShape shape;
  shape.smallest = 2;
  shape.largest = 3 + level;
  // Very Easy may keep up to four cells alone, its easiest entry points.
  shape.most_single = level == 0 ? 4 : 2;
  shape.most_splits = 8;
  return shape;
}

std::string KillerLine(const KillerGrid& grid) {
  puzzle::Puzzle p;
  p.kind = puzzle::PuzzleKind::kKiller;
  p.givens.assign(kCells, 0);
  p.solution = grid.solution;
  p.cages = grid.cages;
  return puzzle::LineOf(p);
}

std::optional<std::string> KillerBankAttempt(int level, uint64_t seed, uint64_t index) {
  const std::optional<KillerGrid> grid = KillerAttempt(KillerShapeOf(level), seed, index);
  if (!grid) return std::nullopt;
  const int graded = KillerLevelOf(GradeKiller(grid->cages));
  if (graded < 0 || (level < 3 ? graded != level : graded < level)) return std::nullopt;
  return KillerLine(*grid);
}

std::vector<std::string> BuildKillerBank(
    int level, int count, uint64_t seed, int jobs,
    const std::function<void(int found, uint64_t tried)>& progress) {
  KillerShapeOf(level);
  return CollectLines(
      count, jobs, false,
      [&](uint64_t index) -> std::optional<Accepted> {
        std::optional<std::string> line = KillerBankAttempt(level, seed, index);
        if (!line) return std::nullopt;
        return Accepted{*line, puzzle::VariantForm(puzzle::PuzzleKind::kKiller, *line)};
      },
      progress);
}

}  // namespace quorvel::solve
