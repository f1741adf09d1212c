/*
 * GridGeometry describes an n×n grid as houses: n rows, n columns and n regions, plus any houses
 * added later such as the diagonals. Regions come from a box tiling or from a region number for
 * each cell, and the constructor requires every region to hold exactly n cells. Cages are checked
 * for cells on the grid, no repeated cell and a reachable sum. Border queries compare the regions
 * of neighbouring cells, and BorderRuns joins borders into straight runs.
 */
#include "puzzle/geometry.h"

#include <algorithm>
#include <stdexcept>

#include "text/catalogue.h"

namespace quorvel::puzzle {

// Cells are numbered row * n + column. Houses hold rows at 0..n-1, columns at n..2n-1 and regions
// at 2n..3n-1 in region-number order.
GridGeometry::GridGeometry(int n, std::vector<int> regions) : n_(n), regions_(std::move(regions)) {
  if (n < 1 || static_cast<int>(regions_.size()) != n * n) {
    throw std::invalid_argument("a grid of " + text::Number(n) + " needs " + text::Number(n * n) +
                                " region numbers");
  }
  std::vector<std::vector<int>> by_region(static_cast<size_t>(n));
  for (int cell = 0; cell < n * n; ++cell) {
    int r = regions_[static_cast<size_t>(cell)];
    if (r < 0 || r >= n)
      throw std::invalid_argument("region " + text::Number(r) + " is not 0..n-1");
    by_region[static_cast<size_t>(r)].push_back(cell);
  }
  for (int i = 0; i < n; ++i) {
    std::vector<int> row;
    for (int k = 0; k < n; ++k) row.push_back(i * n + k);
    houses_.push_back(std::move(row));
  }
  for (int i = 0; i < n; ++i) {
    std::vector<int> column;
    for (int k = 0; k < n; ++k) column.push_back(k * n + i);
    houses_.push_back(std::move(column));
  }
  for (std::vector<int>& region : by_region) {
    if (static_cast<int>(region.size()) != n) {
      throw std::invalid_argument("every region of a grid of " + text::Number(n) + " holds " +
                                  text::Number(n) + " cells");
    }
    houses_.push_back(std::move(region));
  }
}

const GridGeometry& GridGeometry::Classic() {
  // Built once, on the first call, as nine 3×3 boxes.
  static const GridGeometry classic = Boxes(9, 3, 3);
  return classic;
}

GridGeometry GridGeometry::Boxes(int n, int box_rows, int box_columns) {
  if (box_rows < 1 || box_columns < 1 || box_rows * box_columns != n) {
    throw std::invalid_argument("boxes of " + text::Number(box_rows) + " x " +
                                text::Number(box_columns) + " do not tile a grid of " +
                                text::Number(n));
  }
  std::vector<int> regions(static_cast<size_t>(n * n));
  // For n = 6 with 2×3 boxes, across is 2, so row 3, column 4 lies in region (3/2)*2 + 4/3 = 3.
  const int across = n / box_columns;  // boxes side by side
  for (int row = 0; row < n; ++row) {
    for (int column = 0; column < n; ++column) {
      regions[static_cast<size_t>(row * n + column)] =
          (row / box_rows) * across + column / box_columns;
    }
  }
  return GridGeometry(n, std::move(regions));
}

GridGeometry GridGeometry::Regions(int n, std::vector<int> regions) {
  return GridGeometry(n, std::move(regions));
}

// Cells are only range-checked, so a house of any size is accepted.
GridGeometry& GridGeometry::AddHouse(std::vector<int> cells) {
  for (int cell : cells) {
    if (cell < 0 || cell >= Cells()) throw std::invalid_argument("a house cell is off the grid");
  }
  houses_.push_back(std::move(cells));
  return *this;
}

// down holds (i, i) and up holds (i, n-1-i); on the classic grid up is cells 8, 16, …, 72.
GridGeometry& GridGeometry::AddDiagonals() {
  std::vector<int> down, up;
  for (int i = 0; i < n_; ++i) {
    down.push_back(i * n_ + i);
    up.push_back(i * n_ + (n_ - 1 - i));
  }
  AddHouse(std::move(down));
  return AddHouse(std::move(up));
}

GridGeometry& GridGeometry::AddCage(Cage cage) {
  std::vector<int> sorted = cage.cells;
  std::sort(sorted.begin(), sorted.end());
  if (sorted.empty() || sorted.front() < 0 || sorted.back() >= Cells()) {
    throw std::invalid_argument("a cage cell is off the grid");
  }
  if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) {
    throw std::invalid_argument("a cage names a cell twice");
  }
  // k different digits of 1..n add up to at least 1 + .. + k and at most (n - k + 1) + .. + n.
  const int k = static_cast<int>(sorted.size());
  // Checking k > n_ first ensures the sum bounds are taken for a cage that fits. For n = 9 and k =
  // 3 the sum must lie in 6..24.
  if (k > n_ || cage.sum < k * (k + 1) / 2 || cage.sum > k * (2 * n_ - k + 1) / 2) {
    throw std::invalid_argument("no " + text::Number(k) + " different digits add up to " +
                                text::Number(cage.sum));
  }
  cages_.push_back(std::move(cage));
  return *this;
}

// The outer edges, row 0 and row n, always count as borders. An inner row has a border where the
// cell above it is in another region.
bool GridGeometry::BorderAbove(int row, int column) const {
  if (row <= 0 || row >= n_) return true;
  return RegionOf(row - 1, column) != RegionOf(row, column);
}

bool GridGeometry::BorderLeftOf(int row, int column) const {
  if (column <= 0 || column >= n_) return true;
  return RegionOf(row, column - 1) != RegionOf(row, column);
}

// True when every cell along that line has a border above it; on the classic grid these are rows
// 0, 3, 6 and 9.
bool GridGeometry::HeavyRow(int row) const {
  for (int column = 0; column < n_; ++column) {
    if (!BorderAbove(row, column)) return false;
  }
  return true;
}

bool GridGeometry::HeavyColumn(int column) const {
  for (int row = 0; row < n_; ++row) {
    if (!BorderLeftOf(row, column)) return false;
  }
  return true;
}

std::vector<GridGeometry::BorderRun> GridGeometry::BorderRuns() const {
  std::vector<BorderRun> runs;
  for (int line = 0; line <= n_; ++line) {
    for (const bool across : {true, false}) {
      auto border = [&](int k) { return across ? BorderAbove(line, k) : BorderLeftOf(k, line); };
      for (int from = 0; from < n_;) {
        int to = from;
        while (to < n_ && border(to)) ++to;
        if (to > from) runs.push_back({across, line, from, to});
        from = std::max(to, from + 1);
      }
    }
  }
  return runs;
}

}  // namespace quorvel::puzzle
