#include "pages/cover.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>

#include "pages/barcode.h"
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

// What the cover says of the book besides the publisher's words: the genre in large capitals
// ("SUDOKU", "LARGE PRINT X-SUDOKU"), the back's headline, what is inside, and the badge's words.
struct CoverWords {
  std::string genre, headline;
  std::vector<std::string> inside;
  std::string count, count_word, levels, answers;
};

CoverWords CoverWordsOf(const BookOptions& book, const CoverGeometry& g) {
  CoverWords w;
  const std::vector<Section> parts = book.Parts();
  int puzzles = 0;
  // The parts' counts by kind and level, in the order the book first has them.
  std::vector<std::pair<std::pair<puzzle::PuzzleKind, int>, int>> counts;
  for (const Section& s : parts) {
    puzzles += s.count;
    auto same = std::find_if(counts.begin(), counts.end(), [&](const auto& c) {
      return c.first == std::make_pair(s.kind, s.level);
    });
    if (same == counts.end()) {
      counts.push_back({{s.kind, s.level}, s.count});
    } else {
      same->second += s.count;
    }
  }
  const bool one_kind = std::all_of(parts.begin(), parts.end(),
                                    [&](const Section& s) { return s.kind == parts.front().kind; });
  const puzzle::KindInfo& kind = puzzle::KindOf(
      one_kind && !parts.empty() ? parts.front().kind : puzzle::PuzzleKind::kStandard);
  w.genre = text::TrC(kind.genre);
  if (book.layout.large_print)
    w.genre = text::Fill(text::TrC("genre", "LARGE PRINT {1}"), {w.genre});
  const auto n = static_cast<uint64_t>(puzzles);
  w.headline = text::TrN("{n} puzzle to sharpen your mind", "{n} puzzles to sharpen your mind", n);
  for (const auto& [key, count] : counts) {
    w.inside.push_back(text::Fill(
        text::TrN("{n} {1} puzzle, {2}", "{n} {1} puzzles, {2}", static_cast<uint64_t>(count)),
        {puzzle::KindTitle(key.first), LevelWord(key.second)}));
  }
  if (book.layout.large_print) {
    w.inside.push_back(text::Tr("Large print: big, bold digits, one puzzle a page"));
  }
  w.inside.push_back(text::TrN("The solution at the back of the book",
                               "Every solution at the back of the book", n));
  w.inside.push_back(
      text::Fill(text::TrN("{1} x {2} in, {n} page", "{1} x {2} in, {n} pages",
                           static_cast<uint64_t>(g.pages)),
                 {report::GeneralNumber(g.trim_width), report::GeneralNumber(g.trim_height)}));
  w.count = text::Number(puzzles);
  w.count_word = text::TrN("PUZZLE", "PUZZLES", n);
  w.levels = LevelRangeWords(book, false);
  w.answers = text::Tr("with solutions");
  for (std::string* t : {&w.genre, &w.headline, &w.count_word, &w.levels, &w.answers}) {
    *t = PageWords(*t);
  }
  for (std::string& t : w.inside) t = PageWords(t);
  return w;
}

// The parts of a cover laid out for its words: everything but the drawing itself. A band of the
// accent runs across the whole wrap, back, spine and front, so that a fold a little off shows no
// stripe: the genre stands in it on the front and the headline on the back. Sizes scale with
// the trim, from those of a 6 x 9 in book.
struct CoverLayout {
  CoverGeometry g;
  CoverWords says;
  Rect band;
  Lines genre, title, subtitle, author, headline, blurb, publisher;
  double genre_top = 0, title_top = 0, subtitle_top = 0, headline_top = 0;
  // The front's motif: a grid of the book's puzzles, a solved one behind it, and the badge.
  Rect grid, behind, badge;
  Lines count, count_word, levels, answers;
  // The back: what is inside, one item a list, then the blurb and a puzzle from the book.
  std::vector<Lines> inside;
  double inside_top = 0, bullet = 0, indent = 0, blurb_top = 0, sample_caption = 0;
  Rect sample;
  text::Message problem;
};

constexpr double kBand = 0.22;  // of the trim's height, below the top trim

// `text` on one line at the largest size from `largest` down to `smallest` that fits `width`
// and `height`.
std::optional<Lines> FitLine(const std::string& text, int font, double width, double height,
                             double largest, double smallest) {
  return Fit(text, font, width, height, largest, smallest, 1, 1.0);
}

