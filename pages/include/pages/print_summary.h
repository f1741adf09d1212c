// The print summary of a print-ready book: what its files hold, measured as they were written
// (trim, pages, the nearest mark to the binding, the thinnest line, the smallest text, fonts and
// colour spaces, the cover's size and spine), and which of the print services' rules they meet.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pages/cover.h"
#include "pages/printer.h"
#include "report/pdf_writer.h"

namespace quorvel::pages {

struct PrintSummary {
  report::TRenderPDF::Measured interior;
  double inside_margin = 0;  // what the services ask for this page count, inches
  std::optional<CoverFacts> cover;
  std::string stock;  // of the cover's spine, or "given" for --spine-width
  // Each rule: what it asks and whether the files meet it.
  struct Rule {
    text::Message rule;  // the manifest keeps it in English
    bool met;
  };
  std::vector<Rule> rules;
  // The summary as lines of text for a terminal.
  std::vector<std::string> Lines() const;
};

// The rules of `printer` on a book's page count, each with whether `pages` meets it: known
// before the book is made, so the window can say them as the options change.
std::vector<PrintSummary::Rule> PageCountRules(int pages, const PrinterProfile& printer);

// The summary against the rules of `printer`.
PrintSummary SummaryOf(const report::TRenderPDF::Measured& interior,
                       const std::optional<CoverFacts>& cover, const CoverOptions* options,
                       const PrinterProfile& printer);

}  // namespace quorvel::pages
