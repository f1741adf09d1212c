// bankgen: writes a bank of graded puzzles as bank lines, deterministic for a given seed.
#include <CLI/CLI.hpp>
#include <chrono>
#include <iostream>

#include "puzzle/variant.h"
#include "solve/generator.h"
#include "solve/killer_generator.h"
#include "solve/variant_generator.h"
#include "text/catalogue.h"

int main(int argc, char** argv) {
  int level = 1, count = 500, jobs = 1, book_level = -1;
  uint64_t seed = 1;
  std::string variant;
  CLI::App app{"Generates a puzzle bank: bank lines on stdout, progress on stderr.", "bankgen"};
  // The variants and their banks, as the kinds' table has them.
  std::vector<std::string> variants;
  // Only kinds marked as variants become --variant choices; their keys and bank counts are joined
  // with commas into the help texts of --variant and --level.
  std::string variant_names, bank_counts;
  for (const quorvel::puzzle::KindInfo& k : quorvel::puzzle::Kinds()) {
    if (!k.variant) continue;
    variants.emplace_back(k.key);
    variant_names += (variant_names.empty() ? "" : ", ") + std::string(k.key);
    bank_counts += (bank_counts.empty() ? "" : ", ") + std::string(k.key) + " " +
                   quorvel::text::Number(k.banks);
  }
  app.add_option("--level", level,
                 "Bank level 1..5, default 1 (a variant's bank: " + bank_counts + ")")
      ->check(CLI::Range(1, 5));
  // Left at -1 unless given; any value from 0 switches generation to symmetric puzzles, and
  // --level then no longer picks the puzzles.
  app.add_option("--symmetric", book_level,
                 "A book-design level 0..5 (very-easy .. extreme): symmetric puzzles of its "
                 "ladder instead of a bank level's")
      ->check(CLI::Range(0, 5));
  app.add_option("--variant", variant, variant_names + " (default: Standard)")
      ->check(CLI::IsMember(variants));
  app.add_option("--count", count, "Number of lines")->required()->check(CLI::Range(1, 100000));
  app.add_option("--seed", seed, "Seed")->required();
  app.add_option("--jobs", jobs, "Threads")->check(CLI::Range(1, 256));
  CLI11_PARSE(app, argc, argv);
  // No --variant means Standard; the bank-count check applies only to variants, so --level 5 for a
  // variant with 3 banks exits with status 2.
  const auto kind = quorvel::puzzle::KindFromKey(variant.empty() ? "standard" : variant);
  if (kind && quorvel::puzzle::IsVariant(*kind) && level > quorvel::puzzle::BankCount(*kind)) {
    std::cerr << "bankgen: " << variant << " has banks 1.." << quorvel::puzzle::BankCount(*kind)
              << ", not " << level << "\n";
    return 2;
  }
  // The label names the symmetric book level when one was given, else the bank level, and starts
  // every progress and timing line.
  const std::string label = book_level >= 0 ? "symmetric level " + quorvel::text::Number(book_level)
                                            : "level " + quorvel::text::Number(level);
  auto start = std::chrono::steady_clock::now();
  auto last = start;
  auto progress = [&](int found, uint64_t tried) {
    auto now = std::chrono::steady_clock::now();
    // Progress is redrawn at most every 500 ms, except once the requested count is reached; the
    // carriage return rewrites the same stderr line.
    if (found < count && now - last < std::chrono::milliseconds(500)) return;
    last = now;
    std::cerr << "\r" << label << ": " << found << "/" << count << " lines from " << tried
              << " attempts" << std::flush;
  };
  std::vector<std::string> lines;
  if (book_level >= 0) {
    // Only each graded line's text is kept; its grade is dropped.
    for (quorvel::solve::GradedLine& g :
         quorvel::solve::SymmetricPuzzles(book_level, count, seed, jobs, {}, progress)) {
      lines.push_back(std::move(g.line));
    }
  } else {
    // Standard banks take the 1-based level, while the killer and variant builders take it
    // zero-based, so --level 1 passes 0 to them.
    lines = variant.empty() ? quorvel::solve::BuildBank(level, count, seed, jobs, progress)
            // A caged kind's banks are grown as cage layouts over complete grids.
            : quorvel::puzzle::KindOf(*kind).caged
                ? quorvel::solve::BuildKillerBank(level - 1, count, seed, jobs, progress)
                : quorvel::solve::BuildVariantBank(*kind, level - 1, count, seed, jobs, progress);
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::cerr << "\n" << label << ": " << lines.size() << " lines in " << seconds << " s\n";
  for (const std::string& line : lines) std::cout << line << "\n";
  // Exit status 1 marks a run whose line count differs from the request, for example 480 lines
  // when 500 were asked for.
  return lines.size() == static_cast<size_t>(count) ? 0 : 1;
}
