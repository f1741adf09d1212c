// End-to-end: the real quorvel-book program, its PDF checked with qpdf and poppler's pdftotext.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "e2e_util.h"
#include "test_util.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// Each case runs the program once, checks the PDF with qpdf, and reads its words page by page. The
// first P pages must carry the puzzle headings, and every later page must carry "Answers". For
// example, "--pages 3 --per-page 2" makes 6 puzzles, so the five pages are three puzzle pages plus
// two answer pages.
TEST_F(E2E, StandardLayoutsAndPageCounts) {
  struct Case {
    std::string args;
    // As the loop below uses them, P is the number of pages before the first answer page, U is the
    // number of headings counted on each of those pages, and pages is the total the PDF must have.
    int P, U, pages;
    std::string title;
  };
  // The last case gives no --pages, so it expects 20 puzzle pages of one puzzle each and 25 pages
  // in all.
  for (const Case& k :
       {Case{"--pages 1", 1, 1, 2, "Very Easy Sudoku by Quorvel Pro"},
        Case{"--pages 3 --per-page 2 --level hard", 3, 2, 5, "Hard Sudoku by Quorvel Pro"},
        Case{"--pages 4 --per-page 4 --level 5", 4, 4, 8, "Extreme Sudoku by Quorvel Pro"},
        Case{"--pages 2 --level easy --candidates", 2, 1, 3, "Easy Sudoku by Quorvel Pro"},
        Case{"--level standard", 20, 1, 25, "Standard Sudoku by Quorvel Pro"}}) {
    std::string pdf = Path("book.pdf");
    // --force lets each case write over the book.pdf left by the case before it.
    Result r = Book(k.args + " --force -o " + pdf);
    ASSERT_EQ(r.status, 0) << k.args << "\n" << r.out;
    // Standard error is a pipe here, not a terminal, so no progress text may appear; the terminal
    // case is covered by ProgressBarOnATerminal.
    EXPECT_EQ(r.out, "") << "quiet when stderr is not a terminal";
    Result check = Shell("qpdf --check " + pdf);
    EXPECT_EQ(check.status, 0) << check.out;
    std::vector<PageWords> pages = Words(pdf);
    ASSERT_EQ(static_cast<int>(pages.size()), k.pages) << k.args;
    for (int p = 0; p < k.pages; ++p) {
      std::string text = PageText(pages[p]);
      // Only the title's first word is looked for on each page, since the per-page words may split
      // the line; the full title is checked once over the whole text below.
      EXPECT_NE(text.find(k.title.substr(0, k.title.find(' '))), std::string::npos) << text;
      EXPECT_NE(text.find("www.tessaly.example"), std::string::npos);
      // A page must show "Answers" exactly when its index is P or more, so the split between
      // puzzle and answer pages is checked in both directions.
      EXPECT_EQ(text.find("Answers") != std::string::npos, p >= k.P) << k.args << " page " << p + 1;
      int first = p < k.P ? p * k.U + 1 : (p - k.P) * 4 + 1;
      int count = p < k.P ? k.U : 4;
      for (int h = first; h < first + count; ++h) {
        // The space after the number keeps "Sudoku #1" from matching inside "Sudoku #10".
        EXPECT_NE(text.find("Sudoku #" + std::to_string(h) + " "), std::string::npos)
            << k.args << " page " << p + 1 << " heading " << h;
      }
    }
    Result plain = Shell("pdftotext " + pdf + " -");
    EXPECT_NE(plain.out.find(k.title), std::string::npos) << k.args;
    // Candidates books are left out of the answer check; every other case has its answers compared
    // with its puzzles.
    if (k.args.find("--candidates") == std::string::npos) CheckAnswers(pages, k.P, k.U);
  }
}

// 200 pages of four puzzles make 800 puzzles, whose answers at four a page fill 200 more pages,
// 400 in all.
TEST_F(E2E, LargestStandardBook) {
  std::string pdf = Path("big.pdf");
  Result r = Book("--pages 200 --per-page 4 --level expert -o " + pdf);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(Shell("qpdf --check " + pdf).status, 0);
  std::vector<PageWords> pages = Words(pdf);
  ASSERT_EQ(pages.size(), 400u);
  std::string last = PageText(pages.back());
  // The last answer page therefore holds headings 797 to 800.
  for (int h = 797; h <= 800; ++h) {
    EXPECT_NE(last.find("Sudoku #" + std::to_string(h) + " "), std::string::npos) << h;
  }
  // The count CheckAnswers returns must be 800, one for each puzzle.
  EXPECT_EQ(CheckAnswers(pages, 200, 4), 800);
}

