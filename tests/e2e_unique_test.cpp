// End-to-end: the largest books with every puzzle different, read back from their PDFs; no two
// printed puzzles are the same puzzle under any symmetry; a book-design book is such a book
// unless it allows repeats. Slow: seven 400-page books.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "e2e_blocks.h"
#include "e2e_util.h"
#include "puzzle/canonical.h"
#include "solve/constraint_solver.h"

namespace quorvel {
namespace {

TEST_F(E2E, LargestUniqueBooksHoldDifferentPuzzlesAtEveryLevel) {
  const int P = 200, U = 4;
  for (const char* level : {"very-easy", "easy", "standard", "hard", "expert", "extreme"}) {
    std::string pdf = Path(std::string(level) + ".pdf");
    Result r =
        Book(std::string("--unique --pages 200 --per-page 4 --level ") + level + " -o " + pdf);
    ASSERT_EQ(r.status, 0) << level << "\n" << r.out;
    std::vector<PageWords> pages = Words(pdf);
    ASSERT_EQ(static_cast<int>(pages.size()), P + P * U / 4);
    ASSERT_EQ(CheckAnswers(pages, P, U), 800);
    std::map<std::string, int> forms;
    for (int k = 1; k <= P * U; ++k) {
      const Origin& at = kSlots[(k - 1) % 4];
      std::string puzzle = Field(pages[(k - 1) / 4], at.x0, at.y0, at.c);
      std::string answer = Field(pages[P + (k - 1) / 4], at.x0, at.y0, at.c);
      auto [it, added] = forms.emplace(puzzle::CanonicalForm(puzzle, answer), k);
      EXPECT_TRUE(added) << level << ": puzzle " << k << " is puzzle " << it->second;
    }
  }
}

nlohmann::json Manifest(const std::string& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in);
}

// The different puzzles of a manifest's book, by their canonical forms worked out here from the
// puzzles and solutions it prints.
size_t DifferentPuzzles(const std::string& manifest) {
  const nlohmann::json m = Manifest(manifest);
  std::set<std::string> forms;
  for (const nlohmann::json& p : m.at("puzzles")) {
    forms.insert(puzzle::CanonicalForm(p.at("puzzle").get<std::string>(),
                                       p.at("solution").get<std::string>()));
  }
  return forms.size();
}

TEST_F(E2E, BookDesignBooksRepeatNoPuzzleUnlessTheyAllowIt) {
  const std::string book = "--paper 6x9 --pages 200 --per-page 4 --level hard --seed 1 ";
  ASSERT_EQ(Book(book + "--manifest " + Path("m.json") + " -o " + Path("b.pdf")).status, 0);
  EXPECT_EQ(DifferentPuzzles(Path("m.json")), 800u);
  // Allowed repeats draw each puzzle on its own, as the classic design does.
  ASSERT_EQ(
      Book(book + "--allow-repeats --manifest " + Path("r.json") + " -o " + Path("r.pdf")).status,
      0);
  EXPECT_LT(DifferentPuzzles(Path("r.json")), 800u);

  // 1,200 hard X-Sudoku puzzles are more than their bank of 1,000: refused, unless repeats are
  // allowed.
  const std::string more = "--paper 6x9 --section x:hard:600:4 --section x:hard:600:4 ";
  EXPECT_REFUSED(Book(more + "-o " + Path("x.pdf")), more,
                 "can hold at most 1000 Hard X-Sudoku puzzles; this one needs 1200; allow repeats");
  EXPECT_EQ(Book(more + "--allow-repeats -o " + Path("x.pdf")).status, 0);
  struct Case {
    std::string args, says;
  };
  for (const Case& c :
       {Case{"--paper 6x9 --allow-repeats --unique", "cannot also ask for every"},
        Case{"--pages 2 --allow-repeats", "allowing repeats is for the book design"},
        Case{"--design classic --paper 6x9 --allow-repeats", "is for the book"}}) {
    EXPECT_REFUSED(Book(c.args + " -o " + Path("refused.pdf")), c.args, c.says);
  }
}

// Fresh puzzles, made during the run at every level: symmetric under the half turn as the pages
// print them, their givens in the level's range and rising with ease, unique by a solver apart
// from the generator's, the same for the same seed; a later volume that excludes them shares
// none. The classic design refuses them.
TEST_F(E2E, FreshPuzzlesAreSymmetricGradedAndNeverRepeated) {
  const std::string book =
      "--paper 6x9 --fresh --seed 4 --section standard:very-easy:4:4 --section standard:easy:4:4 "
      "--section standard:standard:4:4 --section standard:hard:4:4 "
      "--section standard:expert:4:4 --section x:hard:2:2 --section standard:extreme:4:4 ";
  ASSERT_EQ(Book(book + "--manifest " + Path("v1.json") + " -o " + Path("v1.pdf")).status, 0);
  const nlohmann::json v1 = Manifest(Path("v1.json"));
  // The X-Sudoku section, at a level made fresh, draws its own kind from its bank.
  ASSERT_EQ(v1.at("puzzles").size(), 26u);
  // What the pages print: every grid's givens symmetric, as the manifest has them.
  std::map<int, std::string> printed;
  for (const PageWords& page : Words(Path("v1.pdf"))) {
    for (const Block& b : BlocksOf(page)) {
      if (b.answer_page > 0) printed[b.number] = PuzzleGrid(b);
    }
  }
  ASSERT_EQ(printed.size(), 26u);
  const std::map<std::string, std::pair<int, int>> ranges = {
      {"very-easy", {40, 46}}, {"easy", {32, 36}},   {"standard", {28, 31}},
      {"hard", {25, 28}},      {"expert", {23, 26}}, {"extreme", {17, 25}}};
  const solve::ConstraintSolver solver(puzzle::GridGeometry::Classic());
  for (const nlohmann::json& p : v1.at("puzzles")) {
    const std::string puzzle = p.at("puzzle"), level = p.at("level");
    SCOPED_TRACE(p.dump());
    if (p.at("kind") != "standard") {
      EXPECT_EQ(p.at("kind"), "x");
      EXPECT_FALSE(p.contains("fresh"));
      continue;
    }
    EXPECT_TRUE(p.value("fresh", false));
    EXPECT_FALSE(p.contains("bank"));
    EXPECT_EQ(printed[p.at("number").get<int>()], puzzle);
    int givens = 0;
    for (size_t i = 0; i < 81; ++i) {
      EXPECT_EQ(puzzle[i] == '0', puzzle[80 - i] == '0') << "cell " << i;
      givens += puzzle[i] != '0';
    }
    EXPECT_GE(givens, ranges.at(level).first);
    EXPECT_LE(givens, ranges.at(level).second);
    std::string solution;
    EXPECT_EQ(solver.CountSolutions(puzzle, 2, &solution), 1);
    EXPECT_EQ(solution, p.at("solution"));
  }
  // The same seed makes the same puzzles.
  ASSERT_EQ(Book(book + "--manifest " + Path("again.json") + " -o " + Path("again.pdf")).status, 0);
  EXPECT_EQ(Manifest(Path("again.json")).at("puzzles"), v1.at("puzzles"));
  // The next volume excludes them: other puzzles, none shared.
  ASSERT_EQ(Book(book + "--exclude " + Path("v1.json") + " --manifest " + Path("v2.json") + " -o " +
                 Path("v2.pdf"))
                .status,
            0);
  std::set<std::string> forms;
  for (const char* volume : {"v1.json", "v2.json"}) {
    const nlohmann::json m = Manifest(Path(volume));
    for (const nlohmann::json& p : m.at("puzzles")) {
      forms.insert(puzzle::CanonicalForm(p.at("puzzle").get<std::string>(),
                                         p.at("solution").get<std::string>()));
    }
  }
  EXPECT_EQ(forms.size(), 52u);
  EXPECT_REFUSED(Book("--pages 2 --fresh -o " + Path("classic.pdf")), "--fresh",
                 "fresh puzzles are for the book design");
}

// A series outlives its bank: volumes of 800 Very Easy puzzles, each excluding all before, draw
// from the bank of 2,500 while it lasts and then make their puzzles; no puzzle is shared.
TEST_F(E2E, ASeriesRunsPastItsBankOnFreshPuzzles) {
  std::string exclude;
  std::set<std::string> forms;
  for (int volume = 1; volume <= 4; ++volume) {
    SCOPED_TRACE(volume);
    const std::string manifest = Path("v" + std::to_string(volume) + ".json");
    ASSERT_EQ(Book("--paper 6x9 --pages 200 --per-page 4 --level very-easy --seed " +
                   std::to_string(volume) + exclude + " --manifest " + manifest + " -o " +
                   Path("v.pdf") + " --force")
                  .status,
              0);
    const nlohmann::json m = Manifest(manifest);
    for (const nlohmann::json& p : m.at("puzzles")) {
      forms.insert(puzzle::CanonicalForm(p.at("puzzle").get<std::string>(),
                                         p.at("solution").get<std::string>()));
      // The first three volumes take 2,400 of the bank's lines; the fourth finds 100 left.
      EXPECT_EQ(p.value("fresh", false), volume == 4);
    }
    exclude += " --exclude " + manifest;
  }
  EXPECT_EQ(forms.size(), 3200u);
}

}  // namespace
}  // namespace quorvel
