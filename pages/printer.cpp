/*
 * Holds the fixed table of printer profiles, built once on first use, and looks profiles up by
 * enum value or by key; PrinterKeys joins every key into one list for messages.
 */
#include "pages/printer.h"

#include <algorithm>
#include <stdexcept>

#include "text/catalogue.h"

namespace quorvel::pages {

double PrinterProfile::InsideMargin(int pages) const {
  // Bands ascend by their last page count and the first band covering the count wins: 301 pages on
  // the kdp profile falls in the 500 band, 0.625 in. Counts past the last band keep its margin.
  for (const auto& [most, inches] : inside_margins) {
    if (pages <= most) return inches;
  }
  return inside_margins.back().second;
}

const std::vector<PrinterProfile>& PrinterProfiles() {
  static const std::vector<PrinterProfile> profiles = {
      {Printer::kKdp,
       "kdp",
       24,
       828,
       {{150, 0.375}, {300, 0.5}, {500, 0.625}, {700, 0.75}, {828, 0.875}},
       2.4,
       79,
       false},
      {Printer::kIngramSpark,
       "ingramspark",
       18,
       1200,
       {{300, 0.5}, {500, 0.625}, {700, 0.75}, {1200, 0.875}},
       2.4,
       48,
       true},
      {Printer::kLulu,
       "lulu",
       32,
       800,
       {{150, 0.5}, {400, 0.625}, {600, 0.75}, {800, 0.875}},
       2.4,
       80,
       false},
  };
  return profiles;
}

const PrinterProfile& ProfileOf(Printer printer) {
  for (const PrinterProfile& p : PrinterProfiles()) {
    if (p.printer == printer) return p;
  }
  // Reached only by an enum value with no table entry.
  throw std::logic_error("a printer without a profile");
}

std::optional<Printer> PrinterByKey(std::string_view key) {
  for (const PrinterProfile& p : PrinterProfiles()) {
    if (p.key == key) return p.printer;
  }
  return std::nullopt;
}

std::string PrinterKeys() {
  std::vector<std::string> keys;
  for (const PrinterProfile& p : PrinterProfiles()) keys.emplace_back(p.key);
  return text::OrList(keys);
}

}  // namespace quorvel::pages