// A Samurai book has one puzzle a page and one answer a page, so n puzzles give 2n pages, and
// puzzle k's answer is on page n + k.
TEST_F(E2E, SamuraiBooks) {
  for (int n : {1, 3}) {
    std::string pdf = Path("samurai" + std::to_string(n) + ".pdf");
    // The bad level must be refused with status 2 before the good run writes the same path.
    Result r = Book("--samurai --level tough --pages " + std::to_string(n) + " -o " + pdf);
    // "tough" is not a level name: the command refuses it.
    ASSERT_EQ(r.status, 2) << r.out;
    r = Book("--samurai --level expert --pages " + std::to_string(n) + " -o " + pdf);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(Shell("qpdf --check " + pdf).status, 0);
    std::vector<PageWords> pages = Words(pdf);
    ASSERT_EQ(static_cast<int>(pages.size()), 2 * n);
    // The five grids in the 21 x 21 field: (column, row) offsets in cells.
    const int offsets[5][2] = {{6, 6}, {0, 0}, {12, 0}, {0, 12}, {12, 12}};
    for (int k = 0; k < n; ++k) {
      std::string puzzle_text = PageText(pages[k]), answer_text = PageText(pages[n + k]);
      EXPECT_NE(puzzle_text.find("Expert Sudoku by Quorvel Pro"), std::string::npos);
      EXPECT_NE(puzzle_text.find("Sudoku #" + std::to_string(k + 1) + " "), std::string::npos);
      EXPECT_EQ(puzzle_text.find("Answers"), std::string::npos);
      EXPECT_NE(answer_text.find("Answers"), std::string::npos);
      EXPECT_NE(answer_text.find("Sudoku #" + std::to_string(k + 1) + " "), std::string::npos);
      EXPECT_NE(answer_text.find("www.tessaly.example"), std::string::npos);
      // Both fields are indexed row by row, 21 cells to a row, with '0' for an empty cell.
      std::string puzzle = Field(pages[k], 0.5, 2.29, 0.35, 21);
      std::string answer = Field(pages[n + k], 0.5, 2.29, 0.35, 21);
      for (const auto& o : offsets) {
        std::string grid(81, '0'), givens(81, '0');
        for (int r = 0; r < 9; ++r) {
          for (int c = 0; c < 9; ++c) {
            // For example, the centre grid at offset (6, 6) starts at cell 6 * 21 + 6 = 132 of the
            // field.
            size_t at = static_cast<size_t>((o[1] + r) * 21 + o[0] + c);
            grid[r * 9 + c] = answer[at];
            givens[r * 9 + c] = puzzle[at];
          }
        }
        // Each of the five overlapping grids must be a complete valid sudoku, and every given on
        // the puzzle page must equal the answer's digit in that cell.
        EXPECT_TRUE(testing::IsValidSolution(grid)) << "page " << k + 1 << " " << grid;
        for (int i = 0; i < 81; ++i) {
          if (givens[i] != '0') {
            EXPECT_EQ(givens[i], grid[i]);
          }
        }
      }
    }
  }
}

