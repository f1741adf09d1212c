#include "cli/book_cli.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <random>
#include <sstream>

#include "banks/builtin_banks.h"
#include "pages/book.h"
#include "pages/cover.h"
#include "pages/job.h"
#include "pages/locations.h"
#include "pages/manifest.h"
#include "pages/option_schema.h"
#include "pages/output_name.h"
#include "pages/paper.h"
#include "pages/plan_file.h"
#include "pages/words.h"
#include "puzzle/kinds.h"
#include "puzzle/random.h"
#include "quorvel/version.h"
#include "report/embedded_font.h"
#include "report/numbers.h"
#include "report/pdf_writer.h"
#include "report/temporary_files.h"
#include "text/catalogue.h"

namespace quorvel::cli {
namespace {

// A bar on the terminal, redrawn at most every 50 ms and on every caption change.
class TerminalProgress : public report::Progress {
 public:
  explicit TerminalProgress(std::ostream& err) : err_(err) {}
  ~TerminalProgress() override {
    if (drawn_) err_ << "\n";
  }
  void SetCaption(const std::string& caption) override {
    if (caption != caption_) {
      caption_ = caption;
      Draw(true);
    }
  }
  void SetPosition(int position) override {
    position_ = position;
    Draw(position == 100);
  }

 private:
  void Draw(bool force) {
    auto now = std::chrono::steady_clock::now();
    if (!force && now - last_ < std::chrono::milliseconds(50)) return;
    last_ = now;
    // The line stays narrower than the terminal, so that a redraw never wraps: the caption is
    // cut first, then the bar.
    const int columns = TerminalColumns();
    const std::string percent = text::Number(position_) + "% ";
    int width = std::clamp(columns - 1 - 3 - static_cast<int>(percent.size()), 0, 30);
    int room = columns - 1 - (width + 3 + static_cast<int>(percent.size()));
    std::string caption = caption_.substr(0, static_cast<size_t>(std::max(room, 0)));
    int filled = position_ * width / 100;
    err_ << "\r\x1b[K";
    if (room >= 0) {
      err_ << "[" << std::string(static_cast<size_t>(filled), '#')
           << std::string(static_cast<size_t>(width - filled), ' ') << "] " << percent;
    }
    err_ << caption << std::flush;
    drawn_ = true;
  }
  static int TerminalColumns() {
    winsize size{};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return 80;
  }

  std::ostream& err_;
  std::string caption_;
  int position_ = 0;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point last_{};
};

}  // namespace

namespace {

// --help's groups, in the order it shows them, each naming its options; an option no group
// names is the book's.
struct HelpGroup {
  const char* title;
  std::vector<std::string_view> options;
};
const std::vector<HelpGroup>& HelpGroups() {
  static const std::vector<HelpGroup> groups = {
      {text::Msg("Book"),
       {"title", "subtitle", "author", "publisher", "copyright", "isbn", "edition", "footer",
        "publisher-address", "website", "keywords"}},
      {text::Msg("Pages"),
       {"paper", "design", "per-page", "candidates", "answers-per-page", "bold-givens",
        "large-print", "print-ready"}},
      {text::Msg("Puzzles"),
       {"samurai", "level", "pages", "unique", "fresh", "allow-repeats", "seed", "exclude"}},
      {text::Msg("Whole books"), {"section", "front-matter", "section-pages", "plan", "save-plan"}},
      {text::Msg("Cover"),
       {"cover", "paper-stock", "spine-width", "blurb", "cover-theme", "cover-guides", "printer",
        "barcode", "price"}},
      {text::Msg("Output"), {"output", "manifest", "force", "help", "version"}},
  };
  return groups;
}

const char* HelpGroupOf(const CLI::Option* option) {
  for (const HelpGroup& group : HelpGroups()) {
    for (const std::string& name : option->get_lnames()) {
      if (std::find(group.options.begin(), group.options.end(), name) != group.options.end()) {
        return group.title;
      }
    }
  }
  return HelpGroups().front().title;
}

// The columns --help wraps its lines to: the terminal's, from 60 to 120, or 80.
int HelpColumns() {
  winsize size{};
  int columns = 80;
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) columns = size.ws_col;
  return std::clamp(columns, 60, 120);
}

// Words wrapped to `width` columns, each line after the first indented by `indent`, and each
// line but the last ending in `line_end` (" \\" for a command a shell reads as one).
std::string Wrapped(const std::string& words, size_t width, size_t indent,
                    const std::string& line_end = "") {
  const std::vector<std::string> lines =
      pages::WrapText(words, static_cast<double>(width - line_end.size()),
                      [](std::string_view line) { return static_cast<double>(line.size()); });
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += line_end + "\n" + std::string(indent, ' ');
    out += lines[i];
  }
  return out;
}

