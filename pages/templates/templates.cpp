/*
 * Picks the function that draws a page kind in a design. The book design has a case for every kind
 * listed. Any other design has only the Standard and Samurai puzzle and answer pages, and every
 * other kind falls back to the Standard puzzle template.
 */
#include "templates/templates.h"

namespace quorvel::pages {

PageTemplate TemplateFor(PageKind kind, Design design) {
  if (design == Design::kBook) {
    switch (kind) {
      case PageKind::kStandardPuzzles:
        return DrawBookPuzzles;
      case PageKind::kStandardAnswers:
        return DrawBookAnswers;
      case PageKind::kSamuraiPuzzle:
        return DrawBookSamurai;
      case PageKind::kSamuraiAnswer:
        return DrawBookSamuraiAnswers;
      case PageKind::kTitle:
        return DrawTitlePage;
      case PageKind::kCopyright:
        return DrawCopyrightPage;
      case PageKind::kContents:
        return DrawContentsPage;
      case PageKind::kRules:
        return DrawRulesPage;
      case PageKind::kSamuraiRules:
        return DrawSamuraiRulesPage;
      case PageKind::kVariantRules:
        return DrawVariantRulesPage;
      case PageKind::kSectionOpener:
        return DrawSectionOpener;
      case PageKind::kAnswersOpener:
        return DrawAnswersOpener;
      case PageKind::kBlank:
        return DrawBlankPage;
    }
  }
  // A book-design kind that the switch above does not return for also falls through to here.
  switch (kind) {
    case PageKind::kStandardPuzzles:
      return DrawStandardPuzzles;
    case PageKind::kStandardAnswers:
      return DrawStandardAnswers;
    case PageKind::kSamuraiPuzzle:
      return DrawSamuraiPuzzle;
    case PageKind::kSamuraiAnswer:
      return DrawSamuraiAnswer;
    default:
      // The classic design has no other pages.
      break;
  }
  // Every kind without a case here ends on the Standard puzzle template, so an unhandled kind
  // draws Standard puzzles rather than failing.
  return DrawStandardPuzzles;
}

}  // namespace quorvel::pages
