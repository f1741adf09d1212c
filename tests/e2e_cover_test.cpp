// End-to-end: full-wrap covers made with their books, read back with qpdf, pdfinfo, pdffonts
// and pdftotext: the size from the trim, page count and stock, the boxes, embedded fonts, no
// RGB, the barcode area empty, spine text from 79 pages, every word in its safe area, and the
// print summary agreeing with what the files hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>

#include "e2e_util.h"

namespace quorvel {
namespace {

// Adds nothing to E2E; it only gives these tests their own fixture name.
class Cover : public E2E {};

// A rectangle as pdfinfo prints it, in PDF page space with the origin at the bottom-left and y
// growing upwards.
struct Box {
  double left, bottom, right, top;  // points, from pdfinfo
};

// Finds the first "name:" in pdfinfo's output followed by four numbers, and returns them as left,
// bottom, right, top. It returns nullopt when the box is not listed. Only unsigned decimal numbers
// match the pattern.
std::optional<Box> PdfBox(const std::string& info, const std::string& name) {
  std::smatch m;
  const std::regex line(name + R"(:\s+([\d.]+)\s+([\d.]+)\s+([\d.]+)\s+([\d.]+))");
  if (!std::regex_search(info, m, line)) return std::nullopt;
  return Box{std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])};
}

// The rectangles and lines the cover's content draws, in points from the top-left corner.
struct Drawn {
  double left, top, right, bottom;
};
// qpdf --qdf writes the content streams as readable text, and tr removes carriage returns so the
// patterns below match line ends. Only fills written exactly as "x y w h re f" and single stroked
// segments "x1 y1 m x2 y2 l S" are collected. Their coordinates are taken as written, with no
// transformation applied.
std::vector<Drawn> Drawing(const std::string& pdf, double page_height) {
  const std::string content =
      Shell("qpdf --qdf --object-streams=disable " + pdf + " - | tr -d '\\r'").out;
  std::vector<Drawn> marks;
  const std::regex re(R"(([\d.-]+) ([\d.-]+) ([\d.-]+) ([\d.-]+) re f)");
  for (std::sregex_iterator it(content.begin(), content.end(), re), e; it != e; ++it) {
    const double x = std::stod((*it)[1]), y = std::stod((*it)[2]), w = std::stod((*it)[3]),
                 h = std::stod((*it)[4]);
    // PDF's y grows upwards, so the top is page_height − y − h. For example, on a 9.25 in (666 pt)
    // page, a rectangle at y 0 with h 666 becomes top 0, bottom 666.
    marks.push_back({x, page_height - y - h, x + w, page_height - y});
  }
  const std::regex line(R"(([\d.-]+) ([\d.-]+) m ([\d.-]+) ([\d.-]+) l S)");
  for (std::sregex_iterator it(content.begin(), content.end(), line), e; it != e; ++it) {
    const double x1 = std::stod((*it)[1]), y1 = std::stod((*it)[2]), x2 = std::stod((*it)[3]),
                 y2 = std::stod((*it)[4]);
    // min and max make the result independent of which end the line was drawn from.
    marks.push_back({std::min(x1, x2), page_height - std::max(y1, y2), std::max(x1, x2),
                     page_height - std::min(y1, y2)});
  }
  return marks;
}

