// The puzzle kinds: one entry each, holding what the rest of the program asks of a kind (its
// key and names, its grid, its levels and banks, how its pages decorate it and the words of its
// how-to-play page). The front ends, plan files, manifests and pages iterate this table rather
// than naming kinds; a new kind is a new entry.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "puzzle/geometry.h"
#include "puzzle/moves.h"
#include "text/catalogue.h"

namespace quorvel::puzzle {

// Standard and Samurai, then the variants: X-Sudoku, Jigsaw, the 4 x 4 and 6 x 6 grids, Hyper
// Sudoku and Killer Sudoku.
enum class PuzzleKind { kStandard, kSamurai, kX, kJigsaw, kFour, kSix, kHyper, kKiller };

// The variants' banks in all, the sum of their entries' `banks` (the table is checked against
// it when it is made): the bank files are compiled in and numbered after the five classic ones.
inline constexpr int kVariantBankCount = 25;
// The book design's ladder banks in all: six (one a level) for each kind with a ladder, numbered
// after the variants' banks.
inline constexpr int kLadderBankCount = 6;

struct KindInfo {
  PuzzleKind kind;
  // The word sections, plan files and manifests name the kind by: "standard", "x", "6x6".
  std::string_view key;
  // Its name in print ("X-Sudoku", "6x6 Sudoku") and in the window's sections table
  // ("X-Sudoku", "6x6", a message in the context "kind"): messages, in English; `KindTitle` and
  // `KindCaption` give them in the current catalogue's words.
  const char* title = "";
  text::ContextMsg caption{"kind", ""};
  // Its name on a cover, in large capitals: "SUDOKU", "X-SUDOKU" (context "genre").
  text::ContextMsg genre{"genre", "SUDOKU"};
  // What --help says of it beside its key, "" for nothing: "X-Sudoku", "children's grid".
  const char* help = "";
  int size = 9;  // the grid's rows and columns
  // A variant: drawn from banks of its own lines and solved on its own geometry; the classic
  // kinds (Standard, Samurai) draw from the five classic banks.
  bool variant = false;
  // Five overlapping grids a puzzle, one puzzle a page.
  bool five_grids = false;
  // Whether its pages may print the candidates of every empty cell.
  bool candidates = false;
  // The bank of each level 0..5 among the kind's banks, -1 where the kind has no such level;
  // and how many banks it has.
  std::array<int, 6> bank_of_level{};
  int banks = 0;
  // Its bank files' names: the prefix, then the bank's number ("x" 2 -> "x2"; "6x6-" 1 ->
  // "6x6-1").
  std::string_view bank_prefix;
  // The cells its pages shade light grey (row * size + column), in the order they are drawn:
  // X-Sudoku's two long diagonals.
  std::vector<int> shaded;
  // The houses that leave a cell one digit, as its how-to-play page's first step says it: a
  // cell's row, column and box or region, and for a cell in one of the kind's extra houses
  // (a diagonal) those too.
  const char* houses = text::Msg("its row, its column or its box");
  const char* extra_houses = "";
  // The rules on its how-to-play page (variants).
  const char* rules = "";
  // The geometry its puzzles are solved on (a Jigsaw's from its layout of 81 region digits).
  GridGeometry (*geometry)(std::string_view layout) = nullptr;
  // Its regions change from puzzle to puzzle: a bank line carries its layout.
  bool own_layout = false;
  // Its puzzles are cages with sums over an empty grid: a bank line carries its cage map, and
  // its pages draw the cages.
  bool caged = false;
  // Its bank lines run down the page column by column, as the classic design reads them; the
  // variants' run row by row.
  bool lines_by_columns = false;
  // Whether a scramble may relabel its digits (a kind whose cages have sums may not).
  bool relabel = true;
  // The book design's banks of the kind, one a level 0..5: symmetric puzzles on the level
  // ladder, drawn by a scramble that keeps their symmetry. Their files are the prefix and the
  // level ("st" 3 -> "st3"); "" for a kind without them.
  std::string_view ladder_prefix;
  // Whether a book-design book can make its puzzles during the run, symmetric and graded to
  // their level (the classic 9 x 9 generator's ladder), when asked to or when its bank runs
  // short.
  bool fresh = false;
  // The moves of its symmetry group that scramble a variant's puzzle (digits are relabelled
  // besides), worked out the first time they are asked for; none for the classic kinds, which
  // scramble on their own.
  const std::vector<Move>& (*moves)() = nullptr;

  // How each of a variant's banks is made: the hardest tier of technique its puzzles need
  // (1 singles .. 4 chains), their givens, and how givens come out: while a count drawn from
  // the range is not yet reached, or every one that can go while singles still solve the
  // puzzle, or else every one that can go.
  struct BankRecipe {
    int tier;
    int min_givens, max_givens;
    bool by_target = false, while_singles = false;
  };
  std::vector<BankRecipe> recipes;
};

// Every kind, in the order the front ends list them and the variants' banks are compiled in.
const std::vector<KindInfo>& Kinds();
const KindInfo& KindOf(PuzzleKind kind);
std::optional<PuzzleKind> KindByKey(std::string_view key);
// A kind's name in print and its caption in the window's sections table, in the current
// catalogue's words.
std::string KindTitle(PuzzleKind kind);
std::string KindCaption(const KindInfo& kind);

// The keys as a message lists them: "standard, samurai, x, jigsaw, 6x6 or 4x4".
std::string KindKeys();

}  // namespace quorvel::puzzle
