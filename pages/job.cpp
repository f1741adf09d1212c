#include "pages/job.h"

#include "pages/cover.h"
#include "pages/manifest.h"
#include "pages/output_name.h"
#include "pages/plan_file.h"
#include "report/temporary_files.h"

namespace quorvel::pages {

std::vector<std::string> RunOutputs(const RunFiles& files) {
  const BookRequest& r = files.request;
  std::vector<std::string> outputs = {r.output};
  for (const std::string* name : {&r.cover.file, &r.manifest, &files.save_plan}) {
    if (!name->empty()) outputs.push_back(*name);
  }
  return outputs;
}

std::optional<PrintSummary> RunBook(BookMaker& maker, const RunFiles& files) {
  const BookRequest& request = files.request;
  // A signal that ends the run says what is on the disk: before the commit every file as it
  // was, after it every file written.
  const std::vector<std::string> outputs = RunOutputs(files);
  std::vector<std::string> existing;
  for (const std::string& name : outputs) {
    if (NameTaken(name)) existing.push_back(name);
  }
  // The names are said as a list; the verb agrees with how many there are.
  const std::string as_it_was =
      existing.empty()
          ? text::Tr("no book was written")
          : text::Fill(text::TrN("{1} is as it was", "{1} are as they were", existing.size()),
                       {text::AndList(existing)});
  report::SetInterruptMessage(files.lead + as_it_was + "\n");
  maker.committed_message =
      files.lead +
      text::Fill(text::TrN("{1} was written", "{1} were written", outputs.size()),
                 {text::AndList(outputs)}) +
      "\n";
  if (request.seed) maker.Random().SetSeedCounter(puzzle::MakeSequenceCounter(*request.seed));
  maker.Renderer().ReplaceExisting = files.replace;
  maker.companions.clear();
  // The cover first: the print summary, in the manifest, tells what it holds.
  std::optional<CoverFacts> cover_facts;
  std::optional<PrintSummary> summary;
  if (!request.cover.file.empty()) {
    maker.companions.push_back({request.cover.file,
                                [&request, &cover_facts](const BookMaker& made) {
                                  CoverFacts facts;
                                  std::string cover = MakeCover(request.book, request.cover,
                                                                CoverBookOf(made), &facts);
                                  cover_facts = facts;
                                  return cover;
                                },
                                true, nullptr});
  }
  auto summarize = [&](const BookMaker& made) {
    summary = SummaryOf(made.Renderer().Written(), cover_facts,
                        request.cover.file.empty() ? nullptr : &request.cover,
                        ProfileOf(request.book.layout.printer));
  };
  if (!request.manifest.empty()) {
    // The puzzles are written out meanwhile; the summary joins them once the book is written.
    maker.companions.push_back(
        {request.manifest,
         [&request](const BookMaker& made) { return ManifestText(request, made); }, true,
         [&request, &summary, summarize](std::string text, const BookMaker& made) {
           if (!request.book.layout.print_ready) return text;
           summarize(made);
           return WithSummary(std::move(text), *summary);
         }});
  }
  if (!files.save_plan.empty()) {
    const std::string plan = PlanFileText(request, files.save_plan);
    maker.companions.push_back(
        {files.save_plan, [plan](const BookMaker&) { return plan; }, false, nullptr});
  }
  struct Clear {
    BookMaker& maker;
    ~Clear() { maker.companions.clear(); }  // they hold references into this call
  } clear{maker};
  maker.Build(request.book, request.output);
  if (request.book.layout.print_ready && !summary) summarize(maker);
  return summary;
}

}  // namespace quorvel::pages
