// The words of one language: a compiled message catalogue (the .mo files msgfmt makes from the
// .po files in po/), looked up by the English text as the program's sources write it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quorvel::text {

class Catalogue {
 public:
  // No messages: every text stays as the sources write it.
  Catalogue() = default;

  // The catalogue in `mo` (a compiled catalogue's bytes), or nothing with the reason in
  // `problem` when the bytes are not one.
  static std::optional<Catalogue> Parse(std::string mo, std::string* problem = nullptr);
  // The catalogue in the file `path`, or nothing with the reason in `problem`.
  static std::optional<Catalogue> Load(const std::string& path, std::string* problem = nullptr);

  // The translation of `id` (in `context` when it is not empty), or `id` itself when the
  // catalogue has none.
  std::string_view Find(std::string_view context, std::string_view id) const;
  // The form for `n` of the message whose English forms are `id` (one) and `plural` (more).
  std::string_view FindPlural(std::string_view context, std::string_view id,
                              std::string_view plural, uint64_t n) const;

  // The language's code from the catalogue's header ("en", "de"), or "".
  const std::string& Language() const { return language_; }
  size_t size() const { return messages_.size(); }

 private:
  // The compiled bytes the messages point into, shared by copies.
  std::shared_ptr<const std::string> bytes_;
  std::string language_;
  // The header's plural rule (a C expression in n) and its count of forms; empty means
  // English's "n != 1".
  std::string plural_rule_;
  uint64_t plural_forms_ = 2;
  std::unordered_map<std::string_view, std::string_view> messages_;
};

// The English catalogue built into the program.
const Catalogue& English();

// The catalogue a translator tries out: the compiled catalogue named by QUORVEL_CATALOGUE, the
// same for every thread of the program, or English when the variable is not set. `problem`
// says why a named file could not be used; English stands in for it then.
const Catalogue& Chosen(std::string* problem = nullptr);

// The catalogue this thread's words come from: English unless a `UseCatalogue` in scope says
// otherwise.
const Catalogue& Current();

// Makes `catalogue` this thread's for as long as it lives.
class UseCatalogue {
 public:
  explicit UseCatalogue(const Catalogue& catalogue);
  ~UseCatalogue();
  UseCatalogue(const UseCatalogue&) = delete;
  UseCatalogue& operator=(const UseCatalogue&) = delete;

 private:
  const Catalogue* previous_;
};

// Marks `id` for the catalogues where a table holds it; it is translated where it is used.
constexpr const char* Msg(const char* id) { return id; }
// The same for a message that has a context.
struct ContextMsg {
  const char* context;
  const char* id;
};
constexpr ContextMsg MsgC(const char* context, const char* id) { return {context, id}; }

// `id` in the current catalogue.
std::string Tr(std::string_view id);
// `id` in `context` ("level" for "Hard" the level's name, for example).
std::string TrC(const char* context, const char* id);
inline std::string TrC(ContextMsg m) { return TrC(m.context, m.id); }
// The form for `n` of a message whose English forms are `id` and `plural`; "{n}" in it stands
// for `n`.
std::string TrN(const char* id, const char* plural, uint64_t n);

// `pattern` with "{1}", "{2}"... replaced by the texts in `args`; a translator may put them in
// any order.
std::string Fill(std::string_view pattern, const std::vector<std::string_view>& args);
// `pattern` with "{n}" replaced by `n`.
std::string FillCount(std::string_view pattern, uint64_t n);

// The items as a sentence lists them: "a, b and c", "a, b or c".
std::string AndList(const std::vector<std::string>& items);
std::string OrList(const std::vector<std::string>& items);

// `n` in decimal, as every number the program writes.
std::string Number(int64_t n);

}  // namespace quorvel::text
