/*
 * Reads a book plan written in TOML into a BookRequest, and writes a request back out as plan
 * text. ReadPlanFile loads the file under a size limit, parses it with toml++ and hands the table
 * to a Reader. At the first bad value, a Reader check throws a PlanError carrying file, line and
 * message; that text is returned and the caller's request stays as it was. Ordinary options go
 * through the option schema found by FindPlanKey, while [[section]] and [front_matter] tables have
 * their own readers. PlanFileText walks the same schema the other way, writing paths relative to
 * the plan's folder.
 */
#include "pages/plan_file.h"

#include <toml++/toml.h>

#include <cstdio>
#include <filesystem>
#include <limits>
#include <sstream>

#include "pages/book.h"
#include "pages/cover.h"
#include "pages/option_schema.h"
#include "pages/output_name.h"
#include "pages/paper.h"
#include "puzzle/kinds.h"
#include "report/numbers.h"

namespace quorvel::pages {
namespace {

namespace fs = std::filesystem;

// A problem at a place of the file, thrown to the reader's edge.
struct PlanError {
  std::string message;
};

// Holds the plan's name for messages and its folder for relative paths. Each check either returns
// a value of the wanted type or calls Fail, which never returns, so no check needs a fallback
// value.
class Reader {
 public:
  Reader(std::string file, std::string folder)
      : file_(std::move(file)), folder_(std::move(folder)) {}

  // Messages take the form "file:line: message", using the line where the offending node starts.
  [[noreturn]] void Fail(const toml::source_region& at, const std::string& message) const {
    throw PlanError{file_ + ":" + text::Number(at.begin.line) + ": " + message};
  }

  bool Bool(const toml::node& node, const std::string& key) const {
    if (const auto* value = node.as_boolean()) return value->get();
    Fail(node.source(), text::Fill(text::Tr("'{1}' must be true or false"), {key}));
  }
  // Floating-point values are refused as well as out-of-range ones; 3.0 is not accepted as a whole
  // number.
  int64_t Integer(const toml::node& node, const std::string& key, int64_t low, int64_t high) const {
    const auto* value = node.as_integer();
    if (!value || value->get() < low || value->get() > high) {
      Fail(node.source(), text::Fill(text::Tr("'{1}' must be a whole number from {2} to {3}"),
                                     {key, text::Number(low), text::Number(high)}));
    }
    return value->get();
  }
  std::string String(const toml::node& node, const std::string& key) const {
    if (const auto* value = node.as_string()) return value->get();
    Fail(node.source(), text::Fill(text::Tr("'{1}' must be a text in quotes"), {key}));
  }
  std::string NonEmpty(const toml::node& node, const std::string& key) const {
    std::string text = String(node, key);
    if (text.empty()) Fail(node.source(), text::Fill(text::Tr("'{1}' must not be empty"), {key}));
    return text;
  }
  // A path of the file, relative to its folder.
  std::string Path(const toml::node& node, const std::string& key) const {
    fs::path path = NonEmpty(node, key);
    // With an empty folder, as for a plan named without one, relative paths stay relative to the
    // working folder. lexically_normal drops "." parts and folds "a/../b" to "b" by name alone.
    if (path.is_relative() && !folder_.empty()) path = fs::path(folder_) / path;
    return path.lexically_normal().string();
  }
  // A level is a whole number from 0 to 5 or a word ParseLevel knows. Anything else fails with the
  // list of level names.
  int Level(const toml::node& node, const std::string& key) const {
    if (const auto* number = node.as_integer())
      return static_cast<int>(Integer(*number, key, 0, 5));
    const auto* text = node.as_string();
    std::optional<int> level = text ? ParseLevel(text->get()) : std::nullopt;
    if (!level) Fail(node.source(), text::Fill(text::Tr("'{1}' must be {2}"), {key, kLevelNames}));
    return *level;
  }

  // Every top-level key must be "section", "front_matter" or a key in the option schema. The first
  // unknown key stops the read.
  void Top(const toml::table& table, BookRequest& r) const {
    for (auto&& [key_name, node] : table) {
      const std::string key(key_name.str());
      if (key == "section") {
        Sections(node, r);
      } else if (key == "front_matter") {
        Front(node, r.book.front);
      } else if (const OptionSpec* spec = FindPlanKey(key)) {
        Option(*spec, node, key, r);
      } else {
        Fail(key_name.source(), text::Fill(text::Tr("unknown key '{1}'"), {key}));
      }
    }
  }

