/*
 * Solves grids of n digits per house under house and cage-sum rules, using constraint propagation
 * with a depth-first search. The constructor turns the geometry into per-cell peer lists. It also
 * lists, for each cage and for each hidden cage that a full house implies, the digit sets that can
 * fill it. A State holds a candidate bitmask and a placed digit per cell. Assign and Eliminate
 * call each other to spread each placement, and HiddenSingles repeats cage pruning and hidden
 * singles until nothing changes. Search and Fill then branch on the open cell with the fewest
 * candidates, copying the State per branch so nothing is undone, under a shared node budget.
 */
#include "solve/constraint_solver.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace quorvel::solve {

// Copied whole at each branch of Search and Fill, so a failed branch is simply dropped.
struct ConstraintSolver::State {
  std::vector<uint16_t> candidates;  // bit d - 1 for digit d
  std::vector<uint8_t> digit;        // 0 while open
};

ConstraintSolver::ConstraintSolver(const puzzle::GridGeometry& geometry)
    : n_(geometry.Size()),
      cells_(geometry.Cells()),
      all_(static_cast<uint16_t>((1u << geometry.Size()) - 1)),
      houses_(geometry.Houses()),
      houses_of_(static_cast<size_t>(geometry.Cells())),
      peers_(static_cast<size_t>(geometry.Cells())) {
  // Maps each cell back to the houses that hold it, which the peer lists below are built from.
  for (size_t h = 0; h < houses_.size(); ++h) {
    for (int cell : houses_[h])
      houses_of_[static_cast<size_t>(cell)].push_back(static_cast<int>(h));
  }
  for (const puzzle::Cage& cage : geometry.Cages()) AddSumSet(cage.cells, cage.sum);
  // Each house's hidden cage: the cells it keeps besides the cages wholly inside it hold
  // different digits adding up to the house's sum less those cages' sums. Solving from no given
  // digit, these prune as much as the cages themselves.
  if (!geometry.Cages().empty()) {
    const int house_sum = n_ * (n_ + 1) / 2;
    for (const std::vector<int>& house : houses_) {
      // Only houses of exactly n_ cells are taken to hold each digit once and so to sum to
      // n(n+1)/2, which is 45 for n_ = 9.
      if (static_cast<int>(house.size()) != n_) continue;
      std::vector<int> rest = house;
      int sum = house_sum;
      for (const puzzle::Cage& cage : geometry.Cages()) {
        const bool inside = std::all_of(cage.cells.begin(), cage.cells.end(), [&](int cell) {
          return std::find(house.begin(), house.end(), cell) != house.end();
        });
        if (!inside) continue;
        sum -= cage.sum;
        for (int cell : cage.cells) rest.erase(std::find(rest.begin(), rest.end(), cell));
      }
      // Skipped when no cage lies inside the house (rest is the whole house) or when cages cover
      // all of it. For example, cages of sums 10 and 20 inside a 9-cell house leave its other
      // cells a hidden cage of sum 15.
      if (!rest.empty() && rest.size() < house.size()) AddSumSet(rest, sum);
    }
  }
  // A cell's peers are every other cell sharing a house or any cage, hidden ones included, sorted
  // and deduplicated so that Assign eliminates from each peer once.
  for (int cell = 0; cell < cells_; ++cell) {
    std::vector<int>& peers = peers_[static_cast<size_t>(cell)];
    for (int h : houses_of_[static_cast<size_t>(cell)]) {
      for (int other : houses_[static_cast<size_t>(h)]) {
        if (other != cell) peers.push_back(other);
      }
    }
    for (const std::vector<int>& cage : cages_) {
      if (std::find(cage.begin(), cage.end(), cell) == cage.end()) continue;
      for (int other : cage) {
        if (other != cell) peers.push_back(other);
      }
    }
    std::sort(peers.begin(), peers.end());
    peers.erase(std::unique(peers.begin(), peers.end()), peers.end());
  }
}

// Records, as bitmasks in cage_sets_ at the same index as the cells in cages_, every set of
// exactly cells.size() distinct digits from 1..n_ that adds up to sum. For two cells summing to 4
// with n_ = 9, only {1,3} qualifies, which is mask 0b101.
void ConstraintSolver::AddSumSet(const std::vector<int>& cells, int sum) {
  cages_.push_back(cells);
  std::vector<uint16_t>& sets = cage_sets_.emplace_back();
  const int k = static_cast<int>(cells.size());
  // The set != 0 test ends the loop if incrementing wraps past 0xFFFF.
  for (uint16_t set = 1; set != 0 && set <= all_; ++set) {
    int total = 0;
    for (int d = 1; d <= n_; ++d) total += (set >> (d - 1) & 1) ? d : 0;
    if (std::popcount(set) == k && total == sum) sets.push_back(set);
  }
}

