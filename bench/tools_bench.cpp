// Solver throughput on hard minimal puzzles (the Diabolical bank) and grading time.
#include <benchmark/benchmark.h>

#include "banks/builtin_banks.h"
#include "puzzle/banks.h"
#include "solve/grader.h"
#include "solve/solver.h"

namespace {

std::vector<std::string> HardPuzzles() {
  std::vector<std::string> out;
  for (std::string_view bank_line : quorvel::banks::BuiltInBanks().Bank(4)) {
    std::string line(bank_line);
    for (char& ch : line) {
      if (ch >= 'A' && ch <= 'I') ch = '0';
    }
    out.push_back(line);
  }
  return out;
}

void BM_SolverUniqueness(benchmark::State& state) {
  std::vector<std::string> puzzles = HardPuzzles();
  size_t i = 0;
  for (auto _ : state) {
    // A limit of 2 is enough to tell a unique puzzle from one with several solutions.
    benchmark::DoNotOptimize(quorvel::solve::CountSolutions(puzzles[i], 2));
    // The index cycles through the bank and goes back to its first line after the last.
    i = (i + 1) % puzzles.size();
  }
  // There is one puzzle per iteration, so items per second are puzzles per second.
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SolverUniqueness);

void BM_GradeDiabolical(benchmark::State& state) {
  std::vector<std::string> puzzles = HardPuzzles();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(quorvel::solve::Grade(puzzles[i]).tier);
    i = (i + 1) % puzzles.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GradeDiabolical)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
