#include "pages/manifest.h"

#include <toml++/toml.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <istream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <streambuf>
#include <unordered_set>

#include "pages/output_name.h"
#include "pages/plan_file.h"
#include "puzzle/canonical.h"
#include "puzzle/variant.h"
#include "quorvel/version.h"
#include "solve/grader.h"

namespace quorvel::pages {
namespace {

using nlohmann::json;

// Format 2 writes every kind's puzzle and solution row by row as printed (format 1 wrote
// Standard ones column by column); both are read.
constexpr int kManifestFormat = 2;

// A puzzle's bank among its kind's, from 1: the classic bank level 1..5 for Standard and
// Samurai puzzles, 1..5 for the 9 x 9 variants, 1..4 for 6 x 6 and 1..2 for 4 x 4; and the level
// 1..6 for a ladder bank's.
int PuzzleBank(puzzle::PuzzleKind kind, int level, bool ladder) {
  if (ladder) return level + 1;
  return puzzle::IsVariant(kind) ? puzzle::BankOf(kind, level) + 1 : puzzle::GetBankLevel(level);
}

}  // namespace

namespace {

json SummaryJson(const PrintSummary& summary) {
  const report::TRenderPDF::Measured& i = summary.interior;
  json rules = json::array();
  for (const PrintSummary::Rule& r : summary.rules)
    rules.push_back({{"rule", r.rule.Text(text::English())}, {"met", r.met}});
  json colour = json::array();
  if (i.grey) colour.push_back("DeviceGray");
  if (i.rgb) colour.push_back("DeviceRGB");
  json printed = {{"trim", {i.width, i.height}},
                  {"pages", i.pages},
                  {"binding_clearance", i.binding_clearance},
                  {"inside_margin", summary.inside_margin},
                  {"thinnest_line", i.thinnest_line},
                  {"smallest_text", i.smallest_text},
                  {"fonts", i.fonts},
                  {"fonts_embedded", i.fonts_embedded},
                  {"colour_spaces", colour},
                  {"rules", rules}};
  if (summary.cover) {
    const CoverFacts& c = *summary.cover;
    printed["cover"] = {{"size", {c.width, c.height}},
                        {"spine", c.spine},
                        {"stock", summary.stock},
                        {"spine_text", c.spine_text},
                        {"barcode_clear", c.barcode_clear},
                        {"text_safe", c.text_safe},
                        {"thinnest_line", c.thinnest_line},
                        {"smallest_text", c.smallest_text},
                        {"colour_spaces", json::array({"DeviceCMYK"})}};
  }
  return printed;
}

}  // namespace

std::string ManifestText(const BookRequest& request, const BookMaker& maker,
                         const PrintSummary* summary) {
  const BookPlan& plan = maker.Plan();
  json options = json::object();
  {
    // The options as a plan file holds them, without the paths of this run.
    BookRequest plain = request;
    plain.output.clear(), plain.manifest.clear(), plain.exclude.clear(), plain.cover.file.clear();
    toml::table table = toml::parse(PlanFileText(plain, "plan.toml"));
    std::ostringstream text;
    text << toml::json_formatter{table};
    options = json::parse(text.str());
  }
  json sections = json::array();
  for (const PlannedSection& s : plan.sections) {
    sections.push_back({{"name", s.name},
                        {"kind", KindName(s.section.kind)},
                        {"level", LevelName(s.section.level)},
                        {"count", s.section.count},
                        {"layout", SectionLayoutName(s.section)},
                        {"first_puzzle", s.first},
                        {"first_page", s.first_page},
                        {"first_answer_page", s.first_answer_page}});
  }
  json puzzles = json::array();
  const std::vector<PickedPuzzle>& picked = maker.Picked();
  for (int number = 1; number <= static_cast<int>(picked.size()); ++number) {
    const PickedPuzzle& p = picked[static_cast<size_t>(number - 1)];
    const puzzle::PuzzleKind kind = p.puzzle.kind;
    const PlannedSection& s = plan.SectionOf(number);
    const bool ladder = !p.lines.empty() && p.lines[0].bank >= puzzle::BankSet::kLadderBanks;
    json entry = {{"number", number},
                  {"section", &s - plan.sections.data() + 1},
                  {"kind", KindName(kind)},
                  {"level", LevelName(p.level)},
                  {"bank", PuzzleBank(kind, p.level, ladder)},
                  {"page", plan.PuzzlePage(number)},
                  {"answer_page", plan.AnswerPage(number)}};
    // The canonical form of a scrambled puzzle is its bank line's.
    auto form = [&](size_t k) {
      const puzzle::PuzzleSupply::Draw& line = p.lines.at(k);
      return maker.Banks().Form(line.bank, line.line);
    };
    if (puzzle::KindOf(kind).five_grids) {
      json grids = json::array();
      for (size_t g = 0; g < p.grids.size(); ++g) {
        // A grid as the Samurai store keeps it, as manifests have always written it.
        const puzzle::Puzzle grid = puzzle::FromLine(kind, p.grids[g]);
        grids.push_back({{"puzzle", puzzle::ClassicText(grid.givens)},
                         {"solution", puzzle::ClassicText(grid.solution)},
                         {"canonical", form(g)}});
      }
      entry["grids"] = std::move(grids);
    } else {
      if (puzzle::IsVariant(kind)) {
        entry["variant"] = puzzle::KindTitle(kind);
        entry["size"] = p.puzzle.n;
        // A Jigsaw's regions or a Killer's cage map, as its bank line writes them; and a
        // Killer's cages, each with its sum and its cells as rows and columns from 1.
        const std::string layout = puzzle::LayoutText(p.puzzle);
        if (!layout.empty()) entry["layout"] = layout;
        if (!p.puzzle.cages.empty()) {
          json cages = json::array();
          for (const puzzle::Cage& cage : puzzle::FromLine(kind, puzzle::LineOf(p.puzzle)).cages) {
            json cells = json::array();
            for (int cell : cage.cells)
              cells.push_back({cell / p.puzzle.n + 1, cell % p.puzzle.n + 1});
            cages.push_back({{"sum", cage.sum}, {"cells", std::move(cells)}});
          }
          entry["cages"] = std::move(cages);
        }
      }
      // Row by row as printed.
      entry["puzzle"] = puzzle::Symbols(p.puzzle.givens);
      entry["solution"] = puzzle::Symbols(p.puzzle.solution);
      // A ladder bank's puzzle says so beside its bank's number.
      if (ladder) entry["ladder"] = true;
      // The grader's word on a ladder puzzle: its score, and the hardest technique it needs.
      if (p.score >= 0) {
        entry["score"] = p.score;
        entry["technique"] = solve::Techniques().at(static_cast<size_t>(p.technique)).name;
      }
      // A puzzle made during the run has no bank: it says so, with its own form.
      if (!p.fresh_form.empty()) {
        entry.erase("bank");
        entry["fresh"] = true;
      }
      entry["canonical"] = p.fresh_form.empty() ? form(0) : p.fresh_form;
    }
    puzzles.push_back(std::move(entry));
  }
  json manifest = {{"program", kProgramName},
                   {"manifest", kManifestFormat},
                   {"version", kVersion},
                   {"options", options},
                   {"seed", request.seed ? json(*request.seed) : json(nullptr)},
                   {"pages", plan.TotalPages()},
                   {"sections", sections},
                   {"puzzles", puzzles}};
  if (summary) manifest["print_summary"] = SummaryJson(*summary);
  return manifest.dump(1) + "\n";
}

namespace {

// The puzzles of one manifest: each canonical form with its bank (-1 for a puzzle made during
// its run), or why the file is refused.
struct ManifestForms {
  std::vector<std::pair<int, std::string>> forms;
  std::string problem;
};

// The canonical forms of each bank of this program (variant forms keyed as the excluded set keys
// them, "x:..."), each bank's gathered the first time an entry names it: what a manifest says
// of a puzzle is checked against it.
class BankForms {
 public:
  explicit BankForms(const puzzle::BankSet& banks) : banks_(banks) {}
  bool Holds(int index, const std::string& form) {
    std::unordered_set<std::string>& forms = forms_[static_cast<size_t>(index)];
    if (forms.empty()) {
      const size_t lines = banks_.Bank(index).size();
      forms.reserve(lines);
      for (size_t line = 0; line < lines; ++line) {
        forms.insert(
            puzzle::BankSet::ExcludedKey(index, banks_.Form(index, static_cast<uint32_t>(line))));
      }
    }
    return forms.count(form) > 0;
  }

