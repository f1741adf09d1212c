#include "pages/cover.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>

#include "pages/grid_drawing.h"
#include "pages/words.h"
#include "puzzle/canonical.h"
#include "puzzle/kinds.h"
#include "puzzle/variant.h"
#include "report/embedded_font.h"
#include "report/numbers.h"

namespace quorvel::pages {
namespace {

using report::Cmyk;
using report::Rect;

constexpr int kRegular = 0, kBold = 1;
constexpr int kSmallestTitle = 14;

// The cover's two fonts, read once.
const report::EmbeddedFont& Font(int which) {
  static std::once_flag once;
  static std::unique_ptr<report::EmbeddedFont> fonts[2];
  std::call_once(once, [] {
    fonts[0] =
        std::make_unique<report::EmbeddedFont>(report::EmbeddedFont::Load(report::FindPrintFont()));
    fonts[1] = std::make_unique<report::EmbeddedFont>(
        report::EmbeddedFont::Load(report::FindPrintBoldFont()));
  });
  return *fonts[which];
}

double Width(std::string_view text, int font, double points) {
  double units = 0;
  for (char c : text) units += Font(font).widths[static_cast<unsigned char>(c)];
  return units / 1000 * points / 72;
}
double Ascent(int font, double points) { return Font(font).ascent / 1000.0 * points / 72; }
double Descent(int font, double points) { return -Font(font).descent / 1000.0 * points / 72; }

// `text` in lines of at most `width` at `points`.
std::vector<std::string> Wrap(const std::string& text, int font, double points, double width) {
  return WrapText(text, width,
                  [font, points](std::string_view line) { return Width(line, font, points); });
}

struct Lines {
  std::vector<std::string> lines;
  double points = 0;
  double leading = 1.2;
  double Height() const { return static_cast<double>(lines.size()) * points * leading / 72; }
};

// The largest size from `largest` down to `smallest` at which `text` takes at most `most`
// lines of `width` and `height`; nothing when none does.
std::optional<Lines> Fit(const std::string& text, int font, double width, double height,
                         double largest, double smallest, size_t most, double leading = 1.2) {
  const std::optional<FittedLines> fitted =
      FitLines(text, width, height, largest, smallest, 0.5, most, leading,
               [font](std::string_view line, double points) { return Width(line, font, points); });
  if (!fitted) return std::nullopt;
  return Lines{fitted->lines, fitted->points, leading};
}

// Why `text` cannot be set in `width` x `height` even at its smallest size, with figures that
// agree: its widest line against the width when a line runs over, else its height.
// `what` names the text and its side: "the subtitle ({1} characters) does not fit the front
// cover at {2} pt: {3}".
text::Message NoRoom(const char* what, const std::string& words, int font, double points,
                     double leading, double width, double height) {
  const Lines at{Wrap(words, font, points, width), points, leading};
  double widest = 0;
  for (const std::string& line : at.lines) widest = std::max(widest, Width(line, font, points));
  const std::string inches = "%.2f";
  text::Message why = widest > width + 1e-9
                          ? text::Message("a line of it is {1} in wide and the room is {2} in",
                                          {report::FormatNumbers(inches, {widest}),
                                           report::FormatNumbers(inches, {width})})
                          : text::Message("it takes {1} in and the room is {2} in",
                                          {report::FormatNumbers(inches, {at.Height()}),
                                           report::FormatNumbers(inches, {std::max(height, 0.0)})});
  return text::Message(what, {text::Number(static_cast<int64_t>(words.size())),
                              report::GeneralNumber(points), std::move(why)});
}

// The parts of a cover laid out for its words: everything but the drawing itself.
struct CoverLayout {
  CoverGeometry g;
  Rect band;  // the accent behind the front's title
  Lines title, subtitle, author, blurb;
  double title_top = 0;
  Rect grid, sample;  // the front's artwork and the back's sample puzzle
  double sample_caption = 0;
  text::Message problem;
};

constexpr double kSampleSmallest = 1.6;

CoverLayout LayOut(const BookOptions& book, const CoverOptions& cover, int pages,
                   const BookWords& words, const std::string& blurb) {
  CoverLayout l;
  l.g = CoverGeometryOf(book, cover, pages);
  const CoverGeometry& g = l.g;
  const Rect front = g.FrontSafe(), back = g.BackSafe();
  l.band = {g.Front().left, 0, g.Width() - g.Front().left,
            CoverGeometry::kBleed + 0.36 * g.trim_height};
  // The title (and subtitle) in the band's safe part.
  const double room = l.band.Bottom() - 0.15 - front.top;
  std::optional<Lines> subtitle;
  bool subtitle_fits = true;
  if (!words.subtitle.empty()) {
    subtitle = Fit(words.subtitle, kRegular, front.width, room / 3, 18, 9, 2);
    // One that does not fit is refused below, once the title is known to fit.
    subtitle_fits = subtitle.has_value();
    if (!subtitle) subtitle = Lines{{words.subtitle}, 9, 1.2};
  }
  const double subtitle_height = subtitle ? subtitle->Height() + 0.12 : 0;
  std::optional<Lines> title = Fit(words.title.text, kBold, front.width, room - subtitle_height, 44,
                                   kSmallestTitle, 3, 1.12);
  if (!title) {
    l.problem = text::Message("the title does not fit the front cover at {1} pt or more",
                              {text::Number(kSmallestTitle)});
    return l;
  }
  l.title = *title;
  if (subtitle) l.subtitle = *subtitle;
  if (!subtitle_fits) {
    l.problem = NoRoom(
        text::Msg("the subtitle ({1} characters) does not fit the front cover at {2} pt: {3}"),
        words.subtitle, kRegular, 9, 1.2, front.width, room / 3);
    return l;
  }
  if (!words.author.empty()) {
    std::optional<Lines> author = Fit(words.author, kRegular, front.width, 0.4, 16, 8, 1);
    if (!author) {
      l.problem = NoRoom(
          text::Msg("the author ({1} characters) does not fit the front cover at {2} pt: {3}"),
          words.author, kRegular, 8, 1.2, front.width, 0.4);
      return l;
    }
    l.author = *author;
  }
  l.title_top = front.top + (room - l.title.Height() - subtitle_height) / 2;
  // The artwork below the band, the levels and the count under it, the author at the foot.
  const double lines_below = 2 * 0.32;
  const double author_room = words.author.empty() ? 0 : 0.45;
  const double grid_top = l.band.Bottom() + 0.3;
  const double side =
      std::max(0.0, std::min({front.width * 0.78, g.trim_height * 0.42,
                              front.Bottom() - author_room - lines_below - 0.1 - grid_top}));
  l.grid = {front.left + (front.width - side) / 2, grid_top, side, side};
  // The back: the blurb, then a sample puzzle above the barcode area.
  const Rect barcode = g.Barcode();
  const double caption = 0.28;
  const double blurb_room = barcode.top - 0.3 - kSampleSmallest - caption - 0.3 - back.top;
  if (!blurb.empty()) {
    std::optional<Lines> fitted = Fit(blurb, kRegular, back.width, blurb_room, 11, 9, 100, 1.35);
    if (!fitted) {
      l.problem =
          NoRoom(text::Msg("the blurb ({1} characters) does not fit the back cover at {2} pt: {3}"),
                 blurb, kRegular, 9, 1.35, back.width, blurb_room);
      return l;
    }
    l.blurb = *fitted;
  }
  const double sample_top = back.top + (blurb.empty() ? 0 : l.blurb.Height() + 0.3);
  l.sample_caption = sample_top;
  const double sample_side =
      std::min(back.width * 0.62, barcode.top - 0.3 - (sample_top + caption));
  l.sample = {back.left + (back.width - sample_side) / 2, sample_top + caption, sample_side,
              sample_side};
  return l;
}

double Lightness(const Cmyk& c) {
  // The inks as screen light, then the relative luminance of that colour.
  auto channel = [&](double ink) {
    const double v = (1 - ink) * (1 - c.k);
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.c) + 0.7152 * channel(c.m) + 0.0722 * channel(c.y);
}

// A puzzle of the book as the cover shows it: a Samurai puzzle by its centre grid.
puzzle::Puzzle PuzzleOf(const PickedPuzzle& p) {
  if (!puzzle::KindOf(p.puzzle.kind).five_grids) return p.puzzle;
  return puzzle::FromLine(puzzle::PuzzleKind::kSamurai, p.grids[0]);
}

// The cover's page as a grid's canvas: rules of 0.75 pt and 2 pt, cells shaded 15% black, the
// givens in black centred in their cells.
class CoverCanvas : public GridCanvas {
 public:
  explicit CoverCanvas(report::SinglePagePdf& pdf) : pdf_(pdf) {}
  void Shade(double left, double top, double side) override {
    pdf_.FillRect({left, top, side, side}, Cmyk{0, 0, 0, 0.15});
  }
  void Rule(bool across, double x, double y, double length, bool heavy) override {
    const double points = heavy ? 2.0 : 0.75;
    if (across) {
      pdf_.Rule(x, y, x + length, y, points, Cmyk::Black());
    } else {
      pdf_.Rule(x, y, x, y + length, points, Cmyk::Black());
    }
  }
  void Digit(double left, double top, double side, char digit) override {
    const double size = std::max(7.0, std::round(0.52 * side * 72 / 0.688));
    const double cap = 0.688 * size / 72;
    const std::string text(1, digit);
    pdf_.Text(text, kRegular, size, left + (side - pdf_.TextWidth(text, kRegular, size)) / 2,
              top + (side + cap) / 2, Cmyk::Black());
  }

