// The compiled-in banks; each is split into lines on its first use.
#include "banks/builtin_banks.h"

#include <stdexcept>
#include <string>

#include "puzzle/variant.h"

namespace quorvel::banks {

using puzzle::BankSet;

// This is a linear search: the first file with the name wins, and an unknown name gives nullptr.
const BankFile* FindBankFile(std::string_view name) {
  for (size_t i = 0; i < kBankFileCount; ++i) {
    if (kBankFiles[i].name == name) return &kBankFiles[i];
  }
  return nullptr;
}

const BankSet& BuiltInBanks() {
  // The banks are built once, on the first call. If a bank file is missing, the logic_error
  // propagates and the static is left unset, so a later call tries again.
  static const BankSet banks = [] {
    // Each bank the kinds' table numbers, by its file's name.
    auto file = [](int index) {
      const BankFile* f = FindBankFile(BankSet::Name(index));
      if (!f) throw std::logic_error("no bank file " + BankSet::Name(index) + " is compiled in");
      return f;
    };
    std::array<std::string_view, 5> texts, forms;
    for (int i = 0; i < BankSet::kClassicBanks; ++i) {
      texts[static_cast<size_t>(i)] = file(i)->text;
      forms[static_cast<size_t>(i)] = file(i)->forms;
    }
    BankSet set(texts, forms);
    std::vector<std::string_view> variant_texts, variant_forms;
    // The variant banks follow the classic ones in the table's numbering, up to kAllBanks.
    for (int i = BankSet::kClassicBanks; i < BankSet::kAllBanks; ++i) {
      variant_texts.push_back(file(i)->text);
      variant_forms.push_back(file(i)->forms);
    }
    set.SetVariantTexts(std::move(variant_texts), std::move(variant_forms));
    return set;
  }();
  return banks;
}

}  // namespace quorvel::banks