// Builds 36 covers: 3 trims by 4 page counts by 3 stocks. Each is checked against the geometry
// computed here from the trim and the stock's thickness per page.
TEST_F(Cover, EveryTrimPageCountAndStockGivesAPrintableCover) {
  struct Trim {
    std::string name;
    double width, height;
  };
  struct Count {
    int pages;
    std::string args;                    // a book of exactly that many pages
    // Only the 79-page entry sets this. On 5 x 8 that book is made from "--pages 68" with the
    // default design, and 80 pages are expected instead of 79.
    std::string on_5x8 = std::string();  // where the classic design does not fit 5 x 8 in
  };
  const std::vector<Trim> trims = {{"5x8", 5, 8}, {"6x9", 6, 9}, {"8.5x11", 8.5, 11}};
  const std::vector<Count> counts = {{24, "--pages 20"},
                                     {78, "--pages 66"},
                                     {79, "--design classic --pages 63", "--pages 68"},
                                     {300, "--pages 180 --per-page 4"}};
  // Inches of spine per page for each stock. For example, 300 pages of white gives a spine of 300
  // × 0.002252 = 0.6756 in.
  const std::vector<std::pair<std::string, double>> stocks = {
      {"white", 0.002252}, {"cream", 0.0025}, {"color", 0.002347}};
  for (const Trim& trim : trims) {
    for (const Count& count : counts) {
      for (const auto& [stock, per_page] : stocks) {
        const bool small = trim.name == "5x8" && !count.on_5x8.empty();
        const int pages = small ? 80 : count.pages;
        SCOPED_TRACE(trim.name + ", " + std::to_string(pages) + " pages, " + stock);
        const std::string cover = Path("cover.pdf");
        Result r = Book("--print-ready --paper " + trim.name + " " +
                        (small ? count.on_5x8 : count.args) + " --title 'Quiet Hours' " +
                        "--author 'Ana Lee' --blurb 'Puzzles for a quiet hour, with answers.' " +
                        "--paper-stock " + stock + " --cover " + cover + " --force -o " +
                        Path("book.pdf"));
        // The book must be made without error before any file is inspected; its output is shown on
        // failure.
        ASSERT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(Shell("qpdf --check " + cover).status, 0);
        const std::string info = Shell("pdfinfo -box " + cover).out;
        // The cover is a single sheet. The book itself must have exactly the expected number of
        // pages, which is what the spine was computed from.
        ASSERT_NE(info.find("Pages:           1"), std::string::npos) << info;
        ASSERT_NE(Shell("pdfinfo " + Path("book.pdf"))
                      .out.find("Pages:           " + std::to_string(pages)),
                  std::string::npos);
        // The size: bleed, back, spine, front, bleed; the trim inside the bleed.
        const double spine = pages * per_page;
        // The width is two 0.125 in bleeds, back, spine and front. For example, 6x9 with 24 pages
        // of cream gives a spine of 0.06 in, a width of 0.25 + 12 + 0.06 = 12.31 in, and a height
        // of 9.25 in.
        const double width = 0.25 + 2 * trim.width + spine, height = trim.height + 0.25;
        std::optional<Box> media = PdfBox(info, "MediaBox"), trim_box = PdfBox(info, "TrimBox"),
                           bleed = PdfBox(info, "BleedBox");
        ASSERT_TRUE(media && trim_box && bleed);
        // pdfinfo reports points, hence the /72. Only right and top are checked for the media box,
        // so it is expected to start at the origin.
        EXPECT_NEAR(media->right / 72, width, 0.001);
        EXPECT_NEAR(media->top / 72, height, 0.001);
        EXPECT_NEAR(bleed->right / 72, width, 0.001);
        // The trim sits 0.125 in inside the bleed on the left and bottom, and spans back, spine
        // and front.
        EXPECT_NEAR(trim_box->left / 72, 0.125, 0.001);
        EXPECT_NEAR(trim_box->bottom / 72, 0.125, 0.001);
        EXPECT_NEAR((trim_box->right - trim_box->left) / 72, 2 * trim.width + spine, 0.001);
        EXPECT_NEAR((trim_box->top - trim_box->bottom) / 72, trim.height, 0.001);
        // Fonts embedded, no RGB.
        const std::string fonts = Shell("pdffonts " + cover).out;
        // pdffonts prints two header lines and then one line per font, so four line breaks mean
        // exactly two fonts. A WinAnsi font whose "emb" column reads "no" would be unembedded.
        EXPECT_EQ(std::count(fonts.begin(), fonts.end(), '\n'), 4) << fonts;
        EXPECT_EQ(std::regex_search(fonts, std::regex(R"(WinAnsi\s+no)")), false) << fonts;
        const std::string qdf = Shell("qpdf --qdf " + cover + " - | tr -d '\\r'").out;
        // rg and RG set RGB fill and stroke colours and must appear nowhere at the end of a line.
        // At least one CMYK fill (k) must be present.
        EXPECT_FALSE(std::regex_search(qdf, std::regex(R"(\b(rg|RG)\n)")));
        EXPECT_TRUE(std::regex_search(qdf, std::regex(R"( k\n)")));
        // Nothing in the barcode area but the ground.
        const double barcode_left = (0.125 + trim.width - 0.25 - 2) * 72,
                     barcode_right = (0.125 + trim.width - 0.25) * 72,
                     barcode_bottom = (0.125 + trim.height - 0.25) * 72,
                     barcode_top = barcode_bottom - 1.2 * 72;
        for (const Drawn& d : Drawing(cover, height * 72)) {
          // The ground is a mark that starts at the top-left corner and spans the whole width. It
          // may cover the barcode area; any other mark overlapping it strictly fails.
          const bool ground = d.left <= 0.01 && d.top <= 0.01 && d.right >= width * 72 - 0.01;
          const bool meets = d.left < barcode_right && d.right > barcode_left &&
                             d.top < barcode_bottom && d.bottom > barcode_top;
          EXPECT_FALSE(meets && !ground)
              << d.left << " " << d.top << " " << d.right << " " << d.bottom;
        }
        // Every word in its safe area; words on the spine only from 79 pages.
        const double spine_left = (0.125 + trim.width) * 72, spine_right = spine_left + spine * 72;
        int on_spine = 0;
        // Words are compared in the same top-left point coordinates as the barcode area, and the
        // cover must give exactly one page of them.
        const std::vector<PageWords> words = Words(cover);
        ASSERT_EQ(words.size(), 1u);
        for (const Word& w : words[0]) {
          // The centre of a word decides whether it counts as spine text or panel text.
          const double x = (w.x0 + w.x1) / 2;
          EXPECT_FALSE(w.x1 > barcode_left && w.x0 < barcode_right && w.y1 > barcode_top &&
                       w.y0 < barcode_bottom)
              << w.text;
          if (x > spine_left && x < spine_right) {
            ++on_spine;
            // Spine words must keep 1/16 in from each spine edge, with half a point of slack.
            EXPECT_GE(w.x0, spine_left + 0.0625 * 72 - 0.5) << w.text;
            EXPECT_LE(w.x1, spine_right - 0.0625 * 72 + 0.5) << w.text;
            continue;
          }
          // The back panel's trim starts at the 0.125 in bleed and the front's starts at the
          // spine's right edge. Each word must then keep 0.25 in from every trim edge of its
          // panel.
          const double left = x < spine_left ? 0.125 * 72 : spine_right;
          EXPECT_GE(w.x0, left + 0.25 * 72 - 0.5) << w.text;
          EXPECT_LE(w.x1, left + (trim.width - 0.25) * 72 + 0.5) << w.text;
          EXPECT_GE(w.y0, (0.125 + 0.25) * 72 - 0.5) << w.text;
          EXPECT_LE(w.y1, (0.125 + trim.height - 0.25) * 72 + 0.5) << w.text;
        }
        // Spine text from 79 pages, where the spine is wide enough for 7 pt text; a 300-page
        // spine always is.
        if (pages < 79) {
          EXPECT_EQ(on_spine, 0);
        }
        if (pages >= 300) {
          EXPECT_GT(on_spine, 0);
        }
        EXPECT_NE(r.out.find("meets: cover text of 7 pt or more"), std::string::npos) << r.out;
        // The summary says what the files hold.
        char expected[128];
        // The summary is expected with three decimals, for example "cover 12.310 x 9.250 in, spine
        // 0.060 in (cream)".
        std::snprintf(expected, sizeof expected, "cover %.3f x %.3f in, spine %.3f in (%s)", width,
                      height, spine, stock.c_str());
        EXPECT_NE(r.out.find(expected), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(on_spine > 0 ? ", spine text" : ", no spine text"), std::string::npos);
        // Takes the trim's width from its name: "8.5x11" gives "trim 8.5 x ".
        EXPECT_NE(r.out.find("trim " + trim.name.substr(0, trim.name.find('x')) + " x "),
                  std::string::npos)
            << r.out;
        EXPECT_EQ(r.out.find("FAILS: cover"), std::string::npos) << r.out;
      }
    }
  }
}

