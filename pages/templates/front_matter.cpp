// The book design's front matter (title, copyright, contents and how-to-play pages), the
// openers of a book's sections, and its blank pages. None carries a page number or a running
// head; the contents name the pages the others are numbered by.
#include "templates/front_matter.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "pages/grid_drawing.h"
#include "puzzle/canonical.h"
#include "puzzle/kinds.h"
#include "puzzle/random.h"
#include "puzzle/variant.h"
#include "templates/book_design.h"
#include "templates/templates.h"

namespace quorvel::pages {
namespace {

using report::pjCenter;
using report::pjLeft;
using report::pjRight;

constexpr int kSmallest = static_cast<int>(kSmallestTextPoints);

double LineHeight(int size) { return size / 72.0 * 1.3; }

// Large print prints no text under 16 pt (the copyright page's fine print aside): a size of the
// design, raised to that in a large-print book.
constexpr int kLargeSmallest = kLargeDigits;
int Sized(const TemplateContext& context, int size) {
  return context.options.layout.large_print ? std::max(size, kLargeSmallest) : size;
}

struct Column {
  double left, width;
};

Column ColumnOf(const LiveArea& live) { return {live.left, live.right - live.left}; }

LiveArea Live(const TemplateContext& context, const PageSpec& spec) {
  return LiveAreaOf(context.options, spec.number, context.layout_pages);
}

// `text` in lines of at most `width` inches at `size`.
std::vector<std::string> Wrap(const std::string& text, int size, double width) {
  return WrapText(text, width, [size](std::string_view line) { return TextWidth(line, size); });
}

// Lines of `text` at the largest size from `largest` down to `smallest` at which it takes at
// most `most` lines of `width`; else one line at the size that fits.
struct Lines {
  std::vector<std::string> lines;
  int size;
};
Lines Display(const std::string& text, double width, int largest, int smallest, int most) {
  const std::optional<FittedLines> fitted =
      FitLines(text, width, std::numeric_limits<double>::infinity(), largest, smallest, 1,
               static_cast<size_t>(most), 1, [](std::string_view line, double points) {
                 return TextWidth(line, static_cast<int>(points));
               });
  if (fitted) return {fitted->lines, static_cast<int>(fitted->points)};
  return {{text}, std::max(kSmallest, FitPoints(text, width, largest))};
}

// Centred lines from `top`; the top of what follows them.
double CentredLines(const Sheet& sheet, const Column& column, const Lines& text, double top) {
  for (const std::string& line : text.lines) {
    sheet.TextIn(line, column.left, top, column.width, text.size, pjCenter);
    top += LineHeight(text.size);
  }
  return top;
}

// A paragraph in `size` from `top`; the top of what follows it.
double Paragraph(const Sheet& sheet, const Column& column, const std::string& text, int size,
                 double top) {
  for (const std::string& line : Wrap(text, size, column.width)) {
    sheet.TextIn(line, column.left, top, column.width, size, pjLeft);
    top += LineHeight(size);
  }
  return top + LineHeight(size) / 2;
}

}  // namespace

// The leader dots of a contents line whose name ends at `from` and whose number column starts
// at `to` (inches from the column's left), and where they start: every line's dots stand on one
// grid of dot places, so that they line up down the page.
std::pair<std::string, double> Leader(double from, double to, int size) {
  const double pitch = TextWidth(". ", size);
  const double first = std::ceil((from + TextWidth(" ", size)) / pitch);
  const double last = std::floor((to - TextWidth(" ", size)) / pitch);
  std::string dots;
  for (double k = first; k < last; ++k) dots += ". ";
  return {dots, first * pitch};
}

std::vector<ContentsEntry> ContentsOf(const BookPlan& plan) {
  std::vector<ContentsEntry> entries;
  for (const PageSpec& spec : plan.pages) {
    if (spec.kind == PageKind::kRules)
      entries.push_back({PageWords(text::Tr("How to Play")), spec.number});
  }
  // Each part and the answers from their openers, where they have them.
  for (const PlannedSection& s : plan.sections) {
    entries.push_back({PageEncoding(s.name).value_or(std::string()),
                       s.opener_page > 0 ? s.opener_page : s.first_page});
  }
  entries.push_back({PageWords(text::Tr("Answers")), plan.answers_opener_page > 0
                                                         ? plan.answers_opener_page
                                                         : plan.first_answer_page});
  return entries;
}

int ContentsSize(int entries, double height, bool large_print) {
  const int largest = large_print ? kLargeSmallest : kContentsSize;
  const int smallest = large_print ? kLargeSmallest : kSmallest;
  for (int size = largest; size >= smallest; --size) {
    if (entries * LineHeight(size) * 1.5 <= height) return size;
  }
  return 0;
}

void DrawTitlePage(const Sheet& sheet, const PageSpec& spec, TemplateContext& context) {
  const LiveArea live = Live(context, spec);
  const Column column = ColumnOf(live);
  const BookWords& words = context.words;
  const double height = live.bottom - live.top;
  double top = live.top + 0.28 * height;
  top = CentredLines(
      sheet, column,
      Display(words.title.text, column.width, Sized(context, 30), Sized(context, 14), 3), top);
  if (!words.subtitle.empty()) {
    top += 0.15;
    CentredLines(sheet, column,
                 Display(words.subtitle, column.width, Sized(context, 16), Sized(context, 10), 2),
                 top);
  }
  if (!words.author.empty()) {
    CentredLines(
        sheet, column,
        Display(words.author, column.width, Sized(context, 14), Sized(context, kSmallest), 2),
        live.top + 0.6 * height);
  }
  if (!words.publisher.empty()) {
    CentredLines(
        sheet, column,
        Display(words.publisher, column.width, Sized(context, 11), Sized(context, kSmallest), 1),
        live.bottom - 0.4);
  }
}

std::string CopyrightLine(const BookWords& words, int year) {
  // The holder is already in the fonts' encoding: it fills the message once the message is.
  if (words.holder.empty()) {
    return text::Fill(PageWords(text::Tr("Copyright © {1}")), {text::Number(year)});
  }
  return text::Fill(PageWords(text::Tr("Copyright © {1} {2}")), {text::Number(year), words.holder});
}

void DrawCopyrightPage(const Sheet& sheet, const PageSpec& spec, TemplateContext& context) {
  const LiveArea live = Live(context, spec);
  const Column column = ColumnOf(live);
  const BookWords& words = context.words;
  const Publication& publication = context.options.publication;
  // The copyright line and the notice of rights, then the edition, the ISBN and the publisher
  // with its address and website; "Printed in" is the printer's to add.
  std::vector<std::string> paragraphs = {
      CopyrightLine(words, publication.year),
      PageWords(text::Tr("All rights reserved. No part of this book may be reproduced, stored "
                         "in a retrieval system or transmitted in any form or by any means, "
                         "electronic, mechanical, photocopying, recording or otherwise, without "
                         "the prior written permission of the publisher, except for brief "
                         "quotations in a review."))};
  if (!words.edition.empty()) paragraphs.push_back(words.edition);
  if (!words.isbn.empty()) {
    paragraphs.push_back(text::Fill(PageWords(text::Tr("ISBN {1}")), {words.isbn}));
  }
  if (!words.publisher.empty()) {
    paragraphs.push_back(text::Fill(PageWords(text::Tr("Published by {1}")), {words.publisher}));
  }
  if (!publication.address.empty()) paragraphs.push_back(PageWords(publication.address));
  if (!publication.website.empty()) paragraphs.push_back(PageWords(publication.website));
  // The fine print: 9 pt, 12 pt in large print.
  const int size = context.options.layout.large_print ? 12 : 9;
  std::vector<std::vector<std::string>> lines;
  double height = 0;
  for (const std::string& paragraph : paragraphs) {
    lines.push_back(Wrap(paragraph, size, column.width));
    height += static_cast<double>(lines.back().size()) * LineHeight(size) + 0.08;
  }
  double top = live.bottom - 0.3 - height;
  for (const std::vector<std::string>& paragraph : lines) {
    for (const std::string& line : paragraph) {
      sheet.TextIn(line, column.left, top, column.width, size, pjLeft);
      top += LineHeight(size);
    }
    top += 0.08;
  }
}

void DrawContentsPage(const Sheet& sheet, const PageSpec& spec, TemplateContext& context) {
  const LiveArea live = Live(context, spec);
  const Column column = ColumnOf(live);
  double top = live.top + 0.3;
  sheet.TextIn(PageWords(text::Tr("Contents")), column.left, top, column.width,
               Sized(context, 18) + (context.options.layout.large_print ? 6 : 0), pjCenter);
  top += 0.75;
  const std::vector<ContentsEntry> entries = ContentsOf(context.plan);
  const int size = std::max(Sized(context, kSmallest),
                            ContentsSize(static_cast<int>(entries.size()), live.bottom - top,
                                         context.options.layout.large_print));
  // The page numbers right-aligned in a column as wide as the widest.
  double numbers = 0;
  for (const ContentsEntry& entry : entries) {
    numbers = std::max(numbers, TextWidth(text::Number(entry.page), size));
  }
  for (const ContentsEntry& entry : entries) {
    sheet.TextIn(entry.name, column.left, top, column.width, size, pjLeft);
    const auto [dots, at] = Leader(TextWidth(entry.name, size), column.width - numbers, size);
    if (!dots.empty()) {
      sheet.TextIn(dots, column.left + at, top, column.width - at, size, pjLeft);
    }
    sheet.TextIn(text::Number(entry.page), column.left, top, column.width, size, pjRight);
    top += LineHeight(size) * 1.5;
  }
}

namespace {

constexpr int kRulesSize = 10;

// A page's heading and the top of what follows it.
double PageHeading(const Sheet& sheet, const Column& column, const std::string& text, double top,
                   bool large_print) {
  const int size = std::max(large_print ? kLargeSmallest : kSmallest,
                            FitPoints(text, column.width, large_print ? 22 : 16));
  sheet.TextIn(text, column.left, top, column.width, size, pjCenter);
  return top + LineHeight(size) + 0.2;
}

// The first empty cell of `e`, row by row, that its houses leave one digit: the example's
// first step.
struct Single {
  int row = 0, column = 0, digit = 0;
  bool extra = false;  // one of the cell's houses is one of its kind's extra houses
};
std::optional<Single> FirstSingle(const puzzle::Puzzle& e) {
  const puzzle::GridGeometry geometry = puzzle::GeometryOf(e);
  const int n = geometry.Size();
  std::vector<std::vector<int>> houses_of(static_cast<size_t>(n * n));
  const std::vector<std::vector<int>>& houses = geometry.Houses();
  for (size_t h = 0; h < houses.size(); ++h) {
    for (int cell : houses[h]) houses_of[static_cast<size_t>(cell)].push_back(static_cast<int>(h));
  }
  for (int cell = 0; cell < n * n; ++cell) {
    if (e.givens[static_cast<size_t>(cell)] != 0) continue;
    std::vector<bool> seen(static_cast<size_t>(n + 1));
    for (int h : houses_of[static_cast<size_t>(cell)]) {
      for (int other : houses[static_cast<size_t>(h)])
        seen[e.givens[static_cast<size_t>(other)]] = true;
    }
    int left = 0, digit = 0;
    for (int d = 1; d <= n; ++d) {
      if (!seen[static_cast<size_t>(d)]) ++left, digit = d;
    }
    if (left == 1)
      return Single{cell / n, cell % n, digit, houses_of[static_cast<size_t>(cell)].size() > 3};
  }
  return std::nullopt;
}

// The example's first step in words, or "" when it has none.
std::string FirstStep(const puzzle::Puzzle& e) {
  const std::optional<Single> s = FirstSingle(e);
  if (!s) return std::string();
  return PageWords(text::Fill(
      text::Tr("A first step: look at the shaded cell in row {1}, column {2} of the example. "
               "Every digit but {3} already stands in its row, its column or its box, so {3} "
               "goes there. Each digit you place gives the next cells fewer choices."),
      {text::Number(s->row + 1), text::Number(s->column + 1), text::Number(s->digit)}));
}

// The example and its solution under their captions, as large as the room from `top` to
// `bottom` allows: side by side or one above the other, whichever gives the larger grids; or the
// example alone, as large as it can be, where two would print their digits under `digits` pt.
// `cells` is the number of cells across a grid. The top of what follows them.
template <class Draw>
double Examples(const Sheet& sheet, const Column& column, double top, double bottom, int cells,
                int caption_size, int digits, Draw&& draw) {
  constexpr double kGap = 0.3;
  const double caption = LineHeight(caption_size) + 0.06;
  const double room = bottom - top;
  const double across = std::min((column.width - kGap) / 2, room - caption);
  const double down = std::min(column.width, (room - kGap) / 2 - caption);
  const double two = std::max(across, down);
  auto caption_at = [&](bool solution, double x, double y, double width) {
    sheet.TextIn(PageWords(solution ? text::Tr("Solution") : text::Tr("Example")), x, y, width,
                 caption_size, pjCenter);
  };
  if (DigitSize(two / cells) < digits) {
    const double side = std::max(0.0, std::min(column.width, room - caption));
    const double x = column.left + (column.width - side) / 2;
    caption_at(false, x, top, side);
    draw(false, x, top + caption, side);
    return top + caption + side + 0.25;
  }
  if (across >= down) {
    const double left = column.left + (column.width - 2 * across - kGap) / 2;
    for (int k = 0; k < 2; ++k) {
      const double x = left + k * (across + kGap);
      caption_at(k == 1, x, top, across);
      draw(k == 1, x, top + caption, across);
    }
    return top + caption + across + 0.25;
  }
  const double x = column.left + (column.width - down) / 2;
  for (int k = 0; k < 2; ++k) {
    caption_at(k == 1, x, top, down);
    draw(k == 1, x, top + caption, down);
    top += caption + down + kGap;
  }
  return top - kGap + 0.25;
}

// The smallest digits of a how-to-play example: 12 pt, and large print's 16.
int ExampleDigits(const TemplateContext& context) { return Sized(context, 12); }

// The cell of the example's first step, shaded on its grids: row * n + column, or -1.
int Marked(const puzzle::Puzzle& e) {
  const std::optional<Single> s = FirstSingle(e);
  return s ? s->row * e.n + s->column : -1;
}

// A how-to-play page's example and its solution from `top`, the cell `marked` of its first step
// shaded, and the step in words below them, above `bottom`.
void ExampleAndStep(const Sheet& sheet, const TemplateContext& context, const Column& column,
                    double top, double bottom, const puzzle::Puzzle& e, const std::string& step,
                    int marked) {
  const int size = Sized(context, kRulesSize);
  const double step_height =
      static_cast<double>(Wrap(step, size, column.width).size() + 1) * LineHeight(size);
  // A caged example is shown alone, larger, where two side by side would leave its cells too
  // small for their sums.
  const int digits = e.cages.empty()
                         ? ExampleDigits(context)
                         : std::max(ExampleDigits(context), DigitSize(kSmallestCageCell) + 1);
  top = Examples(sheet, column, top, bottom - step_height, e.n, Sized(context, 9), digits,
                 [&](bool solution, double x, double y, double side) {
                   PuzzleGrid(sheet, e, solution, x, y, side, 0, marked);
                 });
  if (!step.empty()) Paragraph(sheet, column, step, size, top);
}

}  // namespace

void DrawRulesPage(const Sheet& sheet, const PageSpec& spec, TemplateContext& context) {
  const LiveArea live = Live(context, spec);
  const Column column = ColumnOf(live);
  double top = PageHeading(sheet, column, PageWords(text::Tr("How to Play")), live.top + 0.2,
                           context.options.layout.large_print);
  top = Paragraph(
      sheet, column,
      PageWords(text::Tr(
          "Sudoku is played on a grid of nine rows, nine columns and nine boxes of 3 x 3 cells. "
          "Some cells hold given digits. Fill every empty cell with a digit from 1 to 9 so that "
          "each row, each column and each box holds every digit exactly once.")),
      Sized(context, kRulesSize), top);
  top = Paragraph(
      sheet, column,
      PageWords(text::Tr(
          "Every puzzle in this book has exactly one solution, and logic alone finds it: there is "
          "no need to guess. The answers are at the back of the book; under each puzzle's number "
          "is the page of its answer.")),
      Sized(context, kRulesSize), top);
  const puzzle::Puzzle e =
      puzzle::FromLine(puzzle::PuzzleKind::kStandard, context.supply.Banks().Bank(0).front());
  ExampleAndStep(sheet, context, column, top, live.bottom, e, FirstStep(e), Marked(e));
}

void DrawSamuraiRulesPage(const Sheet& sheet, const PageSpec& spec, TemplateContext& context) {
  const LiveArea live = Live(context, spec);
  const Column column = ColumnOf(live);
  double top = PageHeading(sheet, column, PageWords(text::Tr("How to Play Samurai Sudoku")),
                           live.top + 0.2, context.options.layout.large_print);
  top = Paragraph(
      sheet, column,
      PageWords(text::Tr(
          "A Samurai Sudoku is five Sudoku grids that overlap: the centre grid shares each of its "
          "corner boxes with one of the four outer grids. Each grid follows the rules of Sudoku: "
          "every row, column and box of it holds each digit from 1 to 9 exactly once. A digit in "
          "a shared box counts in both of its grids, so what you find in one grid helps with the "
          "next.")),
      Sized(context, kRulesSize), top);
  // The example is the same in every book: a Samurai puzzle of the easiest bank.
  puzzle::RandomSource random;
  random.SetSeedCounter(puzzle::MakeSequenceCounter(1));
  puzzle::PuzzleSupply supply(context.supply.Banks(), random);
  const puzzle::SamuraiGrids example = puzzle::AssembleSamurai(supply, 1);
  Examples(sheet, column, top, live.bottom, 21, Sized(context, 9), ExampleDigits(context),
           [&](bool solution, double x, double y, double side) {
             SamuraiField(sheet, example, solution, x, y, side);
           });
}

namespace {

// A first step of a variant's example, in words naming the houses that leave its cell one digit.
std::string VariantFirstStep(const puzzle::Puzzle& e) {
  const std::optional<Single> s = FirstSingle(e);
  if (!s) return std::string();
  const puzzle::KindInfo& info = puzzle::KindOf(e.kind);
  const std::string houses = text::Tr(s->extra ? info.extra_houses : info.houses);
  return PageWords(text::Fill(
      text::Tr("A first step: look at the shaded cell in row {1}, column {2} of the example. "
               "Every digit but {3} already stands in {4}, so {3} goes there."),
      {text::Number(s->row + 1), text::Number(s->column + 1), text::Number(s->digit), houses}));
}

// A step of the rule of 45 in a caged puzzle: a row, column or box whose cages wholly inside it
// cover all its cells but one, which then holds 45 less their sums.
struct HouseStep {
  int type = 0;    // 0 a row, 1 a column, 2 a box
  int number = 0;  // 1..9: rows from the top, columns from the left, boxes row by row
  int cell = 0;    // row * 9 + column
  int sum = 0;     // of the cages inside the house
  int digit = 0;
};
std::optional<HouseStep> RuleOf45Step(const puzzle::Puzzle& e) {
  if (e.n != 9 || e.cages.empty()) return std::nullopt;
  // The classic houses: the nine rows, then the nine columns, then the nine boxes.
  const std::vector<std::vector<int>>& houses = puzzle::GridGeometry::Classic().Houses();
  for (size_t h = 0; h < 27; ++h) {
    const std::vector<int>& cells = houses[h];
    auto in_house = [&](int cell) {
      return std::find(cells.begin(), cells.end(), cell) != cells.end();
    };
    std::vector<int> left = cells;
    int sum = 0;
    for (const puzzle::Cage& cage : e.cages) {
      if (!std::all_of(cage.cells.begin(), cage.cells.end(), in_house)) continue;
      sum += cage.sum;
      for (int cell : cage.cells) left.erase(std::find(left.begin(), left.end(), cell));
    }
    if (left.size() == 1) {
      return HouseStep{static_cast<int>(h / 9), static_cast<int>(h % 9) + 1, left.front(), sum,
                       e.solution[static_cast<size_t>(left.front())]};
    }
  }
  return std::nullopt;
}

// A caged example's first step in words: the rule of 45 on one house.
std::string RuleOf45Words(const HouseStep& s) {
  const std::string house = text::Fill(text::Tr(s.type == 0   ? text::Msg("row {1}")
                                                : s.type == 1 ? text::Msg("column {1}")
                                                              : text::Msg("box {1}")),
                                       {text::Number(s.number)});
  return PageWords(text::Fill(
      text::Tr("A first step, the rule of 45: the digits of a row, a column or a box add up to "
               "45. The cages wholly inside {1} add up to {2} and cover all of it but the shaded "
               "cell, in row {3}, column {4}; so that cell holds 45 - {2} = {5}."),
      {house, text::Number(s.sum), text::Number(s.cell / 9 + 1), text::Number(s.cell % 9 + 1),
       text::Number(s.digit)}));
}

}  // namespace

void DrawVariantRulesPage(const Sheet& sheet, const PageSpec& spec, TemplateContext& context) {
  const auto kind = static_cast<puzzle::PuzzleKind>(spec.first);
  const LiveArea live = Live(context, spec);
  const Column column = ColumnOf(live);
  double top = PageHeading(
      sheet, column, PageWords(text::Fill(text::Tr("How to Play {1}"), {puzzle::KindTitle(kind)})),
      live.top + 0.2, context.options.layout.large_print);
  top = Paragraph(sheet, column, PageWords(text::Tr(puzzle::KindOf(kind).rules)),
                  Sized(context, kRulesSize), top);
  top = Paragraph(sheet, column,
                  PageWords(text::Tr("Every puzzle has exactly one solution under these rules, and "
                                     "logic alone finds it. The answers are at the back of the "
                                     "book.")),
                  Sized(context, kRulesSize), top);
  // The example is the same in every book: the first line of the variant's easiest bank; for a
  // caged kind the first whose cages show a step of the rule of 45.
  const int bank = puzzle::BankSet::IndexOf(kind, puzzle::Levels(kind).front());
  if (puzzle::KindOf(kind).caged) {
    for (std::string_view line : context.supply.Banks().Bank(bank)) {
      const puzzle::Puzzle e = puzzle::FromLine(kind, line);
      if (const std::optional<HouseStep> step = RuleOf45Step(e)) {
        ExampleAndStep(sheet, context, column, top, live.bottom, e, RuleOf45Words(*step),
                       step->cell);
        return;
      }
    }
  }
  const puzzle::Puzzle e = puzzle::FromLine(kind, context.supply.Banks().Bank(bank).front());
  ExampleAndStep(sheet, context, column, top, live.bottom, e, VariantFirstStep(e), Marked(e));
}

void DrawSectionOpener(const Sheet& sheet, const PageSpec& spec, TemplateContext& context) {
  const LiveArea live = Live(context, spec);
  const Column column = ColumnOf(live);
  const PlannedSection& s = context.plan.sections.at(static_cast<size_t>(spec.section));
  double top = live.top + 0.35 * (live.bottom - live.top);
  const std::string name = PageEncoding(s.name).value_or(std::string());
  top = CentredLines(sheet, column, Display(name, column.width, 28, Sized(context, 14), 3), top) +
        0.2;
  sheet.TextIn(PageWords(text::Fill(text::Tr("Level: {1}"), {LevelWord(s.section.level)})),
               column.left, top, column.width, Sized(context, 14), pjCenter);
  top += LineHeight(Sized(context, 14)) + 0.1;
  const std::string range =
      s.section.count == 1 ? PageWords(text::Fill(text::Tr("Puzzle {1}"), {text::Number(s.first)}))
                           : PageWords(text::Fill(text::Tr("Puzzles {1} to {2}"),
                                                  {text::Number(s.first), text::Number(s.Last())}));
  sheet.TextIn(range, column.left, top, column.width, Sized(context, 12), pjCenter);
}

void DrawAnswersOpener(const Sheet& sheet, const PageSpec& spec, TemplateContext& context) {
  const LiveArea live = Live(context, spec);
  const Column column = ColumnOf(live);
  double top = live.top + 0.35 * (live.bottom - live.top);
  top = CentredLines(
            sheet, column,
            Display(PageWords(text::Tr("Answers")), column.width, 28, Sized(context, 14), 1), top) +
        0.2;
  const std::string range =
      context.plan.puzzles == 1
          ? PageWords(text::Tr("The solution of puzzle 1"))
          : PageWords(text::Fill(text::Tr("The solutions of puzzles 1 to {1}"),
                                 {text::Number(context.plan.puzzles)}));
  sheet.TextIn(range, column.left, top, column.width, Sized(context, 14), pjCenter);
}

void DrawBlankPage(const Sheet&, const PageSpec&, TemplateContext&) {}

text::Message FrontMatterProblem(const BookOptions& options, const BookPlan& plan,
                                 const BookWords& words) {
  using text::Message;
  const LiveArea live = LiveAreaOf(options, 1, plan.TotalPages());
  const double width = live.right - live.left;
  for (const PlannedSection& s : plan.sections) {
    std::optional<std::string> name = PageEncoding(s.name);
    if (!name) {
      return Message("the section name \"{1}\" has a character the pages cannot print", {s.name});
    }
    if (FitPoints(PageWords(text::Fill(text::Tr("Answers: {1}"), {s.name})), width, kSmallest) ==
        0) {
      return Message("the section name \"{1}\" is too long for its answers' header", {s.name});
    }
  }
  const FrontMatter& front = options.front;
  if (front.contents) {
    const int entries = static_cast<int>(ContentsOf(plan).size());
    if (ContentsSize(entries, live.bottom - live.top - 1.05, options.layout.large_print) == 0) {
      return Message("the contents page holds too many entries ({1})", {text::Number(entries)});
    }
    for (const ContentsEntry& entry : ContentsOf(plan)) {
      if (FitPoints(entry.name + " 000", width, kSmallest) == 0) {
        return Message("the section name \"{1}\" is too long for the contents page", {entry.name});
      }
    }
  }
  if (front.copyright &&
      FitPoints(CopyrightLine(words, options.publication.year), width, kSmallest) == 0) {
    return Message("the copyright holder's name is too long for the copyright page");
  }
  if (front.title) {
    for (auto [problem, words_of] :
         {std::pair{Message("the subtitle is too long for the title page"), &words.subtitle},
          std::pair{Message("the publisher is too long for the title page"), &words.publisher}}) {
      if (FitPoints(*words_of, width, kSmallest) == 0 &&
          Wrap(*words_of, kSmallest, width).size() > 2) {
        return problem;
      }
    }
  }
  return Message();
}

}  // namespace quorvel::pages
