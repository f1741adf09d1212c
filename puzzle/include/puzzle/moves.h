// The symmetry moves of grids, as the variants' entries hold them: a move is a permutation of
// cells, the new grid's cell i the old grid's cell move[i].
#pragma once

#include <vector>

namespace quorvel::puzzle {

using Move = std::vector<int>;

// The eight turns and mirrors of an n x n square.
std::vector<Move> SquareMoves(int n);
// The moves of an n x n grid of boxes of box_rows x box_columns that keep its boxes: bands and
// stacks in any order, rows and columns in any order within them, and the transpose where the
// boxes are square.
std::vector<Move> BoxMoves(int n, int box_rows, int box_columns);
// The moves of a 9 x 9 grid that keep its boxes and both long diagonals.
std::vector<Move> XMoves();

}  // namespace quorvel::puzzle