// script runs the program on a pseudo-terminal, and -e passes the program's exit status back.
// XDG_RUNTIME_DIR points into the test folder, so the file the program keeps there stays inside
// it.
TEST_F(E2E, ProgressBarOnATerminal) {
  // script(1) gives the program a terminal for stderr.
  Result r =
      Shell("XDG_RUNTIME_DIR=" + (dir_ / "run").string() +
            " script -qec '" QUORVEL_BOOK " --pages 2 -o " + Path("tty.pdf") + "' /dev/null");
  ASSERT_EQ(r.status, 0) << r.out;
  // These progress lines appear only when standard error is a terminal.
  EXPECT_NE(r.out.find("Create Sudoku Puzzles,Please wait"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Create Answers - 1/1"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("] 100% Done"), std::string::npos) << r.out;
  EXPECT_TRUE(fs::exists(Path("tty.pdf")));
}

// The same seed must give the same bytes apart from the creation date, a different seed must give
// different bytes, and Samurai books are held to the same rule.
TEST_F(E2E, SeedMakesTheBookReproducible) {
  auto bytes = [&](const std::string& name) {
    std::ifstream in(Path(name), std::ios::binary);
    std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The creation date is the one part that may differ.
    return std::regex_replace(s, std::regex(R"(/CreationDate \(D:\d{14}\))"), "");
  };
  // Books a and b share seed 42 and must match; c uses seed 43 and must differ.
  ASSERT_EQ(Book("--seed 42 --pages 3 --per-page 2 -o " + Path("a.pdf")).status, 0);
  ASSERT_EQ(Book("--seed 42 --pages 3 --per-page 2 -o " + Path("b.pdf")).status, 0);
  ASSERT_EQ(Book("--seed 43 --pages 3 --per-page 2 -o " + Path("c.pdf")).status, 0);
  ASSERT_EQ(Book("--seed 42 --samurai --pages 2 -o " + Path("d.pdf")).status, 0);
  ASSERT_EQ(Book("--seed 42 --samurai --pages 2 -o " + Path("e.pdf")).status, 0);
  EXPECT_EQ(bytes("a.pdf"), bytes("b.pdf"));
  EXPECT_NE(bytes("a.pdf"), bytes("c.pdf"));
  EXPECT_EQ(bytes("d.pdf"), bytes("e.pdf"));
}

// Every refused case must exit with 2 and print exactly one line. After all cases, no x.pdf may
// exist and the existing file must still read "keep me".
TEST_F(E2E, BadInputChangesNothing) {
  std::string existing = Path("existing.pdf");
  // This content is read back at the end to prove no refused run touched the file.
  std::ofstream(existing) << "keep me";
  fs::create_directories(dir_ / "locked");
  // Owner read and execute without write: the folder can be listed and entered but not written.
  fs::permissions(dir_ / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  struct Case {
    std::string args;
    std::string says;
  };
  const Case cases[] = {
      {"--pages 0 -o " + Path("x.pdf"), "--pages"},
      {"--pages 201 -o " + Path("x.pdf"), "1 to 200"},
      {"--per-page 3 -o " + Path("x.pdf"), "--per-page: a page holds 1, 2 or 4 puzzles"},
      {"--level impossible -o " + Path("x.pdf"), "very-easy, easy, standard, hard"},
      {"--per-page 2 --candidates -o " + Path("x.pdf"), "--candidates"},
      {"--samurai --per-page 4 -o " + Path("x.pdf"), "--samurai"},
      {"--colour -o " + Path("x.pdf"), "--colour"},
      {"--pgaes 20 -o " + Path("x.pdf"), "unknown option --pgaes; did you mean --pages?"},
      {"20 --pages 2 -o " + Path("x.pdf"), "unexpected \"20\": a value follows its option"},
      {"--pages 2", "--output"},
      {"-o " + existing, "--force"},
      {"-o " + Path("missing/x.pdf"), "does not exist"},
      {"-o ''", "empty"},
      {"-o " + Path("locked") + "/", "ends in \"/\""},
      {"-o /", "ends in \"/\""},
      {"-o " + Path("locked"), "is a folder"},
      {"-o " + Path("locked.pdf"), "is a folder"},
      // Empty values are bad values.
      {"--per-page '' -o " + Path("x.pdf"), "--per-page: an empty value"},
      {"--seed '' -o " + Path("x.pdf"), "--seed: an empty value"},
      {"--pages '' -o " + Path("x.pdf"), "--pages: an empty value"},
      {"--level '' -o " + Path("x.pdf"), "--level: an empty value"},
      {"--paper '' -o " + Path("x.pdf"), "--paper: an empty value"},
      // 252 bytes and ".pdf" are one byte too many for a file name.
      {"-o " + Path(std::string(252, 'n')), "is too long: 256 bytes, at most 255"},
      {"-o " + Path(std::string(300, 'n') + ".pdf"), "is too long: 304 bytes"},
      // A link leading nowhere is an existing file.
      {"-o " + Path("dangling.pdf"), "--force"},
      {"--design classic --paper 4x11.69 -o " + Path("x.pdf"),
       "no paper of this shape up to 8.5x11.69 in"},
  };
  // Because ".pdf" is appended, "-o locked" names this folder too, so both locked cases expect "is
  // a folder".
  fs::create_directories(dir_ / "locked.pdf");
  // The link's target is never created; it must still be absent after all cases, so the refusal
  // wrote nothing through the link.
  fs::create_symlink(dir_ / "nowhere.pdf", dir_ / "dangling.pdf");
  for (const Case& k : cases) {
    Result r = Book(k.args);
    EXPECT_EQ(r.status, 2) << k.args << "\n" << r.out;
    EXPECT_NE(r.out.find(k.says), std::string::npos) << k.args << "\n" << r.out;
    // Exactly one newline means the whole message fits on a single line.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << k.args << "\n" << r.out;
  }
  // SOURCE_DATE_EPOCH only as a date a PDF can hold; --help and --version fail when their
  // output cannot be written.
  for (const char* epoch : {"253402300800", "-5", "12abc", "", " 1"}) {
    // Each epoch is outside the accepted range or is not a plain whole number, and each must be
    // refused with the exact message quoting it.
    Result r = Shell(std::string("SOURCE_DATE_EPOCH='") + epoch + "' XDG_RUNTIME_DIR=" +
                     (dir_ / "run").string() + " " QUORVEL_BOOK " --pages 1 -o " + Path("x.pdf"));
    EXPECT_EQ(r.status, 2) << epoch << "\n" << r.out;
    EXPECT_EQ(r.out, std::string("quorvel-book: SOURCE_DATE_EPOCH must be a whole number of "
                                 "seconds from 0 to 253402300799, not \"") +
                         epoch + "\"\n");
  }
  // The largest accepted epoch must be taken, and it must be written into the PDF's CreationDate
  // as shown below.
  ASSERT_EQ(Shell("SOURCE_DATE_EPOCH=253402300799 XDG_RUNTIME_DIR=" + (dir_ / "run").string() +
                  " " QUORVEL_BOOK " --pages 1 -o " + Path("last.pdf"))
                .status,
            0);
  EXPECT_NE(FileBytes(Path("last.pdf")).find("/CreationDate (D:99991231235959)"),
            std::string::npos);
  for (const char* flag : {"--help", "--version"}) {
    // Writing to /dev/full fails with "No space left on device", and the program must then exit 1
    // instead of 0.
    Result r = Shell(std::string("(" QUORVEL_BOOK " ") + flag + " >/dev/full)");
    EXPECT_EQ(r.status, 1) << flag << "\n" << r.out;
    EXPECT_NE(r.out.find("No space left on device"), std::string::npos) << r.out;
  }
  EXPECT_FALSE(fs::exists(Path("x.pdf")));
  EXPECT_FALSE(fs::exists(Path("nowhere.pdf")));
  // The longest name a file system takes works.
  ASSERT_EQ(Book("--pages 1 -o " + Path(std::string(251, 'n'))).status, 0);
  EXPECT_TRUE(fs::exists(Path(std::string(251, 'n') + ".pdf")));

  // getuid() is 0 only for root.
  if (getuid() != 0) {
    // Root may write anywhere, so the locked folder only refuses other users.
    Result r = Book("-o " + (dir_ / "locked" / "x.pdf").string());
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find("cannot be written"), std::string::npos) << r.out;
    // A read-only book is refused before any work, even with --force.
    fs::permissions(existing, fs::perms::owner_read);
    r = Book("--force -o " + existing);
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.out.find("read-only"), std::string::npos) << r.out;
    // Restoring write here is needed before the --force overwrite further down.
    fs::permissions(existing, fs::perms::owner_read | fs::perms::owner_write);
  }
  EXPECT_FALSE(fs::exists(Path("x.pdf")));
  std::ifstream in(existing);
  std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, "keep me");
  // ".pdf" is added unless the name ends in it; --force replaces the existing file.
  for (const auto& [name, file] :
       std::vector<std::pair<std::string, std::string>>{{"named", "named.pdf"},
                                                        {"'Sudoku Vol.1'", "Sudoku Vol.1.pdf"},
                                                        {"dotted.", "dotted.pdf"},
                                                        {"UPPER.PDF", "UPPER.PDF"}}) {
    // "dotted." gains "pdf" and not ".pdf", and "UPPER.PDF" is kept as is, so the existing ending
    // is matched without regard to case.
    ASSERT_EQ(Book("--pages 1 -o " + Path(name)).status, 0) << name;
    EXPECT_TRUE(fs::exists(Path(file))) << file;
  }
  ASSERT_EQ(Book("--pages 1 --force -o " + existing).status, 0);
  // A size over 1000 bytes shows the seven-byte "keep me" file was replaced by a real book.
  EXPECT_GT(fs::file_size(existing), 1000u);
  Result help = Book("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--per-page"), std::string::npos);
  // Grouped, with the output in the usage line, and wrapped to 80 columns off a terminal.
  for (const char* words :
       {"Usage: quorvel-book [OPTIONS] -o FILE.pdf", "\nBook:\n", "\nPages:\n", "\nPuzzles:\n",
        "\nWhole books:\n", "\nCover:\n", "\nOutput:\n", "\nExamples:\n"}) {
    EXPECT_NE(help.out.find(words), std::string::npos) << words;
  }
  std::istringstream help_lines(help.out);
  // Standard output is a pipe here, so every help line must be wrapped to 80 columns or fewer.
  for (std::string line; std::getline(help_lines, line);) EXPECT_LE(line.size(), 80u) << line;
  Result version = Book("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "quorvel-book (Quorvel Pro) 2.6\n");
}

