// A build step: the canonical form of every line of a bank file, one a line in the same order,
// so that the program looks a bank line's form up instead of working it out. A ladder bank's
// form is followed by the line's grade, which manifests give: the grader's score (5 digits) and
// its hardest technique's place among the grader's techniques (2 digits), each after a space.
// A line of the wrong format fails the build, naming the file and the line.
// Usage: bank_forms BANK_FILE OUT_FILE; the file's name ("tk0", "x2") says its kind.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "puzzle/banks.h"
#include "puzzle/canonical.h"
#include "puzzle/puzzle.h"
#include "puzzle/variant.h"
#include "solve/grader.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: bank_forms BANK_FILE OUT_FILE\n";
    return 2;
  }
  // The kind whose table names a bank file of this name: the classic banks are Standard's.
  const std::string name = std::filesystem::path(argv[1]).filename().string();
  std::optional<quorvel::puzzle::PuzzleKind> kind;
  bool ladder = false;
  for (int i = 0; i < quorvel::puzzle::BankSet::kAllBanks; ++i) {
    if (quorvel::puzzle::BankSet::Name(i) != name) continue;
    kind = quorvel::puzzle::BankSet::KindOfBank(i);
    ladder = i >= quorvel::puzzle::BankSet::kLadderBanks;
  }
  if (!kind) {
    std::cerr << "bank_forms: " << argv[1] << " is not a bank the kinds' table names\n";
    return 1;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "bank_forms: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  const std::string bank = text.str();
  std::string forms;
  int number = 0;
  for (std::string_view line : quorvel::puzzle::BankSet::SplitLines(bank)) {
    ++number;
    try {
      forms += quorvel::puzzle::IsVariant(*kind) ? quorvel::puzzle::VariantForm(*kind, line)
                                                 : quorvel::puzzle::CanonicalForm(line);
      if (ladder) {
        const quorvel::solve::GradeResult grade = quorvel::solve::Grade(
            quorvel::puzzle::ClassicText(quorvel::puzzle::FromLine(*kind, line).givens));
        char grade_text[16];
        std::snprintf(grade_text, sizeof grade_text, " %05d %02d",
                      std::min(quorvel::solve::Score(grade), 99999),
                      quorvel::solve::HardestTechnique(grade));
        forms += grade_text;
      }
      forms += "\n";
    } catch (const std::exception& e) {
      std::cerr << argv[1] << ":" << number << ": " << e.what() << "\n";
      return 1;
    }
  }
  const std::string temporary = std::string(argv[2]) + ".tmp";
  std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
  out << forms;
  out.close();
  if (!out || std::rename(temporary.c_str(), argv[2]) != 0) {
    std::cerr << "bank_forms: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
