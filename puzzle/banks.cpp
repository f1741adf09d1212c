/*
 * BankSet serves numbered banks of puzzle lines: the classic banks come first, then the variant
 * banks, then ladder banks in runs of six levels for each kind that has a ladder prefix. All text
 * lives in a shared Texts block. Each bank is split into line views once, on the first Bank call.
 * Form returns a line's canonical form, cut from a precomputed forms text when its length fits and
 * computed otherwise. GradeOf reads a score and a technique from the forms record of a ladder
 * line.
 */
#include "puzzle/banks.h"

#include <charconv>
#include <mutex>
#include <stdexcept>

#include "puzzle/canonical.h"
#include "puzzle/variant.h"

namespace quorvel::puzzle {

struct BankSet::Texts {
  std::array<std::vector<std::string>, 5> owned;  // the lines of a set made from lines
  // Views of each classic bank's text, split into lines on the first Bank call; the views do not
  // own the characters.
  std::array<std::string_view, 5> texts;
  // Precomputed classic forms; Form uses them only when their length is exactly 82 characters per
  // bank line.
  std::array<std::string_view, 5> forms;
  // Makes each bank's split run once even under concurrent Bank calls; the lines constructor fires
  // them early so Bank returns views of the owned strings.
  std::array<std::once_flag, 5> split;
  std::array<std::vector<std::string_view>, 5> lines;
  // The variants' and ladder banks, each split when it is first asked for, as the classic ones
  // are.
  static constexpr size_t kOwn = kAllBanks - kClassicBanks;
  std::array<std::string_view, kOwn> variant_texts;
  std::array<std::once_flag, kOwn> variant_split;
  std::array<std::vector<std::string_view>, kOwn> variant_lines;
  // For ladder banks each record also carries the grade that GradeOf reads.
  std::array<std::string_view, kOwn> variant_forms;
};

// A ladder bank is named by its kind's prefix and its level, (index - kLadderBanks) % 6. A variant
// bank is named by its kind and bank, and a classic bank is named "tk" plus its index.
std::string BankSet::Name(int index) {
  if (index >= kLadderBanks) {
    return std::string(KindOf(KindOfBank(index)).ladder_prefix) +
           text::Number((index - kLadderBanks) % 6);
  }
  if (index >= kClassicBanks) {
    const VariantBank bank = VariantBankAt(index - kClassicBanks);
    return BankName(bank.kind, bank.bank);
  }
  return "tk" + text::Number(index);
}

// Texts and forms past kOwn are dropped. A missing form leaves that bank's forms empty, so Form
// computes its forms.
void BankSet::SetVariantTexts(std::vector<std::string_view> texts,
                              std::vector<std::string_view> forms) {
  if (!texts_) texts_ = std::make_shared<Texts>();
  for (size_t i = 0; i < texts.size() && i < Texts::kOwn; ++i) {
    texts_->variant_texts[i] = texts[i];
    if (i < forms.size()) texts_->variant_forms[i] = forms[i];
  }
}

// Ladder runs follow the order of Kinds, skipping kinds without a prefix; the second laddered
// kind's level 2 is kLadderBanks + 8. A kind with no ladder, or a level outside 0..5, throws.
int BankSet::LadderIndexOf(PuzzleKind kind, int level) {
  int first = kLadderBanks;
  for (const KindInfo& k : Kinds()) {
    if (k.ladder_prefix.empty()) continue;
    if (k.kind == kind && level >= 0 && level <= 5) return first + level;
    first += 6;
  }
  throw std::out_of_range(KindKey(kind) + " has no ladder level " + text::Number(level));
}

PuzzleKind BankSet::KindOfBank(int index) {
  if (index < 0 || index >= kAllBanks) throw std::out_of_range("bank index " + text::Number(index));
  if (index < kClassicBanks) return PuzzleKind::kStandard;
  if (index < kLadderBanks) return VariantBankAt(index - kClassicBanks).kind;
  int first = kLadderBanks;
  for (const KindInfo& k : Kinds()) {
    if (k.ladder_prefix.empty()) continue;
    if (index < first + 6) return k.kind;
    first += 6;
  }
  throw std::out_of_range("bank index " + text::Number(index));
}

// Prefixing a variant form with its kind key and a colon keeps it apart from an identical classic
// form.
std::string BankSet::ExcludedKey(int index, std::string form) {
  const PuzzleKind kind = KindOfBank(index);
  return IsVariant(kind) ? KindKey(kind) + ":" + form : form;
}

// One is subtracted from GetBankLevel's result to give the classic bank index.
int BankSet::IndexOf(PuzzleKind kind, int level) {
  if (!IsVariant(kind)) return GetBankLevel(level) - 1;
  return kClassicBanks + VariantBankIndex(kind, BankOf(kind, level));
}

// Running each flag here fills lines with views into owned, so a later Bank call never splits the
// empty texts.
BankSet::BankSet(std::array<std::vector<std::string>, 5> banks)
    : texts_(std::make_shared<Texts>()) {
  texts_->owned = std::move(banks);
  for (size_t i = 0; i < 5; ++i) {
    std::call_once(texts_->split[i], [&] {
      texts_->lines[i].assign(texts_->owned[i].begin(), texts_->owned[i].end());
    });
  }
}

BankSet::BankSet(std::array<std::string_view, 5> texts) : texts_(std::make_shared<Texts>()) {
  texts_->texts = texts;
}

BankSet::BankSet(std::array<std::string_view, 5> texts, std::array<std::string_view, 5> forms)
    : BankSet(texts) {
  texts_->forms = forms;
}

std::string BankSet::Form(int index, uint32_t line) const {
  const std::vector<std::string_view>& bank = Bank(index);
  if (!texts_ || line >= bank.size()) throw std::out_of_range("no bank line " + text::Number(line));
  if (index >= kClassicBanks) {
    // A variant's or ladder bank's forms are one a line, each as long as its lines (and a
    // ladder line's grade after it).
    const size_t v = static_cast<size_t>(index - kClassicBanks);
    const std::string_view forms = texts_->variant_forms[v];
    const size_t length = bank.front().size(), width = forms.size() / bank.size();
    if (width > length && forms.size() == bank.size() * width && bank.at(line).size() == length) {
      return std::string(forms.substr(line * width, length));
    }
    const PuzzleKind kind = KindOfBank(index);
    return IsVariant(kind) ? VariantForm(kind, bank.at(line)) : CanonicalForm(bank.at(line));
  }
  const std::string_view forms = texts_->forms[static_cast<size_t>(index)];
  // Each form is 81 characters and a newline.
  constexpr size_t kWidth = 82;
  // Any other length of the forms text means the form is computed from the line.
  if (forms.size() == bank.size() * kWidth) return std::string(forms.substr(line * kWidth, 81));
  return CanonicalForm(bank.at(line));
}

// Only ladder banks have grades. Each record is 91 characters: the form, a space, five score
// digits, a space, two technique digits and a newline. A slice not starting with a digit gives
// nothing.
std::optional<BankSet::LineGrade> BankSet::GradeOf(int index, uint32_t line) const {
  if (index < kLadderBanks || !texts_) return std::nullopt;
  const std::vector<std::string_view>& bank = Bank(index);
  const std::string_view forms = texts_->variant_forms[static_cast<size_t>(index - kClassicBanks)];
  // " SSSSS TT" after each 81-character form.
  constexpr size_t kWidth = 81 + 9 + 1;
  if (line >= bank.size() || forms.size() != bank.size() * kWidth) return std::nullopt;
  const std::string_view grade = forms.substr(line * kWidth + 81, 9);
  LineGrade g{};
  const auto score = std::from_chars(grade.data() + 1, grade.data() + 6, g.score);
  const auto technique = std::from_chars(grade.data() + 7, grade.data() + 9, g.technique);
  if (score.ec != std::errc() || technique.ec != std::errc()) return std::nullopt;
  return g;
}

// The index is checked first; a set with no Texts block gets one shared empty bank. Every later
// call returns the same vector that the once-only split produced.
const std::vector<std::string_view>& BankSet::Bank(int index) const {
  if (index < 0 || index >= kAllBanks) {
    throw std::out_of_range("bank index " + text::Number(index));
  }
  static const std::vector<std::string_view> kEmpty;
  if (!texts_) return kEmpty;
  if (index >= kClassicBanks) {
    const size_t v = static_cast<size_t>(index - kClassicBanks);
    std::call_once(texts_->variant_split[v],
                   [&] { texts_->variant_lines[v] = SplitLines(texts_->variant_texts[v]); });
    return texts_->variant_lines[v];
  }
  size_t i = static_cast<size_t>(index);
  std::call_once(texts_->split[i], [&] { texts_->lines[i] = SplitLines(texts_->texts[i]); });
  return texts_->lines[i];
}

// Lines are cut at newlines, a trailing carriage return is dropped and empty lines are skipped, so
// "a\r\n\nb" gives a and b.
std::vector<std::string_view> BankSet::SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty()) lines.emplace_back(line);
    pos = end + 1;
  }
  return lines;
}

}  // namespace quorvel::puzzle
