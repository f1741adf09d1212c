/*
 * Converts paper names to sizes and works out where the fixed Letter-sized design sits on the
 * chosen paper. The design's used area is scaled uniformly to fit the live area, which is what the
 * print margin and the inside binding margin leave. The inside margin depends on the printer
 * profile and the book's page count. The scaled area is then centred; PlacementOf and PaperProblem
 * both build on Scale. The classic book layout gets a default placement and never reports a paper
 * problem.
 */
#include "pages/paper.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "report/numbers.h"

namespace quorvel::pages {
namespace {

// The part of a Letter page that the design draws on, every layout included (the two-puzzle
// footer reaches lowest, the title and the four-puzzle grids furthest right), with room for
// the rules' width.
constexpr double kDesignLeft = 0.45, kDesignTop = 0.55, kDesignRight = 8.15, kDesignBottom = 10.9;
// The design area is 7.7 in wide and 10.35 in tall.
constexpr double kDesignWidth = kDesignRight - kDesignLeft;
constexpr double kDesignHeight = kDesignBottom - kDesignTop;
// The smallest text of every layout: the title, the footer and printed candidates.
constexpr double kDesignSmallestText = 12;

// Accepts only a whole string that from_chars reads as a finite double. "8.5" gives 8.5, while
// "8.5in", "" and "inf" give nothing.
std::optional<double> Number(std::string_view s) {
  double v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

double Scale(const BookOptions& o, int total_pages = 0) {
  double inside = InsideMargin(o, total_pages > 0 ? total_pages : BookPageCount(o));
  double live_width = o.layout.paper.width - inside - kPrintMargin;
  double live_height = o.layout.paper.height - 2 * kPrintMargin;
  return std::min(live_width / kDesignWidth, live_height / kDesignHeight);
}

}  // namespace

// Only exact Letter is named as a word. Every other size, A4 and A5 included, is written as width
// "x" height.
std::string PaperName(const Paper& paper) {
  if (paper.width == 8.5 && paper.height == 11.0) return "letter";
  return report::ShortestNumber(paper.width) + "x" + report::ShortestNumber(paper.height);
}

// Names are case-blind. Anything else must be width, "x", height with no other text, so "6X9" is
// read as 6 by 9 in, while "6 x 9" and "6x9in" are refused. Every result, named sizes too, must
// lie within the min and max width and height.
std::optional<Paper> ParsePaper(std::string_view name) {
  std::string key;
  for (char c : name) key.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  Paper paper{};
  if (key == "letter") {
    paper = {kLetterWidth, kLetterHeight};
  } else if (key == "a4") {
    paper = {8.27, 11.69};
  } else if (key == "a5") {
    paper = {5.83, 8.27};
  } else {
    size_t x = key.find('x');
    if (x == std::string::npos) return std::nullopt;
    std::optional<double> w = Number(std::string_view(key).substr(0, x));
    std::optional<double> h = Number(std::string_view(key).substr(x + 1));
    if (!w || !h) return std::nullopt;
    paper = {*w, *h};
  }
  if (paper.width < kMinPaperWidth || paper.width > kMaxPaperWidth ||
      paper.height < kMinPaperHeight || paper.height > kMaxPaperHeight) {
    return std::nullopt;
  }
  return paper;
}


bool IsClassicBook(const BookOptions& o) { return o.ClassicBook(); }

double InsideMargin(const BookOptions& o, int total_pages) {
  return ProfileOf(o.layout.printer).InsideMargin(total_pages);
}

LiveArea LiveAreaOf(const BookOptions& o, int number, int total_pages) {
  double inside = InsideMargin(o, total_pages > 0 ? total_pages : BookPageCount(o));
  // Odd pages are right-hand pages, so their inside margin is on the left; even pages have it on
  // the right. The ink inset is taken in on every side.
  bool right_hand = number % 2 == 1;  // bound on its left edge
  double left = (right_hand ? inside : kPrintMargin) + kInkInset;
  double right = o.layout.paper.width - (right_hand ? kPrintMargin : inside) - kInkInset;
  return {left, kPrintMargin + kInkInset, right, o.layout.paper.height - kPrintMargin - kInkInset};
}

Placement PlacementOf(const BookOptions& o, int number, int total_pages) {
  if (IsClassicBook(o)) return {};
  LiveArea live = LiveAreaOf(o, number, total_pages);
  double s = Scale(o, total_pages);
  Placement p;
  p.scale = s;
  // Centres the scaled design area in the live area, then shifts back by the scaled design origin.
  // With live.left 1, a live width of 7.6, scale 0.9 and kDesignLeft 0.45, left = 1 + (7.6 -
  // 6.93)/2 - 0.405 = 0.93.
  p.left = live.left + (live.right - live.left - s * kDesignWidth) / 2 - s * kDesignLeft;
  p.top = live.top + (live.bottom - live.top - s * kDesignHeight) / 2 - s * kDesignTop;
  return p;
}

text::Message LayoutName(const BookOptions& o) {
  if (o.Samurai()) return text::Message("the Samurai layout");
  const int per_page = o.layout.per_page;
  if (per_page == 1) {
    return o.layout.candidates ? text::Message("the 1-puzzle-a-page layout with candidates")
                               : text::Message("the 1-puzzle-a-page layout");
  }
  return text::Message("the {1}-puzzles-a-page layout", {text::Number(per_page)});
}

text::Message PaperFormsProblem() {
  return text::Message("the paper must be {1}", {text::Message(kPaperForms)});
}

text::Message PaperProblem(const BookOptions& o) {
  if (IsClassicBook(o)) return text::Message();
  // The design's smallest text is 12 pt, so the scale may not fall below kSmallestTextPoints / 12.
  // The 1e-9 slack stops rounding from failing a paper that just fits.
  const double smallest_scale = kSmallestTextPoints / kDesignSmallestText;
  if (Scale(o) >= smallest_scale - 1e-9) return text::Message();
  // The smallest paper of this shape on which the scale reaches the smallest text size.
  double inside = InsideMargin(o, BookPageCount(o));
  // k grows both sides by the same factor, keeping the paper's shape, until both the width ratio
  // and the height ratio reach the smallest scale.
  double k =
      std::max((smallest_scale * kDesignWidth + inside + kPrintMargin) / o.layout.paper.width,
               (smallest_scale * kDesignHeight + 2 * kPrintMargin) / o.layout.paper.height);
  // Rounds up to hundredths, so 6.0012 becomes 6.01. The 1e-6 slack keeps a value already on a
  // hundredth from being pushed up by floating-point error.
  auto inches = [](double v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, std::ceil(v * 100 - 1e-6) / 100,
                           std::chars_format::general, 6);
    return std::string(buf, r.ptr);
  };
  const std::string smallest = inches(kSmallestTextPoints);
  // Only a paper that the program takes and that fits is offered.
  const std::string suggestion =
      inches(k * o.layout.paper.width) + "x" + inches(k * o.layout.paper.height);
  // ParsePaper refuses a suggestion outside the paper limits, and the scale is checked again on
  // the suggested paper. If either check fails, the second message says that no paper of this
  // shape up to the largest size will do.
  if (std::optional<Paper> larger = ParsePaper(suggestion)) {
    BookOptions fits = o;
    fits.layout.paper = *larger;
    if (Scale(fits) >= smallest_scale - 1e-9) {
      return text::Message(
          "the paper is too small for {1}: its text would be under {2} pt; the smallest paper "
          "of this shape is {3} in",
          {LayoutName(o), smallest, suggestion});
    }
  }
  return text::Message(
      "the paper is too small for {1}: its text would be under {2} pt; no paper of this shape "
      "up to {3}x{4} in is large enough",
      {LayoutName(o), smallest, inches(kMaxPaperWidth), inches(kMaxPaperHeight)});
}

}  // namespace quorvel::pages
