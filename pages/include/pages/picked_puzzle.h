// A puzzle as a book picked it: what its pages, its cover and its manifest show of it.
#pragma once

#include <vector>

#include "puzzle/puzzle.h"
#include "puzzle/samurai.h"
#include "puzzle/supply.h"

namespace quorvel::pages {

// A puzzle of a book, by its number in the book: the puzzle, its level and where it was drawn.
struct PickedPuzzle {
  // Its kind, and the cells of every kind but Samurai.
  puzzle::Puzzle puzzle;
  int level = 0;  // 0..5
  // Samurai: the five grids as the Samurai store keeps them.
  puzzle::SamuraiGrids grids;
  // The bank lines it was made from: one, or one a Samurai grid in grid order.
  std::vector<puzzle::PuzzleSupply::Draw> lines;
  // Made during the run rather than drawn: its canonical form (it has no bank line).
  std::string fresh_form;
  // The grader's score and the place of its hardest technique among the grader's, for a puzzle
  // of the book design's ladder; -1 for others.
  int score = -1, technique = -1;
};

}  // namespace quorvel::pages
