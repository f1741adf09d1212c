#include "pages/book.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

#include "pages/level_words.h"
#include "pages/request.h"
#include "pages/words.h"
#include "puzzle/canonical.h"
#include "puzzle/variant.h"
#include "quorvel/version.h"
#include "report/commit.h"
#include "report/streams.h"
#include "solve/generator.h"
#include "solve/grader.h"
#include "templates/book_design.h"
#include "templates/front_matter.h"
#include "templates/templates.h"

namespace quorvel::pages {
namespace {

using report::TReportPage;

using text::Message;
using text::Number;

// A run's own recording: a new file with a unique name beside the page-stream file, so that
// runs at the same time never read each other's pages. It is written, read back and mapped
// through the one descriptor it was made with, never opened again by name. When the run ends,
// whether it finished or failed part-way, what it recorded takes the page-stream file's name.
class RunRecording {
 public:
  explicit RunRecording(const std::string& page_stream_file) : final_(page_stream_file) {
    file_.emplace(final_, false);
  }
  ~RunRecording() {
    struct stat st {};
    if (fstat(file_->Descriptor(), &st) == 0 && st.st_size > 0) file_->MoveTo(final_, true);
  }
  RunRecording(const RunRecording&) = delete;
  RunRecording& operator=(const RunRecording&) = delete;

  // A stream writing the recording; closing it leaves the recording's own descriptor open.
  std::unique_ptr<report::FileStream> Writer() const {
    int fd = dup(file_->Descriptor());
    std::FILE* file = fd >= 0 ? fdopen(fd, "wb") : nullptr;
    if (!file) {
      if (fd >= 0) close(fd);
      throw report::FileError("Cannot write file \"" + file_->Path() + "\". " +
                              std::strerror(errno));
    }
    return std::make_unique<report::FileStream>(file, file_->Path());
  }
  int Descriptor() const { return file_->Descriptor(); }
  // The name the recording has once the run ends.
  const std::string& FinalName() const { return final_; }