// Removes one candidate bit and returns false when the cell is left with none, which marks the
// State as contradictory. Removing a bit that is already absent succeeds and changes nothing.
bool ConstraintSolver::Eliminate(State& s, int cell, uint16_t bit) const {
  uint16_t& c = s.candidates[static_cast<size_t>(cell)];
  if (!(c & bit)) return true;
  c = static_cast<uint16_t>(c & ~bit);
  if (c == 0) return false;
  // A cell left with one digit takes it.
  if (std::has_single_bit(c) && s.digit[static_cast<size_t>(cell)] == 0) {
    // For example, candidates 3 and 7 (mask 0b1000100) lose 3, leaving bit 6, so digit 7 is
    // assigned, and that in turn eliminates 7 from the peers.
    return Assign(s, cell, std::countr_zero(c) + 1);
  }
  return true;
}

// Places the digit and removes it from every peer, recursing through Eliminate. It fails if the
// digit was no longer a candidate or if a peer runs out of candidates, and a false result leaves
// the State partly updated, so callers discard it.
bool ConstraintSolver::Assign(State& s, int cell, int digit) const {
  const auto bit = static_cast<uint16_t>(1u << (digit - 1));
  if (!(s.candidates[static_cast<size_t>(cell)] & bit)) return false;
  s.candidates[static_cast<size_t>(cell)] = bit;
  s.digit[static_cast<size_t>(cell)] = static_cast<uint8_t>(digit);
  for (int peer : peers_[static_cast<size_t>(cell)]) {
    if (!Eliminate(s, peer, bit)) return false;
  }
  return true;
}

// Sets changed whenever a candidate goes, so that HiddenSingles runs another pass, and returns
// false as soon as no sum set fits some cage.
bool ConstraintSolver::CageSums(State& s, bool& changed) const {
  // A cage's open cells keep only the digits of the sets that still fit it: sets holding every
  // digit placed in it, whose other digits its open cells can still take.
  for (size_t c = 0; c < cages_.size(); ++c) {
    uint16_t placed = 0, open = 0;
    for (int cell : cages_[c]) {
      const uint8_t d = s.digit[static_cast<size_t>(cell)];
      if (d != 0) {
        placed = static_cast<uint16_t>(placed | 1u << (d - 1));
      } else {
        open = static_cast<uint16_t>(open | s.candidates[static_cast<size_t>(cell)]);
      }
    }
    uint16_t allowed = 0;
    bool fits = false;
    for (uint16_t set : cage_sets_[c]) {
      const auto rest = static_cast<uint16_t>(set & ~placed);
      // For a two-cell cage summing to 10 with 3 placed, only {3,7} holds the placed 3, so the
      // open cell keeps just 7, provided it still has 7.
      if ((set & placed) != placed || (rest & ~open) != 0) continue;
      fits = true;
      allowed = static_cast<uint16_t>(allowed | rest);
    }
    if (!fits) return false;
    for (int cell : cages_[c]) {
      if (s.digit[static_cast<size_t>(cell)] != 0) continue;
      const auto gone = static_cast<uint16_t>(s.candidates[static_cast<size_t>(cell)] & ~allowed);
      // Each step clears the lowest set bit, and bits & -bits isolates it, so each removed digit
      // goes through Eliminate and can trigger an assignment.
      for (uint16_t bits = gone; bits != 0; bits = static_cast<uint16_t>(bits & (bits - 1))) {
        if (!Eliminate(s, cell, static_cast<uint16_t>(bits & -bits))) return false;
        changed = true;
      }
    }
  }
  return true;
}

// Each pass starts with cage pruning, and passes repeat while anything changed, so a true result
// leaves the State at a fixed point of both rules.
bool ConstraintSolver::HiddenSingles(State& s) const {
  // A digit with one place left in a house goes there; one with none breaks the grid.
  for (bool changed = true; changed;) {
    changed = false;
    if (!CageSums(s, changed)) return false;
    for (const std::vector<int>& house : houses_) {
      for (int d = 1; d <= n_; ++d) {
        const auto bit = static_cast<uint16_t>(1u << (d - 1));
        int places = 0, at = -1;
        bool placed = false;
        for (int cell : house) {
          if (s.digit[static_cast<size_t>(cell)] == d) placed = true;
          if (s.candidates[static_cast<size_t>(cell)] & bit) ++places, at = cell;
        }
        // A digit already placed in the house needs no further check.
        if (placed) continue;
        if (places == 0) return false;
        if (places == 1) {
          if (!Assign(s, at, d)) return false;
          changed = true;
        }
      }
    }
  }
  return true;
}