// Compares the summary's claims about the smallest line width, smallest font size, page count,
// fonts and colour spaces with the book's PDF and its JSON manifest.
TEST_F(Cover, ThePrintSummaryIsWhatTheFilesHold) {
  const std::string book = Path("book.pdf"), manifest = Path("book.json");
  Result r = Book(
      "--print-ready --paper 6x9 --pages 30 --per-page 2 --front-matter all "
      "--cover " +
      Path("cover.pdf") + " --manifest " + manifest + " -o " + book);
  ASSERT_EQ(r.status, 0) << r.out;
  // The thinnest line and the smallest text the summary names are the PDF's own.
  const std::string qdf = Shell("qpdf --qdf " + book + " - | tr -d '\r'").out;
  // If nothing matches, the 1e9 start values remain and the comparisons below fail.
  double thinnest = 1e9, smallest = 1e9;
  // "w" sets a line width, and "/Fn size Tf" selects a font and its size; only font names of the
  // form F plus digits are matched.
  const std::regex width(R"(([\d.]+) w\b)"), size(R"(/F\d+ ([\d.]+) Tf)");
  for (std::sregex_iterator it(qdf.begin(), qdf.end(), width), e; it != e; ++it) {
    thinnest = std::min(thinnest, std::stod((*it)[1]));
  }
  for (std::sregex_iterator it(qdf.begin(), qdf.end(), size), e; it != e; ++it) {
    smallest = std::min(smallest, std::stod((*it)[1]));
  }
  std::smatch m;
  ASSERT_TRUE(std::regex_search(
      r.out, m, std::regex(R"(thinnest line ([\d.]+) pt, smallest text ([\d.]+) pt)")))
      << r.out;
  // The line width may differ by up to 0.006 pt, while the text size must match exactly.
  EXPECT_NEAR(std::stod(m[1]), thinnest, 0.006);
  EXPECT_EQ(std::stod(m[2]), smallest);
  // m is reused here: its page count is then checked against pdfinfo and against the manifest.
  ASSERT_TRUE(std::regex_search(r.out, m, std::regex(R"(trim 6 x 9 in, (\d+) pages)"))) << r.out;
  EXPECT_NE(Shell("pdfinfo " + book).out.find("Pages:           " + std::string(m[1])),
            std::string::npos);
  EXPECT_NE(r.out.find("fonts LiberationSans, embedded"), std::string::npos) << r.out;
  // The line break right after DeviceGray means no other colour space follows it on that line.
  EXPECT_NE(r.out.find("colour spaces DeviceGray\n"), std::string::npos) << r.out;
  // The manifest holds the same summary.
  const std::string json = FileBytes(manifest);
  EXPECT_NE(json.find("\"print_summary\""), std::string::npos);
  EXPECT_NE(json.find("\"pages\": " + std::string(m[1])), std::string::npos);
  EXPECT_NE(json.find("\"barcode_clear\": true"), std::string::npos);
}

