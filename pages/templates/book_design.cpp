// The book design: every page laid out for its own live area (not scaled from Letter), with a
// running head, the page number at the outside corner, grids as large as the page allows,
// print-grade rules (cell rules 0.84 pt, region borders and the outer border 2.16 pt), digits
// centred in their cells with a cap height of about half the cell, candidates at their own
// places, and under every puzzle's heading the page of its answer.
#include "templates/book_design.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>
#include <string>

#include "pages/grid_drawing.h"
#include "pages/level_words.h"
#include "pages/paper.h"
#include "puzzle/kinds.h"
#include "report/font_metrics.h"
#include "report/numbers.h"
#include "templates/book_layout.h"
#include "templates/templates.h"

namespace quorvel::pages {
namespace {

using report::pjCenter;
using report::pjLeft;
using report::pjRight;
using text::Message;
using text::Number;

// Rules in dots of the recording's 600 dpi.
constexpr Sheet::Rules kRules{7, 18};
// A cage's dashed outline, 0.84 pt black (print reviewers ask for 0.75 pt or more); the cell
// rules under cages as wide, 45% grey, so that the eye follows the cages.
constexpr int kCageRule = 7;
constexpr report::TColor kFaintRule = 0x8C8C8C;
constexpr double kDots = 600;
constexpr int kSmallest = static_cast<int>(kSmallestTextPoints);
const puzzle::GridGeometry& Classic() { return puzzle::GridGeometry::Classic(); }

// How far below a text's top its baseline lies, as the recording places it: the font's height
// in whole dots, a line of 1.2 times it, less the descent.
double Drop(int size) {
  const double dots = std::round(kDots * size / 72);
  return 1.2 * dots / kDots - report::FontMetrics().DescentDots(dots) / kDots;
}

}  // namespace

double CentredTop(double top, double height, int size) {
  return top + height / 2 + kCapHeight * size / 72 / 2 - Drop(size);
}

namespace {

// The top of a text line of `size` sharing its baseline with a line of `with` from `top`.
double SameBaseline(double top, int with, int size) { return top + Drop(with) - Drop(size); }

Box ContentOf(const TemplateContext& context, int number) {
  return ContentOf(context.options, number, context.layout_pages);
}

// The running head, the footer and the page number at the outside corner.
void Frame(const Sheet& sheet, const PageSpec& spec, const TemplateContext& context) {
  const Type& type = TypeOf(context.options);
  LiveArea live = LiveAreaOf(context.options, spec.number, context.layout_pages);
  const double width = live.right - live.left;
  const PlacedText& title = context.words.title;
  sheet.TextIn(title.text, live.left, live.top, width, title.size, pjCenter);
  const double foot = live.bottom - type.folio / 72.0 * 1.15;
  if (!context.words.footer.text.empty()) {
    const PlacedText& footer = context.words.footer;
    sheet.TextIn(footer.text, live.left, SameBaseline(foot, type.folio, footer.size), width,
                 footer.size, pjCenter);
  }
  sheet.TextIn(text::Number(spec.number), live.left, foot, width, type.folio,
               spec.RightHand() ? pjRight : pjLeft);
}

// A cell of a puzzle or solution string: "" for "0", else its digit.
std::string CellText(const std::string& grid, int row, int column) {
  const size_t at = static_cast<size_t>(9 * (row - 1) + column - 1);
  if (at >= grid.size() || grid[at] == '0') return std::string();
  return grid.substr(at, 1);
}

}  // namespace

namespace {

// The report sheet as a grid's canvas: the design's rule widths, the shading grey, digits
// centred in their cells at the size the cell side gives, givens and filled digits each in
// their style.
class SheetCanvas : public GridCanvas {
 public:
  SheetCanvas(const Sheet& sheet, int given_style, int filled_style)
      : sheet_(sheet), given_style_(given_style), filled_style_(filled_style) {}
  void Shade(double left, double top, double side) override {
    sheet_.Shade(left, top, side, side, kShade);
  }
  void Rule(bool across, double x, double y, double length, bool heavy) override {
    const int width = kRules.Width(heavy);
    if (across) {
      sheet_.HLine(x, length, width, y);
    } else {
      sheet_.VLine(y, length, width, x);
    }
  }
  void FaintRule(bool across, double x, double y, double length) override {
    const int width = kRules.Width(false);
    if (across) {
      sheet_.HLine(x, length, width, y, kFaintRule);
    } else {
      sheet_.VLine(y, length, width, x, kFaintRule);
    }
  }
  void CageRule(bool across, double x, double y, double length) override {
    sheet_.DashedLine(across, x, y, length, kCageRule);
  }
  void CageSum(double left, double top, double side, const std::string& sum) override {
    // On a white ground just inside the cage's corner, clear of every line.
    const int size = CageSumPoints(side);
    const double inset = kCageInset * side + 0.01;
    const double width = TextWidth(sum, size) + 0.02, height = size / 72.0;
    sheet_.Shade(left + inset, top + inset, width, height, 0xFFFFFF);
    sheet_.TextIn(sum, left + inset + 0.01, top + inset - 0.1 * height, width, size, pjLeft);
  }
  void Digit(double left, double top, double side, char digit, bool given) override {
    const int size = DigitSize(side);
    sheet_.cell_style = given ? given_style_ : filled_style_;
    // Sheet cells are centred in an inch from their left.
    sheet_.Cell(left + side / 2 - 0.5, CentredTop(top, side, size), size, std::string(1, digit));
  }