// With XDG_RUNTIME_DIR removed, the program turns to TMPDIR. TMPDIR names a plain file, so making
// the folder fails; the run must exit 1 with one line and write no book.
TEST_F(E2E, NoPrivateFolderStopsBeforeAnyWork) {
  // The private folder cannot be made when the temporary folder is a file.
  std::ofstream(Path("not-a-folder")) << "x";
  Result r = Shell("env -u XDG_RUNTIME_DIR TMPDIR=" + Path("not-a-folder") +
                   " " QUORVEL_BOOK " --pages 1 -o " + Path("x.pdf"));
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("Cannot create the folder " + Path("not-a-folder")), std::string::npos)
      << r.out;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
  EXPECT_FALSE(fs::exists(Path("x.pdf")));
}

// The first run writes a good book. The second run is meant to fail partway through, and the test
// then checks that the old bytes are unchanged and only one regular file remains.
TEST_F(E2E, AFailedOverwriteKeepsTheOldBook) {
  std::string old = Path("book.pdf");
  ASSERT_EQ(Book("--pages 1 --seed 7 -o " + old).status, 0);
  std::string before = FileBytes(old);
  // A file-size limit stands in for a full disk; SIGXFSZ ignored turns it into write errors.
  Result r = Shell("trap '' XFSZ; ulimit -f 200; XDG_RUNTIME_DIR=" + (dir_ / "run").string() +
                   " " QUORVEL_BOOK " --pages 200 --per-page 4 --force -o " + old);
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("File too large"), std::string::npos) << r.out;
  EXPECT_EQ(FileBytes(old), before);
  int files = 0;
  // Only regular files are counted, so the run folder is ignored; the one file left must be the
  // old book.
  for (const auto& entry : fs::directory_iterator(dir_)) files += entry.is_regular_file();
  EXPECT_EQ(files, 1) << "no temporary file is left behind";
}