 private:
  const puzzle::BankSet& banks_;
  std::array<std::unordered_set<std::string>, puzzle::BankSet::kAllBanks> forms_;
};

// One puzzle entry as the parser meets it.
struct EntryText {
  std::string kind, puzzle, solution, layout, canonical;
  int64_t bank = 0;
  bool fresh = false;   // made during its book's run, from no bank
  bool ladder = false;  // from its kind's ladder bank of the level `bank` - 1
  struct Grid {
    std::string puzzle, solution, canonical;
  };
  std::vector<Grid> grids;
};

// Whether `puzzle` and `solution` are `cells` cells each, the puzzle's givens the solution's
// digits.
bool Consistent(const std::string& puzzle, const std::string& solution, size_t cells) {
  if (puzzle.size() != cells || solution.size() != cells) return false;
  for (size_t i = 0; i < cells; ++i) {
    if (puzzle[i] != '0' && puzzle[i] != solution[i]) return false;
  }
  return true;
}

// Reads a manifest's program, format and puzzles as the parser meets them, without building the
// document: each puzzle's canonical form is worked out again from its puzzle and must be the
// one the manifest states, in the bank it states.
class FormsReader : public nlohmann::json_sax<json> {
 public:
  explicit FormsReader(BankForms& bank_forms) : bank_forms_(bank_forms) {}