  // One option's value, read as its type says.
  void Option(const OptionSpec& spec, const toml::node& node, const std::string& key,
              BookRequest& r) const {
    const std::string must =
        text::Fill(text::Tr("'{1}' must be {2}"), {key, text::Tr(spec.plan_must)});
    switch (spec.type) {
      case OptionType::kText:
        spec.set_text(r, NonEmpty(node, key));
        return;
      case OptionType::kPath:
        spec.set_text(r, Path(node, key));
        return;
      case OptionType::kSwitch:
        spec.set_on(r, Bool(node, key));
        return;
      case OptionType::kWhole: {
        // The range is checked here first. set_number may then refuse the value too, and any
        // non-empty result from it is taken as a refusal.
        const int64_t value =
            Integer(node, key, static_cast<int64_t>(spec.low), static_cast<int64_t>(spec.high));
        if (!spec.set_number(r, static_cast<double>(value)).empty()) Fail(node.source(), must);
        return;
      }
      case OptionType::kNumber: {
        // Whole numbers are widened to double and other types become -1. The negated test also
        // refuses NaN.
        const double value = node.is_integer() ? static_cast<double>(node.as_integer()->get())
                             : node.is_floating_point() ? node.as_floating_point()->get()
                                                        : -1;
        if (!(value >= spec.low && value <= spec.high)) Fail(node.source(), must);
        spec.set_number(r, value);
        return;
      }
      case OptionType::kWord: {
        // A level may be given as its number too.
        const std::string text =
            node.is_integer() && spec.high > spec.low
                ? text::Number(Integer(node, key, static_cast<int64_t>(spec.low),
                                       static_cast<int64_t>(spec.high)))
                : String(node, key);
        if (!spec.set_text(r, text).empty()) Fail(node.source(), must);
        return;
      }
      case OptionType::kPaths: {
        const auto* files = node.as_array();
        if (!files) Fail(node.source(), must);
        std::vector<std::string> paths;
        // Every entry goes through Path, so relative names in the list are resolved against the
        // plan's folder, and an empty or non-text entry fails.
        for (const toml::node& file : *files) paths.push_back(Path(file, key));
        spec.set_paths(r, std::move(paths));
        return;
      }
    }
  }

  // A plan's [[section]] list replaces any sections already in the request.
  void Sections(const toml::node& node, BookRequest& r) const {
    const auto* tables = node.as_array();
    if (!tables || !tables->is_array_of_tables()) {
      Fail(node.source(), text::Tr("'section' must be [[section]] tables"));
    }
    r.book.sections.clear();
    for (const toml::node& entry : *tables) {
      // is_array_of_tables was checked above, so every entry is a table.
      const toml::table& table = *entry.as_table();
      Section s;
      bool kind = false, level = false, count = false;
      for (auto&& [key_name, value] : table) {
        const std::string key(key_name.str());
        if (key == "kind") {
          std::optional<puzzle::PuzzleKind> parsed = ParseKind(String(value, key));
          if (!parsed) {
            Fail(value.source(),
                 text::Fill(text::Tr("'kind' must be one of {1}"), {puzzle::KindKeys()}));
          }
          s.kind = *parsed;
          kind = true;
        } else if (key == "level") {
          s.level = Level(value, key);
          level = true;
        } else if (key == "count") {
          s.count = static_cast<int>(Integer(value, key, 1, 800));
          count = true;
        } else if (key == "layout") {
          // A layout may be written as a number or as text; either way it reaches ParseLayout as
          // text.
          std::string layout =
              value.is_integer() ? text::Number(value.as_integer()->get()) : String(value, key);
          if (!ParseLayout(layout, s)) {
            Fail(value.source(), text::Tr("'layout' must be 1, \"1c\", 2 or 4"));
          }
        } else if (key == "name") {
          s.name = NonEmpty(value, key);
        } else {
          Fail(key_name.source(), text::Fill(text::Tr("unknown key '{1}' in [[section]]"), {key}));
        }
      }
      // Names the first missing key in the order kind, level, count; with kind and count given,
      // the message asks for 'level'.
      if (!kind || !level || !count) {
        Fail(table.source(),
             text::Fill(text::Tr("a [[section]] needs its '{1}'"), {!kind   ? "kind"
                                                                    : level ? "count"
                                                                            : "level"}));
      }
      // SectionProblem then checks the finished section as a whole.
      if (std::string problem = SectionProblem(s).Text(); !problem.empty()) {
        Fail(table.source(), problem);
      }
      r.book.sections.push_back(s);
    }
  }

  // Only the five listed flags are known. A flag the table leaves out keeps its value from the
  // request.
  void Front(const toml::node& node, FrontMatter& front) const {
    const auto* table = node.as_table();
    if (!table) Fail(node.source(), text::Tr("'front_matter' must be a [front_matter] table"));
    for (auto&& [key_name, value] : *table) {
      const std::string key(key_name.str());
      bool* part = key == "title"           ? &front.title
                   : key == "copyright"     ? &front.copyright
                   : key == "rules"         ? &front.rules
                   : key == "contents"      ? &front.contents
                   : key == "section_pages" ? &front.section_pages
                                            : nullptr;
      if (!part) {
        Fail(key_name.source(), text::Fill(text::Tr("unknown key '{1}' in [front_matter]"), {key}));
      }
      *part = Bool(value, key);
    }
  }

