#include "puzzle/variant.h"

#include <algorithm>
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

// The layout's regions renumbered "1".."9" in order of first appearance.
std::string Renumbered(const std::string& layout) {
  std::string to(10, 0), out;
  char next = '1';
  for (char c : layout) {
    char& t = to[static_cast<size_t>(c - '0')];
    if (!t) t = next++;
    out.push_back(t);
  }
  return out;
}

VariantPuzzle Apply(const VariantPuzzle& p, const Move& m, const std::vector<int>& digits) {
  VariantPuzzle out;
  for (int old : m) {
    const char given = p.puzzle[static_cast<size_t>(old)];
    const char solved = p.solution[static_cast<size_t>(old)];
    out.puzzle.push_back(
        given == '0' ? '0' : static_cast<char>('0' + digits[static_cast<size_t>(given - '1')]));
    out.solution.push_back(static_cast<char>('0' + digits[static_cast<size_t>(solved - '1')]));
    if (!p.layout.empty()) out.layout.push_back(p.layout[static_cast<size_t>(old)]);
  }
  if (!out.layout.empty()) out.layout = Renumbered(out.layout);
  return out;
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

VariantPuzzle ParseVariantLine(PuzzleKind kind, std::string_view line) {
  const int n = GridSize(kind), cells = n * n;
  const bool jigsaw = KindOf(kind).own_layout;
  const size_t length = static_cast<size_t>(jigsaw ? 2 * cells + 1 : cells);
  if (line.size() != length) {
    throw std::invalid_argument("a " + KindTitle(kind) + " line has " + text::Number(length) +
                                " characters, not " + text::Number(line.size()));
  }
  VariantPuzzle p;
  for (int i = 0; i < cells; ++i) {
    const char c = line[static_cast<size_t>(i)];
    if (c >= '1' && c < '1' + n) {
      p.puzzle.push_back(c);
      p.solution.push_back(c);
    } else if (c >= 'A' && c < 'A' + n) {
      p.puzzle.push_back('0');
      p.solution.push_back(static_cast<char>('1' + (c - 'A')));
    } else {
      throw std::invalid_argument("character " + text::Number(i + 1) + " '" + std::string(1, c) +
                                  "' is neither a digit 1.." + text::Number(n) +
                                  " nor a letter A.." +
                                  std::string(1, static_cast<char>('A' + n - 1)));
    }
  }
  if (jigsaw) {
    if (line[static_cast<size_t>(cells)] != ' ') {
      throw std::invalid_argument("a Jigsaw line's puzzle and layout are parted by a space");
    }
    p.layout = std::string(line.substr(static_cast<size_t>(cells) + 1));
    for (char c : p.layout) {
      if (c < '1' || c > '9') {
        throw std::invalid_argument("a Jigsaw layout names regions 1..9, not '" +
                                    std::string(1, c) + "'");
      }
    }
    VariantGeometry(kind, p.layout);  // nine regions of nine cells
  }
  return p;
}

std::string VariantLine(PuzzleKind kind, const VariantPuzzle& p) {
  std::string line;
  for (size_t i = 0; i < p.puzzle.size(); ++i) {
    line.push_back(p.puzzle[i] != '0' ? p.puzzle[i]
                                      : static_cast<char>('A' + (p.solution[i] - '1')));
  }
  if (KindOf(kind).own_layout) line += " " + p.layout;
  return line;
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

VariantPuzzle Transform(PuzzleKind kind, const VariantPuzzle& p, int move,
                        const std::vector<int>& digits) {
  return Apply(p, Moves(kind).at(static_cast<size_t>(move)), digits);
}

VariantPuzzle Scramble(PuzzleKind kind, const VariantPuzzle& p, RandomSource& random) {
  const int n = GridSize(kind);
  std::vector<int> digits(static_cast<size_t>(n));
  std::iota(digits.begin(), digits.end(), 1);
  for (int i = n - 1; i > 0; --i) {
    std::swap(digits[static_cast<size_t>(i)], digits[random.Below(static_cast<uint32_t>(i + 1))]);
  }
  const int move = static_cast<int>(random.Below(static_cast<uint32_t>(MoveCount(kind))));
  return Transform(kind, p, move, digits);
}

std::string VariantForm(PuzzleKind kind, std::string_view line) {
  const VariantPuzzle p = ParseVariantLine(kind, line);
  const int n = GridSize(kind);
  std::string best;
  std::vector<int> digits(static_cast<size_t>(n));
  for (const Move& m : Moves(kind)) {
    // Relabelled so that the moved solution's digits first appear in the order 1, 2, 3, ...
    std::fill(digits.begin(), digits.end(), 0);
    int next = 1;
    for (int old : m) {
      int& d = digits[static_cast<size_t>(p.solution[static_cast<size_t>(old)] - '1')];
      if (!d) d = next++;
    }
    const std::string candidate = VariantLine(kind, Apply(p, m, digits));
    if (best.empty() || candidate < best) best = candidate;
  }
  return best;
}

}  // namespace quorvel::puzzle