  std::string program;
  int64_t format = 0;
  bool puzzles = false;
  std::string bad_puzzle;  // what is wrong with the first bad entry
  size_t error_offset = 0;
  std::vector<std::pair<int, std::string>> forms;

  bool null() override { return true; }
  bool boolean(bool v) override {
    if (depth_ == 3 && in_puzzles_ && key_ == "fresh") entry_.fresh = v;
    if (depth_ == 3 && in_puzzles_ && key_ == "ladder") entry_.ladder = v;
    return true;
  }
  bool number_integer(number_integer_t v) override { return Number(v); }
  bool number_unsigned(number_unsigned_t v) override {
    return Number(static_cast<int64_t>(std::min<number_unsigned_t>(v, 1u << 30)));
  }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t& v) override {
    if (depth_ == 1 && key_ == "program") program = v;
    if (depth_ == 3 && in_puzzles_) {
      std::string* field = key_ == "kind"        ? &entry_.kind
                           : key_ == "puzzle"    ? &entry_.puzzle
                           : key_ == "solution"  ? &entry_.solution
                           : key_ == "layout"    ? &entry_.layout
                           : key_ == "canonical" ? &entry_.canonical
                                                 : nullptr;
      if (field) *field = std::move(v);
    }
    if (depth_ == 5 && in_grids_ && !entry_.grids.empty()) {
      EntryText::Grid& grid = entry_.grids.back();
      std::string* field = key_ == "puzzle"      ? &grid.puzzle
                           : key_ == "solution"  ? &grid.solution
                           : key_ == "canonical" ? &grid.canonical
                                                 : nullptr;
      if (field) *field = std::move(v);
    }
    return true;
  }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override {
    ++depth_;
    if (depth_ == 3 && in_puzzles_) entry_ = EntryText{}, ++entries_;
    if (depth_ == 5 && in_grids_) entry_.grids.emplace_back();
    return true;
  }
  bool end_object() override {
    if (depth_ == 3 && in_puzzles_ && bad_puzzle.empty()) {
      if (std::string problem = Take(); !problem.empty()) {
        // TRANSLATORS: {2} says what is wrong with the puzzle, such as "is not a Sudoku grid".
        bad_puzzle = text::Fill(text::Tr("puzzle {1} {2}"),
                                {text::Number(static_cast<int64_t>(entries_)), problem});
      }
    }
    --depth_;
    return true;
  }
  bool start_array(std::size_t) override {
    ++depth_;
    if (depth_ == 2 && key_ == "puzzles") in_puzzles_ = puzzles = true;
    if (depth_ == 4 && in_puzzles_ && key_ == "grids") in_grids_ = true;
    return true;
  }
  bool end_array() override {
    if (depth_ == 2) in_puzzles_ = false;
    if (depth_ == 4) in_grids_ = false;
    --depth_;
    return true;
  }
  bool key(string_t& k) override {
    key_ = std::move(k);
    return true;
  }
  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::detail::exception&) override {
    error_offset = position;
    return false;
  }

 private:
  bool Number(int64_t v) {
    if (depth_ == 1 && key_ == "manifest") format = v;
    if (depth_ == 3 && in_puzzles_ && key_ == "bank") entry_.bank = v;
    return true;
  }