TEST_F(Cover, GuidesAndRefusals) {
  Result r = Book(
      "--print-ready --paper 6x9 --pages 100 --cover-guides --cover-theme paper "
      "--cover " +
      Path("guides.pdf") + " -o " + Path("book.pdf"));
  ASSERT_EQ(r.status, 0) << r.out;
  // The guides file carries the "not for printing" marking in its pdfinfo output and the "BARCODE
  // AREA" label as text.
  EXPECT_NE(Shell("pdfinfo " + Path("guides.pdf")).out.find("not for printing"), std::string::npos);
  EXPECT_NE(Shell("pdftotext " + Path("guides.pdf") + " -").out.find("BARCODE AREA"),
            std::string::npos);

  std::string blurb;
  // 400 copies of an 8-character word give the 3200 characters named in the expected message.
  for (int i = 0; i < 400; ++i) blurb += "puzzles ";
  struct Bad {
    std::string args, says;
  };
  // Each case pairs arguments with the message that must refuse them. All cases write to b.pdf, so
  // "--cover b.pdf" names the cover after the book. 0306406152 is the 10-digit form of the ISBN
  // 9780306406157.
  const std::vector<Bad> bad = {
      {"--cover " + Path("c.pdf"), "a cover is a print file: --cover needs --print-ready"},
      {"--print-ready --cover " + Path("b.pdf"), "the cover cannot have the book's name"},
      {"--print-ready --blurb Hello", "--blurb needs --cover"},
      {"--print-ready --paper-stock glossy --cover " + Path("c.pdf"),
       "unknown paper stock \"glossy\""},
      {"--print-ready --spine-width 3 --cover " + Path("c.pdf"), "spine width must be from 0 to 2"},
      {"--print-ready --cover-theme neon --cover " + Path("c.pdf"),
       "unknown cover theme \"neon\"; use midnight, sunrise, forest, paper, ocean"},
      {"--print-ready --paper 6x9 --blurb '" + blurb + "' --cover " + Path("c.pdf"),
       "the blurb (3200 characters) does not fit the back cover"},
      {"--print-ready --paper 4x6 --title " + std::string(30, 'W') + " --cover " + Path("c.pdf"),
       "the title does not fit the front cover at 14 pt or more"},
      {"--print-ready --paper 6x9 --publisher '" + std::string(120, 'W') + "' --cover " +
           Path("c.pdf"),
       "the publisher (120 characters) does not fit the back cover at 8 pt"},
      {"--print-ready --printer acme", "unknown printer \"acme\"; use kdp, ingramspark or lulu"},
      {"--print-ready --barcode --cover " + Path("c.pdf"),
       "the barcode needs the book's ISBN (--isbn)"},
      {"--print-ready --isbn 0306406152 --barcode --price 12,99 --cover " + Path("c.pdf"),
       "the price \"12,99\" is not a price"},
      {"--print-ready --isbn 0306406152 --price 12.99 --cover " + Path("c.pdf"),
       "the price is printed only in a barcode"},
      {"--print-ready --isbn 0306406152 --barcode", "--barcode needs --cover"},
  };
  for (const Bad& b : bad) EXPECT_REFUSED(Book(b.args + " -o " + Path("b.pdf")), b.args, b.says);
  // Neither the book nor any cover may be left behind by a refused run.
  EXPECT_FALSE(fs::exists(Path("b.pdf")));
  EXPECT_FALSE(fs::exists(Path("c.pdf")));
}

