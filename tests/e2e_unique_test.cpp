// End-to-end: the largest books with every puzzle different, read back from their PDFs; no two
// printed puzzles are the same puzzle under any symmetry; a book-design book is such a book
// unless it allows repeats. Slow: seven 400-page books.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "e2e_util.h"
#include "puzzle/canonical.h"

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

// The different puzzles of a manifest's book, by their canonical forms worked out here from the
// puzzles and solutions it prints.
size_t DifferentPuzzles(const std::string& manifest) {
  std::ifstream in(manifest);
  const nlohmann::json m = nlohmann::json::parse(in);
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
  for (const Case& c : {Case{"--paper 6x9 --allow-repeats --unique", "cannot also ask for every"},
                        Case{"--pages 2 --allow-repeats", "allowing repeats is for the book design"},
                        Case{"--design classic --paper 6x9 --allow-repeats", "is for the book"}}) {
    EXPECT_REFUSED(Book(c.args + " -o " + Path("refused.pdf")), c.args, c.says);
  }
}

}  // namespace
}  // namespace quorvel
