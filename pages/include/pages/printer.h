// The print-on-demand services a book is made for, each with the rules its files must meet:
// the page counts it prints, the inside margin it asks for by page count, the most ink a cover
// colour may take, the page count from which a spine may carry text, and whether the cover
// carries the ISBN's barcode (a service that prints its own wants the area left empty).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvel::pages {

enum class Printer { kKdp, kIngramSpark, kLulu };

struct PrinterProfile {
  Printer printer;
  std::string_view key;  // as --printer and plan files name it
  int min_pages, max_pages;
  // The inside margin (gutter), inches, of a book of up to so many pages, in rising order; the
  // last holds beyond.
  std::vector<std::pair<int, double>> inside_margins;
  double ink_limit;  // the most of the four inks together, 2.4 for 240%
  int spine_text_pages;
  bool barcode;  // the cover carries the ISBN's barcode
  // The bleed round a cover and a page that runs to the edge, inches.
  double bleed = 0.125;

  double InsideMargin(int pages) const;
};

// Every service, kdp first (the default).
const std::vector<PrinterProfile>& PrinterProfiles();
const PrinterProfile& ProfileOf(Printer printer);
std::optional<Printer> PrinterByKey(std::string_view key);
// "kdp, ingramspark or lulu", for messages.
std::string PrinterKeys();

}  // namespace quorvel::pages
