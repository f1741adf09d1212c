// The puzzle choices a book is made from, as domain values: what puzzles, how hard, whether any
// may repeat. The front ends map their controls to them at their edge.
#pragma once

#include <string>

#include "puzzle/kinds.h"

namespace quorvel::puzzle {

struct PuzzleOptions {
  PuzzleKind kind = PuzzleKind::kStandard;
  int level = 0;        // 0..5: "Very Easy Sudoku" .. "Extreme Sudoku"
  bool unique = false;  // every puzzle of the book from a different bank line
  // Book design: each puzzle drawn on its own, as the classic design draws, so that one may
  // appear twice (a book-design book's puzzles are all different otherwise).
  bool allow_repeats = false;
  // Book design: the puzzles of kinds that can be made during the run are made so, symmetric
  // and graded to their level, rather than drawn from the banks.
  bool fresh = false;
};

// Bank level 1..5 of a level 0..5; "Easy Sudoku" and "Standard Sudoku" share level 2.
int GetBankLevel(int level_item);
// Puzzles per page 1, 2 or 4 of the window's puzzles-per-page choice 0..2.
int GetPuzzlesPerPage(int per_page_item);

}  // namespace quorvel::puzzle
