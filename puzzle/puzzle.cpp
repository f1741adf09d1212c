/*
 * Converts puzzles between a Puzzle value and its text forms. A bank line holds one symbol a cell:
 * a digit for a given, a letter for an empty cell's solution digit. For Jigsaw and caged kinds a
 * space and a layout follow, either region digits or a cage map. FromLine parses and checks a bank
 * line and LineOf writes one; FromTexts sends separate strings through LineOf and then FromLine so
 * the same checks apply. FromClassic and ClassicText handle column-by-column 81-symbol pairs, and
 * GeometryOf rebuilds a puzzle's houses.
 */
#include "puzzle/puzzle.h"

#include <stdexcept>

#include "text/catalogue.h"

namespace quorvel::puzzle {
namespace {

// The cell row by row that a column-by-column string holds at `at`, and the other way round:
// the transpose is its own inverse.
size_t Transposed(size_t at, int n) {
  // For n = 9, position 1 of a column-by-column string is row 1, column 0, so it maps to cell 9;
  // cell 9 maps back to 1.
  const size_t size = static_cast<size_t>(n);
  return (at % size) * size + at / size;
}

// The symbols of a cage map: cage 0.. as "0".."9", "a".."z", "A".."Z".
constexpr std::string_view kCageSymbols =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The cages of a cage map over `solution`, numbered as the map numbers them: each cage's cells
// in reading order and its sum its solution digits'.
std::vector<Cage> CagesOfMap(std::string_view map, const std::vector<uint8_t>& solution) {
  std::vector<Cage> cages;
  for (size_t cell = 0; cell < map.size(); ++cell) {
    // The symbol's index is the cage number: '0' is cage 0, 'a' is cage 10 and 'A' is cage 36,
    // with 62 symbols in all.
    const size_t cage = kCageSymbols.find(map[cell]);
    if (cage == std::string_view::npos) {
      throw std::invalid_argument("a cage map names cages by 0-9, a-z and A-Z, not '" +
                                  std::string(1, map[cell]) + "'");
    }
    // A new cage must take the next unused number. The map "0011" gives cage 0 cells 0 and 1 and
    // cage 1 cells 2 and 3, while a map that starts with '1' throws. This is the numbering
    // CageMapText writes.
    if (cage > cages.size()) {
      throw std::invalid_argument("a cage map numbers its cages in the order they first come");
    }
    if (cage == cages.size()) cages.emplace_back();
    cages[cage].cells.push_back(static_cast<int>(cell));
    // Callers keep the map no longer than the solution. FromLine passes exactly one symbol a cell,
    // and FromTexts checks the size first.
    cages[cage].sum += solution[cell];
  }
  return cages;
}

}  // namespace

char Symbol(int digit) {
  // Zero and negative values print as '0' and 1..9 as digits. From 10 on, values print as letters:
  // 10 is 'A' and 16 is 'G', the range CellsOf reads back.
  if (digit <= 0) return '0';
  return digit <= 9 ? static_cast<char>('0' + digit) : static_cast<char>('A' + digit - 10);
}

std::string Symbols(const std::vector<uint8_t>& cells) {
  std::string out;
  out.reserve(cells.size());
  for (uint8_t d : cells) out.push_back(Symbol(d));
  return out;
}

std::vector<uint8_t> CellsOf(std::string_view symbols, int n) {
  if (symbols.size() != static_cast<size_t>(n * n)) {
    throw std::invalid_argument("a grid of " + text::Number(n) + " has " + text::Number(n * n) +
                                " cells, not " + text::Number(symbols.size()));
  }
  std::vector<uint8_t> cells;
  cells.reserve(symbols.size());
  for (char c : symbols) {
    // A symbol also must not exceed n. For a 9 x 9 grid only '0'..'9' pass, so 'A' (10) is
    // rejected; '0' is an empty cell.
    const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'G' ? c - 'A' + 10 : -1;
    if (d < 0 || d > n) {
      throw std::invalid_argument("'" + std::string(1, c) + "' is not a symbol 0.." +
                                  std::string(1, Symbol(n)));
    }
    cells.push_back(static_cast<uint8_t>(d));
  }
  return cells;
}

Puzzle FromLine(PuzzleKind kind, std::string_view line) {
  const KindInfo& k = KindOf(kind);
  const int n = k.size, cells = n * n;
  const bool layout = k.own_layout || k.caged;
  // A layout kind's line holds the grid, a space and one layout symbol a cell. For a 9 x 9 grid
  // that is 2 * 81 + 1 = 163 characters; other kinds use 81.
  const size_t length = static_cast<size_t>(layout ? 2 * cells + 1 : cells);
  if (line.size() != length) {
    throw std::invalid_argument("a " + KindTitle(kind) + " line has " + text::Number(length) +
                                " characters, not " + text::Number(line.size()));
  }
  Puzzle p;
  p.kind = kind;
  p.n = n;
  p.givens.resize(static_cast<size_t>(cells));
  p.solution.resize(static_cast<size_t>(cells));
  for (size_t i = 0; i < static_cast<size_t>(cells); ++i) {
    const char c = line[i];
    // With lines_by_columns, i counts column by column and at is the same cell in reading order.
    const size_t at = k.lines_by_columns ? Transposed(i, n) : i;
    // For n = 9, '7' sets a given 7 in both givens and solution. 'C' leaves the given at 0 and
    // sets the solution to 3.
    if (c >= '1' && c < '1' + n) {
      p.givens[at] = p.solution[at] = static_cast<uint8_t>(c - '0');
    } else if (c >= 'A' && c < 'A' + n) {
      p.solution[at] = static_cast<uint8_t>(c - 'A' + 1);
    } else {
      throw std::invalid_argument("character " + text::Number(i + 1) + " '" + std::string(1, c) +
                                  "' is neither a digit 1.." + text::Number(n) +
                                  " nor a letter A.." +
                                  std::string(1, static_cast<char>('A' + n - 1)));
    }
  }
  if (layout && line[static_cast<size_t>(cells)] != ' ') {
    throw std::invalid_argument("a " + KindTitle(kind) +
                                " line's puzzle and layout are parted by a space");
  }
  if (k.caged) {
    p.cages = CagesOfMap(line.substr(static_cast<size_t>(cells) + 1), p.solution);
    GeometryOf(p);  // each cage's sum is one its cells can hold
  }
  if (k.own_layout) {
    // Region symbols run from '1' to n and become regions 0..n-1.
    for (char c : line.substr(static_cast<size_t>(cells) + 1)) {
      if (c < '1' || c >= '1' + n) {
        throw std::invalid_argument("a Jigsaw layout names regions 1.." + text::Number(n) +
                                    ", not '" + std::string(1, c) + "'");
      }
      p.regions.push_back(static_cast<uint8_t>(c - '1'));
    }
    GeometryOf(p);  // n regions of n cells
  }
  return p;
}

std::string LineOf(const Puzzle& p) {
  const KindInfo& k = KindOf(p.kind);
  std::string line(static_cast<size_t>(p.Cells()), ' ');
  for (size_t i = 0; i < line.size(); ++i) {
    const size_t at = k.lines_by_columns ? Transposed(i, p.n) : i;
    // These are FromLine's symbols the other way round: a given is written as its digit, and an
    // empty cell as the letter of its solution digit, 3 as 'C'.
    line[i] =
        p.givens[at] != 0 ? Symbol(p.givens[at]) : static_cast<char>('A' + p.solution[at] - 1);
  }
  if (k.own_layout || k.caged) line += " " + LayoutText(p);
  return line;
}

Puzzle FromClassic(std::string_view puzzle, std::string_view solution) {
  Puzzle p;
  // Both strings are read column by column and transposed into reading order; kind and n are not
  // set here.
  const std::vector<uint8_t> givens = CellsOf(puzzle, 9), answer = CellsOf(solution, 9);
  p.givens.resize(81);
  p.solution.resize(81);
  for (size_t i = 0; i < 81; ++i) {
    p.givens[Transposed(i, 9)] = givens[i];
    p.solution[Transposed(i, 9)] = answer[i];
  }
  return p;
}

std::string ClassicText(const std::vector<uint8_t>& cells) {
  std::string out(cells.size(), '0');
  // Writes column by column, the order FromClassic reads, with '0' for an empty cell.
  for (size_t i = 0; i < cells.size(); ++i) out[i] = Symbol(cells[Transposed(i, 9)]);
  return out;
}

Puzzle FromTexts(PuzzleKind kind, std::string_view givens, std::string_view solution,
                 std::string_view layout) {
  // Where a given differs from the solution digit, the given wins. LineOf writes only the given's
  // digit, and FromLine takes that digit as both given and solution.
  Puzzle p;
  p.kind = kind;
  p.n = KindOf(kind).size;
  p.givens = CellsOf(givens, p.n);
  p.solution = CellsOf(solution, p.n);
  for (uint8_t d : p.solution) {
    // Givens may hold zeros, but a solution with any empty cell throws.
    if (d == 0) throw std::invalid_argument("a solution has every cell filled");
  }
  const KindInfo& k = KindOf(kind);
  if (k.caged) {
    if (layout.size() != p.solution.size())
      throw std::invalid_argument("a cage map has one symbol a cell");
    p.cages = CagesOfMap(layout, p.solution);
  } else if (k.own_layout) {
    for (char c : layout) p.regions.push_back(static_cast<uint8_t>(c >= '1' ? c - '1' : 0xff));
  }
  // Back from its bank line, which holds the line's checks (a Jigsaw's regions among them).
  return FromLine(kind, LineOf(p));
}

std::string RegionsText(const Puzzle& p) {
  std::string out;
  for (uint8_t r : p.regions) out.push_back(static_cast<char>('1' + r));
  return out;
}

std::string CageMapText(const Puzzle& p) {
  if (p.cages.empty()) return std::string();
  // cage_of maps each cell to its cage. .at throws out_of_range for a cage cell outside the grid,
  // and a cell listed in two cages keeps the later cage.
  std::vector<int> cage_of(static_cast<size_t>(p.Cells()), -1);
  for (size_t c = 0; c < p.cages.size(); ++c) {
    for (int cell : p.cages[c].cells) cage_of.at(static_cast<size_t>(cell)) = static_cast<int>(c);
  }
  // Cages are renumbered by the first cell each one covers in reading order. The map therefore
  // keeps the first-come numbering CagesOfMap demands, whatever the order of p.cages. With 62
  // symbols, a 63rd cage throws.
  std::vector<int> number(p.cages.size(), -1);
  int next = 0;
  std::string out;
  for (int cage : cage_of) {
    if (cage < 0) throw std::invalid_argument("a cell in no cage");
    int& n = number[static_cast<size_t>(cage)];
    if (n < 0) n = next++;
    if (static_cast<size_t>(n) >= kCageSymbols.size()) {
      throw std::invalid_argument("more cages than a cage map can name");
    }
    out.push_back(kCageSymbols[static_cast<size_t>(n)]);
  }
  return out;
}

std::string LayoutText(const Puzzle& p) {
  const KindInfo& k = KindOf(p.kind);
  return k.caged ? CageMapText(p) : k.own_layout ? RegionsText(p) : std::string();
}

GridGeometry GeometryOf(const Puzzle& p) {
  // The region text is empty for kinds without regions, and only the Jigsaw builder reads it.
  // Cages are added after the houses.
  GridGeometry geometry = KindOf(p.kind).geometry(RegionsText(p));
  for (const Cage& cage : p.cages) geometry.AddCage(cage);
  return geometry;
}

}  // namespace quorvel::puzzle
