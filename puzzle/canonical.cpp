#include "puzzle/canonical.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

#include "text/catalogue.h"

namespace quorvel::puzzle {
namespace {

constexpr int kPerm3[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};

// A row of relabelled digits 0..8 packed four bits a cell, first cell highest, so that packed
// rows compare as their digit strings do.
using Rows = std::array<uint64_t, 9>;

struct Frame {
  uint8_t digit[9][9];  // solution digits 0..8
  bool given[9][9];
};

}  // namespace

std::string CanonicalForm(std::string_view line) {
  if (line.size() != 81) {
    throw std::invalid_argument("a bank line has 81 characters, not " + text::Number(line.size()));
  }
  Frame frames[2];
  for (int i = 0; i < 81; ++i) {
    char ch = line[static_cast<size_t>(i)];
    int r = i / 9, c = i % 9;
    bool given = ch >= '1' && ch <= '9';
    if (!given && (ch < 'A' || ch > 'I')) {
      throw std::invalid_argument(std::string("bad character '") + ch + "' at position " +
                                  text::Number(i + 1) + " of a bank line");
    }
    auto d = static_cast<uint8_t>(given ? ch - '1' : ch - 'A');
    frames[0].digit[r][c] = frames[1].digit[c][r] = d;
    frames[0].given[r][c] = frames[1].given[c][r] = given;
  }

  Rows best{};
  bool have = false;
  std::string best_line;
  for (const Frame& f : frames) {
    for (int r0 = 0; r0 < 9; ++r0) {
      const int band0 = r0 / 3;
      const int ra = band0 * 3 + (r0 % 3 == 0 ? 1 : 0);
      const int rb = band0 * 3 + (r0 % 3 == 2 ? 1 : 2);
      for (int sp = 0; sp < 6; ++sp) {
        for (int w = 0; w < 216; ++w) {
          const int within[3] = {w / 36, (w / 6) % 6, w % 6};
          int col[9];
          for (int k = 0; k < 3; ++k) {
            for (int i = 0; i < 3; ++i) col[3 * k + i] = 3 * kPerm3[sp][k] + kPerm3[within[k]][i];
          }
          // Relabel so that the first row reads 0 1 2 ... 8.
          uint8_t label[9];
          for (int j = 0; j < 9; ++j) label[f.digit[r0][col[j]]] = static_cast<uint8_t>(j);
          auto code = [&](int r) {
            uint64_t v = 0;
            for (int j = 0; j < 9; ++j) v = (v << 4) | label[f.digit[r][col[j]]];
            return v;
          };
          uint64_t ca = code(ra), cb = code(rb);
          // Rows of a band can be put in any order, so the second row is the smaller.
          if (have && std::min(ca, cb) > best[1]) continue;

          // The other bands: rows sorted within each, bands ordered by their first row.
          std::pair<uint64_t, int> rows[9];
          rows[0] = {code(r0), r0};
          rows[1] = std::min(std::pair(ca, ra), std::pair(cb, rb));
          rows[2] = std::max(std::pair(ca, ra), std::pair(cb, rb));
          int at = 3;
          std::pair<uint64_t, int>* bands[2];
          for (int b = 0; b < 3; ++b) {
            if (b == band0) continue;
            std::pair<uint64_t, int>* band = rows + at;
            for (int i = 0; i < 3; ++i) band[i] = {code(3 * b + i), 3 * b + i};
            std::sort(band, band + 3);
            bands[(at - 3) / 3] = band;
            at += 3;
          }
          if (bands[1][0] < bands[0][0]) {
            for (int i = 0; i < 3; ++i) std::swap(bands[0][i], bands[1][i]);
          }
          Rows candidate;
          for (int i = 0; i < 9; ++i) candidate[i] = rows[i].first;
          if (have && candidate > best) continue;

          std::string out(81, ' ');
          for (int i = 0; i < 9; ++i) {
            int r = rows[i].second;
            for (int j = 0; j < 9; ++j) {
              char d = static_cast<char>(label[f.digit[r][col[j]]]);
              out[static_cast<size_t>(9 * i + j)] = f.given[r][col[j]] ? '1' + d : 'A' + d;
            }
          }
          // Among the symmetries that give the smallest grid, the smallest line.
          if (!have || candidate < best || out < best_line) {
            best = candidate;
            best_line = std::move(out);
            have = true;
          }
        }
      }
    }
  }
  return best_line;
}

namespace {

// The bank line of a puzzle string and its solution string of 81 characters each, or nothing
// when the solution holds anything but the digits 1..9.
std::optional<std::string> LineOf(std::string_view puzzle, std::string_view solution) {
  std::string line(81, ' ');
  for (size_t i = 0; i < 81; ++i) {
    const char s = solution[i];
    if (s < '1' || s > '9') return std::nullopt;
    line[i] = puzzle[i] == '0' ? static_cast<char>('A' + (s - '1')) : s;
  }
  return line;
}

}  // namespace

std::string CanonicalForm(std::string_view puzzle, std::string_view solution) {
  if (puzzle.size() != 81 || solution.size() != 81) {
    throw std::invalid_argument("a puzzle and its solution have 81 digits each");
  }
  const std::optional<std::string> line = LineOf(puzzle, solution);
  if (!line) throw std::invalid_argument("a solution holds the digits 1..9 only");
  return CanonicalForm(*line);
}

bool IsFormOf(std::string_view puzzle, std::string_view solution, std::string_view form) {
  if (puzzle.size() != 81 || solution.size() != 81) return false;
  const std::optional<std::string> line = LineOf(puzzle, solution);
  return line && IsFormOf(*line, form);
}

namespace {

// Every column order the Sudoku symmetries allow: stacks in any order, columns in any order
// within their stack.
const std::vector<std::array<uint8_t, 9>>& ColumnOrders() {
  static const std::vector<std::array<uint8_t, 9>> orders = [] {
    std::vector<std::array<uint8_t, 9>> all;
    for (int sp = 0; sp < 6; ++sp) {
      for (int w = 0; w < 216; ++w) {
        const int within[3] = {w / 36, (w / 6) % 6, w % 6};
        std::array<uint8_t, 9> col{};
        for (int k = 0; k < 3; ++k) {
          for (int i = 0; i < 3; ++i) {
            col[static_cast<size_t>(3 * k + i)] =
                static_cast<uint8_t>(3 * kPerm3[sp][k] + kPerm3[within[k]][i]);
          }
        }
        all.push_back(col);
      }
    }
    return all;
  }();
  return orders;
}

// The column orders sorted for the search: by the first form column's value a, the value b at
// form column t, and t itself (orders_by[t][a][b] lists indices into ColumnOrders()). A
// second row's map decides b from a, so only those few orders need a look.
struct OrdersBy {
  std::vector<uint16_t> at[9][9][9];
};
const OrdersBy& OrdersByColumns() {
  static const OrdersBy index = [] {
    OrdersBy by;
    const std::vector<std::array<uint8_t, 9>>& orders = ColumnOrders();
    for (size_t i = 0; i < orders.size(); ++i) {
      for (int t = 0; t < 9; ++t) {
        by.at[t][orders[i][0]][orders[i][static_cast<size_t>(t)]].push_back(
            static_cast<uint16_t>(i));
      }
    }
    return by;
  }();
  return index;
}

// A line's digits 0..8 and given flags, or false when it is no line.
bool ReadFrame(std::string_view line, Frame& f) {
  if (line.size() != 81) return false;
  for (int i = 0; i < 81; ++i) {
    const char ch = line[static_cast<size_t>(i)];
    const bool given = ch >= '1' && ch <= '9';
    if (!given && (ch < 'A' || ch > 'I')) return false;
    f.digit[i / 9][i % 9] = static_cast<uint8_t>(given ? ch - '1' : ch - 'A');
    f.given[i / 9][i % 9] = given;
  }
  return true;
}

}  // namespace

bool IsFormOf(std::string_view line, std::string_view form) {
  Frame frames[2], target;
  if (!ReadFrame(line, frames[0]) || !ReadFrame(form, target)) return false;
  for (int r = 0; r < 9; ++r) {
    for (int c = 0; c < 9; ++c) {
      frames[1].digit[c][r] = frames[0].digit[r][c];
      frames[1].given[c][r] = frames[0].given[r][c];
    }
  }
  // A form's first row reads 0..8; its second row, seen as a map of columns, is what the
  // symmetry must turn the chosen rows' map into.
  for (int j = 0; j < 9; ++j) {
    if (target.digit[0][j] != j) return false;
  }
  const uint8_t* tau = target.digit[1];
  for (const Frame& f : frames) {
    for (int r0 = 0; r0 < 9; ++r0) {
      // Where each digit stands in row r0.
      uint8_t where[9];
      for (int c = 0; c < 9; ++c) where[f.digit[r0][c]] = static_cast<uint8_t>(c);
      const int band = r0 / 3;
      for (int r1 = 3 * band; r1 < 3 * band + 3; ++r1) {
        if (r1 == r0) continue;
        // pi(c): the column of row r0 holding row r1's digit of column c. A column order col
        // gives row r1 the form's second row exactly when pi(col[j]) == col[tau[j]] for all j.
        uint8_t pi[9];
        for (int c = 0; c < 9; ++c) pi[c] = where[f.digit[r1][c]];
        for (int a = 0; a < 9; ++a) {
          for (uint16_t index : OrdersByColumns().at[tau[0]][a][pi[a]]) {
            const std::array<uint8_t, 9>& col = ColumnOrders()[index];
            int j = 0;
            while (j < 9 && pi[col[static_cast<size_t>(j)]] == col[tau[j]]) ++j;
            if (j < 9) continue;
            // The relabelling that makes row r0 read 0..8 in this order; then every row must be
            // one of the form's, bands and rows in an order the symmetries allow, givens alike.
            uint8_t label[9];
            for (int k = 0; k < 9; ++k)
              label[f.digit[r0][col[static_cast<size_t>(k)]]] = static_cast<uint8_t>(k);
            auto same_row = [&](int r, int t) {
              for (int k = 0; k < 9; ++k) {
                const int c = col[static_cast<size_t>(k)];
                if (label[f.digit[r][c]] != target.digit[t][k] ||
                    f.given[r][c] != target.given[t][k]) {
                  return false;
                }
              }
              return true;
            };
            const int r2 = 3 * band + 3 - (r0 % 3) - (r1 % 3);  // the band's third row
            if (!same_row(r0, 0) || !same_row(r1, 1) || !same_row(r2, 2)) continue;
            // The other two bands, in either order, each with its rows in any order.
            int others[2], at = 0;
            for (int b = 0; b < 3; ++b) {
              if (b != band) others[at++] = b;
            }
            bool matched = false;
            for (int swap = 0; swap < 2 && !matched; ++swap) {
              bool bands_match = true;
              for (int k = 0; k < 2 && bands_match; ++k) {
                const int b = others[swap ? 1 - k : k];
                for (int t = 3 * (k + 1); t < 3 * (k + 2) && bands_match; ++t) {
                  bool found = false;
                  for (int r = 3 * b; r < 3 * b + 3 && !found; ++r) found = same_row(r, t);
                  bands_match = found;
                }
              }
              matched = bands_match;
            }
            if (matched) return true;
          }
        }
      }
    }
  }
  return false;
}

}  // namespace quorvel::puzzle
