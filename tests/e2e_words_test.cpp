// End-to-end: every word a book, its cover and the refusals print comes from the catalogue. A
// pseudo-translation (every vowel of every message accented) makes a whole book of every kind
// and a cover; pdftotext then finds no word of the English messages in them.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>

#include "e2e_util.h"

namespace quorvel {
namespace {

// The words of the English messages: every run of three or more letters in a msgid of the
// template that has a vowel (the pseudo-translation cannot change "RGB").
std::set<std::string> EnglishWords() {
  std::ifstream in(QUORVEL_POT);
  std::set<std::string> words;
  const std::regex id(R"re(^(msgid|msgid_plural|)\s*"(.*)"$)re"), word("[A-Za-z]{3,}");
  std::string line;
  bool in_id = false;
  while (std::getline(in, line)) {
    if (line.rfind("msgstr", 0) == 0 || line.rfind("msgctxt", 0) == 0) in_id = false;
    if (line.rfind("msgid", 0) == 0) in_id = true;
    std::smatch m;
    if (!in_id || !std::regex_match(line, m, id)) continue;
    const std::string text = m[2];
    for (auto w = std::sregex_iterator(text.begin(), text.end(), word); w != std::sregex_iterator();
         ++w) {
      if (w->str().find_first_of("aeiouyAEIOUY") != std::string::npos) words.insert(w->str());
    }
  }
  return words;
}

// The words of `text` that are English messages' words: runs of ASCII letters (a letter with an
// accent belongs to the word it is in) found in `english`.
std::set<std::string> EnglishIn(const std::string& text, const std::set<std::string>& english) {
  std::set<std::string> found;
  std::string word;
  bool ascii = true;
  for (size_t i = 0; i <= text.size(); ++i) {
    const auto c = i < text.size() ? static_cast<unsigned char>(text[i]) : ' ';
    if (std::isalpha(c) || c >= 0x80) {
      word.push_back(static_cast<char>(c));
      ascii = ascii && c < 0x80;
      continue;
    }
    if (ascii && english.count(word) > 0) found.insert(word);
    word.clear();
    ascii = true;
  }
  return found;
}

std::string Joined(const std::set<std::string>& words) {
  std::string all;
  for (const std::string& w : words) all += (all.empty() ? "" : " ") + w;
  return all;
}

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
        "--section jigsaw:expert:4:2 --section 6x6:hard:8:4 --section 4x4:easy:8:4 --cover " +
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
  const std::set<std::string> english = EnglishWords();
  ASSERT_GT(english.size(), 200u);
  // The English book is full of them: the check finds what it looks for.
  const std::string plain = BookText("");
  const std::set<std::string> in_plain = EnglishIn(plain, english);
  for (const char* w : {"How", "Play", "Answers", "Contents", "Solution", "Example", "Puzzles",
                        "Level", "Copyright", "Samurai", "Jigsaw", "puzzle", "TRIM", "SPINE"}) {
    EXPECT_EQ(in_plain.count(w), 1u) << w;
  }
  std::string said;
  const std::string pseudo = BookText(QUORVEL_PSEUDO_MO, &said);
  EXPECT_EQ(Joined(EnglishIn(pseudo, english)), "");
  // The print summary too, but for the names of the files and fonts it gives.
  EXPECT_EQ(Joined(EnglishIn(said, english)), "") << said;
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
