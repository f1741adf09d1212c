#include "puzzle/variant.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <set>
#include <stdexcept>

#include "puzzle/kinds.h"
#include "puzzle/options.h"

namespace quorvel::puzzle {
namespace {

// A move of a grid: the new grid's cell i is the old grid's cell move[i].
using Move = std::vector<int>;

// The moves of a variant's symmetry group, from its entry.
const std::vector<Move>& Moves(PuzzleKind kind) {
  const KindInfo& k = KindOf(kind);
  if (!k.moves) throw std::invalid_argument("not a variant");
  return k.moves();
}

// The puzzle after move `m` and relabelling `digits` (digits[d - 1] the new digit of d): its
// regions renumbered 0.. in order of first appearance, its cages' cells moved with them.
Puzzle Apply(const Puzzle& p, const Move& m, const std::vector<int>& digits) {
  Puzzle out = p;
  std::vector<int> moved_to(m.size());
  std::vector<int> region_to(static_cast<size_t>(p.n), -1);
  int next_region = 0;
  for (size_t i = 0; i < m.size(); ++i) {
    const size_t old = static_cast<size_t>(m[i]);
    moved_to[old] = static_cast<int>(i);
    const uint8_t given = p.givens[old];
    out.givens[i] = given == 0 ? 0 : static_cast<uint8_t>(digits[given - 1u]);
    out.solution[i] = static_cast<uint8_t>(digits[p.solution[old] - 1u]);
    if (!p.regions.empty()) {
      int& to = region_to[p.regions[old]];
      if (to < 0) to = next_region++;
      out.regions[i] = static_cast<uint8_t>(to);
    }
  }
  for (Cage& cage : out.cages) {
    for (int& cell : cage.cells) cell = moved_to[static_cast<size_t>(cell)];
  }
  return out;
}

// A random relabelling of the digits 1..n (digits[d - 1] the new digit of d), or none where the
// kind keeps its digits.
std::vector<int> RandomDigits(const Puzzle& p, RandomSource& random) {
  std::vector<int> digits(static_cast<size_t>(p.n));
  std::iota(digits.begin(), digits.end(), 1);
  if (KindOf(p.kind).relabel) {
    for (int i = p.n - 1; i > 0; --i) {
      std::swap(digits[static_cast<size_t>(i)], digits[random.Below(static_cast<uint32_t>(i + 1))]);
    }
  }
  return digits;
}

// An order of the nine rows (or columns) that keeps the bands and commutes with the half turn:
// order[new] = old, and order[8 - r] = 8 - order[r].
std::array<int, 9> HalfTurnLines(RandomSource& random) {
  std::array<int, 3> inner = {0, 1, 2};
  for (int i = 2; i > 0; --i) {
    std::swap(inner[static_cast<size_t>(i)], inner[random.Below(static_cast<uint32_t>(i + 1))]);
  }
  const int from = random.Below(2) == 1 ? 6 : 0;  // the outer bands swapped or kept
  std::array<int, 9> order{};
  for (size_t i = 0; i < 3; ++i) {
    order[i] = from + inner[i];
    order[8 - i] = 8 - order[i];
  }
  order[3] = random.Below(2) == 1 ? 5 : 3;
  order[4] = 4;
  order[5] = 8 - order[3];
  return order;
}

}  // namespace

bool IsVariant(PuzzleKind kind) { return KindOf(kind).variant; }

const std::vector<PuzzleKind>& VariantKinds() {
  static const std::vector<PuzzleKind> kinds = [] {
    std::vector<PuzzleKind> variants;
    for (const KindInfo& k : Kinds()) {
      if (k.variant) variants.push_back(k.kind);
    }
    return variants;
  }();
  return kinds;
}

int GridSize(PuzzleKind kind) { return KindOf(kind).size; }

std::string KindKey(PuzzleKind kind) { return std::string(KindOf(kind).key); }

std::optional<PuzzleKind> KindFromKey(std::string_view key) { return KindByKey(key); }

bool HasLevel(PuzzleKind kind, int level) {
  return level >= 0 && level <= 5 && KindOf(kind).bank_of_level[static_cast<size_t>(level)] >= 0;
}

std::vector<int> Levels(PuzzleKind kind) {
  std::vector<int> levels;
  for (int level = 0; level <= 5; ++level) {
    if (HasLevel(kind, level)) levels.push_back(level);
  }
  return levels;
}

int BankCount(PuzzleKind kind) { return KindOf(kind).banks; }

int BankOf(PuzzleKind kind, int level) {
  return KindOf(kind).bank_of_level.at(static_cast<size_t>(level));
}

std::string BankName(PuzzleKind kind, int bank) {
  return std::string(KindOf(kind).bank_prefix) + text::Number(bank);
}

GridGeometry VariantGeometry(PuzzleKind kind, std::string_view layout) {
  return KindOf(kind).geometry(layout);
}

int VariantBankIndex(PuzzleKind kind, int bank) {
  int index = 0;
  for (PuzzleKind k : VariantKinds()) {
    if (k == kind) {
      if (bank < 0 || bank >= BankCount(kind)) break;
      return index + bank;
    }
    index += BankCount(k);
  }
  throw std::out_of_range(KindKey(kind) + " has no bank " + text::Number(bank));
}

VariantBank VariantBankAt(int index) {
  int first = 0;
  for (PuzzleKind k : VariantKinds()) {
    if (index >= first && index < first + BankCount(k)) return {k, index - first};
    first += BankCount(k);
  }
  throw std::out_of_range("no variant bank " + text::Number(index));
}

int MoveCount(PuzzleKind kind) { return static_cast<int>(Moves(kind).size()); }

Puzzle Transform(const Puzzle& p, int move, const std::vector<int>& digits) {
  return Apply(p, Moves(p.kind).at(static_cast<size_t>(move)), digits);
}

Puzzle Scramble(const Puzzle& p, RandomSource& random) {
  std::vector<int> digits(static_cast<size_t>(p.n));
  std::iota(digits.begin(), digits.end(), 1);
  if (KindOf(p.kind).relabel) {
    for (int i = p.n - 1; i > 0; --i) {
      std::swap(digits[static_cast<size_t>(i)], digits[random.Below(static_cast<uint32_t>(i + 1))]);
    }
  }
  const int move = static_cast<int>(random.Below(static_cast<uint32_t>(MoveCount(p.kind))));
  return Transform(p, move, digits);
}

Puzzle ScrambleKeepingHalfTurn(const Puzzle& p, RandomSource& random) {
  if (p.n != 9) throw std::invalid_argument("the half-turn scramble is for 9 x 9 grids");
  const std::vector<int> digits = RandomDigits(p, random);
  const std::array<int, 9> rows = HalfTurnLines(random), columns = HalfTurnLines(random);
  const bool transpose = random.Below(2) == 1;
  Move m(81);
  for (size_t r = 0; r < 9; ++r) {
    for (size_t c = 0; c < 9; ++c) {
      int row = rows[r], column = columns[c];
      if (transpose) std::swap(row, column);
      m[r * 9 + c] = row * 9 + column;
    }
  }
  return Apply(p, m, digits);
}

std::string VariantForm(PuzzleKind kind, std::string_view line) {
  const Puzzle p = FromLine(kind, line);
  std::string best;
  std::vector<int> digits(static_cast<size_t>(p.n));
  const bool relabel = KindOf(kind).relabel;
  if (!relabel && !KindOf(kind).lines_by_columns) {
    // Without relabelling a moved line's cells are the line's own, moved: only the moves that
    // give the least cells need the rest of their line (its layout) worked out.
    const std::vector<Move>& moves = Moves(kind);
    std::vector<const Move*> least;
    std::string least_cells, cells(static_cast<size_t>(p.Cells()), ' ');
    for (const Move& m : moves) {
      for (size_t i = 0; i < cells.size(); ++i) cells[i] = line[static_cast<size_t>(m[i])];
      if (least.empty() || cells < least_cells) {
        least_cells = cells;
        least.clear();
      }
      if (cells == least_cells) least.push_back(&m);
    }
    std::iota(digits.begin(), digits.end(), 1);
    for (const Move* m : least) {
      const std::string candidate = LineOf(Apply(p, *m, digits));
      if (best.empty() || candidate < best) best = candidate;
    }
    return best;
  }
  for (const Move& m : Moves(kind)) {
    // Relabelled so that the moved solution's digits first appear in the order 1, 2, 3, ...
    std::iota(digits.begin(), digits.end(), 1);
    if (relabel) {
      std::fill(digits.begin(), digits.end(), 0);
      int next = 1;
      for (int old : m) {
        int& d = digits[p.solution[static_cast<size_t>(old)] - 1u];
        if (!d) d = next++;
      }
    }
    const std::string candidate = LineOf(Apply(p, m, digits));
    if (best.empty() || candidate < best) best = candidate;
  }
  return best;
}

}  // namespace quorvel::puzzle