// The badge: the count large, the word for puzzles, the levels and "with solutions", each on a
// line of its own.
void LayOutBadge(CoverLayout& l, double scale) {
  const Rect b = CoverGeometry::Inset(l.badge, 0.08 * scale, 0.08 * scale);
  const double h = b.height;
  // Each line at 7 pt or more; the levels, said on the back too, give way where they do not fit.
  auto fit = [&](const std::string& t, int font, double share, double largest) {
    return FitLine(t, font, b.width, h * share, largest, kSmallestTextPoints)
        .value_or(Lines{{t}, kSmallestTextPoints, 1.0});
  };
  l.count = fit(l.says.count, kBold, 0.42, 72 * scale);
  l.count_word = fit(l.says.count_word, kBold, 0.22, 30 * scale);
  l.levels = FitLine(l.says.levels, kRegular, b.width, h * 0.18, 16 * scale, kSmallestTextPoints)
                 .value_or(Lines{{}, kSmallestTextPoints, 1.0});
  l.answers = fit(l.says.answers, kRegular, 0.18, 16 * scale);
}

CoverLayout LayOut(const BookOptions& book, const CoverOptions& cover, int pages,
                   const BookWords& words, const std::string& blurb) {
  CoverLayout l;
  l.g = CoverGeometryOf(book, cover, pages);
  const CoverGeometry& g = l.g;
  l.says = CoverWordsOf(book, g);
  const double s = std::min(g.trim_width / 6, g.trim_height / 9);
  const Rect front = g.FrontSafe(), back = g.BackSafe();
  l.band = {0, 0, g.Width(), CoverGeometry::kBleed + kBand * g.trim_height};
  const double band_room = l.band.Bottom() - 0.1 * s - front.top;

  // Front: the genre in the band, then the title, the subtitle, the motif, the author.
  std::optional<Lines> genre = Fit(l.says.genre, kBold, front.width, band_room, 96 * s, 16, 2, 1.0);
  if (!genre) {
    l.problem = text::Message("the genre does not fit the front cover at {1} pt or more",
                              {text::Number(16)});
    return l;
  }
  l.genre = *genre;
  l.genre_top = front.top + (band_room - l.genre.Height()) / 2;
  l.title_top = l.band.Bottom() + 0.22 * s;
  std::optional<Lines> subtitle;
  if (!words.subtitle.empty()) {
    subtitle = Fit(words.subtitle, kRegular, front.width, 0.07 * g.trim_height, 18 * s, 9, 2);
    if (!subtitle) {
      l.problem = NoRoom(
          text::Msg("the subtitle ({1} characters) does not fit the front cover at {2} pt: {3}"),
          words.subtitle, kRegular, 9, 1.2, front.width, 0.07 * g.trim_height);
      return l;
    }
    l.subtitle = *subtitle;
  }
  std::optional<Lines> title = Fit(words.title.text, kBold, front.width, 0.17 * g.trim_height,
                                   40 * s, kSmallestTitle, 3, 1.1);
  if (!title) {
    l.problem = text::Message("the title does not fit the front cover at {1} pt or more",
                              {text::Number(kSmallestTitle)});
    return l;
  }
  l.title = *title;
  l.subtitle_top = l.title_top + l.title.Height() + 0.08 * s;
  if (!words.author.empty()) {
    std::optional<Lines> author = Fit(words.author, kBold, front.width, 0.45 * s, 18 * s, 9, 1);
    if (!author) {
      l.problem = NoRoom(
          text::Msg("the author ({1} characters) does not fit the front cover at {2} pt: {3}"),
          words.author, kBold, 9, 1.2, front.width, 0.45 * s);
      return l;
    }
    l.author = *author;
  }
  // The motif: the grid, a solved grid behind it up to the right, the badge over its corner.
  const double art_top = l.subtitle_top + l.subtitle.Height() + 0.25 * s;
  const double art_bottom = front.Bottom() - l.author.Height() - 0.25 * s;
  const double side = std::max(0.0, std::min(front.width / 1.3, (art_bottom - art_top) / 1.18));
  const double art_left = front.left + (front.width - 1.3 * side) / 2;
  const double art_y = art_top + (art_bottom - art_top - 1.18 * side) / 2;
  l.grid = {art_left, art_y + 0.18 * side, side, side};
  l.behind = {art_left + 0.48 * side, art_y, 0.82 * side, 0.82 * side};
  l.badge = {art_left + 0.7 * side, art_y + 0.72 * side, 0.6 * side, 0.46 * side};
  LayOutBadge(l, s);

  // Back: the headline in the band, what is inside, the blurb, a puzzle, the publisher.
  std::optional<Lines> headline =
      Fit(l.says.headline, kBold, back.width, band_room, 30 * s, 12, 3, 1.1);
  if (!headline) headline = Lines{{l.says.headline}, 12, 1.1};
  l.headline = *headline;
  l.headline_top = back.top + (band_room - l.headline.Height()) / 2;
  l.bullet = 0.09 * s;
  l.indent = 0.24 * s;
  l.inside_top = l.band.Bottom() + 0.25 * s;
  double y = l.inside_top;
  for (const std::string& item : l.says.inside) {
    std::optional<Lines> fitted =
        Fit(item, kRegular, back.width - l.indent, 0.5 * g.trim_height, 13 * s, 8, 3, 1.25);
    l.inside.push_back(fitted.value_or(Lines{{item}, 8, 1.25}));
    y += l.inside.back().Height() + 0.06 * s;
  }
  const Rect barcode = g.Barcode();
  if (!words.publisher.empty()) {
    const double width = barcode.left - 0.2 - back.left;
    std::optional<Lines> publisher = Fit(words.publisher, kBold, width, 0.4, 12 * s, 8, 2);
    if (!publisher) {
      l.problem = NoRoom(
          text::Msg("the publisher ({1} characters) does not fit the back cover at {2} pt: {3}"),
          words.publisher, kBold, 8, 1.2, width, 0.4);
      return l;
    }
    l.publisher = *publisher;
  }
  l.blurb_top = y + 0.15 * s;
  const double blurb_room = barcode.top - 0.25 - l.blurb_top;
  if (!blurb.empty()) {
    std::optional<Lines> fitted =
        Fit(blurb, kRegular, back.width, blurb_room, 11 * s, 9, 100, 1.35);
    if (!fitted) {
      l.problem =
          NoRoom(text::Msg("the blurb ({1} characters) does not fit the back cover at {2} pt: {3}"),
                 blurb, kRegular, 9, 1.35, back.width, blurb_room);
      return l;
    }
    l.blurb = *fitted;
  }
  // A puzzle of the book where the room left allows one of an inch and a half.
  const double caption = 0.28;
  l.sample_caption = l.blurb_top + (blurb.empty() ? 0 : l.blurb.Height() + 0.25 * s);
  const double sample_side =
      std::min(back.width * 0.55, barcode.top - 0.3 - (l.sample_caption + caption));
  if (sample_side >= 1.5) {
    l.sample = {back.left + (back.width - sample_side) / 2, l.sample_caption + caption, sample_side,
                sample_side};
  }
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

// The cover's page as a grid's canvas: on white, rules of 0.75 pt and 2 pt, cells shaded 15%
// black, the digits centred in their cells; rules and digits in `ink`.
class CoverCanvas : public GridCanvas {
 public:
  CoverCanvas(report::SinglePagePdf& pdf, const Cmyk& ink) : pdf_(pdf), ink_(ink) {}
  void Shade(double left, double top, double side) override {
    pdf_.FillRect({left, top, side, side}, Cmyk{0, 0, 0, 0.15});
  }
  void Rule(bool across, double x, double y, double length, bool heavy) override {
    const double points = heavy ? 2.0 : 0.75;
    if (across) {
      pdf_.Rule(x, y, x + length, y, points, ink_);
    } else {
      pdf_.Rule(x, y, x, y + length, points, ink_);
    }
  }
  void FaintRule(bool across, double x, double y, double length) override {
    const Cmyk grey{0, 0, 0, 0.45};
    if (across) {
      pdf_.Rule(x, y, x + length, y, 0.75, grey);
    } else {
      pdf_.Rule(x, y, x, y + length, 0.75, grey);
    }
  }
  void CageRule(bool across, double x, double y, double length) override {
    if (across) {
      pdf_.Rule(x, y, x + length, y, 0.75, ink_, 2);
    } else {
      pdf_.Rule(x, y, x, y + length, 0.75, ink_, 2);
    }
  }
  void CageSum(double left, double top, double side, const std::string& sum) override {
    const double size = CageSumPoints(side);
    const double inset = kCageInset * side + 0.01;
    const double cap = 0.688 * size / 72;
    pdf_.FillRect(
        {left + inset, top + inset, pdf_.TextWidth(sum, kRegular, size) + 0.02, cap + 0.03},
        Cmyk::White());
    pdf_.Text(sum, kRegular, size, left + inset + 0.01, top + inset + 0.015 + cap, ink_);
  }
  void Digit(double left, double top, double side, char digit, bool /*given*/) override {
    const double size = std::max(7.0, std::round(0.52 * side * 72 / 0.688));
    const double cap = 0.688 * size / 72;
    const std::string text(1, digit);
    pdf_.Text(text, kRegular, size, left + (side - pdf_.TextWidth(text, kRegular, size)) / 2,
              top + (side + cap) / 2, ink_);
  }

 private:
  report::SinglePagePdf& pdf_;
  Cmyk ink_;
};

// A puzzle's grid (or its solution) on a white square, by the one grid drawer.
void DrawPuzzle(report::SinglePagePdf& pdf, const Rect& at, const PickedPuzzle& p, bool solution,
                const Cmyk& ink) {
  pdf.FillRect(at, Cmyk::White());
  CoverCanvas canvas(pdf, ink);
  DrawGrid(canvas, PuzzleOf(p), solution, at.left, at.top, at.width);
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

void Left(report::SinglePagePdf& pdf, const Lines& lines, int font, double left, double top,
          const Cmyk& colour) {
  double y = top;
  for (const std::string& line : lines.lines) {
    pdf.Text(line, font, lines.points, left, y + Ascent(font, lines.points), colour);
    y += lines.points * lines.leading / 72;
  }
}

// Whether the cover carries the ISBN's barcode: asked for, or the printer's way, with an ISBN.
bool Barcode(const BookOptions& book, const CoverOptions& cover) {
  return !book.publication.isbn.empty() &&
         (cover.barcode || ProfileOf(book.layout.printer).barcode);
}

// The ISBN's barcode in the barcode area, black bars on white: "ISBN ..." above, the digits
// below, the price's add-on to the right with its digits above it. Modules of 0.013 in (100%),
// or narrower (not under 85%) where the add-on needs the room.
void DrawBarcode(report::SinglePagePdf& pdf, const Rect& area, const std::string& isbn,
                 const std::string& ean, const std::string& add_on) {
  pdf.FillRect(area, Cmyk::White());
  const std::vector<bool> main = Ean13Modules(ean);
  const std::vector<bool> extra = add_on.empty() ? std::vector<bool>() : Ean5Modules(add_on);
  // Quiet zones of 11 and 7 modules, 9 between the symbol and its add-on, 5 after it.
  const int modules = 11 + 95 + (extra.empty() ? 7 : 9 + 47 + 5);
  const double x = std::min(0.013, (area.width - 0.1) / modules);
  const double left = area.left + (area.width - modules * x) / 2;
  const double digits = 9, cap = 0.688 * digits / 72;
  const double bars_top = area.top + 0.3, bars_bottom = area.Bottom() - 0.22;
  const double guards_bottom = bars_bottom + 0.08;
  auto bars = [&](const std::vector<bool>& m, double start, double top, bool guards) {
    for (size_t i = 0; i < m.size();) {
      if (!m[i]) {
        ++i;
        continue;
      }
      size_t end = i;
      while (end < m.size() && m[end] &&
             (!guards || Ean13Guard(static_cast<int>(end)) == Ean13Guard(static_cast<int>(i)))) {
        ++end;
      }
      const bool guard = guards && Ean13Guard(static_cast<int>(i));
      pdf.FillRect({start + static_cast<double>(i) * x, top, static_cast<double>(end - i) * x,
                    (guard ? guards_bottom : bars_bottom) - top},
                   Cmyk::Black());
      i = end;
    }
  };
  const double start = left + 11 * x;
  bars(main, start, bars_top, true);
  auto digit_at = [&](char d, double centre, double baseline) {
    const std::string t(1, d);
    pdf.Text(t, kRegular, digits, centre - pdf.TextWidth(t, kRegular, digits) / 2, baseline,
             Cmyk::Black());
  };
  const double baseline = bars_bottom + 0.04 + cap;
  digit_at(ean[0], start - 4 * x, baseline);
  for (int i = 0; i < 6; ++i) {
    digit_at(ean[static_cast<size_t>(1 + i)], start + (3 + 7 * i + 3.5) * x, baseline);
    digit_at(ean[static_cast<size_t>(7 + i)], start + (50 + 7 * i + 3.5) * x, baseline);
  }
  const std::string label = PageWords(text::Fill(text::Tr("ISBN {1}"), {isbn}));
  pdf.Text(label, kRegular, digits, start + (95 * x - pdf.TextWidth(label, kRegular, digits)) / 2,
           bars_top - 0.07, Cmyk::Black());
  if (!extra.empty()) {
    const double add_on_start = start + (95 + 9) * x;
    bars(extra, add_on_start, bars_top + cap + 0.08, false);
    for (int i = 0; i < 5; ++i) {
      digit_at(add_on[static_cast<size_t>(i)], add_on_start + (4 + 9 * i + 3.5) * x,
               bars_top + cap);
    }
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
  g.spine_text_pages = ProfileOf(book.layout.printer).spine_text_pages;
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
  if (cover.barcode && book.publication.isbn.empty()) {
    return text::Message("the barcode needs the book's ISBN (--isbn)");
  }
  if (!cover.price.empty()) {
    if (text::Message problem = PriceProblem(cover.price)) return problem;
    if (!Barcode(book, cover)) {
      return text::Message(
          "the price is printed only in a barcode: add --barcode or --printer ingramspark, with "
          "--isbn");
    }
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

namespace {

// What every side of a cover is drawn with: its layout, theme, text colours and the book's
// puzzles.
struct CoverPaint {
  const CoverLayout& l;
  const CoverTheme& theme;
  Cmyk on_ground, on_accent;
  const std::vector<PickedPuzzle>& picked;
};

// Front: the genre, the title and subtitle, the motif and its badge, the author.
void DrawFront(report::SinglePagePdf& pdf, const CoverPaint& paint) {
  const CoverLayout& l = paint.l;
  const CoverGeometry& g = l.g;
  const CoverTheme& theme = paint.theme;
  const Cmyk &on_ground = paint.on_ground, &on_accent = paint.on_accent;
  const std::vector<PickedPuzzle>& picked = paint.picked;
  const Rect front = g.FrontSafe();
  Centred(pdf, l.genre, kBold, front, l.genre_top, on_accent);
  Centred(pdf, l.title, kBold, front, l.title_top, on_ground);
  if (!l.subtitle.lines.empty())
    Centred(pdf, l.subtitle, kRegular, front, l.subtitle_top, on_ground);
  if (!picked.empty() && l.grid.width > 0.5) {
    DrawPuzzle(pdf, l.behind, picked.size() > 1 ? picked[1] : picked.front(), true,
               Cmyk{0, 0, 0, 0.45});
    DrawPuzzle(pdf, l.grid, picked.front(), false, Cmyk::Black());
  }
  if (l.badge.width > 0.5) {
    // A margin of the ground sets the badge off the grids it overlaps.
    const double margin = 0.06 * std::min(g.trim_width / 6, g.trim_height / 9);
    pdf.FillRect(CoverGeometry::Inset(l.badge, -margin, -margin), theme.ground);
    pdf.FillRect(l.badge, theme.accent);
    const double gap = (l.badge.height - l.count.Height() - l.count_word.Height() -
                        l.levels.Height() - l.answers.Height()) /
                       5;
    double y = l.badge.top + gap;
    for (const auto& [lines, font] : {std::pair{&l.count, kBold},
                                      {&l.count_word, kBold},
                                      {&l.levels, kRegular},
                                      {&l.answers, kRegular}}) {
      Centred(pdf, *lines, font, l.badge, y, on_accent);
      y += lines->Height() + gap;
    }
  }
  if (!l.author.lines.empty()) {
    Centred(pdf, l.author, kBold, front, front.Bottom() - l.author.Height(), on_ground);
  }
}

// Spine: whether it carries text.
bool DrawSpine(report::SinglePagePdf& pdf, const CoverPaint& paint, const BookWords& words) {
  const CoverLayout& l = paint.l;
  const CoverGeometry& g = l.g;
  const Cmyk& on_ground = paint.on_ground;
  // Spine: the title and the author running down it below the band, where the spine is wide
  // enough for print's smallest text; a narrower spine stays plain rather than carry text no
  // one can read.
  bool spine_text = false;
  if (g.SpineText()) {
    const Rect safe = g.SpineSafe();
    const double top = std::max(safe.top, l.band.Bottom() + 0.15);
    const std::string text = words.title.text + (words.author.empty() ? "" : "   " + words.author);
    const double per_point = Width(text, kBold, 1);
    const double across = (Ascent(kBold, 1) + Descent(kBold, 1));
    const double length = safe.Bottom() - top;
    const double points = std::min({18.0, safe.width / across, length / per_point});
    if (points >= kSmallestTextPoints) {
      const double centre = safe.left + safe.width / 2;
      const double x = centre - (Ascent(kBold, points) - Descent(kBold, points)) / 2;
      pdf.Text(text, kBold, points, x, top + (length - Width(text, kBold, points)) / 2, on_ground,
               1);
      spine_text = true;
    }
  }

  return spine_text;
}

void DrawBack(report::SinglePagePdf& pdf, const CoverPaint& paint) {
  const CoverLayout& l = paint.l;
  const CoverGeometry& g = l.g;
  const CoverTheme& theme = paint.theme;
  const Cmyk &on_ground = paint.on_ground, &on_accent = paint.on_accent;
  const std::vector<PickedPuzzle>& picked = paint.picked;
  // Back: the headline, what is inside, the blurb, a puzzle of the book, the publisher; the
  // barcode area stays empty.
  const Rect back = g.BackSafe();
  Centred(pdf, l.headline, kBold, back, l.headline_top, on_accent);
  double y = l.inside_top;
  for (const Lines& item : l.inside) {
    // A square of the accent beside the first line, centred on its capitals.
    const double middle = y + Ascent(kRegular, item.points) - 0.688 * item.points / 72 / 2;
    pdf.FillRect({back.left, middle - l.bullet / 2, l.bullet, l.bullet}, theme.accent);
    Left(pdf, item, kRegular, back.left + l.indent, y, on_ground);
    y += item.Height() + 0.06 * std::min(g.trim_width / 6, g.trim_height / 9);
  }
  if (!l.blurb.lines.empty()) Left(pdf, l.blurb, kRegular, back.left, l.blurb_top, on_ground);
  if (l.sample.width > 0 && !picked.empty()) {
    Centred(pdf, Lines{{PageWords(text::Tr("A puzzle from this book"))}, 10, 1.2}, kRegular, back,
            l.sample_caption, on_ground);
    DrawPuzzle(pdf, l.sample, picked.size() > 2 ? picked[2] : picked.front(), false, Cmyk::Black());
  }
  if (!l.publisher.lines.empty()) {
    Left(pdf, l.publisher, kBold, back.left, back.Bottom() - l.publisher.Height(), on_ground);
  }
}

}  // namespace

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
  // The ground and the band run into the bleed, round the spine from back to front.
  pdf.FillRect(g.Page(), theme.ground);
  pdf.FillRect(l.band, theme.accent);

  static const std::vector<PickedPuzzle> kNone;
  const CoverPaint paint{l, theme, on_ground, on_accent, made.picked ? *made.picked : kNone};
  DrawFront(pdf, paint);
  const bool spine_text = DrawSpine(pdf, paint, words);
  DrawBack(pdf, paint);
  const Rect front = g.FrontSafe(), back = g.BackSafe();

  const size_t before_barcode = pdf.Marks().size();
  std::string ean;
  if (Barcode(book, cover)) {
    ean = Ean13OfIsbn(book.publication.isbn);
    DrawBarcode(pdf, g.Barcode(), book.publication.isbn, ean,
                cover.price.empty() ? std::string() : PriceAddOn(cover.price).value_or(""));
  }

  // What was drawn, before any guide: the barcode area and the safe areas.
  if (facts) {
    *facts = CoverFacts{};
    facts->width = g.Width(), facts->height = g.Height(), facts->spine = g.spine;
    facts->spine_text = spine_text;
    facts->barcode_clear = true, facts->text_safe = true;
    facts->barcode = ean;
    facts->barcode_inside = !ean.empty();
    for (size_t i = 0; i < pdf.Marks().size(); ++i) {
      const auto& mark = pdf.Marks()[i];
      const bool ground = mark.fills_page;
      if (!ground && mark.box.Meets(g.Barcode())) facts->barcode_clear = false;
      // The barcode all inside its area, and nothing else there.
      if (i >= before_barcode ? !mark.box.Inside(g.Barcode(), 1e-6)
                              : !ground && mark.box.Meets(g.Barcode())) {
        facts->barcode_inside = false;
      }
      if (!mark.text) continue;
      const double x = mark.box.left + mark.box.width / 2;
      const Rect& safe = x < g.Spine().left ? back : x > g.Spine().Right() ? front : g.SpineSafe();
      if (!mark.box.Inside(safe, 0.005)) facts->text_safe = false;
    }
    facts->thinnest_line = pdf.ThinnestRule();
    facts->smallest_text = pdf.SmallestText();
    facts->cmyk = pdf.UsedCmyk();
    facts->most_ink = pdf.MostInk();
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
