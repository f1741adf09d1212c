/*
 * Turns a level 0..5 into its translated words, either the full caption or the bare level word,
 * and builds titles from them. These are the book's title, a title for a book whose parts are all
 * one variant, and the span of levels across a book's parts.
 */
#include "pages/level_words.h"

#include <algorithm>
#include <stdexcept>

#include "puzzle/variant.h"
#include "quorvel/version.h"
#include "text/catalogue.h"

namespace quorvel::pages {
namespace {

// Indexed by level, so the order must run from level 0 to level 5.
constexpr text::ContextMsg kLevelCaptions[] = {
    text::MsgC("level", "Very Easy Sudoku"), text::MsgC("level", "Easy Sudoku"),
    text::MsgC("level", "Standard Sudoku"),  text::MsgC("level", "Hard Sudoku"),
    text::MsgC("level", "Expert Sudoku"),    text::MsgC("level", "Extreme Sudoku")};
// The levels' own words, apart from the captions (no caption is cut apart to make them).
constexpr text::ContextMsg kLevelWords[] = {
    text::MsgC("level", "Very Easy"), text::MsgC("level", "Easy"),
    text::MsgC("level", "Standard"),  text::MsgC("level", "Hard"),
    text::MsgC("level", "Expert"),    text::MsgC("level", "Extreme")};

}  // namespace

std::string LevelCaption(int level) {
  // Anything outside 0..5 throws instead of reading past the six entries.
  if (level < 0 || level > 5) {
    throw std::out_of_range("level " + text::Number(level) + " is not 0..5");
  }
  return text::TrC(kLevelCaptions[level]);
}

std::string LevelWord(int level) {
  if (level < 0 || level > 5) {
    throw std::out_of_range("level " + text::Number(level) + " is not 0..5");
  }
  return text::TrC(kLevelWords[level]);
}

std::string BookTitle(int level) {
  return text::Fill(text::Tr("{1} by {2}"), {LevelCaption(level), kProgramName});
}

std::string OneVariantTitle(const BookOptions& o) {
  const std::vector<Section> parts = o.Parts();
  // This is empty as soon as one part is not a variant or differs in kind from the first part.
  // With no parts at all it is also empty.
  for (const Section& s : parts) {
    if (!puzzle::IsVariant(s.kind) || s.kind != parts.front().kind) return std::string();
  }
  return parts.empty() ? std::string() : puzzle::KindTitle(parts.front().kind);
}

std::string LevelRangeWords(const BookOptions& o, bool caption_last) {
  // Starting at the extremes lets the first part set both bounds.
  int low = 5, high = 0;
  for (const Section& s : o.Parts()) low = std::min(low, s.level), high = std::max(high, s.level);
  if (const std::string variant = OneVariantTitle(o); !variant.empty()) {
    if (low == high) return text::Fill(text::Tr("{1} {2}"), {LevelWord(low), variant});
    return text::Fill(text::Tr("{1} to {2} {3}"), {LevelWord(low), LevelWord(high), variant});
  }
  // Parts at levels 1 and 3 give "Easy to Hard Sudoku" with caption_last, and "Easy to Hard"
  // without it.
  if (low == high) return LevelCaption(low);
  return text::Fill(text::Tr("{1} to {2}"),
                    {LevelWord(low), caption_last ? LevelCaption(high) : LevelWord(high)});
}

}  // namespace quorvel::pages