  // The entry's forms added, or what is wrong with it.
  std::string Take() {
    // A puzzle without a kind is a Standard or Samurai one, as manifests before variants had
    // them.
    const EntryText& e = entry_;
    const std::optional<puzzle::PuzzleKind> kind = !e.kind.empty() ? puzzle::KindFromKey(e.kind)
                                                   : !e.grids.empty()
                                                       ? puzzle::PuzzleKind::kSamurai
                                                       : puzzle::PuzzleKind::kStandard;
    if (!kind)
      return text::Fill(text::Tr("has a kind this program does not make, \"{1}\""), {e.kind});
    const bool variant = puzzle::IsVariant(*kind);
    // A puzzle made during a run has no bank (-1): its form, shown to be its puzzle's, is all
    // there is to exclude.
    if (e.fresh && (!puzzle::KindOf(*kind).fresh || !e.grids.empty())) {
      return text::Tr("is a fresh puzzle of a kind this program does not make fresh");
    }
    const bool ladder = e.ladder && !puzzle::KindOf(*kind).ladder_prefix.empty();
    const int banks = ladder ? 6 : variant ? puzzle::BankCount(*kind) : 5;
    if (!e.fresh && ((e.ladder && !ladder) || e.bank < 1 || e.bank > banks)) {
      return text::Tr("has no bank of its kind");
    }
    const int bank = e.fresh   ? -1
                     : ladder  ? puzzle::BankSet::LadderIndexOf(*kind, static_cast<int>(e.bank) - 1)
                     : variant ? puzzle::BankSet::kClassicBanks +
                                     puzzle::VariantBankIndex(*kind, static_cast<int>(e.bank) - 1)
                               : static_cast<int>(e.bank) - 1;
    const std::string prefix = variant ? puzzle::KindKey(*kind) + ":" : std::string();
    // Every form is checked against its puzzle: a manifest cannot name other puzzles than it
    // holds.
    std::vector<std::string> worked_out;
    std::vector<const std::string*> stated;
    // A classic grid's stated form, once shown to be its puzzle's (a quick check; working the
    // form out again takes far longer).
    auto classic = [&](const std::string& puzzle, const std::string& solution,
                       const std::string& form) {
      worked_out.push_back(puzzle::IsFormOf(puzzle, solution, form) ? form : std::string("?"));
      stated.push_back(&form);
    };
    try {
      if (*kind == puzzle::PuzzleKind::kSamurai) {
        if (e.grids.size() != 5) return text::Tr("is a Samurai puzzle without its five grids");
        for (const EntryText::Grid& g : e.grids) {
          if (!Consistent(g.puzzle, g.solution, 81)) {
            return text::Tr("has a grid that is not a Sudoku grid");
          }
          classic(g.puzzle, g.solution, g.canonical);
        }
      } else if (variant) {
        const size_t n = static_cast<size_t>(puzzle::GridSize(*kind));
        if (!Consistent(e.puzzle, e.solution, n * n)) return text::Tr("is not a grid of its kind");
        // Throws for a malformed one.
        const std::string line =
            puzzle::LineOf(puzzle::FromTexts(*kind, e.puzzle, e.solution, e.layout));
        worked_out.push_back(prefix + puzzle::VariantForm(*kind, line));
        stated.push_back(&e.canonical);
      } else {
        if (!Consistent(e.puzzle, e.solution, 81)) return text::Tr("is not a Sudoku grid");
        classic(e.puzzle, e.solution, e.canonical);
      }
    } catch (const std::exception&) {
      return text::Tr("is not a grid of its kind");
    }
    for (size_t i = 0; i < worked_out.size(); ++i) {
      if (prefix + *stated[i] != worked_out[i]) {
        return text::Tr("states a canonical form that is not its puzzle's");
      }
      if (bank >= 0 && !bank_forms_.Holds(bank, worked_out[i])) {
        return text::Tr("is not a puzzle of the bank it names");
      }
    }
    for (std::string& form : worked_out) forms.emplace_back(bank, std::move(form));
    return std::string();
  }

  BankForms& bank_forms_;
  int depth_ = 0;
  std::string key_;
  bool in_puzzles_ = false, in_grids_ = false;
  size_t entries_ = 0;
  EntryText entry_;
};

// White space between JSON values folded to one space, a NUL byte (which the parser would take
// as the end) made a character no JSON text holds; strings pass as they are.
class Folding {
 public:
  // Whether `c` (perhaps changed) goes on to the parser.
  bool Take(char& c) {
    if (c == '\0') c = '\x01';
    if (in_string_) {
      if (escaped_) {
        escaped_ = false;
      } else if (c == '\\') {
        escaped_ = true;
      } else if (c == '"') {
        in_string_ = false;
      }
    } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      if (space_) return false;
      space_ = true;
      c = ' ';
    } else {
      space_ = false;
      in_string_ = c == '"';
    }
    return true;
  }

 private:
  bool in_string_ = false, escaped_ = false, space_ = false;
};

// The bytes of a manifest file as the parser reads them, a buffer at a time and folded, so that
// the reader needs memory for the puzzles and not for the file (the parser holds on to white
// space until the next value).
class ManifestBuffer : public std::streambuf {
 public:
  explicit ManifestBuffer(int fd) : fd_(fd) {}
  bool failed = false;

