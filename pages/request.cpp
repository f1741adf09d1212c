/*
 * Parses and checks the text given for sections, levels, layouts and front matter, and writes
 * sections back as text. ParseSection splits KIND:LEVEL:COUNT[:LAYOUT] on colons, reads each part
 * with ParseKind, ParseLevel, from_chars and ParseLayout, then runs SectionProblem over the whole
 * section; the first failure goes into `problem` and nullopt comes back. Keys are compared after
 * Lower, so case does not matter.
 */
#include "pages/request.h"

#include <cctype>
#include <charconv>
#include <vector>

#include "pages/plan.h"
#include "puzzle/kinds.h"
#include "puzzle/variant.h"
#include "text/catalogue.h"

namespace quorvel::pages {
namespace {

// A level's number is its index here, 0 to 5.
constexpr const char* kLevelKeys[] = {"very-easy", "easy", "standard", "hard", "expert", "extreme"};

std::string Lower(std::string_view text) {
  std::string out;
  for (char ch : text)
    out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
  return out;
}

std::vector<std::string_view> Split(std::string_view text, char by) {
  std::vector<std::string_view> parts;
  size_t at = 0;
  for (;;) {
    size_t end = text.find(by, at);
    // Empty parts are kept: "a::b" gives three parts and an empty text gives one empty part. With
    // no separator left, a count of npos takes the rest.
    parts.push_back(text.substr(at, end == std::string_view::npos ? end : end - at));
    if (end == std::string_view::npos) return parts;
    at = end + 1;
  }
}

}  // namespace

// Indexes the table unchecked, so the level must be 0..5; SectionProblem checks the range before
// calling it.
std::string LevelName(int level) { return kLevelKeys[level]; }

std::optional<int> ParseLevel(std::string_view text) {
  std::string key;
  // Spaces and underscores become hyphens and a trailing "-sudoku" is dropped, so "Very Easy
  // Sudoku" reads as very-easy; the level's number, such as "3", is also accepted.
  for (char c : Lower(text)) key.push_back(c == ' ' || c == '_' ? '-' : c);
  if (key.size() > 7 && key.substr(key.size() - 7) == "-sudoku") key.resize(key.size() - 7);
  for (int i = 0; i < 6; ++i) {
    if (key == kLevelKeys[i] || key == text::Number(i)) return i;
  }
  return std::nullopt;
}

std::string SectionLayoutName(const Section& s) {
  return text::Number(s.per_page) + (s.candidates ? "c" : "");
}

bool ParseLayout(std::string_view text, Section& s) {
  const std::string key = Lower(text);
  if (key == "1" || key == "1c" || key == "2" || key == "4") {
    // The first character's digit is the count a page; only "1c" turns candidates on, and a plain
    // "1" turns them off.
    s.per_page = key[0] - '0';
    s.candidates = key == "1c";
    return true;
  }
  return false;
}

std::string KindName(puzzle::PuzzleKind kind) { return puzzle::KindKey(kind); }

std::optional<puzzle::PuzzleKind> ParseKind(std::string_view text) {
  return puzzle::KindFromKey(Lower(text));
}

// Checks run in order and the first problem is returned; an empty Message means none was found.
// The level range comes first because later checks pass the level to LevelName.
text::Message SectionProblem(const Section& s) {
  if (s.level < 0 || s.level > 5)
    return text::Message("level {1} is not 0..5", {text::Number(s.level)});
  if (s.count < 1) {
    return text::Message("a section holds 1 puzzle or more, not {1}", {text::Number(s.count)});
  }
  if (puzzle::IsVariant(s.kind)) {
    if (!puzzle::HasLevel(s.kind, s.level)) {
      std::vector<std::string> levels;
      for (int level : puzzle::Levels(s.kind)) levels.push_back(LevelName(level));
      return text::Message("{1} has no level {2}; its levels are {3}",
                           {puzzle::KindTitle(s.kind), LevelName(s.level), text::AndList(levels)});
    }
    if (s.candidates) return text::Message("candidates are printed for Standard puzzles only");
  }
  if (s.Samurai() && (s.per_page != 1 || s.candidates)) {
    return text::Message("a Samurai section has 1 puzzle a page, without candidates");
  }
  if (s.per_page != 1 && s.per_page != 2 && s.per_page != 4) {
    return text::Message("a page holds 1, 2 or 4 puzzles, not {1}", {text::Number(s.per_page)});
  }
  if (s.candidates && s.per_page != 1) {
    return text::Message("candidates are printed with 1 puzzle a page");
  }
  if (s.Pages() > kMostSectionPages) {
    return text::Message("a section holds at most {1} pages of puzzles; this one needs {2}",
                         {text::Number(kMostSectionPages), text::Number(s.Pages())});
  }
  return text::Message();
}

std::optional<Section> ParseSection(std::string_view text, std::string& problem) {
  const std::vector<std::string_view> parts = Split(text, ':');
  const std::string given(text);
  // TRANSLATORS: {1} is a section as given, {2} what is wrong with it.
  auto fail = [&](const std::string& why) {
    problem = text::Fill(text::Tr("section \"{1}\": {2}"), {given, why});
    return std::nullopt;
  };
  // Fewer than three or more than four parts is a shape error, reported without the reason prefix
  // that `fail` adds.
  if (parts.size() < 3 || parts.size() > 4) {
    problem = text::Fill(
        text::Tr("section \"{1}\" is not KIND:LEVEL:COUNT[:LAYOUT], such as standard:easy:50:2"),
        {given});
    return std::nullopt;
  }
  Section s;
  std::optional<puzzle::PuzzleKind> kind = ParseKind(parts[0]);
  if (!kind) {
    return fail(text::Fill(text::Tr("unknown kind \"{1}\"; use {2}"),
                           {std::string(parts[0]), puzzle::KindKeys()}));
  }
  s.kind = *kind;
  std::optional<int> level = ParseLevel(parts[1]);
  if (!level) {
    return fail(text::Fill(text::Tr("unknown level \"{1}\"; use {2}"),
                           {std::string(parts[1]), kLevelNames}));
  }
  s.level = *level;
  const std::string_view count = parts[2];
  auto [end, ec] = std::from_chars(count.data(), count.data() + count.size(), s.count);
  // Stopping short of the end rejects text such as "12x"; an overflowing count sets an error code,
  // and zero or negative counts fail the last test.
  if (ec != std::errc() || end != count.data() + count.size() || s.count < 1) {
    return fail(text::Tr("the count must be a whole number of puzzles, 1 or more"));
  }
  // A section given without a layout keeps Section's default one.
  if (parts.size() == 4 && !ParseLayout(parts[3], s)) {
    return fail(
        text::Fill(text::Tr("unknown layout \"{1}\"; use 1, 1c, 2 or 4"), {std::string(parts[3])}));
  }
  // Runs last to catch combinations no single part shows, such as candidates with two a page.
  if (std::string why = SectionProblem(s).Text(); !why.empty()) return fail(why);
  return s;
}

std::string SectionText(const Section& s) {
  // Always writes the layout as a fourth part, in the form ParseLayout reads.
  return KindName(s.kind) + ":" + LevelName(s.level) + ":" + text::Number(s.count) + ":" +
         SectionLayoutName(s);
}

std::optional<FrontMatter> ParseFrontMatter(std::string_view text, std::string& problem) {
  FrontMatter front;
  // Keys apply left to right, so "all,none" clears everything and "none,rules" sets only rules; an
  // empty text yields one empty key, which is rejected.
  for (std::string_view part : Split(text, ',')) {
    const std::string key = Lower(part);
    if (key == "title") {
      front.title = true;
    } else if (key == "copyright") {
      front.copyright = true;
    } else if (key == "rules") {
      front.rules = true;
    } else if (key == "contents") {
      front.contents = true;
    } else if (key == "all") {
      front.title = front.copyright = front.rules = front.contents = true;
    } else if (key == "none") {
      // Switches off what a plan file chose.
      front.title = front.copyright = front.rules = front.contents = false;
    } else {
      problem = text::Fill(
          text::Tr("unknown front matter \"{1}\"; use title, copyright, rules, contents, all or "
                   "none"),
          {std::string(part)});
      return std::nullopt;
    }
  }
  return front;
}

size_t TextLimitOf(std::string_view option) {
  for (const TextLimit& limit : kTextLimits) {
    if (option == limit.option) return limit.most;
  }
  return 0;
}

}  // namespace quorvel::pages
