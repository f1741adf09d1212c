/*
 * Lays out a book as a numbered sequence of pages and finds the puzzle and answer pages within it.
 * BookOptions supplies the sections and the number of answers per page. PlanBook appends front
 * matter, section openers, puzzle pages, an answers opener and answer pages in that order,
 * numbering each page as it is added. It inserts blanks so chosen pages start on the right. The
 * resulting BookPlan records each section's first puzzle, first page and first answer page, which
 * SectionOf, PuzzlePage and AnswerPage use to map a puzzle number to its pages.
 */
#include "pages/plan.h"

#include <algorithm>
#include <stdexcept>

#include "pages/level_words.h"
#include "pages/paper.h"
#include "puzzle/variant.h"
#include "templates/book_layout.h"

namespace quorvel::pages {

// Explicit sections are returned as given. Otherwise one section is built from the puzzle and
// layout options; for example, 4 puzzles a page over 25 pages gives a count of 100. Samurai and
// large-print book designs force one puzzle a page, and candidates appear only on non-Samurai
// pages with one puzzle.
std::vector<Section> BookOptions::Parts() const {
  if (!sections.empty()) return sections;
  Section part;
  part.kind = puzzles.kind;
  part.level = puzzles.level;
  part.per_page = Samurai() || (BookDesign() && layout.large_print) ? 1 : layout.per_page;
  part.candidates = !Samurai() && layout.candidates && part.per_page == 1;
  part.count = part.per_page * layout.pages;
  return {part};
}

// Outside the book design the counts are fixed: 1 Samurai answer or 4 standard answers a page. A
// chosen answers_per_page applies to standard answers, and to Samurai answers only when no section
// is standard. Failing that, large print decides through LargePrintAnswers, and the defaults are 2
// Samurai and 6 standard.
int BookOptions::AnswersPerPage(bool samurai) const {
  if (!BookDesign()) return samurai ? 1 : 4;
  bool standard_parts = !Samurai();
  if (!sections.empty()) {
    standard_parts = std::any_of(sections.begin(), sections.end(),
                                 [](const Section& s) { return !s.Samurai(); });
  }
  if (layout.answers_per_page > 0 && (!samurai || !standard_parts)) return layout.answers_per_page;
  if (layout.large_print) return LargePrintAnswers(*this, samurai);
  return samurai ? 2 : 6;
}

std::string SectionName(const Section& section) {
  if (!section.name.empty()) return section.name;
  // "Hard Sudoku", "Hard Samurai Sudoku", "Hard X-Sudoku", "Hard Jigsaw Sudoku".
  return text::Fill(text::Tr("{1} {2}"),
                    {LevelWord(section.level), puzzle::KindTitle(section.kind)});
}

// Searches the sections in order. A number outside every section throws std::out_of_range.
const PlannedSection& BookPlan::SectionOf(int number) const {
  for (const PlannedSection& s : sections) {
    if (number >= s.first && number <= s.Last()) return s;
  }
  throw std::out_of_range("puzzle " + text::Number(number) + " is not in the book");
}

// With first 101, answers_per_page 6 and first_answer_page 80, puzzle 113 is 12 puzzles in, so its
// answer is on page 80 + 12/6 = 82.
int BookPlan::AnswerPage(int number) const {
  const PlannedSection& s = SectionOf(number);
  return s.first_answer_page + (number - s.first) / s.answers_per_page;
}

int BookPlan::PuzzlePage(int number) const {
  const PlannedSection& s = SectionOf(number);
  return s.first_page + (number - s.first) / s.section.per_page;
}

BookPlan PlanBook(const BookOptions& options) {
  BookPlan plan;
  // Every page goes through add, which gives it the next page number, so pages are numbered in the
  // order they are appended.
  auto add = [&plan](PageSpec spec) {
    spec.number = plan.TotalPages() + 1;
    plan.pages.push_back(spec);
  };
  auto page = [&add](PageKind kind, int section = 0) {
    PageSpec spec{kind, 0, 0, 0, 1};
    spec.section = section;
    add(spec);
  };
  // The next page a right-hand one, a blank page before it when needed.
  auto right_hand = [&plan, &page] {
    // An odd count so far means the next page would be even, which is a left-hand page, so a blank
    // goes first.
    if (plan.TotalPages() % 2 == 1) page(PageKind::kBlank);
  };
  const std::vector<Section> parts = options.Parts();
  const bool book = options.BookDesign();
  // Front matter is used only in the book design.
  const FrontMatter front = book ? options.front : FrontMatter{};
  if (front.title) page(PageKind::kTitle);
  if (front.copyright) page(PageKind::kCopyright);
  if (front.contents) {
    right_hand();
    page(PageKind::kContents);
  }
  if (front.rules) {
    page(PageKind::kRules);
    if (std::any_of(parts.begin(), parts.end(), [](const Section& s) { return s.Samurai(); })) {
      page(PageKind::kSamuraiRules);
    }
    // One rules page is added for each variant kind some section uses, in puzzle::VariantKinds
    // order.
    for (puzzle::PuzzleKind kind : puzzle::VariantKinds()) {
      if (std::none_of(parts.begin(), parts.end(),
                       [kind](const Section& s) { return s.kind == kind; })) {
        continue;
      }
      PageSpec spec{PageKind::kVariantRules, 0, static_cast<int>(kind), 0, 1};
      add(spec);
    }
  }
  int puzzle_pages = 0, answer_pages = 0;
  int first = 1;
  // The first pass numbers the puzzles across sections and totals the puzzle and answer pages.
  // Answer pages are rounded up, so 100 puzzles at 6 a page take 17 pages. Each puzzle or answer
  // page carries these totals together with a running step count.
  for (const Section& part : parts) {
    PlannedSection planned{part, SectionName(part), first};
    planned.answers_per_page = options.AnswersPerPage(part.Samurai());
    puzzle_pages += part.Pages();
    answer_pages += (part.count + planned.answers_per_page - 1) / planned.answers_per_page;
    first += part.count;
    plan.sections.push_back(planned);
  }
  plan.puzzles = first - 1;
  int step = 0;
  for (size_t i = 0; i < plan.sections.size(); ++i) {
    PlannedSection& s = plan.sections[i];
    const int section = static_cast<int>(i);
    if (front.section_pages) {
      right_hand();
      page(PageKind::kSectionOpener, section);
      s.opener_page = plan.TotalPages();
    }
    s.first_page = plan.TotalPages() + 1;
    const PageKind kind =
        s.section.Samurai() ? PageKind::kSamuraiPuzzle : PageKind::kStandardPuzzles;
    const int U = s.section.per_page;
    for (int q = 0; q < s.section.Pages(); ++q) {
      // The last page of a section may hold fewer puzzles: 10 puzzles at 4 a page give pages of 4,
      // 4 and 2.
      PageSpec spec{kind,
                    0,
                    s.first + U * q,
                    std::min(U, s.section.count - U * q),
                    U,
                    s.section.candidates,
                    ++step,
                    puzzle_pages};
      spec.section = section;
      add(spec);
    }
  }
  // With the sections' openers, the answers open on a right-hand page of their own too.
  if (front.section_pages) {
    right_hand();
    page(PageKind::kAnswersOpener);
    plan.answers_opener_page = plan.TotalPages();
  }
  // The step count starts again for the answer pages.
  step = 0;
  for (size_t i = 0; i < plan.sections.size(); ++i) {
    PlannedSection& s = plan.sections[i];
    s.first_answer_page = plan.TotalPages() + 1;
    const PageKind kind =
        s.section.Samurai() ? PageKind::kSamuraiAnswer : PageKind::kStandardAnswers;
    const int per = s.answers_per_page;
    for (int from = 0; from < s.section.count; from += per) {
      PageSpec spec{kind, 0,     s.first + from, std::min(per, s.section.count - from),
                    per,  false, ++step,         answer_pages};
      spec.section = static_cast<int>(i);
      add(spec);
    }
  }
  // Parts never returns an empty list, so the plan always has a first section. The book-wide
  // answer values are taken from it.
  plan.answers_per_page = plan.sections.front().answers_per_page;
  plan.first_answer_page = plan.sections.front().first_answer_page;
  // A printed book has whole leaves.
  if (book && options.layout.print_ready && plan.TotalPages() % 2 == 1) page(PageKind::kBlank);
  return plan;
}

// Declared with the paper, whose margins grow with it; worked out by planning the book.
int BookPageCount(const BookOptions& o) { return PlanBook(o).TotalPages(); }

}  // namespace quorvel::pages