// Six runs are started in the background, and each writes its exit status to its own .rc file
// because wait alone would report 0. The three rounds give the runs more chances to overlap.
TEST_F(E2E, RunsAtTheSameTimeKeepTheirOwnBooks) {
  // Standard and Samurai books of several levels, all started at once by one user.
  struct Run {
    std::string args, title;
    int pages;
  };
  // Each expected page count is puzzle pages plus answer pages: 30 pages at four a page give 120
  // answers on 30 pages, 60 in all. Likewise 25 single puzzles need 7 answer pages (32), and 40
  // pages at two a page need 20 (60).
  const Run runs[] = {{"--pages 30 --per-page 4 --level hard", "Hard Sudoku", 60},
                      {"--samurai --pages 12 --level expert", "Expert Sudoku", 24},
                      {"--pages 25 --level extreme --candidates", "Extreme Sudoku", 32},
                      {"--samurai --pages 3 --level easy", "Easy Sudoku", 6},
                      {"--pages 40 --per-page 2 --level standard", "Standard Sudoku", 60},
                      {"--pages 2 --level very-easy", "Very Easy Sudoku", 3}};
  for (int round = 0; round < 3; ++round) {
    std::string script;
    for (size_t i = 0; i < std::size(runs); ++i) {
      std::string n = std::to_string(i);
      script += "(XDG_RUNTIME_DIR=" + (dir_ / "run").string() + " " QUORVEL_BOOK " " +
                runs[i].args + " --force -o " + Path("run" + n + ".pdf") + "; echo $? > " +
                Path("run" + n + ".rc") + ") & ";
    }
    // With no arguments, wait's status is 0, so this only checks that the script ran; each run's
    // own status is read from its .rc file.
    ASSERT_EQ(Shell(script + "wait").status, 0);
    for (size_t i = 0; i < std::size(runs); ++i) {
      std::string n = std::to_string(i);
      EXPECT_EQ(FileBytes(Path("run" + n + ".rc")), "0\n") << runs[i].args;
      std::vector<PageWords> pages = Words(Path("run" + n + ".pdf"));
      ASSERT_EQ(static_cast<int>(pages.size()), runs[i].pages) << runs[i].args;
      for (const PageWords& page : pages) {
        EXPECT_NE(PageText(page).find(runs[i].title + " by Quorvel Pro"), std::string::npos)
            << runs[i].args;
      }
    }
  }
  // The last run's recording is where the README says, and no run left its own file behind.
  int recordings = 0;
  // All runs shared one XDG_RUNTIME_DIR and must leave exactly one file in it, under the one fixed
  // name.
  for (const auto& entry : fs::directory_iterator(dir_ / "run")) {
    EXPECT_EQ(entry.path().filename(), "tessalyquorvel.pgs");
    ++recordings;
  }
  EXPECT_EQ(recordings, 1);
}

}  // namespace
}  // namespace quorvel