// Counts solutions into found, stopping once found reaches limit or the node budget goes negative.
// Only the first solution is copied out.
void ConstraintSolver::Search(State& s, int limit, int& found, std::vector<uint8_t>* solution,
                              long& nodes) const {
  if (--nodes < 0 || !HiddenSingles(s)) return;
  // The open cell with the fewest candidates.
  int best = -1, fewest = 99;
  for (int cell = 0; cell < cells_; ++cell) {
    if (s.digit[static_cast<size_t>(cell)] != 0) continue;
    const int count = std::popcount(s.candidates[static_cast<size_t>(cell)]);
    if (count < fewest) fewest = count, best = cell;
  }
  // No open cell left means every cell holds a digit consistent with all its peers and cages.
  if (best < 0) {
    if (found++ == 0 && solution) *solution = s.digit;
    return;
  }
  for (uint16_t c = s.candidates[static_cast<size_t>(best)]; c != 0 && found < limit && nodes >= 0;
       c = static_cast<uint16_t>(c & (c - 1))) {
    // Each candidate digit is tried on a fresh copy, so sibling branches start from the same
    // State.
    State next = s;
    if (Assign(next, best, std::countr_zero(c) + 1)) Search(next, limit, found, solution, nodes);
  }
}

// Writes one character per cell as '0' plus the digit, so an open cell gives '0'.
std::string ConstraintSolver::Digits(const State& s) {
  std::string out;
  for (uint8_t d : s.digit) out.push_back(static_cast<char>('0' + d));
  return out;
}

// Works like Search but tries the chosen cell's digits in shuffled order and stops at the first
// full grid, moving it back into s. False means no grid was found or the budget ran out.
bool ConstraintSolver::Fill(State& s, std::mt19937_64& rng, long& nodes) const {
  if (--nodes < 0 || !HiddenSingles(s)) return false;
  int best = -1, fewest = 99;
  for (int cell = 0; cell < cells_; ++cell) {
    if (s.digit[static_cast<size_t>(cell)] != 0) continue;
    const int count = std::popcount(s.candidates[static_cast<size_t>(cell)]);
    if (count < fewest) fewest = count, best = cell;
  }
  if (best < 0) return true;
  std::vector<int> digits;
  for (uint16_t c = s.candidates[static_cast<size_t>(best)]; c;
       c = static_cast<uint16_t>(c & (c - 1))) {
    digits.push_back(std::countr_zero(c) + 1);
  }
  std::shuffle(digits.begin(), digits.end(), rng);
  for (int d : digits) {
    State next = s;
    if (Assign(next, best, d) && Fill(next, rng, nodes)) {
      s = std::move(next);
      return true;
    }
    // Once the budget is spent, the remaining digits are not tried.
    if (nodes < 0) return false;
  }
  return false;
}

ConstraintSolver::State ConstraintSolver::Start() const {
  return State{std::vector<uint16_t>(static_cast<size_t>(cells_), all_),
               std::vector<uint8_t>(static_cast<size_t>(cells_), 0)};
}

std::string ConstraintSolver::RandomSolution(std::mt19937_64& rng, long node_limit) const {
  State s = Start();
  long nodes = node_limit;
  // Returns an empty string when Fill fails within node_limit.
  return Fill(s, rng, nodes) ? Digits(s) : std::string();
}

// Accepts '.' or '0' for an open cell and '1' up to n_ for a digit. A wrong length, a limit below
// 1, or any other character gives 0, and the solution string is written only when at least one
// solution was found.
int ConstraintSolver::CountSolutions(std::string_view puzzle, int limit,
                                     std::string* solution) const {
  if (static_cast<int>(puzzle.size()) != cells_ || limit < 1) return 0;
  std::vector<uint8_t> givens;
  for (char ch : puzzle) {
    const int d = ch == '.' ? 0 : ch - '0';
    if (d < 0 || d > n_) return 0;
    givens.push_back(static_cast<uint8_t>(d));
  }
  std::vector<uint8_t> found;
  const int count = CountSolutions(givens, limit, solution ? &found : nullptr);
  if (solution && count > 0) {
    solution->clear();
    for (uint8_t d : found) solution->push_back(static_cast<char>('0' + d));
  }
  return count;
}

// Returns -1 when the node budget ran out before the search finished, and otherwise the number of
// solutions found, capped at limit. A negative node_limit means no budget, and givens that clash
// with each other give 0.
int ConstraintSolver::CountSolutions(const std::vector<uint8_t>& givens, int limit,
                                     std::vector<uint8_t>* solution, long node_limit) const {
  if (static_cast<int>(givens.size()) != cells_ || limit < 1) return 0;
  State s = Start();
  for (int cell = 0; cell < cells_; ++cell) {
    const int d = givens[static_cast<size_t>(cell)];
    if (d == 0) continue;
    if (d > n_) return 0;
    // A given that propagation from earlier givens has already placed is skipped.
    if (s.digit[static_cast<size_t>(cell)] == d) continue;
    if (!Assign(s, cell, d)) return 0;
  }
  int found = 0;
  long nodes = node_limit < 0 ? std::numeric_limits<long>::max() : node_limit;
  Search(s, limit, found, solution, nodes);
  return nodes < 0 ? -1 : found;
}

}  // namespace quorvel::solve
