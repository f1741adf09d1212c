// The levels' words: a level's name and caption, a book's title, and the range of levels a
// book or its cover names, in the current catalogue's words.
#pragma once

#include <string>

#include "pages/options.h"

namespace quorvel::pages {

// Caption of a level 0..5: "Very Easy Sudoku" .. "Extreme Sudoku".
std::string LevelCaption(int level);
// The level alone, as a range or a heading names it: "Very Easy" .. "Extreme".
std::string LevelWord(int level);
// The title on every page and in a print-ready file: "Hard Sudoku by Quorvel Pro".
std::string BookTitle(int level);

// The print name of the one variant all of a book's puzzles are, "Jigsaw Sudoku", or "" for a
// book of Standard or Samurai puzzles or of several kinds.
std::string OneVariantTitle(const BookOptions& o);

// The levels of a book's parts as its title and its cover name them: a level's caption ("Hard
// Sudoku"), or the easiest and the hardest, "Easy to Hard Sudoku" (`caption_last`) or "Easy to
// Hard"; a book of one variant names it, "Easy to Hard X-Sudoku".
std::string LevelRangeWords(const BookOptions& o, bool caption_last);

}  // namespace quorvel::pages
