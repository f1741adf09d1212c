// What the front matter prints and refuses: the contents' entries and the copyright line.
#pragma once

#include <string>
#include <vector>

#include "pages/plan.h"
#include "pages/words.h"

namespace quorvel::pages {

// A line of the contents: a name in the fonts' encoding and its page.
struct ContentsEntry {
  std::string name;
  int page;
};
// The how-to-play page, each section where it starts (its opener, or its first puzzle), and
// where the answers start (their opener, or their first page).
std::vector<ContentsEntry> ContentsOf(const BookPlan& plan);
// The entries' size: the largest up to 11 pt at which `entries` fit `height` inches; 0 when
// they do not fit at 7 pt (large print: 16 pt, or 0).
inline constexpr int kContentsSize = 11;
int ContentsSize(int entries, double height, bool large_print);
// The leader dots of a contents line whose name ends `from` inches from the column's left and
// whose number column starts at `to`, and where they start: on one grid of dot places for every
// line, so that they line up down the page.
std::pair<std::string, double> Leader(double from, double to, int size);

// "Copyright © YEAR HOLDER".
std::string CopyrightLine(const BookWords& words, int year);

// Why the front matter cannot print these words, or "".
text::Message FrontMatterProblem(const BookOptions& options, const BookPlan& plan,
                                 const BookWords& words);

}  // namespace quorvel::pages
