/*
 * Turns a book's options into the words its pages print, plus the first reason one of them cannot
 * be printed. Text is first converted from UTF-8 to the pages' one-byte Latin-1. PageEncoding
 * fails on anything outside that range, while PageWords drops what will not convert. Text is then
 * sized to its room with the report font metrics: FitText and FitPoints step down a point at a
 * time, and FitLines wraps and shrinks a paragraph into a box. WordsOf and WordsProblem each run
 * the whole of Measure. Measure keeps only the first problem it finds, and checks the ISBN last.
 */
#include "pages/words.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <tuple>

#include "pages/paper.h"
#include "puzzle/variant.h"
#include "quorvel/version.h"
#include "report/font_metrics.h"
#include "report/numbers.h"
#include "report/page_stream_writer.h"

namespace quorvel::pages {
namespace {

constexpr int kWordsSize = 12;         // the title and footer of the Letter design
constexpr int kBookWordsSize = 9;      // the running head and footer of the book design
constexpr int kLargeWordsSize = 16;    // in large print, which prints nothing smaller
// With kTitleLeft this gives the classic title 8.15 − 5.1 = 3.05 in of room.
constexpr double kDesignRight = 8.15;  // the right edge of what the design draws on
constexpr double kTitleLeft = 5.1;

double Width(std::string_view text, int points) { return TextWidth(text, points); }

// Where the footer starts on the page of this book that leaves it the least room: a Samurai
// page, or a Standard answer page (every Standard book has them).
double FooterLeft(const BookOptions& o) { return o.Samurai() ? 6.2 : 6.3; }

using text::Message;

// problem is empty on success. placed.size is set only when a size fits.
struct Fit {
  PlacedText placed;
  Message problem;
};

// The largest size up to `largest` at which `utf8` fits `room` inches, printing at 7 pt or more
// after the page's scale.
Fit FitText(const Message& what, const std::string& utf8, double room, double scale,
            int largest = kWordsSize) {
  Fit fit;
  // Text that does not convert returns with no placed text at all.
  std::optional<std::string> text = PageEncoding(utf8);
  if (!text) {
    fit.problem =
        Message("{1} has a character the pages cannot print (they print Latin-1)", {what});
    return fit;
  }
  fit.placed.text = *text;
  for (int size = largest; size >= 1; --size) {
    // Sizes are judged as printed after scaling, so a page scaled down runs out of sizes sooner.
    // At scale 0.5, size 12 prints as lround(6.0) = 6 pt.
    if (static_cast<int>(std::lround(size * scale)) < static_cast<int>(kSmallestTextPoints)) break;
    if (Width(*text, size) <= room + 1e-9) {
      fit.placed.size = size;
      return fit;
    }
  }
  // The message reports the width at the smallest size that still prints at kSmallestTextPoints.
  // Both widths are multiplied by scale, so they read as printed inches.
  const int smallest = static_cast<int>(std::ceil(kSmallestTextPoints / scale - 1e-9));
  fit.problem = Message(
      "{1} is too long for its place: {2} in at the smallest size, and the page has room for "
      "{3} in",
      {what, report::FormatNumbers("%.2f", {Width(*text, smallest) * scale}),
       report::FormatNumbers("%.2f", {room * scale})});
  return fit;
}

}  // namespace

double TextWidth(std::string_view text, int points) {
  constexpr double kDots = report::TPageStreamWriter::kDeviceResolution;
  // Points become device dots at 72 pt per inch, and the width in dots is divided back into
  // inches.
  return report::FontMetrics().TextWidthDots(text, points * kDots / 72.0) / kDots;
}

int FitPoints(std::string_view text, double room, int largest) {
  // There is no page scale here. It returns 0 when no size from largest down to
  // kSmallestTextPoints fits, and at once when largest is below that floor.
  for (int size = largest; size >= static_cast<int>(kSmallestTextPoints); --size) {
    if (TextWidth(text, size) <= room + 1e-9) return size;
  }
  return 0;
}

std::vector<std::string> WrapText(const std::string& text, double width,
                                  const std::function<double(std::string_view)>& measure) {
  std::vector<std::string> lines;
  std::string line;
  // Words are split on single spaces. Empty words from leading or repeated spaces are skipped, so
  // runs of spaces collapse to one.
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(at, end - at);
    at = end + 1;
    if (word.empty()) continue;
    const std::string longer = line.empty() ? word : line + " " + word;
    // The first word of a line is always taken, so a word wider than width sits alone on an
    // overlong line.
    if (!line.empty() && measure(longer) > width + 1e-9) {
      lines.push_back(line);
      line = word;
    } else {
      line = longer;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::optional<FittedLines> FitLines(
    const std::string& text, double width, double height, double largest, double smallest,
    double step, size_t most, double leading,
    const std::function<double(std::string_view line, double points)>& measure) {
  // Sizes are tried from largest down by step, for example 14, 13, 12, 11, 10. step must be above
  // 0 or the loop never ends.
  for (double points = largest; points >= smallest - 1e-9; points -= step) {
    FittedLines fitted{
        WrapText(text, width, [&](std::string_view line) { return measure(line, points); }),
        points};
    // This catches a single word wider than width, which WrapText leaves on its own line.
    const bool fits = std::all_of(fitted.lines.begin(), fitted.lines.end(), [&](const auto& l) {
      return measure(l, points) <= width + 1e-9;
    });
    // The height taken is lines · points · leading / 72 in: 3 lines at 12 pt with leading 1.2 take
    // 0.6 in.
    const double taken = static_cast<double>(fitted.lines.size()) * points * leading / 72;
    if (fits && fitted.lines.size() <= most && taken <= height + 1e-9) return fitted;
  }
  return std::nullopt;
}

Message IsbnProblem(std::string_view isbn) {
  const std::string given(isbn);
  std::string digits;
  // Hyphens and spaces are dropped. X is kept only as the very last character and stored in upper
  // case.
  for (size_t i = 0; i < isbn.size(); ++i) {
    const char c = isbn[i];
    if (c == '-' || c == ' ') continue;
    const bool last_x = (c == 'X' || c == 'x') && i + 1 == isbn.size();
    if (!std::isdigit(static_cast<unsigned char>(c)) && !last_x) {
      return Message("the ISBN \"{1}\" may hold only digits and hyphens", {given});
    }
    digits.push_back(last_x ? 'X' : c);
  }
  if (digits.size() != 10 && digits.size() != 13) {
    return Message("the ISBN \"{1}\" has {2} digits; an ISBN has 10 or 13",
                   {given, text::Number(static_cast<int64_t>(digits.size()))});
  }
  auto value = [&](size_t i) { return digits[i] == 'X' ? 10 : digits[i] - '0'; };
  char expected;
  if (digits.size() == 10) {
    // digits.find gives npos when there is no X, and npos is never below 9.
    if (digits.find('X') < 9) return Message("the ISBN \"{1}\" has an X inside", {given});
    int sum = 0;
    // Weights run from 10 down to 2. For 0-306-40615-? the sum is 130, and 130 % 11 = 9, so the
    // check digit is (11 − 9) % 11 = 2. A check of 10 is written X.
    for (size_t i = 0; i < 9; ++i) sum += static_cast<int>(10 - i) * value(i);
    const int check = (11 - sum % 11) % 11;
    expected = check == 10 ? 'X' : static_cast<char>('0' + check);
  } else {
    if (digits.back() == 'X') return Message("the ISBN \"{1}\" ends in X", {given});
    int sum = 0;
    // Weights alternate 1, 3. For 978-0-306-40615-? the sum is 93, so the check digit is (10 − 3)
    // % 10 = 7.
    for (size_t i = 0; i < 12; ++i) sum += (i % 2 == 0 ? 1 : 3) * value(i);
    expected = static_cast<char>('0' + (10 - sum % 10) % 10);
  }
  if (digits.back() != expected) {
    return Message("the ISBN \"{1}\" has the check digit {2} where {3} belongs",
                   {given, std::string(1, digits.back()), std::string(1, expected)});
  }
  return Message();
}

std::optional<std::string> PageEncoding(std::string_view utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    unsigned code = c;
    if (c >= 0x80) {
      // Two-byte sequences reach U+00FF; anything longer has no place in Latin-1.
      if ((c & 0xE0) != 0xC0 || i + 1 >= utf8.size()) return std::nullopt;
      const auto next = static_cast<unsigned char>(utf8[i + 1]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      // For example, C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
      code = ((c & 0x1Fu) << 6) | (next & 0x3Fu);
      ++i;
      // Overlong encodings of ASCII (lead bytes C0 and C1) and the controls U+0080..U+009F are
      // refused along with everything above U+00FF.
      if (code < 0xA0 || code > 0xFF) return std::nullopt;
    } else if (c < 0x20 || c == 0x7F) {
      return std::nullopt;
    }
    out.push_back(static_cast<char>(code));
  }
  return out;
}

std::string PageWords(std::string_view utf8) {
  // The fallback keeps only printable ASCII and drops every byte of a longer character, so "Café"
  // becomes "Caf".
  if (std::optional<std::string> text = PageEncoding(utf8)) return *text;
  std::string ascii;
  for (char c : utf8) {
    if (c >= 0x20 && c < 0x7F) ascii.push_back(c);
  }
  return ascii;
}

namespace {

// Where each text goes in the book's design: its room and its largest size.
struct Places {
  // scale is 1.0 in the book design. In the classic design it comes from PlacementOf(o, 1), the
  // first page's placement.
  double scale, title_room, footer_room;
  int largest;
};

Places PlacesOf(const BookOptions& o) {
  if (o.BookDesign()) {
    // The running head spans the live area; the footer leaves the page number its corner.
    LiveArea live = LiveAreaOf(o, 1);
    const double width = live.right - live.left;
    return {1.0, width, width - 1.0, o.layout.large_print ? kLargeWordsSize : kBookWordsSize};
  }
  // Classic room: the title gets 3.05 in, and the footer gets 8.15 − 6.2 = 1.95 in on Samurai
  // books and 1.85 in otherwise.
  return {PlacementOf(o, 1).scale, kDesignRight - kTitleLeft, kDesignRight - FooterLeft(o),
          kWordsSize};
}

}  // namespace

namespace {

// The words of a book and, when one of them cannot be printed, why.
struct Measured {
  BookWords words;
  Message problem;
};

Measured Measure(const BookOptions& o) {
  Measured m;
  const Places at = PlacesOf(o);
  if (o.BookDesign()) {
    // The book design's title defaults to the level-range words at the largest size. A title given
    // in the options replaces it in the fit below.
    m.words.title = {PageWords(LevelRangeWords(o, true)), at.largest};
  } else {
    m.words.title.text = PageWords(BookTitle(o.puzzles.level));
    m.words.footer.text = kMakerAddress;
  }
  auto fit = [&](const Message& what, const std::string& utf8, double room, PlacedText& placed) {
    // An empty option keeps the default set above.
    if (utf8.empty()) return;
    Fit f = FitText(what, utf8, room, at.scale, at.largest);
    placed = f.placed;
    // placed takes whatever FitText returned, even when it also reports a problem. Only the first
    // problem is kept.
    if (m.problem.empty()) m.problem = f.problem;
  };
  fit(Message("the title"), o.layout.title, at.title_room, m.words.title);
  fit(Message("the footer"), o.layout.footer, at.footer_room, m.words.footer);
  // Large print prints no text under its size.
  if (o.BookDesign() && o.layout.large_print && m.problem.empty()) {
    for (auto [what, placed] : {std::pair{Message("the title"), &m.words.title},
                                std::pair{Message("the footer"), &m.words.footer}}) {
      // FitText may settle below 16 pt, which large print refuses.
      if (!placed->text.empty() && placed->size < kLargeWordsSize) {
        m.problem = Message("{1} does not fit the page at {2} pt, large print's smallest text",
                            {what, text::Number(kLargeWordsSize)});
        break;
      }
    }
  }
  // The author is only converted, never fitted to a width.
  if (std::optional<std::string> author = PageEncoding(o.layout.author)) {
    m.words.author = *author;
  } else if (m.problem.empty()) {
    m.problem = Message("the author has a character the PDF cannot hold (it holds Latin-1)");
  }
  const Publication& p = o.publication;
  for (auto [what, utf8, latin1] :
       {std::tuple{Message("the subtitle"), &p.subtitle, &m.words.subtitle},
        std::tuple{Message("the publisher"), &p.publisher, &m.words.publisher},
        std::tuple{Message("the copyright holder"), &p.copyright, &m.words.holder},
        std::tuple{Message("the ISBN"), &p.isbn, &m.words.isbn},
        std::tuple{Message("the edition"), &p.edition, &m.words.edition}}) {
    if (std::optional<std::string> text = PageEncoding(*utf8)) {
      *latin1 = *text;
    } else if (m.problem.empty()) {
      m.problem =
          Message("{1} has a character the pages cannot print (they print Latin-1)", {what});
    }
  }
  // An empty holder, including one that failed to convert, falls back to the author.
  if (m.words.holder.empty()) m.words.holder = m.words.author;
  // The ISBN is checked on its raw text, and only when nothing earlier went wrong.
  if (!p.isbn.empty() && m.problem.empty()) m.problem = IsbnProblem(p.isbn);
  return m;
}

}  // namespace

// Each call measures every text again. WordsProblem does the same work.
BookWords WordsOf(const BookOptions& o) { return Measure(o).words; }

Message WordsProblem(const BookOptions& o) { return Measure(o).problem; }

}  // namespace quorvel::pages
