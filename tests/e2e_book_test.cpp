// End-to-end: whole books made through the command line, read back with qpdf and poppler's
// pdftotext: sections, front matter, the contents' pages, answers that solve their puzzles,
// plan files against the command line, manifests against the PDF, series without repeats, and
// the variants, each proven on its own rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <numeric>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

#include "e2e_blocks.h"
#include "e2e_util.h"
#include "puzzle/canonical.h"
#include "puzzle/variant.h"
#include "solve/constraint_solver.h"
#include "test_util.h"

namespace quorvel {
namespace {

using nlohmann::json;

class WholeBook : public E2E {
 protected:
  // A 6x9 print-ready book, dated in 2026 whenever it is made, so that two runs can give the
  // same bytes.
  Result Book(const std::string& args) {
    return Shell("SOURCE_DATE_EPOCH=1790000000 XDG_RUNTIME_DIR=" + (dir_ / "run").string() +
                 " " QUORVEL_BOOK " --print-ready --paper 6x9 " + args);
  }
  Result Make(const std::string& args) { return Book("--seed 11 " + args); }
  json Manifest(const std::string& name) { return json::parse(FileBytes(Path(name))); }
};

constexpr const char* kSections =
    "--section standard:easy:12:2 --section standard:hard:5:1 --section samurai:expert:2";
constexpr const char* kFrontMatter =
    "--front-matter all --section-pages --title 'Puzzle Days' --subtitle 'Volume One' "
    "--author 'Ana Lee' --publisher 'Lee Press' --isbn 978-0-306-40615-7";

// Every canonical form a manifest holds.
std::set<std::string> Forms(const json& manifest) {
  std::set<std::string> forms;
  for (const json& p : manifest["puzzles"]) {
    if (p.contains("grids")) {
      for (const json& g : p["grids"]) forms.insert(g["canonical"].get<std::string>());
    } else {
      forms.insert(p["canonical"].get<std::string>());
    }
  }
  return forms;
}

TEST_F(WholeBook, SectionsAndFrontMatterReadBackFromThePdf) {
  const std::string pdf = Path("book.pdf");
  Result r = Book(std::string("--seed 3 ") + kSections + " " + kFrontMatter + " --manifest " +
                  Path("book.json") + " -o " + pdf);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(Shell("qpdf --check " + pdf).status, 0);
  const std::vector<PageWords> pages = Words(pdf);
  EXPECT_EQ(pages.size() % 2, 0u) << "a print-ready book has whole leaves";
  const std::string text = Shell("pdftotext " + pdf + " -").out;
  for (const char* words :
       {"Puzzle Days", "Volume One", "Ana Lee", "Lee Press", "Copyright \xC2\xA9 2026 Ana Lee",
        "All rights reserved.", "ISBN 978-0-306-40615-7", "How to Play",
        "How to Play Samurai Sudoku", "holds every digit exactly", "Level: Easy"}) {
    EXPECT_NE(text.find(words), std::string::npos) << words;
  }
  EXPECT_EQ(text.find("Quorvel"), std::string::npos) << "the book names no program";

  // The contents: each entry's page shows what the entry names; with openers, a section's and
  // the answers' entries name their openers, and what they open follows.
  const std::regex entry(R"(^(.+?)\s+(?:\. ?)+\s*(\d+)$)");
  std::map<std::string, int> contents;
  std::istringstream lines(Shell("pdftotext -layout -f 3 -l 3 " + pdf + " -").out);
  for (std::string line; std::getline(lines, line);) {
    line = std::regex_replace(line, std::regex(R"(^\s+|\s+$)"), "");
    std::smatch m;
    if (std::regex_match(line, m, entry)) contents[m[1]] = std::stoi(m[2]);
  }
  ASSERT_EQ(contents.size(), 5u) << "How to Play, three sections, Answers";
  const std::map<std::string, int> first_puzzle = {
      {"Easy Sudoku", 1}, {"Hard Sudoku", 13}, {"Expert Samurai Sudoku", 18}};
  for (const auto& [name, first] : first_puzzle) {
    ASSERT_TRUE(contents.count(name)) << name;
    const size_t opener = static_cast<size_t>(contents[name] - 1);
    EXPECT_NE(PageText(pages.at(opener)).find("Level:"), std::string::npos) << name;
    EXPECT_EQ(opener % 2, 0u) << name << ": an opener is a right-hand page";
    const std::vector<Block> blocks = BlocksOf(pages.at(opener + 1));
    ASSERT_FALSE(blocks.empty()) << name << " after page " << contents[name];
    EXPECT_EQ(blocks.front().number, first) << name;
  }
  EXPECT_NE(PageText(pages.at(static_cast<size_t>(contents["How to Play"] - 1))).find("Example"),
            std::string::npos);
  const size_t answers_opener = static_cast<size_t>(contents["Answers"] - 1);
  EXPECT_EQ(answers_opener % 2, 0u) << "the answers open on a right-hand page";
  EXPECT_NE(PageText(pages.at(answers_opener)).find("The solutions of puzzles 1 to 19"),
            std::string::npos);
  EXPECT_NE(PageText(pages.at(answers_opener + 1)).find("Answers: Easy Sudoku"), std::string::npos);
  // The leader dots line up down the page: every dot stands where a dot of the longest line
  // of dots stands.
  std::map<int, std::vector<double>> dot_lines;  // by baseline
  for (const Word& w : pages.at(2)) {
    if (w.text == ".") dot_lines[static_cast<int>(std::lround(w.y1))].push_back(w.x0);
  }
  ASSERT_GE(dot_lines.size(), 5u);
  const std::vector<double>* longest = &dot_lines.begin()->second;
  for (const auto& [y, xs] : dot_lines) {
    if (xs.size() > longest->size()) longest = &xs;
  }
  for (const auto& [y, xs] : dot_lines) {
    for (double x : xs) {
      EXPECT_TRUE(std::any_of(longest->begin(), longest->end(),
                              [x](double at) { return std::fabs(at - x) < 0.3; }))
          << "a dot at " << x << " on the line at " << y;
    }
  }

  // Every Standard puzzle: its givens as its level gives them, its link to an answer that solves
  // it, and what the manifest says of it.
  const json manifest = Manifest("book.json");
  EXPECT_EQ(manifest["pages"].get<size_t>(), pages.size());
  ASSERT_EQ(manifest["puzzles"].size(), 19u);
  std::map<int, std::string> givens, answers;
  std::map<int, int> answer_pages;
  for (size_t p = 0; p < pages.size(); ++p) {
    for (const Block& b : BlocksOf(pages[p])) {
      if (b.answer_page > 0) {
        answer_pages[b.number] = b.answer_page;
        if (b.number <= 17) givens[b.number] = PuzzleGrid(b);
      } else if (b.number <= 17) {
        answers[b.number] = FullGrid(b.digits);
        EXPECT_EQ(answer_pages[b.number], static_cast<int>(p) + 1) << "answer " << b.number;
      }
    }
  }
  ASSERT_EQ(givens.size(), 17u);
  int last_score = 0;
  for (const auto& [k, puzzle] : givens) {
    SCOPED_TRACE("puzzle " + std::to_string(k));
    const json& m = manifest["puzzles"][static_cast<size_t>(k - 1)];
    EXPECT_EQ(m["level"], k <= 12 ? "easy" : "hard");
    // The grader's word on each; a section goes from easier to harder.
    ASSERT_TRUE(m.contains("score") && m.contains("technique")) << m.dump();
    const int score = m["score"].get<int>();
    if (k != 13) {
      EXPECT_GE(score, last_score);
    }
    last_score = score;
    // Easy asks for singles alone, Hard for more.
    const std::string technique = m["technique"];
    const bool single =
        technique == "full house" || technique == "naked single" || technique == "hidden single";
    EXPECT_EQ(single, k <= 12) << technique;
    // Row by row as printed, for every kind.
    EXPECT_EQ(m["puzzle"], puzzle) << "the manifest's puzzle is the printed one";
    EXPECT_EQ(m["solution"], answers[k]);
    EXPECT_EQ(m["answer_page"].get<int>(), answer_pages[k]);
    EXPECT_EQ(m["canonical"], puzzle::CanonicalForm(m["puzzle"].get<std::string>(),
                                                    m["solution"].get<std::string>()));
    EXPECT_TRUE(testing::IsValidSolution(answers[k]));
    const int count = static_cast<int>(81 - std::count(puzzle.begin(), puzzle.end(), '0'));
    // The book design's ladder: Easy 32-36 givens, Hard 25-28, symmetric under the half turn.
    EXPECT_GE(count, k <= 12 ? 32 : 25);
    EXPECT_LE(count, k <= 12 ? 36 : 28);
    for (size_t i = 0; i < 81; ++i) {
      EXPECT_EQ(puzzle[i] == '0', puzzle[80 - i] == '0') << "cell " << i;
      if (puzzle[i] != '0') {
        EXPECT_EQ(puzzle[i], answers[k][i]) << "cell " << i;
      }
    }
  }
  for (int k : {18, 19}) {
    const json& m = manifest["puzzles"][static_cast<size_t>(k - 1)];
    EXPECT_EQ(m["kind"], "samurai");
    EXPECT_EQ(m["grids"].size(), 5u);
    EXPECT_GT(answer_pages[k], 0) << "Samurai " << k << " links its answer";
  }
}

TEST_F(WholeBook, APlanFileMakesTheSameBookAsTheCommandLine) {
  const std::string args =
      std::string(kSections) + " --front-matter title,contents --title 'Plans'";
  ASSERT_EQ(Make(args + " --save-plan " + Path("saved.toml") + " -o " + Path("cli.pdf")).status, 0);
  std::ofstream(Path("book.toml")) << "paper = \"6x9\"\nprint_ready = true\nseed = 11\n"
                                      "title = \"Plans\"\noutput = \"plan.pdf\"\n\n"
                                      "[front_matter]\ntitle = true\ncontents = true\n\n"
                                      "[[section]]\nkind = \"standard\"\nlevel = \"easy\"\n"
                                      "count = 12\nlayout = 2\n\n"
                                      "[[section]]\nkind = \"standard\"\nlevel = \"hard\"\n"
                                      "count = 5\n\n"
                                      "[[section]]\nkind = \"samurai\"\nlevel = 4\ncount = 2\n";
  Result r =
      Shell("cd / && SOURCE_DATE_EPOCH=1790000000 " QUORVEL_BOOK " --plan " + Path("book.toml"));
  ASSERT_EQ(r.status, 0) << r.out;
  r = Shell("SOURCE_DATE_EPOCH=1790000000 " QUORVEL_BOOK " --plan " + Path("saved.toml") + " -o " +
            Path("again.pdf"));
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string made = FileBytes(Path("cli.pdf"));
  EXPECT_EQ(FileBytes(Path("plan.pdf")), made) << "the plan's output is beside the plan";
  EXPECT_EQ(FileBytes(Path("again.pdf")), made) << "a saved plan makes the book again";
  // The command line overrides the file; a plan names its sections.
  std::ofstream(Path("named.toml")) << "title = \"Plans\"\npaper = \"a5\"\n"
                                       "[[section]]\nkind = \"standard\"\nlevel = \"hard\"\n"
                                       "count = 2\nname = \"Harder Puzzles\"\n"
                                       "[[section]]\nkind = \"standard\"\nlevel = 1\ncount = 2\n";
  r = Shell(QUORVEL_BOOK " --plan " + Path("named.toml") + " --title Other -o " + Path("o.pdf"));
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string text = Shell("pdftotext " + Path("o.pdf") + " -").out;
  for (const char* words : {"Other", "Answers: Harder Puzzles", "Answers: Easy Sudoku"}) {
    EXPECT_NE(text.find(words), std::string::npos) << words;
  }
  EXPECT_EQ(text.find("Plans"), std::string::npos);

  struct Bad {
    std::string text, says;
  };
  const std::vector<Bad> bad = {
      {"paper = \"6x9\"\n\n[[section]]\nlevle = \"hard\"\ncount = 3\n",
       "bad.toml:4: unknown key 'levle' in [[section]]"},
      {"pages = \"ten\"\n", "bad.toml:1: 'pages' must be a whole number from 1 to 200"},
      {"pages = 300\n", "bad.toml:1: 'pages' must be a whole number from 1 to 200"},
      {"\nprint_ready = 1\n", "bad.toml:2: 'print_ready' must be true or false"},
      {"title = \"x\n", "bad.toml:1: not TOML"},
      {"[[section]]\nlevel = \"hardish\"\ncount = 3\n", "bad.toml:2: 'level' must be"},
      {"[[section]]\nkind = \"samurai\"\nlevel = 1\ncount = 3\nlayout = 4\n",
       "bad.toml:1: a Samurai section has 1 puzzle a page"},
      {"[front_matter]\nindex = true\n", "bad.toml:2: unknown key 'index' in [front_matter]"},
      {"colour = \"red\"\n", "bad.toml:1: unknown key 'colour'"},
  };
  for (const Bad& b : bad) {
    std::ofstream(Path("bad.toml"), std::ios::trunc) << b.text;
    const std::string command = "--plan " + Path("bad.toml") + " -o " + Path("bad.pdf");
    EXPECT_REFUSED(E2E::Book(command), b.text, b.says);
  }
  EXPECT_REFUSED(E2E::Book("--plan " + Path("none.toml") + " -o " + Path("bad.pdf")), "missing",
                 "none.toml: no such file");
  EXPECT_FALSE(fs::exists(Path("bad.pdf")));
}

TEST_F(WholeBook, AVolumeMadeWithExcludeSharesNoPuzzleWithTheOnesBefore) {
  const std::string sections = "--section standard:hard:40:4 --section samurai:hard:4";
  ASSERT_EQ(
      Make(sections + " --unique --manifest " + Path("v1.json") + " -o " + Path("v1.pdf")).status,
      0);
  ASSERT_EQ(Make(sections + " --exclude " + Path("v1.json") + " --manifest " + Path("v2.json") +
                 " -o " + Path("v2.pdf"))
                .status,
            0);
  ASSERT_EQ(Make(sections + " --exclude " + Path("v1.json") + " " + Path("v2.json") +
                 " --manifest " + Path("v3.json") + " -o " + Path("v3.pdf"))
                .status,
            0);
  const std::set<std::string> v1 = Forms(Manifest("v1.json")), v2 = Forms(Manifest("v2.json")),
                              v3 = Forms(Manifest("v3.json"));
  EXPECT_EQ(v1.size(), 60u) << "40 Standard puzzles and 4 Samurai of five grids, none twice";
  EXPECT_EQ(v2.size(), 60u);
  for (const std::string& form : v2) EXPECT_FALSE(v1.count(form));
  for (const std::string& form : v3) EXPECT_FALSE(v1.count(form) || v2.count(form));
  // Volume 3 read back: its printed puzzles are its manifest's.
  const json m3 = Manifest("v3.json");
  const std::vector<PageWords> pages = Words(Path("v3.pdf"));
  int read = 0;
  for (const PageWords& page : pages) {
    for (const Block& b : BlocksOf(page)) {
      if (b.answer_page == 0 || b.number > 40) continue;
      EXPECT_EQ(PuzzleGrid(b), m3["puzzles"][static_cast<size_t>(b.number - 1)]["puzzle"]);
      ++read;
    }
  }
  EXPECT_EQ(read, 40);

  // Files that are not this program's manifests, and a book the banks cannot give without the
  // excluded puzzles: 2,490 Hard bank lines where 2,480 are left, for Samurai puzzles (the
  // Standard ones come from their ladder bank, and would be made fresh).
  std::ofstream(Path("other.json")) << "{\"program\": \"Other\", \"puzzles\": []}";
  EXPECT_REFUSED(Book("--exclude " + Path("other.json") + " -o " + Path("x.pdf")), "other",
                 "other.json is not a manifest of this program");
  EXPECT_REFUSED(Book("--exclude " + Path("v1.toml") + " -o " + Path("x.pdf")), "missing",
                 "v1.toml: no such file");
  const std::string hard = "--section samurai:hard:166 ";
  EXPECT_REFUSED(Book(hard + hard + hard + "--exclude " + Path("v1.json") + " -o " + Path("x.pdf")),
                 "too many",
                 "the banks have 2480 Hard Sudoku puzzles left besides the 20 excluded; this book "
                 "needs 2490");
  EXPECT_REFUSED(Book("--section standard:hard:4 --manifest " + Path("v1.json") + " --exclude " +
                      Path("v1.json") + " --force -o " + Path("x.pdf")),
                 "overwrite", "is an excluded manifest");
  EXPECT_FALSE(fs::exists(Path("x.pdf")));
}

TEST_F(WholeBook, EveryVariantPrintsProvenPuzzlesWithTheirRulesAndAnswers) {
  const std::string sections =
      "--section x:hard:4:2 --section jigsaw:expert:2:1 --section 6x6:easy:8:4 "
      "--section 4x4:very-easy:6:4 --section hyper:extreme:2:1 ";
  const std::string pdf = Path("variants.pdf");
  Result r = Make(sections + "--unique --front-matter all --manifest " + Path("variants.json") +
                  " -o " + pdf);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(Shell("qpdf --check " + pdf).status, 0);
  // Cell rules of 0.84 pt, Jigsaw regions and boxes of 2.16 pt, X-Sudoku's diagonal cells and
  // Hyper Sudoku's windows shaded 15% grey.
  const std::string content = Shell("qpdf --qdf --object-streams=disable " + pdf + " -").out;
  std::set<double> widths, greys;
  const std::regex width(R"(([0-9.]+) w\b)"), grey(R"(\b([0-9.]+) G\b)");
  for (std::sregex_iterator it(content.begin(), content.end(), width), e; it != e; ++it) {
    widths.insert(std::stod((*it)[1]));
  }
  for (std::sregex_iterator it(content.begin(), content.end(), grey), e; it != e; ++it) {
    greys.insert(std::stod((*it)[1]));
  }
  ASSERT_FALSE(widths.empty());
  EXPECT_GE(*widths.begin(), 0.75);
  EXPECT_TRUE(widths.count(2.16)) << "heavy region borders";
  EXPECT_TRUE(std::any_of(greys.begin(), greys.end(), [](double g) {
    return g >= 0.8 && g <= 0.9;
  })) << "a shading of 10% to 20% grey";
  const std::string text = Shell("pdftotext " + pdf + " -").out;
  for (const char* words :
       {"How to Play X-Sudoku", "How to Play Jigsaw Sudoku", "How to Play 6x6 Sudoku",
        "How to Play 4x4 Sudoku", "How to Play Hyper Sudoku", "Hard X-Sudoku",
        "Expert Jigsaw Sudoku", "Easy 6x6 Sudoku", "Very Easy 4x4 Sudoku", "Extreme Hyper Sudoku",
        "grey window"}) {
    EXPECT_NE(text.find(words), std::string::npos) << words;
  }

  // Every puzzle read back from its page and its answer page is the manifest's, its only
  // solution under its own rules is its answer.
  const json manifest = Manifest("variants.json");
  ASSERT_EQ(manifest["puzzles"].size(), 22u);
  struct Expect {
    int first, last, n;
    const char *kind, *level;
  };
  const Expect kinds[] = {{1, 4, 9, "x", "hard"},
                          {5, 6, 9, "jigsaw", "expert"},
                          {7, 14, 6, "6x6", "easy"},
                          {15, 20, 4, "4x4", "very-easy"},
                          {21, 22, 9, "hyper", "extreme"}};
  auto expect_of = [&](int number) -> const Expect& {
    for (const Expect& e : kinds) {
      if (number >= e.first && number <= e.last) return e;
    }
    return kinds[0];
  };
  std::map<int, std::string> givens, answers;
  const std::vector<PageWords> pages = Words(pdf);
  for (const PageWords& page : pages) {
    for (const Block& b : BlocksOf(page)) {
      const int n = expect_of(b.number).n;
      if (b.answer_page > 0) {
        givens[b.number] = PuzzleGrid(b, n);
        // Children's digits are large: 16 pt or more on 6x9 (a box of 16 pt type is taller).
        if (n < 9) {
          for (const Word& w : b.digits) EXPECT_GE(w.y1 - w.y0, 16) << "puzzle " << b.number;
        }
      } else {
        answers[b.number] = FullGrid(b.digits, static_cast<size_t>(n));
      }
    }
  }
  ASSERT_EQ(givens.size(), 22u);
  ASSERT_EQ(answers.size(), 22u);
  for (const auto& [k, puzzle] : givens) {
    SCOPED_TRACE("puzzle " + std::to_string(k));
    const Expect& e = expect_of(k);
    const json& m = manifest["puzzles"][static_cast<size_t>(k - 1)];
    EXPECT_EQ(m["kind"], e.kind);
    EXPECT_EQ(m["level"], e.level);
    EXPECT_EQ(m["size"], e.n);
    EXPECT_EQ(m["puzzle"], puzzle);
    EXPECT_EQ(m["solution"], answers[k]);
    const puzzle::PuzzleKind kind = *puzzle::KindFromKey(e.kind);
    const std::string layout = m.value("layout", "");
    EXPECT_EQ(layout.size(), kind == puzzle::PuzzleKind::kJigsaw ? 81u : 0u);
    std::string solution;
    const solve::ConstraintSolver solver(puzzle::VariantGeometry(kind, layout));
    EXPECT_EQ(solver.CountSolutions(puzzle, 2, &solution), 1);
    EXPECT_EQ(solution, answers[k]);
    EXPECT_EQ(m["canonical"], puzzle::VariantForm(kind, puzzle::LineOf(puzzle::FromTexts(
                                                            kind, puzzle, solution, layout))));
  }

  // A cover shows the book's first puzzle as the book prints it: a 4x4 book's, on its own grid
  // and row by row.
  ASSERT_EQ(Make("--section 4x4:easy:100:4 --manifest " + Path("four.json") + " --cover " +
                 Path("cover.pdf") + " -o " + Path("four.pdf"))
                .status,
            0);
  const std::vector<PageWords> cover = Words(Path("cover.pdf"));
  ASSERT_EQ(cover.size(), 1u);
  double right = 0;
  for (const Word& w : cover[0]) right = std::max(right, w.x);
  std::vector<Word> front;
  for (const Word& w : cover[0]) {
    if (w.x > right / 2 + 0.5 && w.text.size() == 1 && w.text[0] >= '1' && w.text[0] <= '4') {
      front.push_back(w);
    }
  }
  // The puzzle's digits are the front's largest; a solved grid behind it has smaller ones.
  double tallest = 0;
  for (const Word& w : front) tallest = std::max(tallest, w.y1 - w.y0);
  std::erase_if(front, [&](const Word& w) { return w.y1 - w.y0 < 0.95 * tallest; });
  std::sort(front.begin(), front.end(), [](const Word& a, const Word& b) {
    return std::fabs(a.y - b.y) > 0.1 ? a.y < b.y : a.x < b.x;
  });
  std::string shown, givens_of_first = Manifest("four.json")["puzzles"][0]["puzzle"];
  for (const Word& w : front) shown += w.text;
  givens_of_first.erase(std::remove(givens_of_first.begin(), givens_of_first.end(), '0'),
                        givens_of_first.end());
  EXPECT_EQ(shown, givens_of_first);

  // The next volume, made with --exclude, shares none of them.
  ASSERT_EQ(Make(sections + "--exclude " + Path("variants.json") + " --manifest " +
                 Path("next.json") + " -o " + Path("next.pdf"))
                .status,
            0);
  const std::set<std::string> first = Forms(manifest), next = Forms(Manifest("next.json"));
  EXPECT_EQ(first.size(), 22u) << "a book of different puzzles";
  EXPECT_EQ(next.size(), 22u);
  for (const std::string& form : next) EXPECT_FALSE(first.count(form));
  // The 4x4 very-easy bank's 1,000 lines, all of them left once the book's 6 are excluded.
  const std::string half = "--section 4x4:very-easy:500:4 ";
  EXPECT_REFUSED(Make(half + half + "--exclude " + Path("variants.json") + " -o " + Path("x.pdf")),
                 "4x4 excluded",
                 "the banks have 994 Very Easy 4x4 Sudoku puzzles left besides the 6 excluded");
}

// The rules each page draws, read from its content: (x1, y1, x2, y2) in points from the
// top-left corner, and the line width.
struct Stroke {
  double x1, y1, x2, y2, width;
  bool dashed;
};
std::vector<std::vector<Stroke>> Strokes(const std::string& qdf, double page_height) {
  std::vector<std::vector<Stroke>> pages;
  std::istringstream in(qdf);
  std::string line;
  double width = 1, mx = 0, my = 0;
  bool dashed = false;
  const std::regex w(R"(^([\d.]+) w\s*$)"), m(R"(^([\d.-]+) ([\d.-]+) m$)"),
      l(R"(^([\d.-]+) ([\d.-]+) l S$)"), d(R"(^\[([\d. ]*)\] 0 d$)");
  std::smatch k;
  while (std::getline(in, line)) {
    if (line.rfind("%% Contents for page", 0) == 0) pages.emplace_back();
    if (pages.empty()) continue;
    if (std::regex_match(line, k, w)) width = std::stod(k[1]);
    if (std::regex_match(line, k, d)) dashed = !k[1].str().empty();
    if (std::regex_match(line, k, m)) mx = std::stod(k[1]), my = page_height - std::stod(k[2]);
    if (std::regex_match(line, k, l)) {
      pages.back().push_back(
          {mx, my, std::stod(k[1]), page_height - std::stod(k[2]), width, dashed});
    }
  }
  return pages;
}

// Measured from the PDF, as a print reviewer would: every digit of every grid centred in its
// cell to within 2% of the cell, across and down (a digit's middle is half its cap height, 0.688
// em, above its baseline, the baseline 0.905 em below the top of the box the text extractor
// gives); and the ink of every rule, half its width beyond its line, inside the margins.
TEST_F(WholeBook, DigitsStandCentredAndInkKeepsInsideTheMargins) {
  const std::string pdf = Path("centred.pdf");
  const Result made = Make(
      "--front-matter all --section standard:easy:4:1 --section "
      "standard:hard:8:4 --section x:hard:4:2 --section samurai:expert:1 --section 6x6:easy:4:4 "
      "-o " +
      pdf);
  ASSERT_EQ(made.status, 0) << made.out;
  const std::string qdf =
      Shell("qpdf --qdf --object-streams=disable " + pdf + " - | tr -d '\\r'").out;
  const std::vector<std::vector<Stroke>> strokes = Strokes(qdf, 9 * 72);
  const std::vector<PageWords> words = Words(pdf);
  ASSERT_EQ(strokes.size(), words.size());
  int digits = 0;
  double worst = 0;
  for (size_t page = 0; page < words.size(); ++page) {
    SCOPED_TRACE("page " + std::to_string(page + 1));
    // Ink inside the margins: 0.375 in at the top, foot and outside, the gutter 0.375 in.
    for (const Stroke& s : strokes[page]) {
      const double half = s.width / 2;
      EXPECT_GE(std::min(s.x1, s.x2) - half, 0.375 * 72 - 0.01);
      EXPECT_LE(std::max(s.x1, s.x2) + half, (6 - 0.375) * 72 + 0.01);
      EXPECT_GE(std::min(s.y1, s.y2) - half, 0.375 * 72 - 0.01);
      EXPECT_LE(std::max(s.y1, s.y2) + half, (9 - 0.375) * 72 + 0.01);
    }
    std::vector<double> across, down;  // the rules' places: horizontal rules' y, vertical x
    for (const Stroke& s : strokes[page]) {
      if (s.y1 == s.y2 && s.x1 != s.x2) across.push_back(s.y1);
      if (s.x1 == s.x2 && s.y1 != s.y2) down.push_back(s.x1);
    }
    std::sort(across.begin(), across.end());
    std::sort(down.begin(), down.end());
    // The cell of `v` between the rules nearest it on either side: its offset from the middle
    // as a share of the cell.
    auto off = [](const std::vector<double>& rules, double v) -> std::optional<double> {
      auto after = std::upper_bound(rules.begin(), rules.end(), v);
      if (after == rules.begin() || after == rules.end()) return std::nullopt;
      const double before = *std::prev(after), cell = *after - before;
      if (cell < 4 || cell > 80) return std::nullopt;
      return std::fabs(v - (before + cell / 2)) / cell;
    };
    // A digit that follows a word on its line is a heading's number ("Sudoku 3"), not a cell's.
    auto follows_a_word = [&](const Word& d) {
      return std::any_of(words[page].begin(), words[page].end(), [&](const Word& w) {
        return w.text.size() > 1 && std::fabs(w.y0 - d.y0) < 0.5 && d.x0 > w.x1 && d.x0 - w.x1 < 6;
      });
    };
    for (const Word& w : words[page]) {
      if (w.text.size() != 1 || w.text[0] < '1' || w.text[0] > '9' || follows_a_word(w)) continue;
      const double size = (w.y1 - w.y0) / (0.905 + 0.212);
      const double middle_down = w.y0 + 0.905 * size - 0.688 * size / 2;
      const double middle_across = (w.x0 + w.x1) / 2;
      const std::optional<double> a = off(across, middle_down), b = off(down, middle_across);
      if (!a || !b) continue;  // a page number, a digit of the text
      ++digits;
      worst = std::max({worst, *a, *b});
      EXPECT_LE(*a, 0.02) << w.text << " at " << w.x << ", " << w.y << " in";
      EXPECT_LE(*b, 0.02) << w.text << " at " << w.x << ", " << w.y << " in";
    }
  }
  EXPECT_GT(digits, 500);
  std::cout << digits << " digits measured, the worst " << worst * 100 << "% of its cell off\n";
}

// A book-design PDF's information is the publisher's, its creator the program by name and
// version; a print file has no outline, a screen book keeps its (empty) one.
TEST_F(WholeBook, TheDocumentInformationIsThePublishers) {
  const std::string pdf = Path("info.pdf");
  Result r = Make(
      "--pages 24 --title 'Quiet Hours' --subtitle 'Volume Two' --author 'Ana Lee' "
      "--keywords 'sudoku, logic puzzles' -o " +
      pdf);
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string info = Shell("pdfinfo " + pdf).out;
  for (const char* line : {"Title:           Quiet Hours", "Subject:         Volume Two",
                           "Keywords:        sudoku, logic puzzles", "Author:          Ana Lee",
                           "Creator:         Quorvel " QUORVEL_VERSION}) {
    EXPECT_NE(info.find(line), std::string::npos) << line << "\n" << info;
  }
  EXPECT_EQ(info.find("sudoko"), std::string::npos) << info;
  auto outlines = [&](const std::string& file) {
    return Shell("qpdf --qdf --object-streams=disable " + file + " - | grep -ac /Outlines").out;
  };
  EXPECT_EQ(outlines(pdf), "0\n");
  ASSERT_EQ(Shell("XDG_RUNTIME_DIR=" + (dir_ / "run").string() +
                  " " QUORVEL_BOOK " --paper 6x9 --pages 2 -o " + Path("screen.pdf"))
                .status,
            0);
  EXPECT_NE(outlines(Path("screen.pdf")), "0\n");
}

// A Killer book read back as a solver would read it: every puzzle's cages from its page (the
// dashed outlines part the cells into cages, each sum stands in its cage's first cell), the
// same as the manifest's, with one solution, which its answer page prints.
TEST_F(WholeBook, KillerCagesReadBackFromThePageAreUniqueAndTheirAnswerSolvesThem) {
  const std::string pdf = Path("killer.pdf");
  Result r = Make(
      "--front-matter rules --section killer:hard:4:2 "
      "--section killer:very-easy:2:1 --manifest " +
      Path("killer.json") + " -o " + pdf);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(Shell("qpdf --check " + pdf).status, 0);
  const std::string text = Shell("pdftotext " + pdf + " -").out;
  for (const char* words : {"How to Play Killer Sudoku", "the rule of 45", "Hard Killer Sudoku",
                            "Very Easy Killer Sudoku"}) {
    EXPECT_NE(text.find(words), std::string::npos) << words;
  }
  const json manifest = Manifest("killer.json");
  ASSERT_EQ(manifest["puzzles"].size(), 6u);
  // The dashed strokes of each page: the cages' outlines.
  std::vector<std::vector<Stroke>> dashes =
      Strokes(Shell("qpdf --qdf --object-streams=disable " + pdf + " -").out, 9 * kPt);
  for (std::vector<Stroke>& page : dashes) {
    std::erase_if(page, [](const Stroke& s) { return !s.dashed; });
  }
  const std::vector<PageWords> pages = Words(pdf);
  ASSERT_EQ(dashes.size(), pages.size());
  std::map<int, std::vector<int>> cage_maps;  // by puzzle: each cell's cage
  std::map<int, std::map<int, int>> sums;     // by puzzle: the sum at a cage's first cell
  std::map<int, std::string> answers;
  for (size_t page = 0; page < pages.size(); ++page) {
    for (const Block& b : BlocksOf(pages[page])) {
      if (b.answer_page == 0) {
        answers[b.number] = FullGrid(b.digits);
        continue;
      }
      const double left = b.heading->x0, cell = (b.right - left) / 9;
      const double top = b.heading->y0 + 0.26 * kPt;
      // Two cells side by side lie in different cages where a dashed stroke runs down the
      // middle of their row just inside either of them; likewise above and below.
      auto parted = [&](int a, int c) {
        const bool across = c == a + 1;
        const double edge = across ? left + (a % 9 + 1) * cell : top + (a / 9 + 1) * cell;
        const double middle = across ? top + (a / 9 + 0.5) * cell : left + (a % 9 + 0.5) * cell;
        return std::any_of(dashes[page].begin(), dashes[page].end(), [&](const Stroke& s) {
          const double at = across ? s.x1 : s.y1, from = across ? s.y1 : s.x1,
                       to = across ? s.y2 : s.x2;
          const bool along = across ? s.x1 == s.x2 : s.y1 == s.y2;
          const double off = std::fabs(at - edge);  // a cage runs just inside its cells
          return along && off > 0.03 * cell && off < 0.2 * cell && std::min(from, to) < middle &&
                 std::max(from, to) > middle;
        });
      };
      std::vector<int> cage(81);
      std::iota(cage.begin(), cage.end(), 0);
      std::function<int(int)> root = [&](int x) {
        return cage[x] == x ? x : cage[x] = root(cage[x]);
      };
      for (int a = 0; a < 81; ++a) {
        if (a % 9 < 8 && !parted(a, a + 1)) cage[root(a + 1)] = root(a);
        if (a < 72 && !parted(a, a + 9)) cage[root(a + 9)] = root(a);
      }
      for (int a = 0; a < 81; ++a) cage[a] = root(a);
      cage_maps[b.number] = cage;
      for (const Word& w : pages[page]) {
        const bool number =
            !w.text.empty() &&
            std::all_of(w.text.begin(), w.text.end(), [](char c) { return c >= '0' && c <= '9'; });
        const int col = static_cast<int>(std::floor((w.x0 - left) / cell));
        const int row = static_cast<int>(std::floor((w.y0 - top) / cell));
        if (number && col >= 0 && col < 9 && row >= 0 && row < 9 && w.y0 > top) {
          sums[b.number][row * 9 + col] = std::stoi(w.text);
        }
      }
    }
  }
  ASSERT_EQ(cage_maps.size(), 6u);
  ASSERT_EQ(answers.size(), 6u);
  for (const auto& [number, map] : cage_maps) {
    SCOPED_TRACE("puzzle " + std::to_string(number));
    // The cages as the page shows them, each sum at its first cell.
    std::vector<puzzle::Cage> cages;
    std::map<int, size_t> of_root;
    for (int cell = 0; cell < 81; ++cell) {
      auto [at, added] = of_root.emplace(map[cell], cages.size());
      if (added) {
        cages.push_back({{}, 0});
        ASSERT_TRUE(sums[number].count(cell)) << "no sum at the first cell of a cage, " << cell;
        cages.back().sum = sums[number].at(cell);
      }
      cages[at->second].cells.push_back(cell);
    }
    EXPECT_EQ(sums[number].size(), cages.size()) << "a sum for each cage, and no other";
    const json& m = manifest["puzzles"][static_cast<size_t>(number - 1)];
    ASSERT_EQ(m["cages"].size(), cages.size());
    for (size_t c = 0; c < cages.size(); ++c) {
      EXPECT_EQ(m["cages"][c]["sum"], cages[c].sum);
      std::vector<int> cells;
      for (const json& rc : m["cages"][c]["cells"])
        cells.push_back((rc[0].get<int>() - 1) * 9 + rc[1].get<int>() - 1);
      EXPECT_EQ(cells, cages[c].cells);
    }
    puzzle::GridGeometry geometry = puzzle::GridGeometry::Classic();
    for (const puzzle::Cage& cage : cages) geometry.AddCage(cage);
    std::string solution;
    EXPECT_EQ(solve::ConstraintSolver(geometry).CountSolutions(std::string(81, '0'), 2, &solution),
              1);
    EXPECT_EQ(solution, answers[number]);
    EXPECT_EQ(m["solution"], solution);
  }
}

TEST_F(WholeBook, BadInputIsRefusedBeforeAnyWork) {
  struct Bad {
    std::string args, says;
  };
  const std::vector<Bad> bad = {
      {"--section standard:hardish:50", "unknown level \"hardish\""},
      {"--section standard:hard:0", "the count must be a whole number"},
      {"--section samurai:hard:5:4", "a Samurai section has 1 puzzle a page"},
      {"--section standard:hard", "is not KIND:LEVEL:COUNT"},
      {"--section mini:hard:5", "unknown kind \"mini\""},
      {"--section standard:hard:801:4", "at most 200 pages of puzzles"},
      {"--section standard:easy:800:4 --section standard:hard:200:1 --section samurai:hard:200 "
       "--answers-per-page 4",
       "a book has at most 828 pages; this one has 950"},
      {"--isbn 978-0-306-40615-8", "check digit 8 where 7 belongs"},
      {"--isbn 12345", "has 5 digits; an ISBN has 10 or 13"},
      {"--isbn 0-306-40615-X", "check digit X where 2 belongs"},
      {"--design classic --section standard:easy:4", "--section needs the book design"},
      {"--design classic --front-matter title", "front matter needs the book design"},
      {"--front-matter title,index", "unknown front matter \"index\""},
      {"--section 4x4:hard:10", "4x4 Sudoku has no level hard; its levels are very-easy and easy"},
      {"--section 6x6:expert:4", "its levels are very-easy, easy, standard and hard"},
      {"--section x:hard:10:1c", "candidates are printed for Standard puzzles only"},
      {"--section kakuro:easy:3", "use standard, samurai, x, jigsaw, 6x6, 4x4, hyper or killer"},
      {"--section killer:expert:4", "its levels are very-easy, easy, standard and hard"},
      {"--section standard:easy:10:4 --pages 3", "--pages is for a book of one part"},
      {"--samurai --section standard:easy:4", "--samurai is for a book of one part"},
      {"--section x:hard:4 --level easy --per-page 2", "--per-page is for a book of one part"},
      {"--section killer:hard:8:4",
       "Killer Sudoku puzzles 4 a page would leave their cage sums no room on this paper; it "
       "offers 1 or 2 a page"},
  };
  for (const Bad& b : bad) {
    EXPECT_REFUSED(Book(b.args + " -o " + Path("x.pdf")), b.args, b.says);
  }
  EXPECT_FALSE(fs::exists(Path("x.pdf")));
  // A valid ISBN-10 ending in X is taken.
  EXPECT_EQ(
      Book("--isbn 0-8044-2957-X --front-matter copyright --pages 1 -o " + Path("x.pdf")).status,
      0);
}

}  // namespace
}  // namespace quorvel