// --help as the program's own: the options in their groups, each a name, its value's name and
// what it does, wrapped to the terminal; the usage line names the output.
class HelpFormatter : public CLI::Formatter {
 public:
  std::string make_usage(const CLI::App*, std::string name) const override {
    return text::Fill(text::Tr("Usage: {1} [OPTIONS] -o FILE.pdf"), {name}) + "\n";
  }
  std::string make_help(const CLI::App* app, std::string name, CLI::AppFormatMode) const override {
    std::string out = app->get_description() + "\n" + make_usage(app, name);
    for (const HelpGroup& group : HelpGroups()) {
      const std::vector<const CLI::Option*> options =
          app->get_options([&](const CLI::Option* o) { return o->get_group() == group.title; });
      if (!options.empty()) out += make_group(text::Tr(group.title), false, options);
    }
    return out + make_footer(app);
  }
  std::string make_group(std::string title, bool,
                         std::vector<const CLI::Option*> options) const override {
    std::string out = "\n" + title + ":\n";
    for (const CLI::Option* o : options) out += make_option(o, false);
    return out;
  }
  std::string make_footer(const CLI::App* app) const override {
    // Each line wrapped; an example's continuation lines indented under it.
    std::string out = "\n", line;
    std::istringstream lines(app->get_footer());
    const auto width = static_cast<size_t>(HelpColumns());
    while (std::getline(lines, line)) {
      const size_t lead = std::min(line.find_first_not_of(' '), line.size());
      out +=
          std::string(lead, ' ') +
          (lead == 0 ? Wrapped(line, width, 0) : Wrapped(line, width - lead - 4, lead + 4, " \\")) +
          "\n";
    }
    return out;
  }
  std::string make_option(const CLI::Option* o, bool) const override {
    std::string name = "  " + o->get_name(false, true);
    // A switch by its names ("--unique, --no-unique"), an option by its name and its value's.
    if (const size_t at = name.find('{'); at != std::string::npos) name.resize(at);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (const size_t no = name.find(",--no-"); no != std::string::npos) {
      name = name.substr(0, no);
      name.insert(name.find("--") + 2, "[no-]");
    }
    if (o->get_type_size() != 0) {
      std::string value = o->get_type_name();
      value.resize(std::min(value.find(':'), value.size()));
      name += " " + value + (o->get_expected_max() > 1 ? " ..." : "");
    }
    const size_t column = 28, width = static_cast<size_t>(HelpColumns());
    name += name.size() + 1 < column ? std::string(column - name.size(), ' ')
                                     : "\n" + std::string(column, ' ');
    return name + Wrapped(o->get_description(), width - column, column) + "\n";
  }
};

