/*
 * Builds the one table of book options: each OptionSpec joins a flag name, a plan-file key, a
 * value type, help text, an optional range and window control, and getter and setter lambdas that
 * read or write one BookRequest. MakeSpecs, AddPageSpecs and AddFileSpecs append in that order,
 * and BookOptionSpecs builds the table on its first call and returns that same vector afterwards.
 * Setters return an empty string on success and an error text otherwise, leaving the request
 * unchanged on error. Getters give an empty or absent value where an option is unset, at its
 * default or overruled by sections. FindPlanKey and TextLengthProblem both walk this table.
 */
#include "pages/option_schema.h"

#include "pages/barcode.h"
#include "pages/book.h"
#include "pages/cover.h"
#include "pages/paper.h"
#include "report/numbers.h"

namespace quorvel::pages {
namespace {

// An option of the table with its name, plan key, type, value name, help and range.
OptionSpec Spec(std::string_view name, std::string_view key, OptionType type,
                std::string_view value, std::string help, double low = 0, double high = 0) {
  // Options built without a range leave low and high both 0; the comma expressions simply assign
  // each field in turn.
  OptionSpec s;
  s.name = name, s.plan_key = key, s.type = type, s.value = value, s.help = std::move(help);
  s.low = low, s.high = high;
  return s;
}

// `s` shown in the window by the control of this object name.
OptionSpec Shown(OptionSpec s, std::string_view control) {
  // Takes the spec by value and returns it, so it can wrap a macro's result directly inside
  // push_back.
  s.control = control;
  return s;
}

// A text option (or a file name) whose value is the field FIELD of a request.
#define QUORVEL_TEXT(NAME, KEY, FIELD, HELP) QUORVEL_FIELD(NAME, KEY, FIELD, HELP, kText, "TEXT")
#define QUORVEL_PATH(NAME, KEY, FIELD, HELP) QUORVEL_FIELD(NAME, KEY, FIELD, HELP, kPath, "FILE")
// An immediately invoked lambda, so the macro is one expression usable inside push_back. NAME must
// be a string literal, because "--" NAME joins literals at compile time; "title" becomes "--title"
// for TextLimitOf. The [&] lets HELP be a runtime expression, as cover-theme's is. The inner
// lambdas capture nothing and reach FIELD through the request. The setter accepts any text and
// always reports success.
#define QUORVEL_FIELD(NAME, KEY, FIELD, HELP, TYPE, VALUE)         \
  [&] {                                                            \
    OptionSpec s = Spec(NAME, KEY, OptionType::TYPE, VALUE, HELP); \
    s.most = TextLimitOf("--" NAME);                               \
    s.get_text = [](const BookRequest& r) { return r.FIELD; };     \
    s.set_text = [](BookRequest& r, std::string_view v) {          \
      r.FIELD = std::string(v);                                    \
      return std::string();                                        \
    };                                                             \
    return s;                                                      \
  }()
// A switch whose value is the field FIELD of a request.
#define QUORVEL_SWITCH(NAME, KEY, FIELD, HELP)                     \
  [&] {                                                            \
    OptionSpec s = Spec(NAME, KEY, OptionType::kSwitch, "", HELP); \
    s.get_on = [](const BookRequest& r) { return r.FIELD; };       \
    s.set_on = [](BookRequest& r, bool on) { r.FIELD = on; };      \
    return s;                                                      \
  }()

// The simple book's puzzles and the paper.
std::vector<OptionSpec> MakeSpecs() {
  // Entries are appended in the order users see them; the final table's order is this list, then
  // the page list, then the file list.
  std::vector<OptionSpec> specs;
  // The simple book: one kind, level, page count and layout, unless sections make the book.
  {
    OptionSpec s = Spec("samurai", "samurai", OptionType::kSwitch, "",
                        "Samurai Sudoku: five overlapping grids a page");
    // With sections present this reads as off, even if the simple book's kind is Samurai.
    s.get_on = [](const BookRequest& r) { return r.book.sections.empty() && r.book.Samurai(); };
    s.set_on = [](BookRequest& r, bool on) {
      // Off always means Standard, so any other kind set elsewhere is replaced when this switch is
      // written.
      r.book.puzzles.kind = on ? puzzle::PuzzleKind::kSamurai : puzzle::PuzzleKind::kStandard;
    };
    specs.push_back(s);
  }
  {
    OptionSpec s = Spec("level", "level", OptionType::kWord, "TEXT",
                        std::string("Sudoku level: ") + kLevelNames, 0, 5);
    // The plan_must text states what a plan file must give for this key.
    s.plan_must = kLevelNames;
    s.get_text = [](const BookRequest& r) {
      return r.book.sections.empty() ? LevelName(r.book.puzzles.level) : std::string();
    };
    s.set_text = [](BookRequest& r, std::string_view v) {
      // An unknown name returns a message quoting it and listing kLevelNames; the stored level is
      // left as it was.
      const std::optional<int> level = ParseLevel(v);
      if (!level) {
        return text::Fill(text::Tr("unknown level \"{1}\"; use {2}"),
                          {std::string(v), kLevelNames});
      }
      r.book.puzzles.level = *level;
      return std::string();
    };
    s.control = "level_buttons";
    specs.push_back(s);
  }
  {
    OptionSpec s =
        Spec("pages", "pages", OptionType::kWhole, "N", "Number of puzzle pages", 1, 200);
    s.get_number = [](const BookRequest& r) -> std::optional<double> {
      // Absent while sections make the book, since one page count does not describe them.
      if (!r.book.sections.empty()) return std::nullopt;
      return r.book.layout.pages;
    };
    s.set_number = [](BookRequest& r, double v) {
      // The setter checks nothing; the 1 to 200 range sits in the spec, and the cast drops any
      // fraction, so 12.7 stores 12.
      r.book.layout.pages = static_cast<int>(v);
      return std::string();
    };
    s.control = "UpDown1";
    specs.push_back(s);
  }
  {
    OptionSpec s = Spec("per-page", "per_page", OptionType::kWhole, "N",
                        "Puzzles per page (Standard Sudoku)", 1, 4);
    s.plan_must = text::Msg("1, 2 or 4");
    s.get_number = [](const BookRequest& r) -> std::optional<double> {
      // Absent for sections and for Samurai, since Samurai pages take five grids each.
      if (!r.book.sections.empty() || r.book.Samurai()) return std::nullopt;
      return r.book.layout.per_page;
    };
    s.set_number = [](BookRequest& r, double v) {
      // The range 1 to 4 still admits 3, so it is refused here: 3 returns the message and keeps
      // the old count, while 4 is stored.
      if (v == 3) return text::Tr("a page holds 1, 2 or 4 puzzles");
      r.book.layout.per_page = static_cast<int>(v);
      return std::string();
    };
    s.control = "many_buttons";
    specs.push_back(s);
  }
  {
    OptionSpec s = Spec("candidates", "candidates", OptionType::kSwitch, "",
                        "Print the candidates of every empty cell (1 puzzle per page only)");
    s.get_on = [](const BookRequest& r) {
      // Reads as off while sections exist, whatever the layout flag holds.
      return r.book.sections.empty() && r.book.layout.candidates;
    };
    s.set_on = [](BookRequest& r, bool on) { r.book.layout.candidates = on; };
    s.control = "cbk_candidates";
    specs.push_back(s);
  }
  {
    OptionSpec s =
        Spec("paper", "paper", OptionType::kWord, "TEXT",
             "Paper: letter, a4, a5 or WxH in inches (for example 6x9), 4 to 8.5 wide and 6 "
             "to 11.69 tall; pages other than the classic Letter book keep the design, "
             "scaled inside margins with a gutter");
    s.plan_must = kPaperForms;
    // Unlike the other simple-book options, paper is reported even when sections exist.
    s.get_text = [](const BookRequest& r) { return PaperName(r.book.layout.paper); };
    s.set_text = [](BookRequest& r, std::string_view v) {
      // On failure the forms are translated at message time, while plan_must keeps kPaperForms as
      // given.
      const std::optional<Paper> paper = ParsePaper(v);
      if (!paper) {
        return text::Fill(text::Tr("unknown paper \"{1}\"; use {2}"),
                          {std::string(v), text::Tr(kPaperForms)});
      }
      r.book.layout.paper = *paper;
      return std::string();
    };
    s.control = "cb_paper";
    specs.push_back(s);
  }
  return specs;
}

// The publisher's words and the page design.
void AddPageSpecs(std::vector<OptionSpec>& specs) {
  specs.push_back(Shown(
      QUORVEL_SWITCH("print-ready", "print_ready", book.layout.print_ready,
                     "For print-on-demand services: the font embedded, grey colours, PDF/X-1a"),
      "cbk_printready"));
  specs.push_back(
      Shown(QUORVEL_SWITCH("unique", "unique", book.puzzles.unique,
                           "Every puzzle of the book different: no bank line is used twice"),
            "cbk_unique"));
  specs.push_back(Shown(
      QUORVEL_SWITCH("fresh", "fresh", book.puzzles.fresh,
                     "Book design: make the Standard puzzles during the run, symmetric and graded "
                     "to their level, rather than drawing them from the banks (a level whose "
                     "bank runs short is made so anyway)"),
      "cbk_fresh"));
  specs.push_back(Shown(
      QUORVEL_SWITCH("allow-repeats", "allow_repeats", book.puzzles.allow_repeats,
                     "Book design: draw each puzzle on its own, so that one may appear twice (a "
                     "book-design book's puzzles are all different otherwise)"),
      "cbk_repeats"));
  {
    // Built by the macro, then given the message kept for an empty title; no other option in this
    // table sets one.
    OptionSpec s = QUORVEL_TEXT("title", "title", book.layout.title,
                                "The title on every page and in the PDF (default: the level, "
                                "\"Hard Sudoku by ...\"); shrunk to fit, down to 7 pt");
    s.empty = text::Msg("a book needs a title");
    s.control = "ed_title";
    specs.push_back(s);
  }
  specs.push_back(
      Shown(QUORVEL_TEXT("footer", "footer", book.layout.footer,
                         "The footer on every page (default: the maker's address); shrunk "
                         "to fit"),
            "ed_footer"));
  specs.push_back(Shown(QUORVEL_TEXT("author", "author", book.layout.author,
                                     "The author the PDF and the title page name"),
                        "ed_author"));
  specs.push_back(Shown(QUORVEL_TEXT("subtitle", "subtitle", book.publication.subtitle,
                                     "The subtitle on the title page"),
                        "ed_subtitle"));
  specs.push_back(Shown(QUORVEL_TEXT("publisher", "publisher", book.publication.publisher,
                                     "The publisher on the title and copyright pages"),
                        "ed_publisher"));
  specs.push_back(Shown(QUORVEL_TEXT("copyright", "copyright", book.publication.copyright,
                                     "The copyright holder (default: the author)"),
                        "ed_copyright"));
  specs.push_back(
      Shown(QUORVEL_TEXT("isbn", "isbn", book.publication.isbn,
                         "The ISBN on the copyright page: 10 or 13 digits, hyphens allowed"),
            "ed_isbn"));
  specs.push_back(
      Shown(QUORVEL_TEXT("edition", "edition", book.publication.edition,
                         "The edition on the copyright page, such as \"First edition\""),
            "ed_edition"));
  // The next three text options get no control, so they appear in no window field.
  specs.push_back(QUORVEL_TEXT("publisher-address", "publisher_address", book.publication.address,
                               "The publisher's address on the copyright page (book design)"));
  specs.push_back(QUORVEL_TEXT("website", "website", book.publication.website,
                               "The publisher's website on the copyright page (book design)"));
  specs.push_back(QUORVEL_TEXT("keywords", "keywords", book.publication.keywords,
                               "The keywords of the PDF's information, comma-separated (book "
                               "design)"));
  {
    OptionSpec s =
        Spec("design", "design", OptionType::kWord, "TEXT",
             "Page design: book (laid out for the paper, print-grade lines and type, page "
             "numbers, answer links; the default on every paper but the classic Letter book "
             "and for --print-ready) or classic (the Letter design, scaled on other papers)");
    s.plan_must = text::Msg("\"book\" or \"classic\"");
    s.control = "cb_design";
    // Any design other than book or classic reads as an empty string.
    s.get_text = [](const BookRequest& r) {
      return std::string(r.book.layout.design == Design::kBook      ? "book"
                         : r.book.layout.design == Design::kClassic ? "classic"
                                                                    : "");
    };
    // Only the exact lower-case words match; "Book" is refused with a message and the design is
    // kept.
    s.set_text = [](BookRequest& r, std::string_view v) {
      if (v == "book") {
        r.book.layout.design = Design::kBook;
      } else if (v == "classic") {
        r.book.layout.design = Design::kClassic;
      } else {
        return text::Fill(text::Tr("unknown design \"{1}\"; use classic or book"),
                          {std::string(v)});
      }
      return std::string();
    };
    specs.push_back(s);
  }
  {
    OptionSpec s =
        Spec("answers-per-page", "answers_per_page", OptionType::kWhole, "N",
             "Answers a page in the book design: 4, 6, 9 or 12 (default 6); Samurai 1, 2 or "
             "4 (default 2)",
             1, 12);
    s.get_number = [](const BookRequest& r) -> std::optional<double> {
      // Zero or a negative count means none was chosen, so the getter reports absent and the
      // per-design default applies.
      if (r.book.layout.answers_per_page <= 0) return std::nullopt;
      return r.book.layout.answers_per_page;
    };
    s.set_number = [](BookRequest& r, double v) {
      // Only the 1 to 12 range bounds this; the setter stores any value, such as 5, without
      // checking the lists in the help.
      r.book.layout.answers_per_page = static_cast<int>(v);
      return std::string();
    };
    s.control = "cb_answers";
    specs.push_back(s);
  }
  specs.push_back(Shown(QUORVEL_SWITCH("bold-givens", "bold_givens", book.layout.bold_givens,
                                       "Given digits in bold (book design)"),
                        "cbk_bold"));
  specs.push_back(Shown(
      QUORVEL_SWITCH(
          "large-print", "large_print", book.layout.large_print,
          "Large print (book design): one puzzle a page, bold givens and no text under 16 pt (the "
          "copyright page's fine print 12 pt), as many answers a page as print at 16 pt"),
      "cbk_large"));
  {
    OptionSpec s = Spec("seed", "seed", OptionType::kWhole, "N",
                        "Make the book reproducible from this seed", 0, 4294967295.0);
    s.get_number = [](const BookRequest& r) -> std::optional<double> {
      // The seed is optional, so a seed of 0 stays distinct from no seed at all.
      if (!r.seed) return std::nullopt;
      return *r.seed;
    };
    s.set_number = [](BookRequest& r, double v) {
      r.seed = static_cast<uint32_t>(v);
      return std::string();
    };
    specs.push_back(s);
  }
}

// The run's files and the cover.
void AddFileSpecs(std::vector<OptionSpec>& specs) {
  // Path options differ from text options only in their type and value name; TextLengthProblem
  // skips them.
  specs.push_back(QUORVEL_PATH("output", "output", output,
                               "Output PDF file (\".pdf\" is added unless the name ends in it); "
                               "required unless the plan file names it"));
  specs.push_back(QUORVEL_PATH("manifest", "manifest", manifest,
                               "Also write the book as data (JSON): options, seed, pages, and "
                               "every puzzle with its solution and canonical form"));
  {
    OptionSpec s = Spec("exclude", "exclude", OptionType::kPaths, "MANIFEST",
                        "Use no puzzle of these manifests (earlier volumes of a series); implies "
                        "--unique");
    s.plan_must = text::Msg("a list of manifest files");
    s.get_paths = [](const BookRequest& r) { return r.exclude; };
    // The new list replaces the old one rather than adding to it.
    s.set_paths = [](BookRequest& r, std::vector<std::string> files) {
      r.exclude = std::move(files);
    };
    specs.push_back(s);
  }
  specs.push_back(QUORVEL_PATH("cover", "cover", cover.file,
                               "Also make the book's full-wrap cover (back, spine, front, with "
                               "bleed) as this PDF; needs --print-ready"));
  {
    OptionSpec s = Spec("paper-stock", "paper_stock", OptionType::kWord, "TEXT",
                        "The cover's paper: white (0.002252 in a page), cream (0.0025) or color "
                        "(0.002347), which set the spine");
    s.plan_must = text::Msg("\"white\", \"cream\" or \"color\"");
    s.control = "cb_stock";
    s.get_text = [](const BookRequest& r) {
      // White reads as an empty string, so only a non-white stock is reported.
      return r.cover.stock == PaperStock::kWhite ? std::string() : PaperStockName(r.cover.stock);
    };
    s.set_text = [](BookRequest& r, std::string_view v) {
      const std::optional<PaperStock> stock = ParsePaperStock(v);
      if (!stock) {
        return text::Fill(text::Tr("unknown paper stock \"{1}\"; use white, cream or color"),
                          {std::string(v)});
      }
      r.cover.stock = *stock;
      return std::string();
    };
    specs.push_back(s);
  }
  {
    OptionSpec s = Spec("spine-width", "spine_width", OptionType::kNumber, "IN",
                        "The spine's width in inches, 0 to 2, for other services", 0, 2);
    s.plan_must = text::Msg("a number of inches from 0 to 2");
    // Always reports a number, 0 included, so the spine width is never absent.
    s.get_number = [](const BookRequest& r) { return r.cover.spine_width; };
    s.set_number = [](BookRequest& r, double v) {
      r.cover.spine_width = v;
      return std::string();
    };
    specs.push_back(s);
  }
  specs.push_back(
      Shown(QUORVEL_TEXT("blurb", "blurb", cover.blurb, "The text on the back cover"), "ed_blurb"));
  {
    OptionSpec s =
        QUORVEL_TEXT("cover-theme", "cover_theme", cover.theme,
                     "The cover's colours: " + CoverThemeNames() + " (default midnight)");
    s.get_text = [](const BookRequest& r) {
      // Overrides the macro's getter so the theme of a default CoverOptions reads as empty.
      return r.cover.theme == CoverOptions{}.theme ? std::string() : r.cover.theme;
    };
    s.control = "cb_theme";
    specs.push_back(s);
  }
  specs.push_back(QUORVEL_SWITCH("cover-guides", "cover_guides", cover.guides,
                                 "Draw the trim, the spine folds, the safe areas and the barcode "
                                 "area on the cover, to check it by eye (not for printing)"));
  {
    OptionSpec s = Spec("printer", "printer", OptionType::kWord, "TEXT",
                        "The print-on-demand service: kdp (the default), ingramspark or lulu; "
                        "its rules set the inside margins, the cover's spine text and barcode, "
                        "and what the print summary checks");
    s.plan_must = text::Msg("\"kdp\", \"ingramspark\" or \"lulu\"");
    s.get_text = [](const BookRequest& r) {
      // The default service kdp reads as empty; others read as their profile's key.
      return r.book.layout.printer == Printer::kKdp
                 ? std::string()
                 : std::string(ProfileOf(r.book.layout.printer).key);
    };
    s.set_text = [](BookRequest& r, std::string_view v) {
      // An unknown key returns a message listing PrinterKeys and leaves the printer unchanged.
      const std::optional<Printer> printer = PrinterByKey(v);
      if (!printer) {
        return text::Fill(text::Tr("unknown printer \"{1}\"; use {2}"),
                          {std::string(v), PrinterKeys()});
      }
      r.book.layout.printer = *printer;
      return std::string();
    };
    specs.push_back(s);
  }
  specs.push_back(QUORVEL_SWITCH("barcode", "barcode", cover.barcode,
                                 "Print the ISBN's barcode in the cover's barcode area (the "
                                 "ingramspark printer's way; needs --isbn)"));
  {
    OptionSpec s = QUORVEL_TEXT("price", "price", cover.price,
                                "The price the barcode's add-on gives: an amount in US dollars "
                                "(12.99) or after USD, CAD, GBP, AUD or NZD (\"GBP 9.99\")");
    // Replaces the macro's setter to check the price first; any problem's text is returned and the
    // old price kept.
    s.set_text = [](BookRequest& r, std::string_view v) {
      if (text::Message problem = PriceProblem(v)) return problem.Text();
      r.cover.price = std::string(v);
      return std::string();
    };
    specs.push_back(s);
  }
}

}  // namespace

const std::vector<OptionSpec>& BookOptionSpecs() {
  // A function-local static, so the three builders run once, on the first call; C++ makes that
  // first run thread-safe.
  static const std::vector<OptionSpec> specs = [] {
    std::vector<OptionSpec> all = MakeSpecs();
    AddPageSpecs(all);
    AddFileSpecs(all);
    return all;
  }();
  return specs;
}

const OptionSpec* FindPlanKey(std::string_view key) {
  // A linear search that returns the first match; the pointer stays valid because the static table
  // is never changed.
  for (const OptionSpec& spec : BookOptionSpecs()) {
    if (spec.plan_key == key) return &spec;
  }
  return nullptr;
}

text::Message TextLengthProblem(const BookRequest& r) {
  // Characters, not bytes: an accented letter counts once.
  auto characters = [](const std::string& text) {
    size_t count = 0;
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx): "é" is 0xC3 0xA9, and
    // only 0xC3 counts, giving 1.
    for (unsigned char c : text) count += (c & 0xC0) != 0x80;
    return count;
  };
  auto too_long = [](text::Message::Arg what, size_t most, size_t count) {
    return text::Message("{1} takes at most {2} characters; this one has {3}",
                         {std::move(what), text::Number(static_cast<int64_t>(most)),
                          text::Number(static_cast<int64_t>(count))});
  };
  // Only kText options are checked, in table order, and the first one over its limit is the one
  // reported.
  for (const OptionSpec& spec : BookOptionSpecs()) {
    if (spec.type != OptionType::kText) continue;
    // Reads through get_text, so cover-theme's default reads as empty and counts 0 characters.
    if (const size_t count = characters(spec.get_text(r)); count > spec.most) {
      return too_long(spec.Flag(), spec.most, count);
    }
  }
  // Section names carry no spec of their own, so they share the limit of the section flag.
  const size_t most = TextLimitOf("--section");
  for (const Section& s : r.book.sections) {
    if (const size_t count = characters(s.name); count > most) {
      return too_long(text::Message("a section's name"), most, count);
    }
  }
  // An empty Message means every text fits.
  return text::Message();
}

}  // namespace quorvel::pages
