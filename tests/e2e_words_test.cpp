// End-to-end: every word a book, its cover and the refusals print comes from the catalogue. A
// pseudo-translation (every vowel of every message accented) makes a whole book of every kind
// and a cover; pdftotext then finds no word of the English messages in them.
#include <gtest/gtest.h>

#include <set>

#include "e2e_util.h"
#include "english_words.h"

namespace quorvel {
namespace {

class Words : public E2E {
 protected:
  // The whole book of every kind and layout with all its front matter, and its cover, as
  // pdftotext reads them, made with the catalogue `mo` ("" for English); `said` is what the run
  // said (its print summary), the folder's and the program's names taken out.
  std::string BookText(const std::string& mo, std::string* said = nullptr) {
    const std::string book = Path("b.pdf"), cover = Path("c.pdf");
    const Result r = Shell(
        "QUORVEL_CATALOGUE=" + mo +
        " SOURCE_DATE_EPOCH=1800000000 XDG_RUNTIME_DIR=" + (dir_ / "run").string() +
        " " QUORVEL_BOOK
        " --seed 11 --paper 6x9 --print-ready --front-matter all --section-pages "
        "--section standard:easy:6:1 --section standard:standard:8:2 --section standard:hard:8:4 "
        "--section standard:expert:2:1c --section samurai:extreme:2 --section x:hard:4:2 "
        "--section jigsaw:expert:4:2 --section 6x6:hard:8:4 --section 4x4:easy:8:4 "
        "--section hyper:hard:2:1 --cover " +
        cover + " --cover-guides --force -o " + book);
    EXPECT_EQ(r.status, 0) << r.out;
    if (said) {
      *said = r.out;
      for (const std::string& name : {dir_.string(), std::string("quorvel-book:")}) {
        for (size_t at; (at = said->find(name)) != std::string::npos;) said->erase(at, name.size());
      }
    }
    return Shell("pdftotext " + book + " - && pdftotext " + cover + " -").out;
  }
};

TEST_F(Words, APseudoTranslationLeavesNoEnglishWordInABookOrItsCover) {
  const std::set<std::string> english = testing::EnglishWords(QUORVEL_POT);
  ASSERT_GT(english.size(), 200u);
  // The English book is full of them: the check finds what it looks for.
  const std::string plain = BookText("");
  const std::set<std::string> in_plain = testing::EnglishIn(plain, english);
  for (const char* w : {"How", "Play", "Answers", "Contents", "Solution", "Example", "Puzzles",
                        "Level", "Copyright", "Samurai", "Jigsaw", "puzzle", "TRIM", "SPINE"}) {
    EXPECT_EQ(in_plain.count(w), 1u) << w;
  }
  std::string said;
  const std::string pseudo = BookText(QUORVEL_PSEUDO_MO, &said);
  EXPECT_EQ(testing::Joined(testing::EnglishIn(pseudo, english)), "");
  // The print summary too, but for the names of the files and fonts it gives.
  EXPECT_EQ(testing::Joined(testing::EnglishIn(said, english)), "") << said;
  EXPECT_NE(said.find("mèèts: àt lèàst 24 pàgès"), std::string::npos) << said;
  // The accented words are there instead; pdftotext reads the pages' Latin-1 back as UTF-8.
  for (const char* w : {"Hòw tò Plàý", "Ànswèrs", "Còntènts", "Sàmùràì Sùdòkù", "Jìgsàw"}) {
    EXPECT_NE(pseudo.find(w), std::string::npos) << w;
  }
}

TEST_F(Words, RefusalsAreSaidInTheCatalogueWords) {
  const Result r =
      Shell("QUORVEL_CATALOGUE=" QUORVEL_PSEUDO_MO " XDG_RUNTIME_DIR=" + (dir_ / "run").string() +
            " " QUORVEL_BOOK " --design book --isbn 978-0-306-40615-8 -o " + Path("b.pdf"));
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("thè ÌSBN \"978-0-306-40615-8\" hàs thè chèck dìgìt 8 whèrè 7 bèlòngs"),
            std::string::npos)
      << r.out;
  // A catalogue that cannot be read is one line, before any work.
  const Result bad =
      Shell("QUORVEL_CATALOGUE=" + Path("none.mo") + " " QUORVEL_BOOK " -o " + Path("b.pdf"));
  EXPECT_REFUSED(bad, "QUORVEL_CATALOGUE=none.mo", "none.mo");
  EXPECT_FALSE(std::filesystem::exists(Path("b.pdf")));
}

}  // namespace
}  // namespace quorvel
