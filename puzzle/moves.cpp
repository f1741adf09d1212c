#include "puzzle/moves.h"

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <set>

namespace quorvel::puzzle {
namespace {

// Every order of the lines of a grid that keeps its bands of `band` lines together: the bands
// in any order and the lines of each band in any order. line[new] = old.
std::vector<std::vector<int>> LineOrders(int n, int band) {
  const int bands = n / band;
  std::vector<int> band_order(static_cast<size_t>(bands));
  std::iota(band_order.begin(), band_order.end(), 0);
  std::vector<std::vector<int>> inner;
  std::vector<int> one(static_cast<size_t>(band));
  std::iota(one.begin(), one.end(), 0);
  do inner.push_back(one);
  while (std::next_permutation(one.begin(), one.end()));
  std::vector<std::vector<int>> orders;
  do {
    // Each band picks one of the inner orders: count them in base inner.size().
    size_t combos = 1;
    for (int b = 0; b < bands; ++b) combos *= inner.size();
    for (size_t k = 0; k < combos; ++k) {
      std::vector<int> order;
      size_t rest = k;
      for (int b = 0; b < bands; ++b) {
        const std::vector<int>& in = inner[rest % inner.size()];
        rest /= inner.size();
        for (int i : in) order.push_back(band_order[static_cast<size_t>(b)] * band + i);
      }
      orders.push_back(order);
    }
  } while (std::next_permutation(band_order.begin(), band_order.end()));
  return orders;
}

}  // namespace

// The eight turns and mirrors of an n x n square.
std::vector<Move> SquareMoves(int n) {
  std::vector<Move> moves;
  for (int t = 0; t < 8; ++t) {
    Move m(static_cast<size_t>(n * n));
    for (int r = 0; r < n; ++r) {
      for (int c = 0; c < n; ++c) {
        int a = (t & 1) ? c : r, b = (t & 1) ? r : c;
        if (t & 2) a = n - 1 - a;
        if (t & 4) b = n - 1 - b;
        m[static_cast<size_t>(r * n + c)] = a * n + b;
      }
    }
    moves.push_back(m);
  }
  return moves;
}

std::vector<Move> BoxMoves(int n, int box_rows, int box_columns) {
  const std::vector<std::vector<int>> rows = LineOrders(n, box_rows);
  const std::vector<std::vector<int>> columns = LineOrders(n, box_columns);
  std::vector<Move> moves;
  for (int transpose = 0; transpose < (box_rows == box_columns ? 2 : 1); ++transpose) {
    for (const auto& ro : rows) {
      for (const auto& co : columns) {
        Move m(static_cast<size_t>(n * n));
        for (int r = 0; r < n; ++r) {
          for (int c = 0; c < n; ++c) {
            const int a = ro[static_cast<size_t>(r)], b = co[static_cast<size_t>(c)];
            m[static_cast<size_t>(r * n + c)] = transpose ? b * n + a : a * n + b;
          }
        }
        moves.push_back(m);
      }
    }
  }
  return moves;
}

// The moves of a 9 x 9 grid that keep its boxes and both diagonals: the same line order for
// rows and columns, one that commutes with reading the lines backwards, then a turn or mirror.
// Reading the lines backwards is itself such an order, and on rows and columns at once it is
// the half turn, so each of the 96 moves comes up twice: it is kept once.
std::vector<Move> XMoves() {
  std::vector<Move> moves;
  std::set<Move> seen;
  for (const std::vector<int>& p : LineOrders(9, 3)) {
    bool keeps = true;
    for (int r = 0; r < 9; ++r)
      keeps &= p[static_cast<size_t>(8 - r)] == 8 - p[static_cast<size_t>(r)];
    if (!keeps) continue;
    for (const Move& turn : SquareMoves(9)) {
      Move m(81);
      for (int i = 0; i < 81; ++i) {
        const int old = turn[static_cast<size_t>(i)];
        m[static_cast<size_t>(i)] =
            p[static_cast<size_t>(old / 9)] * 9 + p[static_cast<size_t>(old % 9)];
      }
      if (seen.insert(m).second) moves.push_back(m);
    }
  }
  return moves;
}

}  // namespace quorvel::puzzle
