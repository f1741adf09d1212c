#include "puzzle/puzzle.h"

#include <stdexcept>

#include "text/catalogue.h"

namespace quorvel::puzzle {
namespace {

// The cell row by row that a column-by-column string holds at `at`, and the other way round:
// the transpose is its own inverse.
size_t Transposed(size_t at, int n) {
  const size_t size = static_cast<size_t>(n);
  return (at % size) * size + at / size;
}

}  // namespace

char Symbol(int digit) {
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
  const size_t length = static_cast<size_t>(k.own_layout ? 2 * cells + 1 : cells);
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
    const size_t at = k.lines_by_columns ? Transposed(i, n) : i;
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
  if (k.own_layout) {
    if (line[static_cast<size_t>(cells)] != ' ') {
      throw std::invalid_argument("a Jigsaw line's puzzle and layout are parted by a space");
    }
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
    line[i] =
        p.givens[at] != 0 ? Symbol(p.givens[at]) : static_cast<char>('A' + p.solution[at] - 1);
  }
  if (k.own_layout) line += " " + RegionsText(p);
  return line;
}

Puzzle FromClassic(std::string_view puzzle, std::string_view solution) {
  Puzzle p;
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
  for (size_t i = 0; i < cells.size(); ++i) out[i] = Symbol(cells[Transposed(i, 9)]);
  return out;
}

Puzzle FromTexts(PuzzleKind kind, std::string_view givens, std::string_view solution,
                 std::string_view regions) {
  Puzzle p;
  p.kind = kind;
  p.n = KindOf(kind).size;
  p.givens = CellsOf(givens, p.n);
  p.solution = CellsOf(solution, p.n);
  for (uint8_t d : p.solution) {
    if (d == 0) throw std::invalid_argument("a solution has every cell filled");
  }
  for (char c : regions) p.regions.push_back(static_cast<uint8_t>(c >= '1' ? c - '1' : 0xff));
  // Back from its bank line, which holds the line's checks (a Jigsaw's regions among them).
  return FromLine(kind, LineOf(p));
}

std::string RegionsText(const Puzzle& p) {
  std::string out;
  for (uint8_t r : p.regions) out.push_back(static_cast<char>('1' + r));
  return out;
}

GridGeometry GeometryOf(const Puzzle& p) {
  GridGeometry geometry = KindOf(p.kind).geometry(RegionsText(p));
  for (const Cage& cage : p.cages) geometry.AddCage(cage);
  return geometry;
}

}  // namespace quorvel::puzzle