  // The offset in the file of byte `folded` of what the parser read.
  static uint64_t FileOffset(int fd, uint64_t folded) {
    Folding folding;
    uint64_t file = 0, seen = 0;
    char buf[1 << 16];
    ssize_t n;
    lseek(fd, 0, SEEK_SET);
    while ((n = read(fd, buf, sizeof buf)) > 0) {
      for (ssize_t i = 0; i < n; ++i, ++file) {
        char c = buf[i];
        if (folding.Take(c) && seen++ == folded) return file;
      }
    }
    return file;
  }

 protected:
  int_type underflow() override {
    size_t out = 0;
    while (out == 0) {
      ssize_t n;
      do {
        n = read(fd_, in_, sizeof in_);
      } while (n < 0 && errno == EINTR);
      if (n <= 0) {
        failed = n < 0;
        return traits_type::eof();
      }
      for (ssize_t i = 0; i < n; ++i) {
        char c = in_[i];
        if (folding_.Take(c)) out_[out++] = c;
      }
    }
    setg(out_, out_, out_ + out);
    return traits_type::to_int_type(out_[0]);
  }

 private:
  int fd_;
  Folding folding_;
  char in_[1 << 16];
  char out_[1 << 16];
};

ManifestForms ReadForms(const std::string& file, BankForms& bank_forms) {
  ManifestForms read;
  const int fd = OpenInputFile(file, kMostManifestBytes, kManifestWords, read.problem);
  if (fd < 0) return read;

  FormsReader reader(bank_forms);
  bool parsed;
  bool failed;
  {
    ManifestBuffer buffer(fd);
    std::istream in(&buffer);
    parsed = json::sax_parse(in, &reader);
    failed = buffer.failed;
  }
  if (failed) {
    read.problem = text::Fill(text::Tr(kManifestWords.cannot_read), {file, std::strerror(errno)});
    close(fd);
    return read;
  }
  if (!parsed) {
    const uint64_t offset =
        ManifestBuffer::FileOffset(fd, reader.error_offset > 0 ? reader.error_offset - 1 : 0);
    close(fd);
    read.problem =
        text::Fill(text::Tr("{1} is not a manifest of this program: it is not JSON (at byte "
                            "offset {2})"),
                   {file, text::Number(static_cast<int64_t>(offset))});
    return read;
  }
  close(fd);
  if (reader.program != kProgramName || !reader.puzzles) {
    read.problem = text::Fill(text::Tr("{1} is not a manifest of this program: it has no "
                                       "\"program\": \"{2}\" and puzzles"),
                              {file, kProgramName});
    return read;
  }
  if (reader.format != 1 && reader.format != kManifestFormat) {
    read.problem =
        text::Fill(text::Tr("{1} is not a manifest of this program: its format is not 1 or {2}"),
                   {file, text::Number(kManifestFormat)});
    return read;
  }
  if (!reader.bad_puzzle.empty()) {
    read.problem = text::Fill(text::Tr("{1}: {2}"), {file, reader.bad_puzzle});
    return read;
  }
  read.forms = std::move(reader.forms);
  return read;
}

}  // namespace

std::string WithSummary(std::string manifest, const PrintSummary& summary) {
  // The manifest is one object: the summary becomes its last member.
  size_t end = manifest.rfind('}');
  if (end == std::string::npos) return manifest;
  while (end > 0 && std::isspace(static_cast<unsigned char>(manifest[end - 1]))) --end;
  manifest.insert(end, ",\n \"print_summary\": " + SummaryJson(summary).dump(1));
  return manifest;
}

std::shared_ptr<const ExcludedPuzzles> ReadExcluded(const std::vector<std::string>& files,
                                                    const puzzle::BankSet& banks,
                                                    std::string& problem) {
  auto excluded = std::make_shared<ExcludedPuzzles>();
  std::unordered_set<std::string> per_bank[puzzle::BankSet::kAllBanks];
  BankForms bank_forms(banks);
  for (const std::string& file : files) {
    ManifestForms read = ReadForms(file, bank_forms);
    if (!read.problem.empty()) {
      problem = read.problem;
      return nullptr;
    }
    for (auto& [bank, form] : read.forms) {
      if (bank >= 0) per_bank[bank].insert(form);
      excluded->forms.insert(std::move(form));
    }
  }
  for (int bank = 0; bank < puzzle::BankSet::kAllBanks; ++bank) {
    excluded->per_bank[bank] = static_cast<int>(per_bank[bank].size());
  }
  return excluded;
}

}  // namespace quorvel::pages