 private:
  std::string final_;
  std::optional<report::TemporaryFile> file_;
};

}  // namespace

int CopyrightYear() {
  std::time_t now = std::time(nullptr);
  std::tm when{};
  if (std::optional<int64_t> fixed = report::SourceDateEpoch()) {
    now = static_cast<std::time_t>(*fixed);
    gmtime_r(&now, &when);
  } else {
    localtime_r(&now, &when);
  }
  return when.tm_year + 1900;
}

int BankOfPart(const BookOptions& options, const Section& part) {
  if (options.BookDesign() && !options.puzzles.allow_repeats &&
      !puzzle::KindOf(part.kind).ladder_prefix.empty()) {
    return puzzle::BankSet::LadderIndexOf(part.kind, part.level);
  }
  return puzzle::BankSet::IndexOf(part.kind, part.level);
}

std::array<bool, 6> FreshLevels(const BookOptions& options, const puzzle::BankSet& banks) {
  std::array<bool, 6> fresh{};
  if (!options.BookDesign()) return fresh;
  const std::vector<Section> parts = options.Parts();
  // What each bank is asked for when no puzzle repeats.
  int needed[puzzle::BankSet::kAllBanks] = {};
  for (const Section& part : parts) {
    needed[BankOfPart(options, part)] += part.Samurai() ? 5 * part.count : part.count;
  }
  for (const Section& part : parts) {
    if (!puzzle::KindOf(part.kind).fresh || part.Samurai()) continue;
    const int bank = BankOfPart(options, part);
    const int left = static_cast<int>(banks.Bank(bank).size()) -
                     (options.excluded ? options.excluded->per_bank[bank] : 0);
    if (options.puzzles.fresh || (options.Unique() && needed[bank] > left)) {
      fresh[static_cast<size_t>(part.level)] = true;
    }
  }
  return fresh;
}

bool MadeFresh(const Section& part, const std::array<bool, 6>& fresh_levels) {
  return puzzle::KindOf(part.kind).fresh && !part.Samurai() &&
         fresh_levels[static_cast<size_t>(part.level)];
}

namespace {

// Why the banks cannot give every puzzle of the book a different bank line, or no message.
Message UniqueProblem(const BookOptions& options, const puzzle::BankSet& banks) {
  constexpr int kBanks = puzzle::BankSet::kAllBanks;
  const std::vector<Section> parts = options.Parts();
  const std::array<bool, 6> fresh = FreshLevels(options, banks);
  int needed[kBanks] = {};
  const Section* part_of[kBanks] = {};  // a part that draws on the bank
  for (const Section& part : parts) {
    if (MadeFresh(part, fresh)) continue;
    const int bank = BankOfPart(options, part);
    needed[bank] += part.Samurai() ? 5 * part.count : part.count;
    part_of[bank] = &part;
  }
  for (int bank = 0; bank < kBanks; ++bank) {
    if (needed[bank] == 0) continue;
    const int excluded = options.excluded ? options.excluded->per_bank[bank] : 0;
    const int most = static_cast<int>(banks.Bank(bank).size()) - excluded;
    if (needed[bank] <= most) continue;
    // Standard and Samurai sections draw on the same classic bank of their level.
    const Section& part = *part_of[bank];
    const std::string level = bank < puzzle::BankSet::kClassicBanks
                                  ? LevelCaption(part.level)
                                  : SectionName(Section{part.kind, part.level, 1, 1, false, {}});
    if (excluded > 0) {
      return Message(
          "the banks have {1} {2} puzzles left besides the {3} excluded; this book needs {4}",
          {Number(std::max(most, 0)), level, Number(excluded), Number(needed[bank])});
    }
    if (!options.puzzles.unique) {
      // Different only by the book design's way: repeats would make it.
      return Message(
          "a book of different puzzles can hold at most {1} {2} puzzles; this one needs {3}; "
          "allow repeats to make it",
          {Number(most), level, Number(needed[bank])});
    }
    return Message(
        "a book of different puzzles can hold at most {1} {2} puzzles; this one needs {3}",
        {Number(most), level, Number(needed[bank])});
  }
  return Message();
}

}  // namespace

Message OptionsProblem(const BookOptions& options, const puzzle::BankSet& banks) {
  const PageOptions& layout = options.layout;
  if (options.layout.design == Design::kClassic) {
    if (!options.sections.empty()) return Message("sections need the book design");
    if (options.front.Any()) return Message("front matter needs the book design");
  }
  if (options.sections.empty()) {
    if (options.puzzles.level < 0 || options.puzzles.level > 5) {
      return Message("level {1} is not 0..5", {Number(options.puzzles.level)});
    }
    if (layout.pages < 1 || layout.pages > 200) {
      return Message("a book has 1 to 200 pages, not {1}", {Number(layout.pages)});
    }
    if (layout.per_page != 1 && layout.per_page != 2 && layout.per_page != 4) {
      return Message("a page holds 1, 2 or 4 puzzles, not {1}", {Number(layout.per_page)});
    }
  }
  for (size_t i = 0; i < options.sections.size(); ++i) {
    if (Message problem = SectionProblem(options.sections[i])) {
      return Message("section {1}: {2}", {Number(static_cast<int64_t>(i + 1)), problem});
    }
  }
  if (!(layout.paper.width >= kMinPaperWidth && layout.paper.width <= kMaxPaperWidth &&
        layout.paper.height >= kMinPaperHeight && layout.paper.height <= kMaxPaperHeight)) {
    return PaperFormsProblem();
  }
  const BookPlan plan = PlanBook(options);
  if (plan.TotalPages() > kMostBookPages) {
    return Message("a book has at most {1} pages; this one has {2}",
                   {Number(kMostBookPages), Number(plan.TotalPages())});
  }
  if (options.BookDesign()) {
    if (Message problem = BookDesignProblem(options, plan.TotalPages())) return problem;
  } else {
    if (Message problem = BookDesignProblem(options, 0)) return problem;
    if (Message problem = PaperProblem(options)) return problem;
  }
  if (Message problem = WordsProblem(options)) return problem;
  if (options.BookDesign()) {
    if (Message problem = FrontMatterProblem(options, plan, WordsOf(options))) return problem;
  }
  if (options.Unique()) return UniqueProblem(options, banks);
  return Message();
}

BookMaker::BookMaker(const puzzle::BankSet& banks, std::string page_stream_file)
    : supply_(banks, random_), page_stream_file_(std::move(page_stream_file)) {
  project_.SetEngine(&writer_);
  // Each run's recording goes straight to its file, so that it never sits in memory beside the
  // whole document; it is read back once the document is freed.
  writer_.StreamMode = report::smUser;
  writer_.Copies = 2;
  render_pdf_.EmbedFonts = true;
  render_pdf_.FontEncoding = report::fePDFDocEncoding;
  render_pdf_.DocInfo.Producer = kMakerSite;
}

void BookMaker::SetProgress(report::Progress* progress) {
  progress_ = progress ? progress : &no_progress_;
  writer_.Yield = progress;
}

void BookMaker::StartRun(const BookOptions& options) {
  if (Message problem = OptionsProblem(options, supply_.Banks())) {
    throw std::invalid_argument(problem.Text());
  }
  options_ = options;
  if (options_.publication.year == 0) options_.publication.year = CopyrightYear();
  render_pdf_.PrintReady = options.layout.print_ready;
  words_ = WordsOf(options);
  const BookWords& words = words_;
  // The classic book's fonts name PDFDocEncoding, which no reader maps above 127 for a font:
  // the publisher's accented letters need the Windows encoding the widths are given in.
  auto accented = [](const std::string& text) {
    for (char c : text) {
      if (static_cast<unsigned char>(c) >= 0x80) return true;
    }
    return false;
  };
  const bool copyright = options.BookDesign() && options.front.copyright;  // its "©"
  bool any_accented = copyright || accented(words.title.text) || accented(words.footer.text);
  if (options.BookDesign()) {
    for (const std::string* text :
         {&words.subtitle, &words.publisher, &words.holder, &words.edition, &words.author}) {
      any_accented = any_accented || accented(*text);
    }
    for (const Section& part : options.sections) any_accented = any_accented || accented(part.name);
  }
  render_pdf_.FontEncoding = any_accented ? report::feWinAnsiEncoding : report::fePDFDocEncoding;
  render_pdf_.DocInfo.Title = options.layout.title.empty() ? std::string() : words.title.text;
  render_pdf_.DocInfo.Author = words.author;
  // A book-design book's information is the publisher's: its subject the subtitle (or the
  // levels), its keywords those given, the program that made it by name and version. A print
  // file has no outline.
  render_pdf_.DocInfo.Subject.clear();
  render_pdf_.DocInfo.KeyWords = kKeywords;
  render_pdf_.DocInfo.Creator = kMakerAddress;
  render_pdf_.Outline = true;
  if (options.BookDesign()) {
    render_pdf_.DocInfo.Subject =
        words.subtitle.empty() ? PageWords(LevelRangeWords(options, true)) : words.subtitle;
    render_pdf_.DocInfo.KeyWords = PageWords(options.publication.keywords);
    render_pdf_.DocInfo.Creator = std::string("Quorvel ") + kVersion;
    render_pdf_.Outline = !options.layout.print_ready;
  }
  // The book design always embeds its font.
  render_pdf_.EmbedFont = options.BookDesign();
  render_pdf_.PrintBoldFontFile.clear();
  if (options.layout.print_ready || options.BookDesign()) {
    // Before any work: a book that cannot embed its font is not made at all.
    render_pdf_.PrintFontFile = report::FindPrintFont();
    if (options.BoldGivens()) render_pdf_.PrintBoldFontFile = report::FindPrintBoldFont();
    if (render_pdf_.DocInfo.Title.empty()) render_pdf_.DocInfo.Title = words.title.text;
  }
}

namespace {

// Excluded puzzles for the draws of one run.
struct Exclusion {
  Exclusion(puzzle::PuzzleSupply& supply, const BookOptions& options) : supply(supply) {
    supply.SetExcluded(options.excluded ? &options.excluded->forms : nullptr);
  }
  ~Exclusion() { supply.SetExcluded(nullptr); }
  Exclusion(const Exclusion&) = delete;
  Exclusion& operator=(const Exclusion&) = delete;
  puzzle::PuzzleSupply& supply;
};

}  // namespace

void BookMaker::PickPuzzles(const BookOptions& options) {
  const int pages = options.layout.pages;
  Exclusion exclusion(supply_, options);
  picked_.clear();
  if (!options.Samurai()) {
    const int count = pages * options.layout.per_page;
    supply_.FillBatch(options.puzzles.level, count, options.Unique());
    const auto& draws = supply_.Draws();
    for (int k = 1; k <= count; ++k) {
      puzzle::Puzzle p = puzzle::FromClassic(supply_.Puzzle(k), supply_.Solution(k));
      p.kind = options.puzzles.kind;
      picked_.push_back(
          {std::move(p), options.puzzles.level, {}, {draws.at(static_cast<size_t>(k - 1))}, {}});
    }
    return;
  }
  supply_.SetUniqueDraws(options.Unique());
  for (int k = 1; k <= pages; ++k) {
    int level = puzzle::GetBankLevel(options.puzzles.level);
    supply_.ClearDraws();
    const puzzle::SamuraiGrids grids = puzzle::AssembleSamurai(supply_, level);
    samurai_.Store(k, grids);
    picked_.push_back({{options.puzzles.kind, 9, {}, {}, {}, {}},
                       options.puzzles.level,
                       grids,
                       supply_.Draws(),
                       {}});
  }
}

void BookMaker::MakeFreshPuzzles(const BookOptions& options, const std::array<bool, 6>& fresh,
                                 std::array<std::vector<solve::GradedLine>, 6>& made) {
  std::array<int, 6> count{};
  for (const Section& part : options.Parts()) {
    if (MadeFresh(part, fresh)) count[static_cast<size_t>(part.level)] += part.count;
  }
  if (std::all_of(count.begin(), count.end(), [](int c) { return c == 0; })) return;
  progress_->SetCaption(text::Tr("Making fresh puzzles"));
  // The run's seed gives theirs: the same book for the same seed, on any number of threads.
  random_.Reseed();
  uint64_t seed = random_.Seed();
  random_.Reseed();
  seed = seed << 32 | random_.Seed();
  const int jobs = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
  const auto excluded = [&](const std::string& form) {
    return options.excluded && options.excluded->forms.count(form) > 0;
  };
  for (int level = 0; level < 6; ++level) {
    const int wanted = count[static_cast<size_t>(level)];
    if (wanted == 0) continue;
    made[static_cast<size_t>(level)] = solve::SymmetricPuzzles(level, wanted, seed, jobs, excluded);
    if (static_cast<int>(made[static_cast<size_t>(level)].size()) != wanted) {
      throw std::runtime_error("fewer fresh puzzles than the book needs");
    }
  }
}

void BookMaker::PickBookPuzzles(const BookOptions& options) {
  picked_.clear();
  const std::array<bool, 6> fresh = FreshLevels(options, supply_.Banks());
  std::array<std::vector<solve::GradedLine>, 6> made;  // by level, easier first, taken in order
  MakeFreshPuzzles(options, fresh, made);
  std::array<size_t, 6> taken{};
  supply_.SetUniqueDraws(options.Unique());
  Exclusion exclusion(supply_, options);
  for (const Section& part : options.Parts()) {
    const int bank_level = puzzle::GetBankLevel(part.level);
    const auto level = static_cast<size_t>(part.level);
    const size_t first = picked_.size();
    const bool ladder = BankOfPart(options, part) >= puzzle::BankSet::kLadderBanks;
    for (int k = 0; k < part.count; ++k) {
      PickedPuzzle& p = picked_.emplace_back();
      p.level = part.level;
      supply_.ClearDraws();
      if (MadeFresh(part, fresh)) {
        const solve::GradedLine& made_line = made[level][taken[level]++];
        p.puzzle = puzzle::FromLine(part.kind, made_line.line);
        p.fresh_form = puzzle::CanonicalForm(made_line.line);
        p.score = made_line.score;
        p.technique = made_line.technique;
      } else if (ladder) {
        p.puzzle = supply_.PickLadder(part.kind, part.level);
        const puzzle::PuzzleSupply::Draw& drawn = supply_.Draws().at(0);
        if (const auto grade = supply_.Banks().GradeOf(drawn.bank, drawn.line)) {
          p.score = grade->score;
          p.technique = grade->technique;
        }
      } else if (part.Samurai()) {
        p.grids = puzzle::AssembleSamurai(supply_, bank_level);
      } else if (puzzle::IsVariant(part.kind)) {
        p.puzzle = supply_.PickVariant(part.kind, part.level);
      } else {
        supply_.LevelPick(bank_level);
        p.puzzle = puzzle::FromClassic(supply_.Grid().PuzzleString(), supply_.Grid().GetSolution());
      }
      p.puzzle.kind = part.kind;
      p.lines = supply_.Draws();
    }
    // A ladder bank runs from easier to harder: the section's puzzles go in its order.
    if (ladder && !MadeFresh(part, fresh)) {
      std::stable_sort(picked_.begin() + static_cast<std::ptrdiff_t>(first), picked_.end(),
                       [](const PickedPuzzle& a, const PickedPuzzle& b) {
                         return a.lines.at(0).line < b.lines.at(0).line;
                       });
    }
  }
}

void BookMaker::StartReport(int pages) {
  project_.NewProject();
  auto* report =
      dynamic_cast<report::TReport*>(project_.ProjectManager().FindByFullName("Report1"));
  for (int i = 1; i <= pages - 1; ++i) report->AddPage();
  // Chain the pages in print order; the last one ends the chain.
  for (int q = 1; q <= pages - 1; ++q) {
    auto* from = dynamic_cast<TReportPage*>(
        project_.ProjectManager().FindByFullName("Report1.Page" + text::Number(q)));
    auto* to = dynamic_cast<TReportPage*>(
        project_.ProjectManager().FindByFullName("Report1.Page" + text::Number(q + 1)));
    from->SetGotoPage(to);
  }
}

Sheet BookMaker::Page(int number) {
  auto* page = dynamic_cast<TReportPage*>(
      project_.ProjectManager().FindByFullName("Report1.Page" + text::Number(number)));
  if (!page) throw std::logic_error("Report1.Page" + text::Number(number) + " is missing");
  page->SetWasteFit(true);
  if (!IsClassicBook(options_) || options_.BookDesign()) {
    // The page is recorded at its real size.
    page->SetPageWidth(options_.layout.paper.width);
    page->SetPageHeight(options_.layout.paper.height);
  }
  // The book design lays its pages out in their own inches.
  if (options_.BookDesign()) return Sheet{*page, Placement{}};
  return Sheet{*page, PlacementOf(options_, number, layout_page_count)};
}

void BookMaker::Build(const BookOptions& options, const std::string& pdf_file) {
  StartRun(options);
  plan_ = PlanBook(options);
  const BookPlan& plan = plan_;
  if (options.BookDesign()) {
    PickBookPuzzles(options);
  } else {
    PickPuzzles(options);
  }
  StageEnded("picks");
  StartReport(plan.TotalPages());
  const bool samurai = options.Samurai();
  if (samurai) {
    progress_->SetPosition(10);
    progress_->SetCaption(text::Tr("Create Sudoku Puzzles,Please wait"));
  }
  const int layout_pages = layout_page_count > 0 ? layout_page_count : plan.TotalPages();
  TemplateContext context{supply_,  samurai_, words_,       *progress_,
                          options_, plan,     layout_pages, picked_};
  const Design design = options.BookDesign() ? Design::kBook : Design::kClassic;
  for (const PageSpec& spec : plan.pages)
    TemplateFor(spec.kind, design)(Page(spec.number), spec, context);
  progress_->SetCaption(text::Tr("Save file to disk,Please wait"));
  if (samurai) {
    progress_->SetPosition(70);
    progress_->Repaint();
  } else {
    progress_->SetPosition(80);
    progress_->ProcessEvents();
  }
  ClosingSteps(pdf_file, samurai ? 85 : 80);
}

void BookMaker::BuildStandardPages(BookOptions options, const std::string& pdf_file) {
  options.puzzles.kind = puzzle::PuzzleKind::kStandard;
  Build(options, pdf_file);
}

void BookMaker::BuildSamuraiPages(BookOptions options, const std::string& pdf_file) {
  options.puzzles.kind = puzzle::PuzzleKind::kSamurai;
  Build(options, pdf_file);
}

void BookMaker::ClosingSteps(const std::string& pdf_file, int second_position) {
  StageEnded("document");
  if (before_execute) before_execute(project_);
  // Companions that need only the plan and the puzzles are made meanwhile.
  std::vector<std::future<std::string>> early(companions.size());
  if (!record_only) {
    for (size_t i = 0; i < companions.size(); ++i) {
      if (companions[i].early) {
        // A companion's words are the run's: its thread takes the run's catalogue.
        early[i] = std::async(std::launch::async,
                              [this, &companion = companions[i], &words = text::Current()] {
                                text::UseCatalogue use(words);
                                return companion.text(*this);
                              });
      }
    }
  }
  // However the run ends, no thread outlives it.
  struct Join {
    std::vector<std::future<std::string>>& futures;
    ~Join() {
      for (auto& f : futures) {
        if (f.valid()) f.wait();
      }
    }
  } join{early};
  RunRecording recording(page_stream_file_);
  {
    std::unique_ptr<report::FileStream> stream = recording.Writer();
    writer_.Stream = stream.get();
    struct Detach {
      report::TPageStreamWriter& writer;
      ~Detach() { writer.Stream = nullptr; }
    } detach{writer_};
    project_.ExecuteReport("Report1");
    stream->Close();
  }
  StageEnded("execute");
  project_.CloseProject();
  StageEnded("close");
  if (record_only) {
    last_recording_ = report::ReadWholeFile(recording.Descriptor(), recording.FinalName());
    StageEnded("read back");
    return;
  }
  // The PDF is made from the recording where the system holds it, without a copy.
  last_recording_.clear();
  report::MappedFile recorded(recording.Descriptor(), recording.FinalName());
  StageEnded("read back");
  progress_->SetPosition(second_position);
  progress_->Repaint();
  // The companions are made once the PDF is written (they may tell what it holds); then the
  // book and its companions take their names together.
  render_pdf_.CommitWith = [&](report::AtomicFileStream& pdf) {
    std::vector<std::unique_ptr<report::AtomicFileStream>> written;
    for (size_t i = 0; i < companions.size(); ++i) {
      written.push_back(std::make_unique<report::AtomicFileStream>(companions[i].path,
                                                                   render_pdf_.ReplaceExisting));
      std::string text = early[i].valid() ? early[i].get() : companions[i].text(*this);
      if (companions[i].finish) text = companions[i].finish(std::move(text), *this);
      written.back()->Write(text.data(), text.size());
    }
    std::vector<report::AtomicFileStream*> files = {&pdf};
    for (auto& file : written) files.push_back(file.get());
    report::CommitTogether(files, committed_message);
  };
  struct Forget {
    report::TRenderPDF& pdf;
    ~Forget() { pdf.CommitWith = nullptr; }
  } forget{render_pdf_};
  render_pdf_.SourceName = recording.FinalName();
  render_pdf_.RenderStream(recorded.data(), recorded.size(), pdf_file);
  StageEnded("pdf");
  progress_->SetPosition(100);
  progress_->SetCaption(text::Tr("Done"));
}

}  // namespace quorvel::pages
