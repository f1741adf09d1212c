// A whole run, as both front ends make it: the book and the files made with it (cover,
// manifest with the print summary, saved plan), committed together, with the interrupt messages
// that say what is on the disk before and after the commit.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pages/book.h"
#include "pages/print_summary.h"
#include "pages/request.h"

namespace quorvel::pages {

struct RunFiles {
  BookRequest request;    // output, and cover and manifest when set
  std::string save_plan;  // the plan of the run to write, "" for none
  // Whether existing files of those names may be replaced; without, a file that appears under
  // a name meanwhile fails the run.
  bool replace = false;
  // How the interrupt messages begin ("quorvel-book: ", with a newline first on a terminal).
  std::string lead;
};

// The names the run writes, the book's first.
std::vector<std::string> RunOutputs(const RunFiles& files);

// Makes the book and its files with `maker` (its progress as the front end set it; its seed
// counter set from the request's seed when there is one) and commits them together; returns
// the print summary of a print-ready book. Throws as BookMaker::Build does, every file then as
// it was. Sets the interrupt message for the run: the files as they were, then, from the
// commit on, written.
std::optional<PrintSummary> RunBook(BookMaker& maker, const RunFiles& files);

}  // namespace quorvel::pages
