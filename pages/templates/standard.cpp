// The Standard pages: 1 puzzle a page (with or without candidates), 2 or 4 a page, and the
// answer pages of four solutions. Each keeps the Letter design's items, in their order.
#include <utility>

#include "templates/templates.h"
#include "text/catalogue.h"

namespace quorvel::pages {
namespace {

using CellContent = std::pair<int, std::string>;

// The four slots of the four-puzzle and answer layouts: heading (left, top) and block.
struct Slot {
  // Inches, as passed to Sheet::Text for the heading `Sudoku #n`.
  double heading_left, heading_top;
  Block block;
};
// Slots run left to right, then top to bottom. The two columns differ only in the heading's left
// and in the block's second and fourth values, each by 4.0. The two rows differ in the heading's
// top and in the block's third and fifth values, each by 4.4. FourPuzzles and DrawStandardAnswers
// put puzzle spec.first + s in slot s.
constexpr Slot kSlots[4] = {
    {0.5, 1.2, {0.4, 0.5, 1.59, 0.2, 1.62, 18}},
    {4.5, 1.2, {0.4, 4.5, 1.59, 4.2, 1.62, 18}},
    {0.5, 5.6, {0.4, 0.5, 5.99, 0.2, 6.02, 18}},
    {4.5, 5.6, {0.4, 4.5, 5.99, 4.2, 6.02, 18}},
};

// Every Standard grid here is drawn with the same classic geometry, so its thick box lines match
// the Samurai pages.
const puzzle::GridGeometry& Classic() { return puzzle::GridGeometry::Classic(); }

// The cell (i, j) of an 81-character string: character 9(i - 1) + j; "" for "0" or past the end.
std::string CellOf(const std::string& s, int i, int j) {
  // i and j count from 1, so (2, 3) gives 9·1 + 3 − 1 = 11, the twelfth character. A string
  // shorter than 81 characters blanks the cells past its end, and an empty string blanks them all.
  size_t pos = static_cast<size_t>(9 * (i - 1) + j - 1);
  if (pos >= s.size() || s[pos] == '0') return std::string();
  return std::string(1, s[pos]);
}

// The digits of the current puzzle text.
auto PuzzleCells(puzzle::PuzzleSupply& supply, int size) {
  // The lambda reads supply when Sheet::Grid calls it, not when it is made. The caller must
  // therefore set supply.tm to the wanted puzzle before each Grid call and leave it alone until
  // Grid returns.
  return [&supply, size](int i, int j) { return CellContent(size, supply.GetCellText(i, j)); };
}

void PuzzlePageBegins(const PageSpec& spec, TemplateContext& context) {
  // Puzzle pages move the bar through 0..40 with integer division: step 3 of 12 gives 3·40/12 =
  // 10. The answer pages carry it on from 40 to 80.
  context.progress.SetPosition(spec.step * 40 / spec.of);
  context.progress.SetCaption(text::Tr("Create Sudoku Puzzles,Please wait"));
  context.progress.ProcessEvents();
}

void OnePuzzle(const Sheet& sheet, const PageSpec& spec, TemplateContext& context) {
  puzzle::PuzzleSupply& supply = context.supply;
  sheet.Text(context.words.title.text, 5.1, 0.6, context.words.title.size);
  sheet.Text(Heading(spec.first), 3.18, 1.4, 28);
  // The puzzle must sit in supply.tm before Grid runs, because every cell's text comes from
  // supply.GetCellText.
  supply.tm = supply.Puzzle(spec.first);
  sheet.Grid(Classic(), {0.84, 0.5, 1.99, 0.46, 2.19, 25}, [&](int i, int j) {
    std::string text = supply.GetCellText(i, j);
    // Given digits, and every cell on a page without candidates, print at 25 pt. Only an empty
    // cell on a candidates page switches to the 12 pt list of candidates.
    if (!spec.candidates || !text.empty()) return CellContent(25, text);
    puzzle::TQJ& grid = supply.Grid();
    // The grid is reloaded from supply.tm for every empty cell that asks for its candidates, not
    // once per page.
    grid.LoadPuzzle(supply.tm);
    return CellContent(12, grid.GetCandidates(i, j));
  });
  sheet.Text(context.words.footer.text, 6.24, 9.56, context.words.footer.size);
}

void TwoPuzzles(const Sheet& sheet, const PageSpec& spec, TemplateContext& context) {
  puzzle::PuzzleSupply& supply = context.supply;
  supply.tm = supply.Puzzle(spec.first);
  sheet.Text(context.words.title.text, 5.1, 0.6, context.words.title.size);
  sheet.Text(Heading(spec.first), 3.5, 1.0, 18);
  sheet.Grid(Classic(), {0.48, 2.0, 1.39, 1.75, 1.42, 20}, PuzzleCells(supply, 20));
  // supply.tm changes only after the first Grid has returned, since PuzzleCells reads the supply
  // while it draws.
  supply.tm = supply.Puzzle(spec.first + 1);
  sheet.Text(Heading(spec.first + 1), 3.5, 5.9, 18);
  sheet.Grid(Classic(), {0.48, 2.0, 6.29, 1.75, 6.35, 20}, PuzzleCells(supply, 20));
  // This footer goes through TextPlacedFirst, where the one- and four-puzzle layouts use Text.
  sheet.TextPlacedFirst(context.words.footer.text, 3.3, 10.62, context.words.footer.size);
}

void FourPuzzles(const Sheet& sheet, const PageSpec& spec, TemplateContext& context) {
  puzzle::PuzzleSupply& supply = context.supply;
  sheet.Text(context.words.title.text, 5.1, 0.6, context.words.title.size);
  for (int s = 0; s < 4; ++s) {
    const Slot& slot = kSlots[s];
    const int number = spec.first + s;
    sheet.Text(Heading(number), slot.heading_left, slot.heading_top, 18);
    supply.tm = supply.Puzzle(number);
    sheet.Grid(Classic(), slot.block, PuzzleCells(supply, 18));
  }
  sheet.Text(context.words.footer.text, 6.3, 9.7, context.words.footer.size);
}

}  // namespace

std::string Heading(int number) {
  return PageWords(text::Fill(text::Tr("Sudoku #{1}"), {text::Number(number)}));
}

std::string AnswerOnPage(int page) {
  return PageWords(text::Fill(text::Tr("Answer on page {1}"), {text::Number(page)}));
}

void DrawStandardPuzzles(const Sheet& sheet, const PageSpec& spec, TemplateContext& context) {
  PuzzlePageBegins(spec, context);
  // Only 1 and 2 have their own layouts. Any other per_page value, 4 or not, draws four puzzles
  // from spec.first.
  switch (spec.per_page) {
    case 1:
      return OnePuzzle(sheet, spec, context);
    case 2:
      return TwoPuzzles(sheet, spec, context);
    default:
      return FourPuzzles(sheet, spec, context);
  }
}

void DrawStandardAnswers(const Sheet& sheet, const PageSpec& spec, TemplateContext& context) {
  context.progress.SetCaption(text::Tr("Create Answers - ") + text::Number(spec.step) + "/" +
                              text::Number(spec.of));
  // Answers take 40..80 of the bar: step 1 of 4 gives 40 + 40/4 = 50.
  context.progress.SetPosition(40 + spec.step * 40 / spec.of);
  context.progress.ProcessEvents();
  sheet.Text(context.words.title.text, 5.1, 0.6, context.words.title.size);
  sheet.Text(PageWords(text::Tr("Answers")), 0.5, 0.6, 18);
  // Every slot is drawn; a slot past the book's last puzzle has an empty solution.
  for (int s = 0; s < 4; ++s) {
    const Slot& slot = kSlots[s];
    const int number = spec.first + s;
    sheet.Text(Heading(number), slot.heading_left, slot.heading_top, 18);
    // Slot numbers above kBatchSlots get an empty solution, which CellOf turns into an empty grid
    // under the heading.
    const std::string& solution = number <= puzzle::PuzzleSupply::kBatchSlots
                                      ? context.supply.Solution(number)
                                      : std::string();
    sheet.Grid(Classic(), slot.block,
               [&](int i, int j) { return CellContent(18, CellOf(solution, i, j)); });
  }
  sheet.Text(context.words.footer.text, 6.3, 9.7, context.words.footer.size);
}

}  // namespace quorvel::pages