namespace quorvel {
namespace {

// Fixed-seed books with a fixed date are the same to the byte from version to version: the
// PDF and the page stream, by the first 64 bits of their SHA-256.
TEST_F(E2E, FixedBooksKeepTheirBytes) {
  // pdf and pgs are the expected first 16 hex digits of the digests of the book and of the page
  // stream file.
  struct Case {
    std::string name, args, pdf, pgs;
  };
  const Case cases[] = {
      {"std4", "--seed 42 --pages 200 --per-page 4 --level extreme", "7566506e774c2a9f",
       "bff71d5a5e580e0e"},
      {"samurai", "--seed 42 --samurai --pages 200 --level hard", "dc73630249b48cc1",
       "7b59568e1b82e5c0"},
      {"cand", "--seed 7 --pages 3 --candidates --level expert", "03531310f46a9d7d",
       "c645d84b7571e06c"},
      {"two", "--seed 8 --pages 5 --per-page 2", "e53c29ec693cf851", "f92a7c83c6be7a6f"},
      {"ready", "--seed 9 --samurai --pages 12 --paper 6x9 --print-ready --unique --design classic",
       "3f145ac0eaeb4292", "8bde443d8ac41eb2"},
  };
  // cut keeps 16 hex characters, 64 bits of the SHA-256, and substr drops the newline.
  auto sha = [](const std::string& path) {
    return Shell("sha256sum < '" + path + "' | cut -c1-16").out.substr(0, 16);
  };
  // Beside each pinned file, a digest of every page's content: when the file changes, the
  // first page that changed is named and shown. QUORVEL_WRITE_GOLDEN=1 writes them anew.
  const bool write = std::getenv("QUORVEL_WRITE_GOLDEN") != nullptr;
  for (const Case& k : cases) {
    std::string pdf = Path(k.name + ".pdf");
    // A fixed SOURCE_DATE_EPOCH fixes the creation date, so the whole file can be pinned.
    Result r = Shell("SOURCE_DATE_EPOCH=1800000000 XDG_RUNTIME_DIR=" + (dir_ / "run").string() +
                     " " QUORVEL_BOOK " " + k.args + " -o " + pdf);
    ASSERT_EQ(r.status, 0) << k.args << "\n" << r.out;
    const std::string pages_file = std::string(QUORVEL_GOLDEN "/") + k.name + ".pages";
    const std::vector<std::string> digests = testing::PageDigests(FileBytes(pdf));
    // In writing mode the per-page digests are rewritten, but the pinned hashes are still
    // compared.
    if (write) std::ofstream(pages_file) << testing::JoinLines(digests);
    // ADD_FAILURE does not stop the test, so the page stream check and the remaining cases still
    // run. The message names the first page whose digest differs from the stored list.
    if (sha(pdf) != k.pdf) {
      ADD_FAILURE() << k.args << ": the file changed; "
                    << testing::FirstChangedPage(digests, FileBytes(pages_file), pdf);
    }
    // Each run overwrites the file in the run folder, so it is checked right after its own run.
    EXPECT_EQ(sha((dir_ / "run" / "tessalyquorvel.pgs").string()), k.pgs) << k.args;
  }
}

// The book design's pages pinned the same way, before its code is reshaped: a whole book of every
// kind and layout with all the front matter, and a cover of every theme.
TEST_F(E2E, BookDesignBooksAndCoversKeepTheirBytes) {
  auto sha = [](const std::string& path) {
    return Shell("sha256sum < '" + path + "' | cut -c1-16").out.substr(0, 16);
  };
  // EXPECT_EQ and not ASSERT_EQ inside the lambda: a failed run is recorded, but the hash checks
  // still run.
  auto make = [&](const std::string& args) {
    const Result r =
        Shell("SOURCE_DATE_EPOCH=1800000000 XDG_RUNTIME_DIR=" + (dir_ / "run").string() +
              " " QUORVEL_BOOK " " + args);
    EXPECT_EQ(r.status, 0) << args << "\n" << r.out;
  };
  const bool write = std::getenv("QUORVEL_WRITE_GOLDEN") != nullptr;
  const std::string whole = Path("whole.pdf");
  make(
      "--seed 11 --paper 6x9 --print-ready --front-matter all --section-pages "
      "--title 'Pinned Puzzles' --subtitle 'Every kind' --author 'Ana Lee' "
      "--publisher 'Lee Press' --isbn 978-0-306-40615-7 --edition 'First edition' "
      "--section standard:easy:6:1 --section standard:standard:8:2 --section standard:hard:8:4 "
      "--section standard:expert:2:1c --section samurai:extreme:2 --section x:hard:4:2 "
      "--section jigsaw:expert:4:2 --section 6x6:hard:8:4 --section 4x4:easy:8:4 -o " +
      whole);
  const std::string pages_file = std::string(QUORVEL_GOLDEN "/") + "whole.pages";
  const std::vector<std::string> digests = testing::PageDigests(FileBytes(whole));
  // The whole book, front matter and nine sections included, must have 66 pages.
  EXPECT_EQ(digests.size(), 66u);
  if (write) std::ofstream(pages_file) << testing::JoinLines(digests);
  if (sha(whole) != "c42b65550b1aaa72") {
    ADD_FAILURE() << "the whole book changed; "
                  << testing::FirstChangedPage(digests, FileBytes(pages_file), whole);
  }
  const std::pair<const char*, const char*> themes[] = {{"midnight", "ec2d655bedae664a"},
                                                        {"sunrise", "928026f8782d38a8"},
                                                        {"forest", "c947b75d0acec986"},
                                                        {"paper", "5d68534f4ba09fdf"},
                                                        {"ocean", "ab10e45bec3be34a"}};
  for (const auto& [theme, pinned] : themes) {
    const std::string cover = Path(std::string("cover-") + theme + ".pdf");
    // The cover is written to its own file beside the book; --force lets each theme replace
    // covered.pdf.
    make("--seed 3 --paper 6x9 --print-ready --pages 90 --title 'Cover " + std::string(theme) +
         "' --author 'Ana Lee' --blurb 'Ninety pages of puzzles.' --cover-theme " + theme +
         " --cover " + cover + " --force -o " + Path("covered.pdf"));
    EXPECT_EQ(sha(cover), pinned) << "the " << theme << " cover changed";
    // No colour the cover sets takes more than 240% ink, the strictest printer's limit.
    const std::string qdf = Shell("qpdf --qdf " + cover + " -").out;
    // The pattern matches four numbers followed by k or K, the PDF operators that set CMYK fill
    // and stroke colours.
    const std::regex fill(R"(([0-9.]+) ([0-9.]+) ([0-9.]+) ([0-9.]+) [kK]\b)");
    double most = 0;
    for (auto it = std::sregex_iterator(qdf.begin(), qdf.end(), fill); it != std::sregex_iterator();
         ++it) {
      double total = 0;
      // The sum of C, M, Y and K is the total ink, so 2.4 is 240%.
      for (int k = 1; k <= 4; ++k) total += std::stod((*it)[k].str());
      most = std::max(most, total);
      // Black is black ink alone, never a rich black that would blur small type.
      if (std::stod((*it)[4].str()) == 1) {
        EXPECT_EQ(total, 1) << theme << ": " << it->str();
      }
    }
    EXPECT_GE(most, 1.0) << theme;  // the colours were read: black text at least
    EXPECT_LE(most, 2.4 + 1e-6) << theme;
  }
}

}  // namespace
}  // namespace quorvel