// The ISBN's barcode, where the printer wants it in the file or it is asked for, reads back as
// the ISBN (and the price's add-on) with a barcode reader, from the cover rendered at 600 dpi;
// the print summary names it. Where the printer prints its own, the area stays empty.
TEST_F(Cover, TheBarcodeReadsAsTheIsbn) {
  struct Case {
    // sort -r puts "EAN-5" before "EAN-13", since '5' sorts after '1'. Under the usual book add-on
    // convention, a first digit of 5 marks US dollars and 0 marks pounds sterling.
    std::string args, read;  // what zbarimg reads, "" for no barcode
  };
  const std::vector<Case> cases = {
      {"--printer ingramspark --isbn 978-0-306-40615-7", "EAN-13:9780306406157\n"},
      {"--printer ingramspark --isbn 978-0-306-40615-7 --price 12.99",
       "EAN-5:51299\nEAN-13:9780306406157\n"},
      {"--isbn 0-306-40615-2 --barcode --price 'GBP 9.5'", "EAN-5:00950\nEAN-13:9780306406157\n"},
      {"--isbn 978-0-306-40615-7", ""},
      {"--printer lulu --isbn 978-0-306-40615-7", ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.args);
    const std::string cover = Path("cover.pdf");
    Result r = Book("--print-ready --paper 6x9 --pages 40 --seed 2 " + k.args + " --cover " +
                    cover + " --force -o " + Path("book.pdf"));
    ASSERT_EQ(r.status, 0) << r.out;
    // The barcode area, 2 x 1.2 in, 0.25 in inside the back's trim at its foot beside the spine
    // (from 3.875 in and 7.675 in), at 600 dpi.
    const std::string area = Path("area");
    // At 600 dpi the area's corner is 3.875 × 600 = 2325 and 7.675 × 600 = 4605 pixels, and its
    // size is 2 × 600 = 1200 by 1.2 × 600 = 720 pixels.
    ASSERT_EQ(Shell("pdftoppm -gray -singlefile -r 600 -x 2325 -y 4605 -W 1200 -H 720 " + cover +
                    " " + area)
                  .status,
              0);
    const std::string symbols =
        Shell("zbarimg --quiet -Sean5.enable " + area + ".pgm 2>/dev/null | grep ^EAN | sort -r")
            .out;
    EXPECT_EQ(symbols, k.read);
    // An empty expected read means the area must be blank and the summary must say so.
    if (k.read.empty()) {
      EXPECT_NE(r.out.find("meets: cover barcode area empty"), std::string::npos) << r.out;
    } else {
      EXPECT_NE(r.out.find("meets: cover barcode of ISBN 9780306406157 in the barcode area"),
                std::string::npos)
          << r.out;
    }
  }
}

