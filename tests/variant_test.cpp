// The variants' bank lines, their symmetry moves and canonical forms, and their bank builder:
// what the banks, the scrambler and books without repeats rely on.
#include "puzzle/variant.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <set>

#include "banks/builtin_banks.h"
#include "puzzle/banks.h"
#include "puzzle/canonical.h"
#include "solve/constraint_solver.h"
#include "solve/killer_generator.h"
#include "solve/variant_generator.h"

namespace quorvel {
namespace {

using puzzle::PuzzleKind;

// The first line of the variant's first bank.
std::string FirstLine(PuzzleKind kind) {
  for (int v = 0; v < puzzle::kVariantBankCount; ++v) {
    if (puzzle::VariantBankAt(v).kind == kind) {
      return std::string(banks::BuiltInBanks().Bank(puzzle::BankSet::kClassicBanks + v).front());
    }
  }
  return std::string();
}

TEST(VariantLine, ParsesWhatTheBanksHoldAndRefusesTheRest) {
  const std::string four = "1BC4CD1BB1DC4CBA";
  const puzzle::Puzzle p = puzzle::FromLine(PuzzleKind::kFour, four);
  EXPECT_EQ(puzzle::Symbols(p.givens), "1004001001004000");
  EXPECT_EQ(puzzle::Symbols(p.solution), "1234341221434321");
  EXPECT_EQ(p.Given(0, 3), 4);
  EXPECT_EQ(p.Answer(1, 0), 3);
  EXPECT_EQ(puzzle::LineOf(p), four);
  const std::string jigsaw = FirstLine(PuzzleKind::kJigsaw);
  EXPECT_EQ(puzzle::LineOf(puzzle::FromLine(PuzzleKind::kJigsaw, jigsaw)), jigsaw);
  // A classic line runs down the page column by column; the puzzle is row by row as printed.
  const std::string standard(banks::BuiltInBanks().Bank(0).front());
  const puzzle::Puzzle s = puzzle::FromLine(PuzzleKind::kStandard, standard);
  EXPECT_EQ(puzzle::LineOf(s), standard);
  const puzzle::Puzzle column = puzzle::FromLine(PuzzleKind::kX, standard);  // read row by row
  for (int r = 0; r < 9; ++r) {
    for (int c = 0; c < 9; ++c) ASSERT_EQ(s.Answer(r, c), column.Answer(c, r));
  }
  EXPECT_EQ(puzzle::ClassicText(s.givens), puzzle::Symbols(column.givens));
  EXPECT_EQ(puzzle::FromClassic(puzzle::Symbols(column.givens), puzzle::Symbols(column.solution))
                .solution,
            s.solution);

  struct Bad {
    PuzzleKind kind;
    std::string line, error;
  };
  const std::string grid81 = jigsaw.substr(0, 81), layout = jigsaw.substr(82);
  const std::vector<Bad> bad = {
      {PuzzleKind::kFour, "1BC4CD1BB1DC4CB", "a 4x4 Sudoku line has 16 characters, not 15"},
      {PuzzleKind::kFour, "1BC4CD1BB1DC4CB5",
       "character 16 '5' is neither a digit 1..4 nor a "
       "letter A..D"},
      {PuzzleKind::kSix, std::string(35, 'A') + "G", "character 36 'G'"},
      {PuzzleKind::kX, std::string(81, '0'), "character 1 '0'"},
      {PuzzleKind::kJigsaw, grid81, "a Jigsaw Sudoku line has 163 characters, not 81"},
      {PuzzleKind::kJigsaw, grid81 + "x" + layout, "parted by a space"},
      {PuzzleKind::kJigsaw, grid81 + " " + layout.substr(0, 80) + "0",
       "a Jigsaw layout names regions 1..9, not '0'"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.line);
    try {
      puzzle::FromLine(b.kind, b.line);
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(b.error), std::string::npos) << e.what();
    }
  }
}

// Every move of a variant's group, with the digits relabelled, gives a puzzle whose only
// solution is the moved solution, on the moved layout, with the same canonical form.
TEST(VariantMoves, KeepTheRulesAndTheForm) {
  for (const PuzzleKind kind : puzzle::VariantKinds()) {
    SCOPED_TRACE(puzzle::KindKey(kind));
    const std::string line = FirstLine(kind);
    const puzzle::Puzzle p = puzzle::FromLine(kind, line);
    const std::string form = puzzle::VariantForm(kind, line);
    const int n = puzzle::GridSize(kind);
    std::vector<int> digits(static_cast<size_t>(n));
    std::iota(digits.rbegin(), digits.rend(), 1);  // n, n - 1, .., 1
    // A kind whose cages have sums keeps its digits.
    if (!puzzle::KindOf(kind).relabel) std::iota(digits.begin(), digits.end(), 1);
    std::set<std::string> seen;
    ASSERT_GT(puzzle::MoveCount(kind), 1);
    // Every move gives a different grid; some hundred of them, spread over the group, are proven
    // (6x6 has 3,456 moves).
    const int moves = puzzle::MoveCount(kind), stride = std::max(1, moves / 100);
    for (int move = 0; move < moves; ++move) {
      const puzzle::Puzzle moved = puzzle::Transform(p, move, digits);
      const std::string moved_line = puzzle::LineOf(moved);
      seen.insert(moved_line);
      if (move % stride != 0 && move != moves - 1) continue;
      if (kind == PuzzleKind::kJigsaw) {
        ASSERT_TRUE(solve::LayoutIsSound(puzzle::RegionsText(moved))) << "move " << move;
      }
      // A Killer's cages stay connected and its layout symmetric.
      if (puzzle::KindOf(kind).caged) {
        ASSERT_EQ(solve::KillerProblem({moved.solution, moved.cages}), "") << "move " << move;
      }
      std::vector<uint8_t> found;
      const solve::ConstraintSolver solver(puzzle::GeometryOf(moved));
      ASSERT_EQ(solver.CountSolutions(moved.givens, 2, &found), 1) << "move " << move;
      EXPECT_EQ(found, moved.solution) << "move " << move;
      EXPECT_EQ(puzzle::VariantForm(kind, moved_line), form) << "move " << move;
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(puzzle::MoveCount(kind))) << "moves repeat";
    // A random scramble is one of them; a different puzzle has a different form.
    puzzle::RandomSource random;
    random.SetSeed(7);
    const puzzle::Puzzle scrambled = puzzle::Scramble(p, random);
    EXPECT_EQ(puzzle::VariantForm(kind, puzzle::LineOf(scrambled)), form);
    const std::string other(banks::BuiltInBanks().Bank(puzzle::BankSet::kClassicBanks +
                                                       puzzle::VariantBankIndex(kind, 0))[1]);
    EXPECT_NE(puzzle::VariantForm(kind, other), form);
  }
}

// The ladder's scramble keeps a symmetric puzzle symmetric, and the same puzzle: its moved
// solution its only one, its canonical form unchanged; and the draws differ from each other.
TEST(HalfTurnScramble, KeepsTheSymmetryAndThePuzzle) {
  const int bank = puzzle::BankSet::LadderIndexOf(PuzzleKind::kStandard, 3);
  const std::string line(banks::BuiltInBanks().Bank(bank).front());
  const puzzle::Puzzle p = puzzle::FromLine(PuzzleKind::kStandard, line);
  const std::string form = puzzle::CanonicalForm(line);
  const solve::ConstraintSolver solver(puzzle::GridGeometry::Classic());
  puzzle::RandomSource random;
  random.SetSeed(11);
  std::set<std::string> seen;
  for (int k = 0; k < 40; ++k) {
    const puzzle::Puzzle moved = puzzle::ScrambleKeepingHalfTurn(p, random);
    for (size_t c = 0; c < 81; ++c) {
      ASSERT_EQ(moved.givens[c] == 0, moved.givens[80 - c] == 0) << "draw " << k << " cell " << c;
    }
    std::vector<uint8_t> found;
    ASSERT_EQ(solver.CountSolutions(moved.givens, 2, &found), 1) << "draw " << k;
    EXPECT_EQ(found, moved.solution) << "draw " << k;
    const std::string moved_line = puzzle::LineOf(moved);
    EXPECT_EQ(puzzle::CanonicalForm(moved_line), form) << "draw " << k;
    seen.insert(moved_line);
  }
  EXPECT_GT(seen.size(), 35u);
}

TEST(VariantBankBuilder, SameSeedSameBankWhateverTheJobs) {
  for (const PuzzleKind kind : {PuzzleKind::kX, PuzzleKind::kJigsaw, PuzzleKind::kSix}) {
    SCOPED_TRACE(puzzle::KindKey(kind));
    const auto one = solve::BuildVariantBank(kind, 0, 6, 11, 1, nullptr);
    const auto two = solve::BuildVariantBank(kind, 0, 6, 11, 2, nullptr);
    ASSERT_EQ(one.size(), 6u);
    EXPECT_EQ(one, two);
    EXPECT_NE(solve::BuildVariantBank(kind, 0, 6, 12, 2, nullptr), one);
  }
}

TEST(VariantBankFiles, ALineOfTheWrongFormatFailsTheBuildNamingFileAndLine) {
  // A file named as the 4x4's first bank: its name says its kind.
  const std::string dir = ::testing::TempDir() + "bank_forms_test/";
  std::filesystem::create_directories(dir);
  const std::string bank = dir + "4x4-0", forms = dir + "4x4-0.forms";
  std::ofstream(bank) << "1BC4CD1BB1DC4CBA\n1BC4CD1BB1DC4CB\n";
  const std::string command =
      std::string(QUORVEL_BANK_FORMS) + " " + bank + " " + forms + " 2>" + dir + "bad4x4.err";
  EXPECT_NE(std::system(command.c_str()), 0);
  // A file of no bank's name is refused.
  const std::string stray = dir + "notabank";
  std::ofstream(stray) << "1BC4CD1BB1DC4CBA\n";
  EXPECT_NE(std::system(
                (std::string(QUORVEL_BANK_FORMS) + " " + stray + " " + stray + ".forms 2>/dev/null")
                    .c_str()),
            0);
  std::ifstream err(dir + "bad4x4.err");
  std::string message;
  std::getline(err, message);
  EXPECT_EQ(message, bank + ":2: a 4x4 Sudoku line has 16 characters, not 15");
  EXPECT_FALSE(std::ifstream(forms).good()) << "no forms file from a failed build step";
}

}  // namespace
}  // namespace quorvel
