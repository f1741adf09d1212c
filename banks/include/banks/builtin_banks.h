// The puzzle banks built into the program from the files in banks/.
#pragma once

#include <cstddef>
#include <string_view>

#include "puzzle/banks.h"

namespace quorvel::banks {

// A bank file compiled in: its name ("tk0", "x2"), its text and its lines' canonical forms.
struct BankFile {
  std::string_view name, text, forms;
};
extern const BankFile kBankFiles[];
extern const size_t kBankFileCount;

// The bank file of this name, or nothing.
const BankFile* FindBankFile(std::string_view name);

// The built-in banks, split into lines once on first use.
const puzzle::BankSet& BuiltInBanks();

}  // namespace quorvel::banks