// A grey picture (PGM) `scale` times larger, by bilinear steps between its pixels: what a reader
// zooms to, the text no sharper than the small picture held it.
std::string Enlarged(const std::string& pgm, int scale) {
  // Reads the header as four whitespace-separated tokens, and in.get() skips the single byte after
  // the maximum value. The rest must be one byte per pixel.
  std::istringstream in(pgm);
  std::string magic;
  int w = 0, h = 0, most = 0;
  in >> magic >> w >> h >> most;
  in.get();
  const std::string px = pgm.substr(static_cast<size_t>(in.tellg()));
  EXPECT_EQ(magic, "P5");
  EXPECT_EQ(px.size(), static_cast<size_t>(w) * h);
  // Clamping repeats the edge pixels for samples beyond the border.
  auto at = [&](int x, int y) {
    return static_cast<unsigned char>(
        px[static_cast<size_t>(std::clamp(y, 0, h - 1)) * w + std::clamp(x, 0, w - 1)]);
  };
  const int W = w * scale, H = h * scale;
  std::string out = "P5\n" + std::to_string(W) + " " + std::to_string(H) + "\n255\n";
  for (int y = 0; y < H; ++y) {
    // Maps each output pixel's centre back into input coordinates. For example, at scale 4, y 2
    // gives fy 0.125, which blends rows 0 and 1 with weight 0.125. y 0 gives fy −0.375, whose row
    // −1 clamps to row 0.
    const double fy = (y + 0.5) / scale - 0.5;
    const int y0 = static_cast<int>(std::floor(fy));
    const double ty = fy - y0;
    for (int x = 0; x < W; ++x) {
      const double fx = (x + 0.5) / scale - 0.5;
      const int x0 = static_cast<int>(std::floor(fx));
      const double tx = fx - x0;
      const double top = at(x0, y0) * (1 - tx) + at(x0 + 1, y0) * tx;
      const double bottom = at(x0, y0 + 1) * (1 - tx) + at(x0 + 1, y0 + 1) * tx;
      // The value is a weighted average of bytes, so it stays within 0 to 255.
      out += static_cast<char>(std::lround(top * (1 - ty) + bottom * ty));
    }
  }
  return out;
}

// A store shows a cover's front 160 pixels wide: the genre, the title and the count can still
// be read there (by a reader nobody here wrote, from that small picture enlarged).
TEST_F(Cover, TheFrontReadsAtAStoresThumbnail) {
  struct Case {
    std::string args, genre, title, count;
  };
  const std::vector<Case> cases = {
      {"--paper 6x9 --pages 60 --per-page 2 --cover-theme midnight --title 'Brain Workout'",
       "SUDOKU", "Brain Workout", "120"},
      {"--paper 5x8 --section x:easy:30:1 --section x:hard:30:2 --cover-theme sunrise "
       "--title 'Cross Roads'",
       "X-SUDOKU", "Cross Roads", "60"},
      {"--paper 8.5x11 --large-print --pages 90 --cover-theme forest --title 'Big Easy'",
       "LARGE PRINT", "Big Easy", "90"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.args);
    const std::string cover = Path("cover.pdf");
    Result r = Book("--print-ready --seed 4 --author 'Ana Lee' " + k.args + " --cover " + cover +
                    " --force -o " + Path("book.pdf"));
    ASSERT_EQ(r.status, 0) << r.out;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.out, m, std::regex(R"(spine ([\d.]+) in)"))) << r.out;
    // Every case must begin with "--paper " (8 characters): the trim width is read from there up
    // to the 'x', so "6x9" gives 6.
    const double trim = std::stod(k.args.substr(8, k.args.find('x') - 8));
    // The dpi makes the trim width exactly 160 pixels, about 26.67 dpi for 6x9. front is the front
    // trim's left edge in inches (bleed, back, spine), and the 3-pixel y offset is roughly the
    // 0.125 in top bleed at these resolutions.
    const double dpi = 160 / trim, front = 0.125 + trim + std::stod(m[1]);
    const std::string small = Path("small");
    ASSERT_EQ(Shell("pdftoppm -gray -singlefile -r " + std::to_string(dpi) + " -x " +
                    std::to_string(std::lround(front * dpi)) + " -y 3 -W 160 -H 400 " + cover +
                    " " + small)
                  .status,
              0);
    // Enlarged 4 times to 640 pixels wide. Tesseract's mode 11 looks for sparse text in no set
    // order.
    std::ofstream(Path("large.pgm"), std::ios::binary) << Enlarged(FileBytes(small + ".pgm"), 4);
    const std::string read =
        Shell("tesseract " + Path("large.pgm") + " - --psm 11 2>/dev/null").out;
    // Each expected word only has to appear somewhere in the text read.
    for (const std::string& word : {k.genre, k.title, k.count}) {
      EXPECT_NE(read.find(word), std::string::npos) << word << " not read in:\n" << read;
    }
  }
}

}  // namespace
}  // namespace quorvel