// How far apart two words are: the fewest letters added, removed, changed or swapped with a
// neighbour that turn one into the other.
size_t Distance(std::string_view a, std::string_view b) {
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min(
          {d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

// What the command line holds that no option takes, in the program's words: an unknown option
// with the nearest known one, or a value without its option.
std::string UnexpectedArgument(const CLI::App& app, const std::string& arg) {
  if (arg.size() > 1 && arg[0] == '-') {
    const std::string given = arg.substr(0, arg.find('='));  // without a value after "="
    const std::string name = given.substr(arg.rfind("--", 0) == 0 ? 2 : 1);
    std::string best;
    size_t nearest = 3;  // two changes at most
    for (const CLI::Option* o : app.get_options()) {
      for (const std::string& known : o->get_lnames()) {
        const size_t d = known.rfind(name, 0) == 0 && name.size() >= 3 ? 1 : Distance(name, known);
        if (d < nearest) nearest = d, best = "--" + known;
      }
    }
    if (best.empty()) {
      return text::Fill(text::Tr("unknown option {1} (see --help)"), {given});
    }
    return text::Fill(text::Tr("unknown option {1}; did you mean {2}? (see --help)"),
                      {given, best});
  }
  return text::Fill(text::Tr("unexpected \"{1}\": a value follows its option, as in --pages 20 "
                             "(see --help)"),
                    {arg});
}

// The plan file named on the command line, found before the options are parsed: its values are
// the defaults the command line's options override.
std::optional<std::string> PlanFileArgument(int argc, const char* const* argv) {
  std::optional<std::string> plan;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") break;
    if (arg == "--plan" && i + 1 < argc) {
      plan = argv[++i];
    } else if (arg.rfind("--plan=", 0) == 0) {
      plan = std::string(arg.substr(7));
    }
  }
  return plan;
}

// The section kinds as --help lists them, each with what sets it apart: "standard, samurai, x
// (X-Sudoku), jigsaw, 6x6 (very-easy to hard) or 4x4 (very-easy and easy)".
std::string KindsHelp() {
  std::string text;
  const std::vector<puzzle::KindInfo>& kinds = puzzle::Kinds();
  for (size_t i = 0; i < kinds.size(); ++i) {
    const puzzle::KindInfo& k = kinds[i];
    if (i > 0) text += i + 1 == kinds.size() ? " or " : ", ";
    text += k.key;
    std::string notes = text::Tr(k.help);
    const std::vector<int> levels = puzzle::Levels(k.kind);
    if (levels.size() < 6) {
      notes += (notes.empty() ? "" : ", ") + pages::LevelName(levels.front()) +
               (levels.size() == 2 ? " and " : " to ") + pages::LevelName(levels.back());
    }
    if (!notes.empty()) text += " (" + notes + ")";
  }
  return text;
}

// The kinds whose pages can print candidates, by their window captions: "Standard".
std::string CandidateKinds() {
  std::vector<std::string> names;
  for (const puzzle::KindInfo& k : puzzle::Kinds()) {
    if (k.candidates) names.push_back(puzzle::KindCaption(k));
  }
  return text::AndList(names);
}

// The one line of a name that is no place for an output file, or that names a file already
// there without --force.
std::string OutputProblem(std::string& name, bool force, bool pdf) {
  std::string problem = pages::OutputNameProblem(name, pdf ? ".pdf" : "").Text();
  if (!problem.empty()) return problem;
  if (pdf) name = report::WithExtension(name);
  if (pages::NameTaken(name) && !force) {
    return text::Fill(text::Tr("{1} exists; use --force to overwrite it"), {name});
  }
  return std::string();
}

// Numbers are written in decimal: "0x10" or "1e2" is not read as a count.
CLI::Validator DecimalWhole() {
  return CLI::Validator(
      [](std::string& value) {
        const bool digits =
            !value.empty() && value.find_first_not_of("0123456789") == std::string::npos;
        return digits ? std::string()
                      : text::Fill(text::Tr("a whole number in decimal, not \"{1}\""), {value});
      },
      "", "DECIMAL");
}
CLI::Validator DecimalNumber() {
  return CLI::Validator(
      [](std::string& value) {
        const size_t point = value.find('.');
        const std::string whole = value.substr(0, point);
        const std::string part = point == std::string::npos ? "" : value.substr(point + 1);
        const bool ok = !(whole.empty() && part.empty()) &&
                        whole.find_first_not_of("0123456789") == std::string::npos &&
                        part.find_first_not_of("0123456789") == std::string::npos;
        return ok ? std::string()
                  : text::Fill(text::Tr("a number such as 0.25, not \"{1}\""), {value});
      },
      "", "NUMBER");
}

// An option of the table as the command line reads it: into `text`, `on` or `paths`.
struct Given {
  std::string text;
  bool on = false;
  std::vector<std::string> paths;
  CLI::Option* option = nullptr;
};

// The place of -o in the table.
size_t OutputIndex(const std::vector<pages::OptionSpec>& specs) {
  for (size_t i = 0; i < specs.size(); ++i) {
    if (specs[i].name == "output") return i;
  }
  return 0;
}

// Declares every option of the table to `app`, each read into its own Given.
std::vector<Given> BindBookOptions(CLI::App& app, const std::vector<pages::OptionSpec>& specs,
                                   const pages::BookRequest& request) {
  const CLI::Validator decimal = DecimalWhole(), decimal_point = DecimalNumber();
  const pages::BookRequest plain;  // a book's defaults
  // The book's options, from their one declaration each. Each is read into `given` and set in
  // the request only when the command line names it, over what a plan file said.
  std::vector<Given> given(specs.size());
  for (size_t i = 0; i < specs.size(); ++i) {
    const pages::OptionSpec& spec = specs[i];
    Given& g = given[i];
    const std::string flag = spec.Flag();
    const CLI::Validator filled(
        [empty = text::Tr(spec.empty)](std::string& value) {
          return value.empty() ? empty : std::string();
        },
        "", "FILLED");
    switch (spec.type) {
      case pages::OptionType::kSwitch:
        g.on = spec.get_on(request);
        g.option = app.add_flag(flag + ",!--no-" + std::string(spec.name), g.on, spec.help);
        break;
      case pages::OptionType::kText:
        g.option =
            app.add_option(flag, g.text,
                           spec.help + " (at most " + text::Number(spec.most) + " characters)")
                ->check(filled);
        break;
      case pages::OptionType::kWhole:
        g.option = app.add_option(flag, g.text, spec.help)
                       ->check(filled)
                       ->check(decimal)
                       ->check(CLI::Range(static_cast<int64_t>(spec.low),
                                          static_cast<int64_t>(spec.high)));
        break;
      case pages::OptionType::kNumber:
        g.option = app.add_option(flag, g.text, spec.help)->check(filled)->check(decimal_point);
        break;
      case pages::OptionType::kWord:
        g.option = app.add_option(flag, g.text, spec.help)->check(filled);
        break;
      case pages::OptionType::kPath:
        if (spec.name == "output") {
          // The one option with a short name; an empty one is refused as a name, not a value.
          g.option = app.add_option("-o," + flag, g.text, spec.help);
        } else {
          g.option = app.add_option(flag, g.text, spec.help)->check(filled);
        }
        break;
      case pages::OptionType::kPaths:
        g.option = app.add_option(flag, g.paths, spec.help)->check(filled)->take_all();
        break;
    }
    g.option->type_name(std::string(spec.value));
    // The default a book has, where it says something.
    if (spec.type == pages::OptionType::kWord) {
      if (const std::string shown = spec.get_text(plain); !shown.empty()) {
        g.option->default_str(shown);
      }
    } else if (spec.get_number) {
      if (const std::optional<double> shown = spec.get_number(plain)) {
        g.option->default_str(report::GeneralNumber(*shown));
      }
    }
  }
  return given;
}

// Sets in the request each option the command line gave; "" or the first value refused.
std::string ApplyGiven(const std::vector<pages::OptionSpec>& specs, std::vector<Given>& given,
                       pages::BookRequest& request) {
  for (size_t i = 0; i < specs.size(); ++i) {
    const pages::OptionSpec& spec = specs[i];
    Given& g = given[i];
    if (g.option->count() == 0) continue;
    std::string problem;
    switch (spec.type) {
      case pages::OptionType::kSwitch:
        spec.set_on(request, g.on);
        break;
      case pages::OptionType::kText:
      case pages::OptionType::kWord:
      case pages::OptionType::kPath:
        problem = spec.set_text(request, g.text);
        break;
      case pages::OptionType::kWhole:
      case pages::OptionType::kNumber: {
        double value = 0;
        std::from_chars(g.text.data(), g.text.data() + g.text.size(), value);
        problem = spec.set_number(request, value);
        break;
      }
      case pages::OptionType::kPaths:
        spec.set_paths(request, g.paths);
        break;
    }
    if (!problem.empty()) return text::Fill(text::Tr("{1}: {2}"), {spec.Flag(), problem});
  }
  return std::string();
}

std::string NeedsBookDesign(const char* flag) {
  return text::Fill(text::Tr("{1} needs the book design (--design book)"), {flag});
}

// Why the options given do not go together, or "": a layout a kind lacks, choices of the book
// design in a classic book, the cover's choices without a cover.
std::string CombinationProblem(const CLI::App& app, pages::BookRequest& request) {
  pages::BookOptions& book = request.book;
  if (book.layout.candidates && book.layout.per_page != 1) {
    return text::Tr("--candidates needs 1 puzzle per page (--per-page 1)");
  }
  if (book.Samurai() && (book.layout.per_page != 1 || book.layout.candidates)) {
    return text::Tr("--samurai books have 1 puzzle per page and no candidates");
  }
  // A book of sections takes its kinds, levels, counts and layouts from them alone: a simple
  // option beside them would be silently ignored.
  if (!book.sections.empty()) {
    for (const char* name : {"--pages", "--per-page", "--level", "--samurai", "--candidates"}) {
      if (app.count(name) > 0) {
        return text::Fill(text::Tr("{1} is for a book of one part; with --section, each section "
                                   "gives its own kind, level, count and layout"),
                          {name});
      }
    }
  }
  if (book.layout.design == pages::Design::kClassic) {
    if (!book.sections.empty()) return text::Tr("--section needs the book design (--design book)");
    if (book.front.Any()) return text::Tr("front matter needs the book design (--design book)");
  }
  if (app.count("--answers-per-page") > 0 && !book.BookDesign()) {
    return NeedsBookDesign("--answers-per-page");
  }
  if (!book.BookDesign()) {
    for (auto [set, flag] : {std::pair{book.layout.bold_givens, "--bold-givens"},
                             std::pair{book.layout.large_print, "--large-print"}}) {
      if (set) return NeedsBookDesign(flag);
    }
  }
  pages::CoverOptions& cover = request.cover;
  if (!cover.file.empty() && !book.layout.print_ready) {
    return text::Tr("a cover is a print file: --cover needs --print-ready");
  }
  if (cover.file.empty()) {
    for (const char* name :
         {"--paper-stock", "--spine-width", "--blurb", "--cover-theme", "--price"}) {
      if (app.count(name) > 0) return text::Fill(text::Tr("{1} needs --cover"), {name});
    }
    if (cover.guides) return text::Fill(text::Tr("{1} needs --cover"), {"--cover-guides"});
    if (cover.barcode) return text::Fill(text::Tr("{1} needs --cover"), {"--barcode"});
  }
  return std::string();
}

// Why the run's outputs cannot be written as named, or "": the PDF, the cover, the manifest and
// the plan, each a regular file of its own name, none of them a file the run reads.
std::string OutputsProblem(CliOptions& options, const std::optional<std::string>& plan_file) {
  pages::BookRequest& request = options.request;
  const pages::BookOptions& book = request.book;
  pages::CoverOptions& cover = request.cover;
  // The files the run writes: the PDF, and the manifest and the plan when asked for, each a
  // name of its own.
  if (std::string problem = OutputProblem(request.output, options.force, true); !problem.empty()) {
    return problem;
  }
  std::vector<std::string> names = {request.output};
  if (!cover.file.empty()) {
    // The cover is a PDF too, named as the book is.
    if (std::string problem = OutputProblem(cover.file, options.force, true); !problem.empty()) {
      return text::Fill(text::Tr("the cover: {1}"), {problem});
    }
    if (pages::SameFile(cover.file, request.output)) {
      return text::Fill(text::Tr("the cover cannot have the book's name, {1}"), {request.output});
    }
    if (std::string problem = pages::CoverProblem(book, cover, pages::BookPageCount(book)).Text();
        !problem.empty()) {
      return problem;
    }
    names.push_back(cover.file);
  }
  for (std::string* name : {&request.manifest, &options.save_plan}) {
    if (name->empty()) continue;
    if (std::string problem = OutputProblem(*name, options.force, false); !problem.empty()) {
      return problem;
    }
    for (const std::string& other : names) {
      if (pages::SameFile(*name, other)) {
        return text::Fill(text::Tr("{1} and {2} lead to the same file; name each output apart"),
                          {*name, other});
      }
    }
    names.push_back(*name);
  }
  // No output may overwrite what the run reads.
  for (const std::string& name : names) {
    for (const std::string& excluded : request.exclude) {
      if (pages::SameFile(name, excluded)) {
        return text::Fill(text::Tr("{1} is an excluded manifest; the run would overwrite it"),
                          {name});
      }
    }
    if (plan_file && pages::SameFile(name, *plan_file)) {
      return text::Fill(text::Tr("{1} is the plan file the run reads; the run would overwrite it"),
                        {name});
    }
  }
  return std::string();
}

}  // namespace

std::optional<CliOptions> Parse(int argc, const char* const* argv, std::ostream& out,
                                std::ostream& err, int& exit_code) {
  CliOptions options;
  pages::BookRequest& request = options.request;
  auto fail = [&](const std::string& message) {
    err << "quorvel-book: " << message << "\n";
    exit_code = 2;
    return std::nullopt;
  };
  // A plan file gives the defaults; what the command line says overrides them.
  const std::optional<std::string> plan_file = PlanFileArgument(argc, argv);
  if (plan_file) {
    if (std::string problem = pages::ReadPlanFile(*plan_file, request); !problem.empty()) {
      return fail(problem);
    }
  }
  pages::BookOptions& book = request.book;
  std::vector<std::string> sections;
  // An empty value ("--seed ''") is refused like any other bad value.
  const CLI::Validator non_empty(
      [](std::string& value) { return value.empty() ? text::Tr("an empty value") : std::string(); },
      "", "NONEMPTY");
  CLI::App app{"Makes a printable Sudoku book as a PDF file: puzzle pages, then answer pages.",
               "quorvel-book"};
  app.footer(
      "Examples:\n"
      "  quorvel-book --level easy --pages 5 --per-page 4 -o class-sheet.pdf\n"
      "  quorvel-book --paper 6x9 --print-ready --front-matter all --title Puzzles "
      "--section standard:easy:60:2 --section standard:hard:40:1 --cover cover.pdf -o book.pdf\n"
      "\n"
      "Exit status: 0 the book is made, 1 the run failed (the book and the files made with it "
      "are each as they were), "
      "2 bad input (nothing is touched), 128+n stopped by signal n (its temporary files "
      "removed). The rules of every option: man quorvel-book.");
  app.set_version_flag("--version", std::string("quorvel-book (") + kProgramName + ") " + kVersion,
                       "Print the program's name and version and exit");
  // The book's options, from their one declaration each.
  const std::vector<pages::OptionSpec>& specs = pages::BookOptionSpecs();
  std::vector<Given> given = BindBookOptions(app, specs, request);
  CLI::Option* output_option = given[OutputIndex(specs)].option;
  auto* section_option =
      app.add_option(
             "--section", sections,
             "A part of the book (book design), repeated for each: KIND:LEVEL:COUNT[:LAYOUT], "
             "such as standard:easy:50:2, samurai:expert:20 or jigsaw:hard:30:2; KIND " +
                 KindsHelp() + ", COUNT puzzles, LAYOUT 1, 1c (with candidates, " +
                 CandidateKinds() + " only), 2 or 4 a page")
          ->check(non_empty)
          ->take_all();
  std::string front_matter;
  auto* front_option =
      app.add_option("--front-matter", front_matter,
                     "Front matter (book design): any of title, copyright, rules, contents, "
                     "comma-separated, all, or none (no front matter, whatever a plan file says)")
          ->check(non_empty);
  bool section_pages = book.front.section_pages;
  app.add_flag("--section-pages,!--no-section-pages", section_pages,
               "An opener page naming each section before its puzzles (book design)");
  app.add_flag("--force", options.force, "Overwrite existing output files");
  app.add_option("--plan", options.plan_file,
                 "Read the book's options from this TOML plan file; options given here override "
                 "it")
      ->check(non_empty);
  app.add_option("--save-plan", options.save_plan,
                 "Also write the plan of this book (seed included) as a TOML file that makes it "
                 "again")
      ->check(non_empty);
  // --help and --version fail when what they print cannot be written.
  auto print = [&](const CLI::Error& e, const char* what) {
    exit_code = app.exit(e, out, err);
    out.flush();
    if (!out) {
      err << "quorvel-book: " << text::Fill(text::Tr(what), {std::strerror(errno)}) << "\n";
      exit_code = 1;
    }
    return std::nullopt;
  };
  for (CLI::Option* o : app.get_options()) o->group(HelpGroupOf(o));
  app.formatter(std::make_shared<HelpFormatter>());
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return print(e, text::Msg("cannot write the help: {1}"));
  } catch (const CLI::CallForVersion& e) {
    return print(e, text::Msg("cannot write the version: {1}"));
  } catch (const CLI::ExtrasError& e) {
    const std::vector<std::string> extras = app.remaining();
    if (!extras.empty()) return fail(UnexpectedArgument(app, extras.front()));
    return fail(text::Fill(text::Tr("{1} (see --help)"), {e.what()}));
  } catch (const CLI::ParseError& e) {
    std::string message = e.what();
    for (char& c : message) {
      if (c == '\n') c = ' ';
    }
    return fail(text::Fill(text::Tr("{1} (see --help)"), {message}));
  }
  if (request.output.empty() && output_option->count() == 0) {
    return fail(text::Tr("--output is required unless the plan file names it (see --help)"));
  }
  if (std::string problem = ApplyGiven(specs, given, request); !problem.empty()) {
    return fail(problem);
  }
  if (std::string problem = pages::TextLengthProblem(request).Text(); !problem.empty()) {
    return fail(problem);
  }
  // Sections on the command line replace the plan file's.
  if (section_option->count() > 0) book.sections.clear();
  for (const std::string& text : sections) {
    std::string problem;
    std::optional<pages::Section> section = pages::ParseSection(text, problem);
    if (!section) return fail(problem);
    book.sections.push_back(*section);
  }
  if (front_option->count() > 0) {
    std::string problem;
    std::optional<pages::FrontMatter> front = pages::ParseFrontMatter(front_matter, problem);
    if (!front) return fail(problem);
    front->section_pages = book.front.section_pages;
    book.front = *front;
  }
  book.front.section_pages = section_pages;
  if (std::string problem = CombinationProblem(app, request); !problem.empty()) {
    return fail(problem);
  }
  if (!request.exclude.empty()) {
    std::string problem;
    book.excluded = pages::ReadExcluded(request.exclude, banks::BuiltInBanks(), problem);
    if (!book.excluded) return fail(problem);
  }
  if (std::string problem = pages::OptionsProblem(book, banks::BuiltInBanks()).Text();
      !problem.empty()) {
    return fail(problem);
  }
  if (std::string problem = OutputsProblem(options, plan_file); !problem.empty()) {
    return fail(problem);
  }
  std::string problem;
  report::SourceDateEpoch(&problem);
  if (!problem.empty()) return fail(problem);
  exit_code = 0;
  return options;
}