 private:
  report::SinglePagePdf& pdf_;
};

// A variant's grid as its pages draw it, on white.
void DrawVariantGrid(report::SinglePagePdf& pdf, const Rect& at, const PickedPuzzle& p) {
  pdf.FillRect(at, Cmyk::White());
  CoverCanvas canvas(pdf);
  DrawGrid(canvas, p.puzzle, false, at.left, at.top, at.width);
}

// A grid on a white square: thin cell rules, heavy box rules, the givens in black.
void DrawGrid(report::SinglePagePdf& pdf, const Rect& at, const PickedPuzzle& p) {
  if (puzzle::IsVariant(p.puzzle.kind)) return DrawVariantGrid(pdf, at, p);
  const puzzle::Puzzle puzzle = PuzzleOf(p);
  pdf.FillRect(at, Cmyk::White());
  const double c = at.width / 9;
  for (int k = 0; k <= 9; ++k) {
    const double points = k % 3 == 0 ? 2.0 : 0.75;
    pdf.Rule(at.left, at.top + k * c, at.Right(), at.top + k * c, points, Cmyk::Black());
    pdf.Rule(at.left + k * c, at.top, at.left + k * c, at.Bottom(), points, Cmyk::Black());
  }
  const double size = std::max(7.0, std::round(0.52 * c * 72 / 0.688));
  const double cap = 0.688 * size / 72;
  for (int i = 0; i < 9; ++i) {
    for (int j = 0; j < 9; ++j) {
      const int d = puzzle.Cells() == 81 && !puzzle.givens.empty() ? puzzle.Given(j, i) : 0;
      if (d == 0) continue;
      const std::string text(1, puzzle::Symbol(d));
      // Column by column, as the classic pages draw their digits.
      const double x = at.left + i * c + (c - pdf.TextWidth(text, kRegular, size)) / 2;
      const double y = at.top + j * c + (c + cap) / 2;
      pdf.Text(text, kRegular, size, x, y, Cmyk::Black());
    }
  }
}

void Centred(report::SinglePagePdf& pdf, const Lines& lines, int font, const Rect& column,
             double top, const Cmyk& colour) {
  double y = top;
  for (const std::string& line : lines.lines) {
    const double baseline = y + Ascent(font, lines.points);
    pdf.Text(line, font, lines.points,
             column.left + (column.width - Width(line, font, lines.points)) / 2, baseline, colour);
    y += lines.points * lines.leading / 72;
  }
}

}  // namespace

double SpinePerPage(PaperStock stock) {
  switch (stock) {
    case PaperStock::kCream:
      return 0.0025;
    case PaperStock::kColor:
      return 0.002347;
    default:
      return 0.002252;
  }
}

std::optional<PaperStock> ParsePaperStock(std::string_view name) {
  if (name == "white") return PaperStock::kWhite;
  if (name == "cream") return PaperStock::kCream;
  if (name == "color" || name == "colour") return PaperStock::kColor;
  return std::nullopt;
}

std::string PaperStockName(PaperStock stock) {
  return stock == PaperStock::kCream ? "cream" : stock == PaperStock::kColor ? "color" : "white";
}

const std::vector<CoverTheme>& CoverThemes() {
  // No colour takes more than 240% ink in all, the strictest printer's limit.
  static const std::vector<CoverTheme> themes = {
      {"midnight", text::Msg("Midnight"), {1, 0.75, 0.2, 0.45}, {0, 0.2, 0.9, 0}, true, false},
      {"sunrise", text::Msg("Sunrise"), {0, 0.12, 0.45, 0}, {0.05, 0.95, 0.9, 0.25}, false, true},
      {"forest", text::Msg("Forest"), {0.85, 0.25, 0.85, 0.45}, {0.25, 0, 0.55, 0}, true, false},
      {"paper", text::Msg("Paper"), {0, 0.03, 0.12, 0}, {0, 0, 0, 0.85}, false, true},
      {"ocean", text::Msg("Ocean"), {0.25, 0, 0.05, 0}, {1, 0.45, 0, 0.3}, false, true},
  };
  return themes;
}

std::string CoverThemeNames() {
  std::string names;
  for (const CoverTheme& t : CoverThemes())
    names += (names.empty() ? "" : ", ") + std::string(t.name);
  return names;
}

double Contrast(const Cmyk& text, const Cmyk& ground) {
  const double a = Lightness(text), b = Lightness(ground);
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

CoverGeometry CoverGeometryOf(const BookOptions& book, const CoverOptions& cover, int pages) {
  CoverGeometry g;
  g.trim_width = book.layout.paper.width;
  g.trim_height = book.layout.paper.height;
  g.pages = pages;
  g.spine = cover.spine_width ? *cover.spine_width : pages * SpinePerPage(cover.stock);
  return g;
}

text::Message CoverProblem(const BookOptions& book, const CoverOptions& cover, int pages) {
  const auto theme = std::find_if(CoverThemes().begin(), CoverThemes().end(),
                                  [&](const CoverTheme& t) { return cover.theme == t.name; });
  if (theme == CoverThemes().end()) {
    return text::Message("unknown cover theme \"{1}\"; use {2}", {cover.theme, CoverThemeNames()});
  }
  if (cover.spine_width && !(*cover.spine_width >= 0 && *cover.spine_width <= 2)) {
    return text::Message("the spine width must be from 0 to 2 in");
  }
  std::optional<std::string> blurb = PageEncoding(cover.blurb);
  if (!blurb) {
    return text::Message("the blurb has a character the cover cannot print (it prints Latin-1)");
  }
  return LayOut(book, cover, pages, WordsOf(book), *blurb).problem;
}

CoverBook CoverBookOf(const BookMaker& maker) {
  return {maker.Plan().TotalPages(), maker.Plan().puzzles, &maker.Picked()};
}

std::string MakeCover(const BookOptions& book, const CoverOptions& cover, const CoverBook& made,
                      CoverFacts* facts, std::vector<report::SinglePagePdf::Op>* drawing) {
  const BookWords words = WordsOf(book);
  const std::string blurb = PageEncoding(cover.blurb).value_or(std::string());
  const CoverLayout l = LayOut(book, cover, made.pages, words, blurb);
  if (!l.problem.empty()) throw std::invalid_argument(l.problem.Text());
  const CoverGeometry& g = l.g;
  const CoverTheme& theme =
      *std::find_if(CoverThemes().begin(), CoverThemes().end(),
                    [&](const CoverTheme& t) { return cover.theme == t.name; });
  const Cmyk on_ground = theme.white_on_ground ? Cmyk::White() : Cmyk::Black();
  const Cmyk on_accent = theme.white_on_accent ? Cmyk::White() : Cmyk::Black();
  report::SinglePagePdf pdf(g.Width(), g.Height(), g.Trim(), {&Font(kRegular), &Font(kBold)});
  // The ground and the accents run into the bleed.
  pdf.FillRect(g.Page(), theme.ground);
  pdf.FillRect(l.band, theme.accent);
  if (g.spine > 0) pdf.FillRect({g.Spine().left, 0, g.spine, g.Height()}, theme.accent);

  // Front: title, subtitle, artwork, levels and count, author.
  const Rect front = g.FrontSafe();
  Centred(pdf, l.title, kBold, front, l.title_top, on_accent);
  if (!l.subtitle.lines.empty()) {
    Centred(pdf, l.subtitle, kRegular, front, l.title_top + l.title.Height() + 0.12, on_accent);
  }
  static const std::vector<PickedPuzzle> kNone;
  const std::vector<PickedPuzzle>& picked = made.picked ? *made.picked : kNone;
  if (!picked.empty() && l.grid.width > 0.5) DrawGrid(pdf, l.grid, picked.front());
  const int count = made.puzzles;
  const Lines levels{{PageWords(LevelRangeWords(book, false))}, 14, 1.2};
  const Lines puzzles{
      {PageWords(text::TrN("{n} puzzle with its solution", "{n} puzzles with solutions",
                           static_cast<uint64_t>(count)))},
      12,
      1.2};
  Centred(pdf, levels, kBold, front, l.grid.Bottom() + 0.15, on_ground);
  Centred(pdf, puzzles, kRegular, front, l.grid.Bottom() + 0.15 + 0.32, on_ground);
  if (!l.author.lines.empty()) {
    Centred(pdf, l.author, kRegular, front, front.Bottom() - l.author.Height(), on_ground);
  }

  // Spine: the title and the author running down it, from 79 pages on, where the spine is wide
  // enough for print's smallest text; a narrower spine stays plain rather than carry text no
  // one can read.
  bool spine_text = false;
  if (g.SpineText()) {
    const Rect safe = g.SpineSafe();
    const std::string text = words.title.text + (words.author.empty() ? "" : "   " + words.author);
    const double per_point = Width(text, kBold, 1);
    const double across = (Ascent(kBold, 1) + Descent(kBold, 1));
    const double points = std::min({18.0, safe.width / across, safe.height / per_point});
    if (points >= kSmallestTextPoints) {
      const double length = Width(text, kBold, points);
      const double centre = safe.left + safe.width / 2;
      const double x = centre - (Ascent(kBold, points) - Descent(kBold, points)) / 2;
      pdf.Text(text, kBold, points, x, safe.top + (safe.height - length) / 2, on_accent, 1);
      spine_text = true;
    }
  }

  // Back: the blurb and a sample puzzle; the barcode area stays empty.
  const Rect back = g.BackSafe();
  if (!l.blurb.lines.empty()) {
    double y = back.top;
    for (const std::string& line : l.blurb.lines) {
      pdf.Text(line, kRegular, l.blurb.points, back.left, y + Ascent(kRegular, l.blurb.points),
               on_ground);
      y += l.blurb.points * l.blurb.leading / 72;
    }
  }
  if (l.sample.width >= 1.0 && !picked.empty()) {
    Centred(pdf, Lines{{PageWords(text::Tr("A puzzle from this book"))}, 10, 1.2}, kRegular, back,
            l.sample_caption, on_ground);
    DrawGrid(pdf, l.sample, picked.size() > 1 ? picked[1] : picked.front());
  }

  // What was drawn, before any guide: the barcode area and the safe areas.
  if (facts) {
    *facts = CoverFacts{};
    facts->width = g.Width(), facts->height = g.Height(), facts->spine = g.spine;
    facts->spine_text = spine_text;
    facts->barcode_clear = true, facts->text_safe = true;
    for (const auto& mark : pdf.Marks()) {
      const bool ground = mark.fills_page;
      if (!ground && mark.box.Meets(g.Barcode())) facts->barcode_clear = false;
      if (!mark.text) continue;
      const double x = mark.box.left + mark.box.width / 2;
      const Rect& safe = x < g.Spine().left ? back : x > g.Spine().Right() ? front : g.SpineSafe();
      if (!mark.box.Inside(safe, 0.005)) facts->text_safe = false;
    }
    facts->thinnest_line = pdf.ThinnestRule();
    facts->smallest_text = pdf.SmallestText();
    facts->cmyk = pdf.UsedCmyk();
  }
  std::string title = text::Fill(PageWords(text::Tr("{1} - cover")), {words.title.text});
  if (cover.guides) {
    title = text::Fill(PageWords(text::Tr("{1} - cover (guides, not for printing)")),
                       {words.title.text});
    const Cmyk trim{0, 1, 0, 0}, safe{1, 0, 0, 0};
    auto outline = [&](const Rect& r, const Cmyk& colour) {
      pdf.Rule(r.left, r.top, r.Right(), r.top, 0.5, colour);
      pdf.Rule(r.left, r.Bottom(), r.Right(), r.Bottom(), 0.5, colour);
      pdf.Rule(r.left, r.top, r.left, r.Bottom(), 0.5, colour);
      pdf.Rule(r.Right(), r.top, r.Right(), r.Bottom(), 0.5, colour);
    };
    outline(g.Trim(), trim);
    pdf.Rule(g.Spine().left, 0, g.Spine().left, g.Height(), 0.5, trim);
    pdf.Rule(g.Spine().Right(), 0, g.Spine().Right(), g.Height(), 0.5, trim);
    outline(back, safe);
    outline(front, safe);
    if (g.spine > 2 * CoverGeometry::kSpineSafe) outline(g.SpineSafe(), safe);
    outline(g.Barcode(), trim);
    const Cmyk label = on_ground;
    pdf.Text(PageWords(text::Tr("BARCODE AREA")), kBold, 7, g.Barcode().left + 0.08,
             g.Barcode().top + 0.15, label);
    pdf.Text(PageWords(text::Tr("TRIM")), kBold, 7, g.Trim().left + 0.03, g.Trim().top + 0.1,
             label);
    pdf.Text(PageWords(text::Tr("SAFE AREA")), kBold, 7, back.left + 0.03, back.Bottom() - 0.04,
             label);
    pdf.Text(PageWords(text::Tr("SAFE AREA")), kBold, 7, front.left + 0.03, front.Bottom() - 0.04,
             label);
    pdf.Text(text::Fill(PageWords(text::Tr("SPINE {1} in")), {report::FixedNumber(g.spine, 3)}),
             kBold, 7, g.Spine().Right() + 0.04, g.Trim().top + 0.2, label, 1);
  }
  if (drawing) *drawing = pdf.Ops();
  return pdf.File(title, words.author);
}

}  // namespace quorvel::pages