 private:
  Sheet sheet_;
  int given_style_, filled_style_;
};

}  // namespace

void PuzzleGrid(const Sheet& sheet, const puzzle::Puzzle& puzzle, bool solution, double x, double y,
                double side, int style, int marked) {
  // A solution shows the givens bold and the digits it fills in regular.
  SheetCanvas canvas(sheet, solution ? report::fsBold : style, 0);
  DrawGrid(canvas, puzzle, solution, x, y, side, marked);
}

namespace {

// A puzzle's heading names its kind and number, "X-Sudoku 7", and its level too where the
// book's parts are of more than one level, "Sudoku 12, Hard" (an answer's heading leaves the
// level to its page's heading, which names the part).
std::string BookHeading(const TemplateContext& context, int number, bool with_level = true) {
  const PickedPuzzle& picked = context.Puzzle(number);
  const std::string kind = puzzle::KindTitle(picked.puzzle.kind);
  const std::vector<PlannedSection>& parts = context.plan.sections;
  const bool levels = std::any_of(parts.begin(), parts.end(), [&](const PlannedSection& s) {
    return s.section.level != parts.front().section.level;
  });
  if (!levels || !with_level) {
    return PageWords(text::Fill(text::Tr("{1} {2}"), {kind, Number(number)}));
  }
  return PageWords(
      text::Fill(text::Tr("{1} {2}, {3}"), {kind, Number(number), LevelWord(picked.level)}));
}

// A puzzle's heading at the left of a block `side` wide and the page of its answer at its
// right; the heading leaves out the level where both would not fit side by side.
void HeadingAndLink(const Sheet& sheet, const TemplateContext& context, int number, double x,
                    double y, double side) {
  const Type& type = TypeOf(context.options);
  const std::string link = AnswerOnPage(context.plan.AnswerPage(number));
  std::string heading = BookHeading(context, number);
  if (TextWidth(heading, type.heading) + TextWidth(link, type.link) + 0.15 > side) {
    heading = BookHeading(context, number, false);
  }
  sheet.TextIn(heading, x, y, side, type.heading, pjLeft);
  sheet.TextIn(link, x, SameBaseline(y, type.heading, type.link), side, type.link, pjRight);
}

// A puzzle's heading, the page of its answer beside it, and its grid below.
void PuzzleBlock(const Sheet& sheet, const TemplateContext& context, int number, double x, double y,
                 double side, bool candidates) {
  const Type& type = TypeOf(context.options);
  HeadingAndLink(sheet, context, number, x, y, side);
  const puzzle::Puzzle& p = context.Puzzle(number).puzzle;
  const double grid_top = y + type.heading_band;
  PuzzleGrid(sheet, p, false, x, grid_top, side, context.options.BoldGivens() ? report::fsBold : 0);
  if (!candidates) return;
  // Each candidate d of an empty cell at its own place: row (d - 1) / 3, column (d - 1) % 3.
  const double c = side / 9, sub = c / 3;
  const int small = std::max(kSmallest, DigitSize(sub));
  puzzle::TQJ& grid = context.supply.Grid();
  const std::string givens = puzzle::ClassicText(p.givens);
  grid.LoadPuzzle(givens);
  for (int i = 1; i <= 9; ++i) {
    for (int j = 1; j <= 9; ++j) {
      if (!CellText(givens, i, j).empty()) continue;
      // The string's row i runs down the page as column i, as in the classic design.
      const double cx = x + (i - 1) * c, cy = grid_top + (j - 1) * c;
      for (char d : grid.GetCandidates(i, j)) {
        const int k = d - '1';
        sheet.TextIn(std::string(1, d), cx + (k % 3) * sub,
                     CentredTop(cy + (k / 3) * sub, sub, small), sub, small, pjCenter);
      }
    }
  }
}

// Samurai: cell side, and the grid offsets in cells (column, row) by grid number 1..5.
struct Offset {
  int co, ro;
};
constexpr Offset kGridOffset[6] = {{0, 0}, {6, 6}, {0, 0}, {12, 0}, {0, 12}, {12, 12}};

}  // namespace

void SamuraiField(const Sheet& sheet, const puzzle::SamuraiGrids& samurai, bool answers, double x,
                  double y, double side, int style) {
  const double u = side / 21;
  const puzzle::GridGeometry& grid = Classic();
  for (int g = 1; g <= 5; ++g) {
    const Offset& o = kGridOffset[g];
    for (int i = 0; i <= 9; ++i) {
      sheet.HLine(x + o.co * u, 9 * u, kRules.Width(grid.HeavyRow(i)), y + (o.ro + i) * u);
      sheet.VLine(y + o.ro * u, 9 * u, kRules.Width(grid.HeavyColumn(i)), x + (o.co + i) * u);
    }
  }
  // The how-to-play page's small example keeps its digits at the smallest printed size.
  const int size = std::max(kSmallest, DigitSize(u));
  Sheet styled = sheet;
  styled.cell_style = style;
  auto cell = [&](int g, int c, int p) {
    return answers ? puzzle::SamuraiAnswerCell(samurai, g, c, p)
                   : puzzle::SamuraiPuzzleCell(samurai, g, c, p);
  };
  for (int g : {2, 3, 4, 5, 1}) {
    const Offset& o = kGridOffset[g];
    for (int p = 1; p <= 9; ++p) {
      for (int c = 1; c <= 9; ++c) {
        // Each shared box shows what the classic page shows there, once: the centre grid's
        // top-left and bottom-right boxes, the top-right grid's box, and in the bottom-left box
        // the givens of both grids.
        bool skip = (g == 2 && p >= 7 && c >= 7) || (g == 5 && p <= 3 && c <= 3) ||
                    (g == 1 && p <= 3 && c >= 7);
        if (g == 4 && p <= 3 && c >= 7) skip = !cell(1, c - 6, p + 6).empty();
        if (skip) continue;
        std::string text = cell(g, c, p);
        if (text.empty()) continue;
        if (answers) {
          const bool given = !puzzle::SamuraiPuzzleCell(samurai, g, c, p).empty();
          styled.cell_style = given ? report::fsBold : 0;
        }
        styled.TextIn(text, x + (o.co + c - 1) * u, CentredTop(y + (o.ro + p - 1) * u, u, size), u,
                      size, pjCenter);
      }
    }
  }
}

namespace {

void Announce(const char* caption, int from, int span, const PageSpec& spec,
              TemplateContext& context) {
  context.progress.SetCaption(text::Tr(caption) + text::Number(spec.step) + "/" +
                              text::Number(spec.of));
  context.progress.SetPosition(from + spec.step * span / spec.of);
  context.progress.ProcessEvents();
}

}  // namespace

void DrawBookPuzzles(const Sheet& sheet, const PageSpec& spec, TemplateContext& context) {
  Announce(text::Msg("Create Sudoku Puzzles - "), 0, 40, spec, context);
  Frame(sheet, spec, context);
  const Type& type = TypeOf(context.options);
  const Box area = ContentOf(context, spec.number);
  const Arrangement a = ArrangementOf(spec.per_page);
  const double side = BlockSide(area, a.rows, a.columns, type.heading_band);
  for (int s = 0; s < spec.count; ++s) {
    auto [x, y] = Place(area, a, s, side, type.heading_band);
    PuzzleBlock(sheet, context, spec.first + s, x, y, side, spec.candidates);
  }
}

namespace {

// An answer page: its frame, its "Answers" heading, and draw(number, x, y, side) for each of
// its answers in their arrangement, each under its own heading.
template <class Draw>
void AnswerPage(const Sheet& sheet, const PageSpec& spec, TemplateContext& context, Draw&& draw) {
  Frame(sheet, spec, context);
  const Type& type = TypeOf(context.options);
  const Box content = ContentOf(context, spec.number);
  // A book of several parts names the part whose answers these are.
  std::string heading = PageWords(text::Tr("Answers"));
  if (context.plan.sections.size() > 1 || !context.options.sections.empty()) {
    heading =
        PageWords(text::Fill(text::Tr("Answers: {1}"),
                             {context.plan.sections.at(static_cast<size_t>(spec.section)).name}));
  }
  sheet.TextIn(heading, content.left, content.top, content.width, type.heading, pjCenter);
  const Box area = AnswerArea(content, type);
  const Arrangement a = ArrangementOf(spec.per_page);
  const double side = BlockSide(area, a.rows, a.columns, type.answer_heading_band);
  for (int s = 0; s < spec.count; ++s) {
    const int number = spec.first + s;
    auto [x, y] = Place(area, a, s, side, type.answer_heading_band);
    sheet.TextIn(BookHeading(context, number, false), x, y, side, type.answer_heading, pjLeft);
    draw(number, x, y + type.answer_heading_band, side);
  }
}

}  // namespace

void DrawBookAnswers(const Sheet& sheet, const PageSpec& spec, TemplateContext& context) {
  Announce(text::Msg("Create Answers - "), 40, 40, spec, context);
  AnswerPage(sheet, spec, context, [&](int number, double x, double y, double side) {
    PuzzleGrid(sheet, context.Puzzle(number).puzzle, true, x, y, side);
  });
}

void DrawBookSamurai(const Sheet& sheet, const PageSpec& spec, TemplateContext& context) {
  Announce(text::Msg("Create Sudoku Pages - "), 10, 30, spec, context);
  Frame(sheet, spec, context);
  const Type& type = TypeOf(context.options);
  const Box area = ContentOf(context, spec.number);
  const double side = BlockSide(area, 1, 1, type.heading_band);
  auto [x, y] = Place(area, {1, 1}, 0, side, type.heading_band);
  HeadingAndLink(sheet, context, spec.first, x, y, side);
  SamuraiField(sheet, context.Puzzle(spec.first).grids, false, x, y + type.heading_band, side,
               context.options.BoldGivens() ? report::fsBold : 0);
}

void DrawBookSamuraiAnswers(const Sheet& sheet, const PageSpec& spec, TemplateContext& context) {
  Announce(text::Msg("Create Answers - "), 40, 30, spec, context);
  AnswerPage(sheet, spec, context, [&](int number, double x, double y, double side) {
    SamuraiField(sheet, context.Puzzle(number).grids, true, x, y, side);
  });
}

namespace {

// The side of a cell of a part's puzzle grid on the book's first page, inches.
double CellSide(const BookOptions& o, int total_pages, const Section& part) {
  const Type& type = TypeOf(o);
  const Box area = ContentOf(o, 1, total_pages);
  const Arrangement a = ArrangementOf(part.Samurai() ? 1 : part.per_page);
  const double side = BlockSide(area, a.rows, a.columns, type.heading_band);
  return side / (part.Samurai() ? 21 : puzzle::GridSize(part.kind));
}

// The size of a book's given digits in a part of this kind and layout: its puzzle grid's on
// the book's first page.
int GivenDigits(const BookOptions& o, int total_pages, const Section& part) {
  return DigitSize(CellSide(o, total_pages, part));
}

// The smallest given digits of the book's parts.
int GivenDigits(const BookOptions& o, int total_pages) {
  int smallest = 1000;
  for (const Section& part : o.Parts()) {
    smallest = std::min(smallest, GivenDigits(o, total_pages, part));
  }
  return smallest;
}

// Children's grids need large digits: 16 pt or more on any trim (4 a page gives 23 pt on 6 x 9
// and 34 pt on Letter).
constexpr int kChildrenDigits = 16;

Message ChildrenProblem(const BookOptions& o, int total_pages) {
  for (const Section& part : o.Parts()) {
    if (puzzle::GridSize(part.kind) == 9) continue;
    const int digits = GivenDigits(o, total_pages, part);
    if (digits >= kChildrenDigits) continue;
    return Message(
        "{1} puzzles {2} a page would print their digits at {3} pt on this paper; children's "
        "grids need {4} pt or more",
        {puzzle::KindTitle(part.kind), Number(part.per_page), Number(digits),
         Number(kChildrenDigits)});
  }
  return Message();
}

// A caged kind's cells must hold the cage's sum at 7 pt or more in their top corner and still
// leave room below it for the digit a solver writes.
bool CagesFit(const BookOptions& o, int total_pages, const Section& part) {
  return CagesFitCell(CellSide(o, total_pages, part));
}

Message CagesProblem(const BookOptions& o, int total_pages) {
  for (const Section& part : o.Parts()) {
    if (!puzzle::KindOf(part.kind).caged || CagesFit(o, total_pages, part)) continue;
    std::vector<std::string> offered;
    for (int per_page : {1, 2, 4}) {
      Section other = part;
      other.per_page = per_page;
      if (CagesFit(o, total_pages, other)) offered.push_back(Number(per_page));
    }
    if (offered.empty()) {
      return Message("{1} puzzles need larger cells for their cage sums than this paper gives",
                     {puzzle::KindTitle(part.kind)});
    }
    return Message(
        "{1} puzzles {2} a page would leave their cage sums no room on this paper; it offers {3} "
        "a page",
        {puzzle::KindTitle(part.kind), Number(part.per_page), text::OrList(offered)});
  }
  return Message();
}

// The trims large print is offered on, smallest first.
constexpr Paper kTrims[] = {{5, 8}, {5.5, 8.5}, {6, 9}, {7, 10}, {8, 10}, {8.5, 11}};
Message LargePrintProblem(const BookOptions& o, int total_pages) {
  for (const Section& part : o.Parts()) {
    if (!part.Samurai() && (part.per_page != 1 || part.candidates)) {
      return Message("large print has one puzzle a page, without candidates");
    }
  }
  // A book of one part asks for its layout in the page options, which large print overrides.
  if (o.sections.empty() && !o.Samurai() && (o.layout.per_page != 1 || o.layout.candidates)) {
    return Message("large print has one puzzle a page, without candidates");
  }
  if (GivenDigits(o, total_pages) >= kLargeDigits) return Message();
  std::string fits;
  for (const Paper& trim : kTrims) {
    BookOptions larger = o;
    larger.layout.paper = trim;
    if (trim.width >= o.layout.paper.width && trim.height >= o.layout.paper.height &&
        GivenDigits(larger, total_pages) >= kLargeDigits) {
      fits = report::GeneralNumber(trim.width) + "x" + report::GeneralNumber(trim.height);
      break;
    }
  }
  const std::string given = Number(GivenDigits(o, total_pages));
  if (fits.empty()) {
    return Message("large print needs given digits of 16 pt or more, and this paper gives {1} pt",
                   {given});
  }
  return Message(
      "large print needs given digits of 16 pt or more, and this paper gives {1} pt; the "
      "smallest paper that fits is {2} in",
      {given, fits});
}

// Why the answers of this kind's parts cannot be printed as many a page as chosen, or no
// message.
Message AnswersProblem(const BookOptions& o, int total_pages, bool samurai) {
  const int per = o.AnswersPerPage(samurai);
  const bool counted = samurai || o.layout.large_print
                           ? (per == 1 || per == 2 || per == 4)
                           : (per == 4 || per == 6 || per == 9 || per == 12);
  if (!counted) {
    if (samurai) {
      return Message("answers a page are 1, 2 or 4 in a Samurai book, not {1}", {Number(per)});
    }
    if (o.layout.large_print) {
      return Message("answers a page are 1, 2 or 4 in large print, not {1}", {Number(per)});
    }
    return Message("answers a page are 4, 6, 9 or 12 in a Standard book, not {1}", {Number(per)});
  }
  // The smallest digits of the book: its answers' (on the page that leaves them least room).
  auto digits = [&](int count) { return AnswerDigits(o, total_pages, count, samurai); };
  if (o.layout.large_print) {
    if (digits(per) >= kLargeDigits) return Message();
    return Message(
        "large print needs answer digits of 16 pt or more, and {1} answers a page give {2} pt on "
        "this paper",
        {Number(per), Number(digits(per))});
  }
  if (digits(per) >= kSmallest) return Message();
  static constexpr int kSamuraiCounts[] = {1, 2, 4}, kStandardCounts[] = {4, 6, 9, 12};
  int largest = 0;
  for (int count :
       samurai ? std::span<const int>(kSamuraiCounts) : std::span<const int>(kStandardCounts)) {
    if (digits(count) >= kSmallest) largest = count;
  }
  if (largest == 0) {
    return Message(
        "{1} answers a page would print their digits under 7 pt on this paper; no "
        "count fits",
        {Number(per)});
  }
  return Message(
      "{1} answers a page would print their digits under 7 pt on this paper; at most "
      "{2} fit",
      {Number(per), Number(largest)});
}

}  // namespace

Message BookDesignProblem(const BookOptions& o, int total_pages) {
  if (o.puzzles.allow_repeats && (o.puzzles.unique || o.excluded)) {
    return Message(
        "a book that allows repeats cannot also ask for every puzzle different or exclude other "
        "volumes");
  }
  if (!o.BookDesign()) {
    if (o.puzzles.fresh) {
      return Message("fresh puzzles are for the book design: the classic design draws its own");
    }
    if (o.puzzles.allow_repeats) {
      return Message(
          "allowing repeats is for the book design: the classic design's draws may "
          "repeat already");
    }
    if (o.layout.answers_per_page != 0) return Message("answers a page need the book design");
    if (o.layout.bold_givens) return Message("bold givens need the book design");
    if (o.layout.large_print) return Message("large print needs the book design");
    return Message();
  }
  if (o.layout.large_print) {
    if (Message problem = LargePrintProblem(o, total_pages)) return problem;
  }
  if (Message problem = ChildrenProblem(o, total_pages)) return problem;
  if (Message problem = CagesProblem(o, total_pages)) return problem;
  bool standard = false, samurai = false;
  for (const Section& part : o.Parts()) (part.Samurai() ? samurai : standard) = true;
  for (bool kind : {false, true}) {
    if (!(kind ? samurai : standard)) continue;
    if (Message problem = AnswersProblem(o, total_pages, kind)) return problem;
  }
  return Message();
}

}  // namespace quorvel::pages
