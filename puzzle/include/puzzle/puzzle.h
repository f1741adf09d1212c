// A puzzle of any kind as one value: its kind and size, its givens and its solution cell by cell
// (small integers, row by row as printed, 0 an empty cell), the regions of a kind whose regions
// change from puzzle to puzzle (Jigsaw), and its cages (cells whose digits differ and add up to
// a sum). Bank lines, the classic design's strings, manifests and pages all meet it here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "puzzle/geometry.h"
#include "puzzle/kinds.h"

namespace quorvel::puzzle {

struct Puzzle {
  PuzzleKind kind = PuzzleKind::kStandard;
  int n = 9;
  // n x n cells, row by row as printed: 1..n, 0 an empty cell of `givens`.
  std::vector<uint8_t> givens, solution;
  // The region 0..n-1 of each cell for a kind whose regions change from puzzle to puzzle; empty
  // for the others.
  std::vector<uint8_t> regions;
  std::vector<Cage> cages;

  int Cells() const { return n * n; }
  uint8_t Given(int row, int column) const { return givens[static_cast<size_t>(row * n + column)]; }
  uint8_t Answer(int row, int column) const {
    return solution[static_cast<size_t>(row * n + column)];
  }
  bool operator==(const Puzzle&) const = default;
};

// The symbol a digit is printed and written as: "1".."9", then "A".."G" for 10..16; "0" for none.
char Symbol(int digit);
// Cells as text, one symbol a cell ("0" an empty one).
std::string Symbols(const std::vector<uint8_t>& cells);
// Text of n x n symbols back as cells; throws std::invalid_argument for another length or a
// symbol outside 0..n.
std::vector<uint8_t> CellsOf(std::string_view symbols, int n);

// A bank line of `kind` as a puzzle. A variant's line has n x n characters in reading order,
// "1".."n" a given and "A".. an empty cell with its solution digit, and a Jigsaw's then a space
// and its regions "1".."9", a Killer's a space and its cage map (`CageMapText`); a cage's sum is
// its solution digits'. A classic line (Standard, a Samurai grid) has the same characters
// down the page column by column, as the classic design reads it. Throws std::invalid_argument
// naming what is wrong.
Puzzle FromLine(PuzzleKind kind, std::string_view line);
// The puzzle as a bank line of its kind.
std::string LineOf(const Puzzle& p);

// The classic design's strings (81 characters down the page column by column, "0" an empty
// cell) as a Standard puzzle, and cells back as such a string: the classic templates and the
// classic supply keep their own orientation, converted only here.
Puzzle FromClassic(std::string_view puzzle, std::string_view solution);
std::string ClassicText(const std::vector<uint8_t>& cells);

// A puzzle of `kind` from its cells as a manifest writes them: givens and solution as symbols row
// by row, and its layout as `LayoutText` writes it (else ""). Throws std::invalid_argument for
// texts that are not such a puzzle of the kind.
Puzzle FromTexts(PuzzleKind kind, std::string_view givens, std::string_view solution,
                 std::string_view layout);
// A Jigsaw's regions as its bank line and manifest write them, "1".."9" a cell; "" for a puzzle
// of a kind with fixed regions.
std::string RegionsText(const Puzzle& p);
// A caged puzzle's cage map as its bank line and manifest write it: a cell's cage as one symbol,
// the cages numbered in the order their first cells come row by row, "0".."9", then "a".."z",
// then "A".."Z"; "" for a puzzle without cages.
std::string CageMapText(const Puzzle& p);
// The layout field of a kind's bank line: a Jigsaw's regions, a Killer's cage map, else "".
std::string LayoutText(const Puzzle& p);
// The geometry the puzzle is solved and drawn on: its kind's houses, its own regions, its cages.
GridGeometry GeometryOf(const Puzzle& p);

}  // namespace quorvel::puzzle
