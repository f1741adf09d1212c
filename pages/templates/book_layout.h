// Where things go on a book-design page: its type and the bands they take, the content area
// between running head and page number, and blocks of grids arranged in it. The pages draw by
// it, and the plan asks it how many large-print answers a page can hold.
#pragma once

#include <utility>

#include "pages/options.h"

namespace quorvel::pages {

// The font's cap height (and digit height), in ems.
inline constexpr double kCapHeight = 1409.0 / 2048;
// Blocks stand apart by this gap, inches.
inline constexpr double kGap = 0.18;
// Large print's smallest digits and text.
inline constexpr int kLargeDigits = 16;

// The type of a book's pages, in points, and the bands in inches they take: the running head
// (whose size the book's words fit) and the page number one each, a puzzle's heading line one
// of its own, an answer's heading a smaller one. Large print has larger type.
struct Type {
  int folio, heading, link, answer_heading;
  double band, heading_band, answer_heading_band;
};
const Type& TypeOf(const BookOptions& o);

struct Box {
  double left, top, width, height;
};
// The part of page `number` of a book of `total_pages` below the running head and above the
// page number.
Box ContentOf(const BookOptions& o, int number, int total_pages);
// The answers' area of a page: below its "Answers" heading.
Box AnswerArea(const Box& content, const Type& type);

// The font size whose digits are about half of a cell `cell` inches high.
int DigitSize(double cell);

// Blocks of `rows` x `columns` grids filling `area`, each under a heading band `band` tall:
// the side of each grid.
double BlockSide(const Box& area, int rows, int columns, double band);
struct Arrangement {
  int rows, columns;
};
// The rows and columns of `count` blocks a page: 1, 2 (one above the other), 4, 6, 9, 12.
Arrangement ArrangementOf(int count);
// The top-left corner of block `k` of an arrangement of blocks `side` wide in `area`, centred.
std::pair<double, double> Place(const Box& area, Arrangement a, int k, double side, double band);

// The digit size of answers `count` a page of a Standard or Samurai part, on the answer page
// that leaves them least room in a book of `total_pages`.
int AnswerDigits(const BookOptions& options, int total_pages, int count, bool samurai);

// The answers a page of a large-print book's Standard or Samurai parts: the most of 4, 2 and 1
// whose digits print at 16 pt or more on its paper.
int LargePrintAnswers(const BookOptions& options, bool samurai);

}  // namespace quorvel::pages