int Main(int argc, const char* const* argv, std::ostream& err) {
  // The words of every message and page: English, or the catalogue a translator tries out.
  std::string unusable;
  const text::Catalogue& words = text::Chosen(&unusable);
  if (!unusable.empty()) {
    // No catalogue is in use yet: this line is English.
    err << "quorvel-book: error: QUORVEL_CATALOGUE: " << unusable << "\n";
    return 2;
  }
  text::UseCatalogue use(words);
  int exit_code = 0;
  std::optional<CliOptions> options = Parse(argc, argv, std::cout, err, exit_code);
  if (!options) return exit_code;
  pages::BookRequest& request = options->request;
  std::string page_stream_file;
  try {
    page_stream_file = pages::PageStreamFilePath();
  } catch (const std::exception& e) {
    err << "quorvel-book: error: " << e.what() << "\n";
    return 1;
  }
  if (request.book.layout.print_ready) {
    try {
      report::FindPrintFont();
    } catch (const std::exception& e) {
      err << "quorvel-book: error: " << e.what() << "\n";
      return 1;
    }
    int pdf_pages = pages::BookPageCount(request.book);
    if (pdf_pages < 24) {
      err << "quorvel-book: "
          << text::Fill(text::Tr("warning: the book has {1} pages; print-on-demand services "
                                 "need at least 24"),
                        {text::Number(pdf_pages)})
          << "\n";
    }
  }
  // A saved plan makes the same book again: it needs the seed, chosen here when none is given.
  if (!options->save_plan.empty() && !request.seed) request.seed = std::random_device{}();
  // Ctrl-C and the other signals that end a run remove its temporary files and say what is on
  // the disk.
  const bool on_terminal = isatty(STDERR_FILENO);
  pages::RunFiles files{
      request, options->save_plan, options->force,
      std::string(on_terminal ? "\n" : "") + "quorvel-book: " + text::Tr("interrupted; ")};
  report::InstallInterruptCleanup();
  try {
    pages::BookMaker maker(banks::BuiltInBanks(), page_stream_file);
    std::optional<TerminalProgress> progress;
    if (on_terminal) {
      progress.emplace(err);
      maker.SetProgress(&*progress);
    }
    const std::optional<pages::PrintSummary> summary = pages::RunBook(maker, files);
    progress.reset();
    if (summary) {
      err << "quorvel-book: " << text::Fill(text::Tr("print summary of {1}"), {request.output})
          << "\n";
      for (const std::string& line : summary->Lines()) err << "  " << line << "\n";
    }
    // At a terminal the run ends saying what it wrote; a script's run stays quiet.
    if (on_terminal && request.output != "-") {
      err << "quorvel-book: "
          << text::Fill(text::Tr("wrote {1} ({2} pages)"),
                        {request.output, text::Number(pages::BookPageCount(request.book))})
          << "\n";
      if (!request.cover.file.empty()) {
        err << "quorvel-book: " << text::Fill(text::Tr("wrote the cover {1}"), {request.cover.file})
            << "\n";
      }
    }
  } catch (const std::exception& e) {
    err << "quorvel-book: error: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace quorvel::cli
