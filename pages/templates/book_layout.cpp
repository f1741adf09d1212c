/*
 * Works out where things sit on a book-design page: the type set for regular or large print, the
 * content box left inside the live area once a band is taken off top and bottom, the answers area
 * below its heading band, and centred rows of square grid blocks with a heading band above each.
 * AnswerDigits chains these together: page 2's content, the arrangement for a count, the block
 * side, then the digit size of one cell.
 */
#include "templates/book_layout.h"

#include <algorithm>
#include <cmath>

#include "pages/paper.h"

namespace quorvel::pages {
namespace {

constexpr Type kRegularType{9, 12, 8, 8, 0.25, 0.26, 0.17};
// Large print prints no text under 16 pt.
constexpr Type kLargeType{16, 16, 16, 16, 0.36, 0.34, 0.32};

}  // namespace

const Type& TypeOf(const BookOptions& o) {
  return o.layout.large_print ? kLargeType : kRegularType;
}

Box ContentOf(const BookOptions& o, int number, int total_pages) {
  const double band = TypeOf(o).band;
  LiveArea live = LiveAreaOf(o, number, total_pages);
  return {live.left, live.top + band, live.right - live.left, live.bottom - live.top - 2 * band};
}

Box AnswerArea(const Box& content, const Type& type) {
  return {content.left, content.top + type.heading_band, content.width,
          content.height - type.heading_band};
}

// Digits about 52% of their cell high.
int DigitSize(double cell) {
  // Takes 52% of the cell in inches, converts it to points and divides by the cap height to get
  // the font size; a 0.5 in cell gives 18.72 pt of digit height, so size 27, and never less than
  // 1.
  return std::max(1, static_cast<int>(std::lround(0.52 * cell * 72 / kCapHeight)));
}

double BlockSide(const Box& area, int rows, int columns, double band) {
  const double across = (area.width - (columns - 1) * kGap) / columns;
  const double down = (area.height - (rows - 1) * kGap) / rows - band;
  // The side is the smaller of the width share and the height share less the band, clamped at 0
  // when the gaps alone overfill the area.
  return std::max(0.0, std::min(across, down));
}

Arrangement ArrangementOf(int count) {
  switch (count) {
    case 1:
      return {1, 1};
    case 2:
      return {2, 1};
    case 4:
      return {2, 2};
    case 6:
      return {3, 2};
    case 9:
      return {3, 3};
    default:
      // Any count not listed, 3 or 12 for example, gets 4 rows of 3.
      return {4, 3};
  }
}

std::pair<double, double> Place(const Box& area, Arrangement a, int k, double side, double band) {
  const double block_w = side, block_h = side + band;
  const double total_w = a.columns * block_w + (a.columns - 1) * kGap;
  const double total_h = a.rows * block_h + (a.rows - 1) * kGap;
  const double x0 = area.left + (area.width - total_w) / 2;
  const double y0 = area.top + (area.height - total_h) / 2;
  // Blocks run row by row: with 3 columns, k = 5 sits in column 2 of row 1.
  return {x0 + (k % a.columns) * (block_w + kGap), y0 + (k / a.columns) * (block_h + kGap)};
}

int AnswerDigits(const BookOptions& o, int total_pages, int count, bool samurai) {
  const Type& type = TypeOf(o);
  const Box content = ContentOf(o, 2, total_pages);
  const Arrangement a = ArrangementOf(count);
  const double side =
      BlockSide(AnswerArea(content, type), a.rows, a.columns, type.answer_heading_band);
  // A Samurai field is 21 cells across, a standard grid 9.
  return DigitSize(side / (samurai ? 21 : 9));
}

int LargePrintAnswers(const BookOptions& o, bool samurai) {
  // On the widest gutter any page count has, so that the choice holds whatever the count.
  for (int count : {4, 2}) {
    if (AnswerDigits(o, 828, count, samurai) >= kLargeDigits) return count;
  }
  // Returns 1 without measuring it when neither 4 nor 2 reaches kLargeDigits.
  return 1;
}

}  // namespace quorvel::pages