 private:
  std::string file_, folder_;
};

}  // namespace

// Returns an empty string on success and the problem text otherwise. The Reader works on a copy,
// and the request is replaced only when the whole plan reads without error.
std::string ReadPlanFile(const std::string& path, BookRequest& request) {
  std::string problem;
  const std::optional<std::string> bytes =
      ReadInputFile(path, kMostPlanBytes, kPlanFileWords, problem);
  if (!bytes) return problem;
  toml::table table;
  try {
    table = toml::parse(*bytes, path);
  } catch (const toml::parse_error& e) {
    return text::Fill(text::Tr("{1}:{2}: not TOML: {3}"),
                      {path, text::Number(e.source().begin.line), std::string(e.description())});
  }
  BookRequest read = request;
  try {
    // The folder is the plan's parent as written, not made absolute, so a plan named "plan.toml"
    // resolves relative paths against the working folder.
    Reader(path, fs::path(path).parent_path().string()).Top(table, read);
  } catch (const PlanError& e) {
    return e.message;
  }
  request = std::move(read);
  return std::string();
}

std::string PlanFileText(const BookRequest& r, const std::string& path) {
  // Paths are written relative to the plan's folder as the user names it (not where its links
  // lead), as the plan reader reads them back.
  const fs::path folder = fs::absolute(fs::path(path)).lexically_normal().parent_path();
  // For a plan at /work/books/plan.toml, /work/books/pics/a.png is written as "pics/a.png". When
  // lexically_relative finds no relative path, the absolute name is written.
  auto relative = [&](const std::string& file) {
    const fs::path absolute = fs::absolute(file).lexically_normal();
    fs::path rel = absolute.lexically_relative(folder);
    return rel.empty() ? absolute.string() : rel.string();
  };
  const BookOptions& b = r.book;
  toml::table t;
  // Values with nothing to say are left out: empty texts and path lists, switches that are off,
  // and numbers for which get_number gives no value.
  for (const OptionSpec& spec : BookOptionSpecs()) {
    const std::string_view key = spec.plan_key;
    switch (spec.type) {
      case OptionType::kText:
      case OptionType::kWord:
        if (std::string text = spec.get_text(r); !text.empty()) t.insert(key, text);
        break;
      case OptionType::kPath:
        if (std::string file = spec.get_text(r); !file.empty()) t.insert(key, relative(file));
        break;
      case OptionType::kSwitch:
        if (spec.get_on(r)) t.insert(key, true);
        break;
      case OptionType::kWhole:
        // Whole-number options are written as TOML integers so that Integer accepts them when the
        // plan is read back.
        if (std::optional<double> v = spec.get_number(r)) t.insert(key, static_cast<int64_t>(*v));
        break;
      case OptionType::kNumber:
        if (std::optional<double> v = spec.get_number(r)) t.insert(key, *v);
        break;
      case OptionType::kPaths:
        if (std::vector<std::string> files = spec.get_paths(r); !files.empty()) {
          toml::array list;
          for (const std::string& file : files) list.push_back(relative(file));
          t.insert(key, std::move(list));
        }
        break;
    }
  }
  if (!b.sections.empty()) {
    toml::array sections;
    for (const Section& s : b.sections) {
      // Each section is written under the keys the section reader parses, with its name added only
      // when it has one.
      toml::table entry{{"kind", KindName(s.kind)},
                        {"level", LevelName(s.level)},
                        {"count", s.count},
                        {"layout", SectionLayoutName(s)}};
      if (!s.name.empty()) entry.insert("name", s.name);
      sections.push_back(std::move(entry));
    }
    t.insert("section", std::move(sections));
  }
  // Only flags that are on are written.
  if (b.front.Any()) {
    toml::table front;
    for (auto [key, on] : {std::pair{"title", b.front.title},
                           {"copyright", b.front.copyright},
                           {"rules", b.front.rules},
                           {"contents", b.front.contents},
                           {"section_pages", b.front.section_pages}}) {
      if (on) front.insert(key, true);
    }
    t.insert("front_matter", std::move(front));
  }
  std::ostringstream out;
  // The first line is a TOML comment, which the parser skips when the plan is read back.
  out << "# A book plan: quorvel-book --plan FILE makes this book again.\n\n" << t << "\n";
  return out.str();
}

}  // namespace quorvel::pages
