/*
 * Turns menu items into bank levels and puzzles-per-page counts, draws lines from the puzzle
 * banks, and loads them into the grid or scrambles them into variant and ladder puzzles. Every
 * pick goes through DrawLine, which appends each draw to draws_. In unique mode a per-bank pool of
 * unused line numbers, left_, shrinks with each draw. SetUniqueDraws empties those pools, and
 * FillBatch clears the batch, the draws and the pools before it picks.
 */
#include "puzzle/supply.h"

#include <algorithm>
#include <stdexcept>

#include "puzzle/random.h"
#include "text/catalogue.h"

namespace quorvel::puzzle {

int GetBankLevel(int level_item) {
  // Item 0 gives level 1, items 1 and 2 both give level 2, and item 5 gives level 5.
  static constexpr int kLevels[] = {1, 2, 2, 3, 4, 5};
  if (level_item < 0 || level_item > 5) {
    throw std::out_of_range("level item " + text::Number(level_item) + " is not 0..5");
  }
  return kLevels[level_item];
}

int GetPuzzlesPerPage(int per_page_item) {
  static constexpr int kCounts[] = {1, 2, 4};
  if (per_page_item < 0 || per_page_item > 2) {
    throw std::out_of_range("puzzles-per-page item " + text::Number(per_page_item) +
                            " is not 0..2");
  }
  return kCounts[per_page_item];
}

void PuzzleSupply::SetUniqueDraws(bool unique) {
  unique_ = unique;
  // The pools are emptied and marked unfilled, so the next unique draw of each bank starts again
  // from the whole bank.
  for (auto& left : left_) left.clear();
  left_filled_ = {};
}

void PuzzleSupply::PickPuzzle(int bank_index) {
  const uint32_t line = DrawLine(bank_index);
  grid_.LoadBankLine(banks_.Bank(bank_index)[line]);
}

Puzzle PuzzleSupply::PickVariant(PuzzleKind kind, int level) {
  const int bank = BankSet::IndexOf(kind, level);
  const uint32_t line = DrawLine(bank);
  return Scramble(FromLine(kind, banks_.Bank(bank)[line]), random_);
}

Puzzle PuzzleSupply::PickLadder(PuzzleKind kind, int level) {
  const int bank = BankSet::LadderIndexOf(kind, level);
  const uint32_t line = DrawLine(bank);
  return ScrambleKeepingHalfTurn(FromLine(kind, banks_.Bank(bank)[line]), random_);
}

uint32_t PuzzleSupply::DrawLine(int bank_index) {
  random_.Reseed();
  const std::vector<std::string_view>& bank = banks_.Bank(bank_index);
  if (bank.empty()) throw std::runtime_error("bank " + BankSet::Name(bank_index) + " is empty");
  if (unique_) {
    // One step of a Fisher-Yates shuffle: a random line of those left, which then leaves.
    std::vector<uint32_t>& left = left_.at(static_cast<size_t>(bank_index));
    // A bank's pool is filled with 0..size-1 on that bank's first unique draw.
    if (!left_filled_[static_cast<size_t>(bank_index)]) {
      left.resize(bank.size());
      for (uint32_t i = 0; i < left.size(); ++i) left[i] = i;
      left_filled_[static_cast<size_t>(bank_index)] = true;
    }
    for (;;) {
      if (left.empty()) {
        throw std::runtime_error("bank " + BankSet::Name(bank_index) + " has only " +
                                 text::Number(bank.size()) + " different puzzles" +
                                 (excluded_ ? " besides those excluded" : ""));
      }
      uint32_t j = random_.Below(static_cast<uint32_t>(left.size()));
      uint32_t line = left[j];
      // The last entry overwrites the drawn one, so removal takes constant time and the pool's
      // order is not kept.
      left[j] = left.back();
      left.pop_back();
      // An excluded line is removed from the pool too, so it is never offered again in this run.
      if (excluded_ &&
          excluded_->count(BankSet::ExcludedKey(bank_index, banks_.Form(bank_index, line))) > 0) {
        continue;
      }
      draws_.push_back({bank_index, line});
      return line;
    }
  }
  uint32_t n = std::min(static_cast<uint32_t>(bank.size()), kDrawnLines);
  // k is uniform in 1..n; with n = 5 a draw of 5 becomes 4, so index 3 comes up twice as often as
  // the others, and with n = 1 index 0 is the only result.
  uint32_t k = random_.Below(n) + 1;
  // The last line is never drawn: a draw of it takes the line before.
  if (k == n && n > 1) k = n - 1;
  draws_.push_back({bank_index, k - 1});
  return k - 1;
}

void PuzzleSupply::LevelPick(int bank_level) {
  grid_.Clear();
  // Bank levels start at 1, bank indices at 0.
  PickPuzzle(bank_level - 1);
}

void PuzzleSupply::ClearBatch() {
  for (std::string& s : puzzles_) s.clear();
  for (std::string& s : solutions_) s.clear();
}

void PuzzleSupply::FillBatch(int level_item, int n, bool unique) {
  ClearBatch();
  ClearDraws();
  SetUniqueDraws(unique);
  int level = GetBankLevel(level_item);
  // A rejected n still leaves the batch, draws and pools cleared.
  if (n < 0 || n > kBatchSlots) {
    throw std::out_of_range("a batch of " + text::Number(n) + " puzzles exceeds 2000 slots");
  }
  for (int k = 1; k <= n; ++k) {
    LevelPick(level);
    puzzles_[k - 1] = grid_.PuzzleString();
    solutions_[k - 1] = grid_.GetSolution();
  }
}

std::string PuzzleSupply::GetCellText(int row, int col) const {
  // Row and column start at 1 in a grid nine cells wide: row 2, column 3 gives position 11.
  size_t pos = static_cast<size_t>(9 * (row - 1) + col - 1);
  if (pos >= tm.size() || tm[pos] == '0') return std::string();
  return std::string(1, tm[pos]);
}

}  // namespace quorvel::puzzle
