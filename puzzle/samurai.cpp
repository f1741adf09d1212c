/*
 * Builds Samurai puzzles from five ordinary 9 x 9 puzzles and reads their cells back.
 * AssembleSamurai draws the centre grid and four corners from the supply. It renames each corner's
 * digits so that the box shared with the centre matches it. It then encodes every grid as 81
 * characters: a digit for a given, a letter A-I for an empty cell's answer. SamuraiBatch keeps
 * five such strings a page, and the cell readers turn one character into puzzle text or answer
 * text.
 */
#include "puzzle/samurai.h"

#include <stdexcept>

#include "text/catalogue.h"

namespace quorvel::puzzle {
namespace {

// Row and column offsets of a corner grid's shared box cells onto the centre grid, and the
// first row and column of that box, for grids 2..5.
struct Corner {
  int dr, dc, row0, col0;
};
// Entry 0, the centre, is unused. For grid 2, {-6, -6, 7, 7} puts its rows and columns 7-9 on the
// centre's rows and columns 1-3. For grid 5, {6, 6, 1, 1} puts its rows and columns 1-3 on the
// centre's rows and columns 7-9.
constexpr Corner kCorners[5] = {
    {0, 0, 0, 0}, {-6, -6, 7, 7}, {-6, 6, 7, 1}, {6, -6, 1, 7}, {6, 6, 1, 1}};

// Swaps 'A'..'I' with '1'..'9' both ways, so 'C' and '3' trade places; any other character comes
// back unchanged.
char SwapChar(char ch) {
  if (ch >= 'A' && ch <= 'I') return static_cast<char>('1' + (ch - 'A'));
  if (ch >= '1' && ch <= '9') return static_cast<char>('A' + (ch - '1'));
  return ch;
}

// Row and column count from 1, and the string is row by row. A position past the end gives '\0',
// which both cell readers turn into an empty string.
char CellChar(const std::string& s, int col, int row) {
  size_t pos = static_cast<size_t>((row - 1) * 9 + col - 1);
  return pos < s.size() ? s[pos] : '\0';
}

}  // namespace

std::string ReplaceAllText(std::string_view text, std::string_view search,
                           std::string_view replacement) {
  // An empty search would match at every position, so it returns the text unchanged. Matches are
  // replaced left to right without overlap: replacing "aa" with "b" in "aaa" gives "ba".
  if (search.empty()) return std::string(text);
  std::string out;
  size_t pos = 0;
  for (;;) {
    size_t hit = text.find(search, pos);
    if (hit == std::string_view::npos) break;
    out.append(text.substr(pos, hit - pos));
    out.append(replacement);
    pos = hit + search.size();
  }
  out.append(text.substr(pos));
  return out;
}

std::string SwapLetterDigit(std::string_view ch) {
  if (ch.size() != 1) return std::string(ch);
  return std::string(1, SwapChar(ch[0]));
}

SamuraiGrids AssembleSamurai(PuzzleSupply& supply, int bank_level) {
  SamuraiGrids digits;
  std::array<std::array<bool, 81>, 5> given{};
  for (int g = 0; g < 5; ++g) {
    supply.LevelPick(bank_level);
    TQJ& grid = supply.Grid();
    digits[g] = grid.GetSolution();
    if (digits[g].empty()) {
      throw std::runtime_error("Samurai grid " + text::Number(g + 1) + " has no complete solution");
    }
    for (int r = 1; r <= 9; ++r) {
      for (int c = 1; c <= 9; ++c) given[g][(r - 1) * 9 + c - 1] = grid.Cell(r, c).Given;
    }
  }
  // Relabel each corner so that its shared box equals the centre's box cell for cell.
  for (int g = 1; g < 5; ++g) {
    const Corner& k = kCorners[g];
    for (int r = k.row0; r < k.row0 + 3; ++r) {
      for (int c = k.col0; c < k.col0 + 3; ++c) {
        // Each replacement writes a letter, not a digit, so a later pass looking for a digit never
        // hits a cell already renamed. When the solution is complete its box holds each digit
        // once, so after nine passes every corner cell is a letter.
        char d = digits[g][(r - 1) * 9 + c - 1];
        // The centre grid still holds its solution digits here, since the loop starts at grid 1.
        char e = digits[0][(r + k.dr - 1) * 9 + (c + k.dc) - 1];
        digits[g] = ReplaceAllText(digits[g], std::string(1, d), std::string(1, SwapChar(e)));
      }
    }
  }
  // Givens as digits, empty cells as letters.
  for (int g = 0; g < 5; ++g) {
    for (int i = 0; i < 81; ++i) {
      // The centre still holds digits, so its empty cells become letters. The corners are all
      // letters after relabelling, so their givens turn back into digits. Either way, a given ends
      // as a digit and an empty cell as a letter.
      bool keep = (g == 0) == given[g][i];
      if (!keep) digits[g][i] = SwapChar(digits[g][i]);
    }
  }
  return digits;
}

void SamuraiBatch::Store(int page, const SamuraiGrids& grids) {
  if (page < 1 || page > kPages) {
    throw std::out_of_range("Samurai page " + text::Number(page) + " is not 1..200");
  }
  // Page p's grids fill slots (p - 1) * 5 to (p - 1) * 5 + 4, so page 2, grid index 2 is slot 7.
  for (int g = 0; g < 5; ++g) entries_[(page - 1) * 5 + g] = grids[g];
}

const std::string& SamuraiBatch::Entry(int page, int grid) const {
  // Grid counts from 1 here but from 0 in Store. .at throws out_of_range for a slot outside
  // entries_.
  return entries_.at(static_cast<size_t>((page - 1) * 5 + (grid - 1)));
}

namespace {

std::string PuzzleCell(char ch) {
  // A letter is an empty cell and prints blank in the puzzle, while a digit is a given.
  if (ch == '\0' || (ch >= 'A' && ch <= 'I')) return std::string();
  return std::string(1, ch);
}

std::string AnswerCell(char ch) {
  if (ch == '\0') return std::string();
  // The answer shows every cell, so a letter turns into its digit.
  return std::string(1, (ch >= 'A' && ch <= 'I') ? SwapChar(ch) : ch);
}

}  // namespace

std::string SamuraiPuzzleCell(const SamuraiBatch& batch, int page, int grid, int col, int row) {
  return PuzzleCell(CellChar(batch.Entry(page, grid), col, row));
}

std::string SamuraiAnswerCell(const SamuraiBatch& batch, int page, int grid, int col, int row) {
  return AnswerCell(CellChar(batch.Entry(page, grid), col, row));
}

std::string SamuraiPuzzleCell(const SamuraiGrids& grids, int grid, int col, int row) {
  return PuzzleCell(CellChar(grids.at(static_cast<size_t>(grid - 1)), col, row));
}

std::string SamuraiAnswerCell(const SamuraiGrids& grids, int grid, int col, int row) {
  return AnswerCell(CellChar(grids.at(static_cast<size_t>(grid - 1)), col, row));
}

}  // namespace quorvel::puzzle
