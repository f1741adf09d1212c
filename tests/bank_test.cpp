// The built-in banks, line by line: format, a valid and unique solution, the level's grade and
// given range, and no puzzle twice in a level under any symmetry. The whole audit grades 12,500
// classic lines and 16,000 of the variants; it runs in CI and when a bank changed, and an
// ordinary run audits a sample.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <set>

#include "bank_audit.h"
#include "banks/builtin_banks.h"
#include "puzzle/banks.h"
#include "puzzle/canonical.h"
#include "puzzle/variant.h"
#include "solve/constraint_grader.h"
#include "solve/constraint_solver.h"
#include "solve/generator.h"
#include "solve/grader.h"
#include "solve/killer_generator.h"
#include "solve/solver.h"
#include "solve/variant_generator.h"
#include "test_util.h"

namespace quorvel::solve {
namespace {

// Every line of every level, the 500 that independent draws take and the 2000 after them.
TEST(Banks, EveryLineIsAValidGradedPuzzleNoPuzzleRepeatsAndItsFormIsKnown) {
  const testing::BankAudit audit("classic_banks");
  const puzzle::BankSet& banks = banks::BuiltInBanks();
  for (int level = 1; level <= 5; ++level) {
    BankSpec spec = SpecFor(level);
    const std::vector<std::string_view>& bank = banks.Bank(level - 1);
    ASSERT_EQ(bank.size(), 2500u) << "tk" << level - 1;
    std::set<std::string> patterns;
    std::map<std::string, size_t> forms;
    for (size_t i = 0; i < bank.size(); ++i) {
      if (!audit.Audits(i, bank.size())) continue;
      const std::string line(bank[i]);
      std::string where = "tk" + std::to_string(level - 1) + " line " + std::to_string(i + 1);
      ASSERT_EQ(line.size(), 81u) << where;
      std::string puzzle = line, solution = line, pattern = line;
      int givens = 0;
      for (int c = 0; c < 81; ++c) {
        char ch = line[c];
        ASSERT_TRUE((ch >= '1' && ch <= '9') || (ch >= 'A' && ch <= 'I')) << where;
        bool given = ch <= '9';
        givens += given;
        puzzle[c] = given ? ch : '0';
        solution[c] = given ? ch : static_cast<char>('1' + (ch - 'A'));
        pattern[c] = given ? 'x' : '.';
      }
      ASSERT_TRUE(testing::IsValidSolution(solution)) << where;
      std::string found;
      ASSERT_EQ(CountSolutions(puzzle, 2, &found), 1) << where;
      ASSERT_EQ(found, solution) << where;
      EXPECT_GE(givens, spec.min_givens) << where;
      EXPECT_LE(givens, spec.max_givens) << where;
      GradeResult grade = Grade(puzzle);
      EXPECT_TRUE(grade.solved) << where;
      EXPECT_EQ(grade.tier, spec.tier) << where;
      EXPECT_EQ(grade.solution, solution) << where;
      EXPECT_TRUE(patterns.insert(pattern).second) << where << ": given pattern repeats";
      const std::string form = puzzle::CanonicalForm(line);
      // The program looks the form up in the table the build worked out.
      EXPECT_EQ(banks.Form(level - 1, static_cast<uint32_t>(i)), form) << where;
      auto [at, added] = forms.emplace(form, i + 1);
      EXPECT_TRUE(added) << where << " is line " << at->second << " under a symmetry";
    }
  }
}

// Every line of the book design's ladder banks: symmetric under the half turn, proven unique by
// the constraint solver (apart from the generator's), its givens in its level's range and its
// grade the level's tiers; no puzzle twice in a level; and the givens' medians climb the ladder.
TEST(Banks, EveryLadderLineIsSymmetricOnItsLevelAndNoPuzzleRepeats) {
  const testing::BankAudit audit("ladder_banks");
  const puzzle::BankSet& banks = banks::BuiltInBanks();
  const ConstraintSolver solver(puzzle::GridGeometry::Classic());
  // The medians a buyer sees, level by level: at least, at most.
  const std::pair<int, int> medians[] = {{40, 81}, {32, 36}, {28, 31}, {25, 28}, {23, 26}, {0, 25}};
  for (int level = 0; level <= 5; ++level) {
    const LadderSpec spec = LadderFor(level);
    const int index = puzzle::BankSet::LadderIndexOf(puzzle::PuzzleKind::kStandard, level);
    const std::string name = puzzle::BankSet::Name(index);
    const std::vector<std::string_view>& bank = banks.Bank(index);
    ASSERT_EQ(bank.size(), 2500u) << name;
    std::map<std::string, size_t> forms;
    std::vector<int> counts;
    for (size_t i = 0; i < bank.size(); ++i) {
      if (!audit.Audits(i, bank.size())) continue;
      const std::string where = name + " line " + std::to_string(i + 1);
      const puzzle::Puzzle p = puzzle::FromLine(puzzle::PuzzleKind::kStandard, bank[i]);
      int givens = 0;
      for (size_t c = 0; c < 81; ++c) {
        EXPECT_EQ(p.givens[c] == 0, p.givens[80 - c] == 0) << where << " cell " << c;
        givens += p.givens[c] != 0;
      }
      counts.push_back(givens);
      EXPECT_GE(givens, spec.min_givens) << where;
      EXPECT_LE(givens, spec.max_givens) << where;
      std::vector<uint8_t> found;
      ASSERT_EQ(solver.CountSolutions(p.givens, 2, &found), 1) << where;
      ASSERT_EQ(found, p.solution) << where;
      const GradeResult grade = Grade(puzzle::ClassicText(p.givens));
      EXPECT_TRUE(grade.solved) << where;
      EXPECT_GE(grade.tier, spec.lowest) << where;
      EXPECT_LE(grade.tier, spec.hardest) << where;
      // The build's table of forms holds this line's (a quick check: working the form out
      // again takes far longer).
      const std::string form = banks.Form(index, static_cast<uint32_t>(i));
      EXPECT_TRUE(puzzle::IsFormOf(bank[i], form)) << where;
      auto [at, added] = forms.emplace(form, i + 1);
      EXPECT_TRUE(added) << where << " is line " << at->second << " under a symmetry";
    }
    std::nth_element(counts.begin(),
                     counts.begin() + static_cast<std::ptrdiff_t>(counts.size() / 2), counts.end());
    const int median = counts[counts.size() / 2];
    std::cout << name << ": median givens " << median << "\n";
    EXPECT_GE(median, medians[level].first) << name;
    EXPECT_LE(median, medians[level].second) << name;
  }
}

// Every line of every variant bank, proven on its own houses: a Jigsaw line on its own layout.
TEST(Banks, EveryVariantLineIsUniqueGradedInRangeAndNoPuzzleRepeats) {
  const testing::BankAudit audit("variant_banks");
  const puzzle::BankSet& banks = banks::BuiltInBanks();
  for (int v = 0; v < puzzle::kVariantBankCount; ++v) {
    const auto [kind, b] = puzzle::VariantBankAt(v);
    if (puzzle::KindOf(kind).caged) continue;  // grown as cage layouts: proven below
    const VariantSpec spec = VariantSpecFor(kind, b);
    const std::string name = puzzle::BankName(kind, b);
    const int index = puzzle::BankSet::kClassicBanks + v;
    const std::vector<std::string_view>& bank = banks.Bank(index);
    ASSERT_EQ(bank.size(), 1000u) << name;
    std::map<std::string, size_t> forms;
    std::set<std::string> layouts;
    for (size_t i = 0; i < bank.size(); ++i) {
      const std::string where = name + " line " + std::to_string(i + 1);
      const puzzle::Puzzle p = puzzle::FromLine(kind, bank[i]);
      const std::string layout = puzzle::RegionsText(p), grid = puzzle::Symbols(p.givens),
                        solution = puzzle::Symbols(p.solution);
      // Every Jigsaw layout counts, audited or not.
      if (kind == puzzle::PuzzleKind::kJigsaw) {
        ASSERT_TRUE(LayoutIsSound(layout)) << where;
        layouts.insert(layout);
      }
      if (!audit.Audits(i, bank.size())) continue;
      const puzzle::GridGeometry geometry = puzzle::VariantGeometry(kind, layout);
      std::string found;
      ASSERT_EQ(ConstraintSolver(geometry).CountSolutions(grid, 2, &found), 1) << where;
      ASSERT_EQ(found, solution) << where;
      const int givens = static_cast<int>(grid.size()) -
                         static_cast<int>(std::count(grid.begin(), grid.end(), '0'));
      EXPECT_GE(givens, spec.min_givens) << where;
      EXPECT_LE(givens, spec.max_givens) << where;
      const ConstraintGrade grade = GradeOn(geometry, grid);
      EXPECT_TRUE(grade.solved) << where;
      EXPECT_EQ(grade.tier, spec.tier) << where;
      EXPECT_EQ(grade.solution, solution) << where;
      const std::string form = puzzle::VariantForm(kind, bank[i]);
      EXPECT_EQ(banks.Form(index, static_cast<uint32_t>(i)), form) << where;
      auto [at, added] = forms.emplace(form, i + 1);
      EXPECT_TRUE(added) << where << " is line " << at->second << " under a symmetry";
    }
    if (kind == puzzle::PuzzleKind::kJigsaw) {
      EXPECT_GE(layouts.size(), 200u) << name;
      std::cout << name << ": " << layouts.size() << " different layouts\n";
    }
  }
}

// Every Killer line: a sound layout (cages connected, no digit twice in a cage, each sum its
// cells' digits, every cell in one cage, symmetric under the half turn), no given digit, one
// solution from the cages alone, graded by logic to its bank's level, and no puzzle twice in a
// bank under the kind's moves.
TEST(Banks, EveryKillerLineIsASoundUniqueLayoutOfItsLevel) {
  const testing::BankAudit audit("killer_banks");
  const puzzle::BankSet& banks = banks::BuiltInBanks();
  const puzzle::KindInfo& killer = puzzle::KindOf(puzzle::PuzzleKind::kKiller);
  for (int level : puzzle::Levels(killer.kind)) {
    const int bank = killer.bank_of_level[static_cast<size_t>(level)];
    const std::string name = puzzle::BankName(killer.kind, bank);
    const int index = puzzle::BankSet::IndexOf(killer.kind, level);
    const std::vector<std::string_view>& lines = banks.Bank(index);
    ASSERT_GE(lines.size(), 1000u) << name;
    std::map<std::string, size_t> forms;
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::string where = name + " line " + std::to_string(i + 1);
      const puzzle::Puzzle p = puzzle::FromLine(killer.kind, lines[i]);
      ASSERT_EQ(puzzle::LineOf(p), lines[i]) << where;
      ASSERT_EQ(KillerProblem({p.solution, p.cages}), "") << where;
      ASSERT_TRUE(std::all_of(p.givens.begin(), p.givens.end(), [](uint8_t d) { return d == 0; }));
      const std::string form = puzzle::VariantForm(killer.kind, lines[i]);
      EXPECT_EQ(banks.Form(index, static_cast<uint32_t>(i)), form) << where;
      auto [at, added] = forms.emplace(form, i + 1);
      EXPECT_TRUE(added) << where << " is line " << at->second << " under a symmetry";
      if (!audit.Audits(i, lines.size())) continue;
      std::vector<uint8_t> found;
      ASSERT_EQ(ConstraintSolver(puzzle::GeometryOf(p)).CountSolutions(p.givens, 2, &found), 1)
          << where;
      ASSERT_EQ(found, p.solution) << where;
      const ConstraintGrade grade = GradeKiller(p.cages);
      EXPECT_EQ(grade.solution, puzzle::Symbols(p.solution)) << where;
      const int graded = KillerLevelOf(grade);
      if (level < 3) {
        EXPECT_EQ(graded, level) << where;
      } else {
        EXPECT_GE(graded, level) << where;
      }
    }
  }
}

}  // namespace
}  // namespace quorvel::solve