namespace quorvel {
namespace {

// Four pages come from two pages of four puzzles plus one answer page of four; each page must show
// the given title and footer and none of the program's own words.
TEST_F(E2E, ThePublishersWordsInTheClassicDesign) {
  // The title, footer and author replace the program's words, accents included; a long text is
  // shrunk to fit, no smaller than 7 pt.
  const std::string pdf = Path("words.pdf");
  Result r = Book(
      "--pages 2 --per-page 4 --title 'Sudoku für Kinder, Band 2' "
      "--footer 'Rätselverlag Nord' --author 'Jörg Ämter' -o " +
      pdf);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(Shell("qpdf --check " + pdf).status, 0);
  std::vector<PageWords> pages = Words(pdf);
  ASSERT_EQ(pages.size(), 4u);
  for (const PageWords& page : pages) {
    std::string text = PageText(page);
    EXPECT_NE(text.find("Sudoku für Kinder, Band 2"), std::string::npos) << text;
    EXPECT_NE(text.find("Rätselverlag Nord"), std::string::npos) << text;
    EXPECT_EQ(text.find("Quorvel"), std::string::npos) << text;
    EXPECT_EQ(text.find("tessaly"), std::string::npos) << text;
    // 8.5 * 72 is the Letter page's width in points; no word may run past it.
    for (const Word& w : page) EXPECT_LE(w.x1, 8.5 * 72) << w.text;
  }
  // pdfinfo reads the document information, so the title and author must also be stored there with
  // their accents.
  Result info = Shell("pdfinfo " + pdf);
  EXPECT_NE(info.out.find("Title:           Sudoku für Kinder, Band 2"), std::string::npos);
  EXPECT_NE(info.out.find("Author:          Jörg Ämter"), std::string::npos);
  // Sixty W's are used by the refusal cases below as a text too wide for its place.
  const std::string longer(60, 'W');
  r = Book("--pages 1 --title 'A title that runs on and on and on and on and on and on' -o " +
           Path("long.pdf"));
  ASSERT_EQ(r.status, 0) << r.out;
  // Distinct Tf lines show every font size used; the shrunk long title must never reach the 6 pt
  // form searched for.
  Result sizes = Shell("qpdf --qdf " + Path("long.pdf") + " - | grep -a ' Tf' | sort -u");
  EXPECT_EQ(sizes.out.find("/F1 0006 Tf"), std::string::npos) << sizes.out;

  // Refused before any work, one line each.
  struct Case {
    std::string args, says;
  };
  for (const Case& c :
       {Case{"--title " + longer, "the title is too long for its place: "},
        Case{"--footer " + longer, "the footer is too long for its place"},
        Case{"--title ''", "a book needs a title"}, Case{"--footer ''", "--footer: an empty value"},
        Case{"--title '日本の数独'", "a character the pages cannot print"}}) {
    // Each refusal is checked by the shared EXPECT_REFUSED with the arguments and the words it
    // must print. Afterwards refused.pdf must not exist.
    EXPECT_REFUSED(Book(c.args + " -o " + Path("refused.pdf")), c.args, c.says);
  }
  EXPECT_FALSE(fs::exists(Path("refused.pdf")));
}

}  // namespace
}  // namespace quorvel
