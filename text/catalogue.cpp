/*
 * Reads compiled gettext catalogues into a map from message keys to translations, picks plural
 * forms by evaluating the header's plural rule, and keeps a per-thread current catalogue that
 * falls back to the built-in English one. Parse checks the magic number, revision and tables, then
 * files each id/text pair; the entry with an empty id is the header, which gives Language and
 * Plural-Forms. Find and FindPlural look up "context\x04id" keys and return the English text when
 * nothing matches. Tr, TrC and TrN go through Current(), which a UseCatalogue redirects for its
 * lifetime. Fill, FillCount and the list helpers then put values into the looked-up patterns.
 */
#include "text/catalogue.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "text/english_catalogue.h"

namespace quorvel::text {
namespace {

// The rule that picks a plural form: a C expression in n, as catalogue headers write it
// ("n != 1", "n > 1", "n%10==1 && n%100!=11 ? 0 : ..."), evaluated by recursive descent.
class PluralRule {
 public:
  // rule_ is only a view, so the rule's text must outlive this object; at_ is never reset, so
  // Value is called once per object.
  PluralRule(std::string_view rule, uint64_t n) : rule_(rule), n_(n) {}

  // The value of the rule, or nothing when it is not a well-formed expression.
  std::optional<uint64_t> Value() {
    // The whole text must be one expression: "n != 1" with n = 3 gives 1, while "n != 1 )" leaves
    // text unread and gives nothing.
    const uint64_t v = Conditional();
    Skip();
    if (!ok_ || at_ != rule_.size()) return std::nullopt;
    return v;
  }

 private:
  void Skip() {
    while (at_ < rule_.size() && (rule_[at_] == ' ' || rule_[at_] == '\t')) ++at_;
  }
  // The check below keeps a one-character token from taking the front of a two-character one: at
  // "!= 1" the "!" of Unary is refused.
  bool Take(std::string_view token) {
    Skip();
    if (rule_.substr(at_, token.size()) != token) return false;
    // "<" is not "<=", "!" is not "!=", "=" alone is not an operator.
    if (token.size() == 1 && at_ + 1 < rule_.size() && rule_[at_ + 1] == '=' &&
        std::strchr("<>!=", token[0]) != nullptr) {
      return false;
    }
    at_ += token.size();
    return true;
  }
  // Right-associative, and both branches are evaluated, so a fault in either marks the rule bad.
  // For "n==1 ? 0 : n==2 ? 1 : 2" with n = 2, the test is 0 and the nested conditional gives 1.
  uint64_t Conditional() {
    const uint64_t test = Binary();
    if (!Take("?")) return test;
    const uint64_t yes = Conditional();
    if (!Take(":")) ok_ = false;
    const uint64_t no = Conditional();
    return test ? yes : no;
  }
  // The binary operators by precedence, loosest first; a level's operands are the next level's.
  struct Operator {
    std::string_view token;
    uint64_t (*apply)(uint64_t, uint64_t);
  };
  static const std::vector<std::vector<Operator>>& Levels() {
    static const std::vector<std::vector<Operator>> levels = {
        {{"||", [](uint64_t a, uint64_t b) -> uint64_t { return a || b; }}},
        {{"&&", [](uint64_t a, uint64_t b) -> uint64_t { return a && b; }}},
        {{"==", [](uint64_t a, uint64_t b) -> uint64_t { return a == b; }},
         {"!=", [](uint64_t a, uint64_t b) -> uint64_t { return a != b; }}},
        {{"<=", [](uint64_t a, uint64_t b) -> uint64_t { return a <= b; }},
         {">=", [](uint64_t a, uint64_t b) -> uint64_t { return a >= b; }},
         {"<", [](uint64_t a, uint64_t b) -> uint64_t { return a < b; }},
         {">", [](uint64_t a, uint64_t b) -> uint64_t { return a > b; }}},
        {{"+", [](uint64_t a, uint64_t b) { return a + b; }},
         {"-", [](uint64_t a, uint64_t b) { return a - b; }}},
        {{"*", [](uint64_t a, uint64_t b) { return a * b; }},
         {"/", [](uint64_t a, uint64_t b) { return a / b; }},
         {"%", [](uint64_t a, uint64_t b) { return a % b; }}},
    };
    return levels;
  }
  // Each level loops, so its operators are left-associative. For "n%10==1" with n = 21, the "%"
  // level gives 1 and "==" compares it with 1, giving 1. The operands of || and && are both always
  // evaluated.
  uint64_t Binary(size_t level = 0) {
    if (level == Levels().size()) return Unary();
    uint64_t v = Binary(level + 1);
    for (;;) {
      const Operator* taken = nullptr;
      for (const Operator& op : Levels()[level]) {
        if (Take(op.token)) {
          taken = &op;
          break;
        }
      }
      if (taken == nullptr) return v;
      const uint64_t w = Binary(level + 1);
      // Division by zero marks the rule bad instead of trapping, and callers then use their
      // default form.
      if ((taken->token == "/" || taken->token == "%") && w == 0) {
        ok_ = false;
        return 0;
      }
      v = taken->apply(v, w);
    }
  }
  // There is no unary minus: from_chars on an unsigned type takes no sign, and a number too large
  // for 64 bits also fails and marks the rule bad.
  uint64_t Unary() {
    if (Take("!")) return !Unary();
    Skip();
    if (Take("(")) {
      const uint64_t v = Conditional();
      if (!Take(")")) ok_ = false;
      return v;
    }
    if (Take("n")) return n_;
    uint64_t v = 0;
    const char* first = rule_.data() + at_;
    const auto [end, error] = std::from_chars(first, rule_.data() + rule_.size(), v);
    if (error != std::errc() || end == first) {
      ok_ = false;
      return 0;
    }
    at_ += static_cast<size_t>(end - first);
    return v;
  }

  std::string_view rule_;
  uint64_t n_;
  size_t at_ = 0;
  bool ok_ = true;
};

// The caller must make sure the four bytes at `at` are within `bytes`. memcpy avoids an unaligned
// read, and `swapped` reverses a file written in the other byte order.
uint32_t Word(std::string_view bytes, size_t at, bool swapped) {
  uint32_t v;
  std::memcpy(&v, bytes.data() + at, 4);
  return swapped ? __builtin_bswap32(v) : v;
}

// The value of header field `name` ("Language: de\n") in a catalogue's header entry.
std::string_view HeaderField(std::string_view header, std::string_view name) {
  for (size_t at = 0; at < header.size();) {
    size_t end = header.find('\n', at);
    if (end == std::string_view::npos) end = header.size();
    std::string_view line = header.substr(at, end - at);
    // The name must be followed directly by ':', so looking up "Language" skips a "Language-Team:"
    // line. The first match wins, and trailing spaces are kept.
    if (line.substr(0, name.size()) == name && line.size() > name.size() &&
        line[name.size()] == ':') {
      line.remove_prefix(name.size() + 1);
      while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
      return line;
    }
    at = end + 1;
  }
  return {};
}

// Null means English; only UseCatalogue sets it, and only for its own thread.
thread_local const Catalogue* current = nullptr;

}  // namespace

std::optional<Catalogue> Catalogue::Parse(std::string mo, std::string* problem) {
  auto fail = [&](const char* why) -> std::optional<Catalogue> {
    if (problem) *problem = why;
    return std::nullopt;
  };
  if (mo.size() < 28) return fail("too short for a compiled catalogue");
  const uint32_t magic = Word(mo, 0, false);
  if (magic != 0x950412deu && magic != 0xde120495u) return fail("not a compiled catalogue");
  // A magic number read reversed means the file's words are in the other byte order.
  const bool swapped = magic != 0x950412deu;
  // The major revision is in the word's top 16 bits.
  if ((Word(mo, 4, swapped) >> 16) > 1) return fail("a compiled catalogue of an unknown revision");
  Catalogue c;
  // The bytes move into shared storage before any view is taken, so every string_view in messages_
  // stays valid in copies of the catalogue.
  c.bytes_ = std::make_shared<const std::string>(std::move(mo));
  const std::string_view bytes = *c.bytes_;
  // The count and offsets are widened to 64 bits, so the 8-byte-per-entry bound check below cannot
  // wrap around.
  const uint64_t count = Word(bytes, 8, swapped);
  const uint64_t ids = Word(bytes, 12, swapped), texts = Word(bytes, 16, swapped);
  if (ids + count * 8 > bytes.size() || texts + count * 8 > bytes.size()) {
    return fail("a compiled catalogue whose tables run past its end");
  }
  // Each string is within the file and ends in a NUL, as msgfmt writes them.
  auto string_at = [&](uint64_t table, uint64_t i, std::string_view* out) {
    const uint64_t length = Word(bytes, table + i * 8, swapped);
    const uint64_t offset = Word(bytes, table + i * 8 + 4, swapped);
    // Requiring the NUL at offset + length also keeps the whole string inside the file; the view
    // leaves the NUL out.
    if (offset + length >= bytes.size() || bytes[offset + length] != '\0') return false;
    *out = bytes.substr(offset, length);
    return true;
  };
  for (uint64_t i = 0; i < count; ++i) {
    std::string_view id, text;
    if (!string_at(ids, i, &id) || !string_at(texts, i, &text)) {
      return fail("a compiled catalogue with a string past its end");
    }
    if (id.empty()) {
      c.language_ = std::string(HeaderField(text, "Language"));
      std::string_view forms = HeaderField(text, "Plural-Forms");
      const size_t nplurals = forms.find("nplurals=");
      const size_t plural =
          forms.find("plural=", nplurals == std::string_view::npos ? 0 : nplurals + 9);
      if (nplurals != std::string_view::npos && plural != std::string_view::npos) {
        // If no digits follow, from_chars leaves the count as it was (2 by default).
        std::from_chars(forms.data() + nplurals + 9, forms.data() + forms.size(), c.plural_forms_);
        std::string_view rule = forms.substr(plural + 7);
        rule = rule.substr(0, rule.find(';'));
        c.plural_rule_ = std::string(rule);
        // Evaluating with n = 1 proves that the rule parses. A form index beyond the count is not
        // checked here; FindPlural deals with it.
        if (!PluralRule(c.plural_rule_, 1).Value() || c.plural_forms_ == 0) {
          return fail("a compiled catalogue whose plural rule cannot be read");
        }
      }
      continue;
    }
    // A plural message's key is its singular form; its forms follow one another.
    c.messages_.emplace(id.substr(0, id.find('\0')), text);
  }
  return c;
}

namespace {

// The key of `id` in `context` in a compiled catalogue: "CONTEXT\x04ID", or the id alone; built
// in `buffer` when it needs building.
std::string_view Key(std::string_view context, std::string_view id, std::string& buffer) {
  // The returned view may point into `buffer`, so the caller keeps `buffer` alive until the lookup
  // is done.
  if (context.empty()) return id;
  buffer.append(context).push_back('\x04');
  buffer.append(id);
  return buffer;
}

}  // namespace

std::string_view Catalogue::Find(std::string_view context, std::string_view id) const {
  if (messages_.empty() || id.empty()) return id;
  std::string buffer;
  const auto found = messages_.find(Key(context, id, buffer));
  // An empty translation counts as untranslated. Only the text up to the first NUL is returned,
  // which is the singular of a plural entry.
  if (found == messages_.end() || found->second.empty()) return id;
  return found->second.substr(0, found->second.find('\0'));
}

std::string_view Catalogue::FindPlural(std::string_view context, std::string_view id,
                                       std::string_view plural, uint64_t n) const {
  std::string buffer;
  const auto found = messages_.find(Key(context, id, buffer));
  if (found == messages_.end() || found->second.empty()) return n == 1 ? id : plural;
  // The default is English's rule, used when the header has no rule or the rule fails for this n.
  // For "Datei\0Dateien" with n = 5, form 1 skips past the first NUL and gives "Dateien". A form
  // past the last one falls back to the English text.
  uint64_t form = n != 1;
  if (!plural_rule_.empty()) form = PluralRule(plural_rule_, n).Value().value_or(form);
  std::string_view forms = found->second;
  for (uint64_t i = 0; i < form; ++i) {
    const size_t end = forms.find('\0');
    if (end == std::string_view::npos) return n == 1 ? id : plural;
    forms.remove_prefix(end + 1);
  }
  return forms.substr(0, forms.find('\0'));
}

std::optional<Catalogue> Catalogue::Load(const std::string& path, std::string* problem) {
  // A catalogue of every message in every language is well under this.
  constexpr std::streamsize kLargest = 16 << 20;
  std::ifstream in(path, std::ios::binary);
  std::string bytes;
  if (in) {
    bytes.resize(static_cast<size_t>(kLargest) + 1);
    // Reading one byte past the limit lets an oversized file show itself by its size.
    in.read(bytes.data(), kLargest + 1);
    bytes.resize(static_cast<size_t>(in.gcount()));
  }
  // A short read sets failbit together with eofbit, which is normal; any other failure, including
  // a file that will not open, is reported with errno's text.
  if (!in && !in.eof()) {
    if (problem) *problem = path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  if (bytes.size() > static_cast<size_t>(kLargest)) {
    if (problem) *problem = path + ": too large for a compiled catalogue";
    return std::nullopt;
  }
  std::string why;
  std::optional<Catalogue> c = Parse(std::move(bytes), &why);
  if (!c && problem) *problem = path + ": " + why;
  return c;
}

const Catalogue& Chosen(std::string* problem) {
  static std::string why;
  // Built once for the whole program, on first call. `why` is static so that every caller is shown
  // the same problem.
  static const Catalogue chosen = []() -> Catalogue {
    const char* file = std::getenv("QUORVEL_CATALOGUE");
    if (file == nullptr || *file == '\0') return English();
    std::optional<Catalogue> c = Catalogue::Load(file, &why);
    return c ? std::move(*c) : English();
  }();
  if (problem) *problem = why;
  return chosen;
}

const Catalogue& English() {
  static const Catalogue english = [] {
    std::optional<Catalogue> c = Catalogue::Parse(std::string(kEnglishCatalogue));
    // If the built-in bytes do not parse, an empty catalogue leaves every text as the sources
    // write it.
    return c ? std::move(*c) : Catalogue();
  }();
  return english;
}

const Catalogue& Current() { return current ? *current : English(); }

// Saving the previous pointer lets scopes nest. The catalogue must outlive this object, and the
// object must be destroyed on the thread that made it.
UseCatalogue::UseCatalogue(const Catalogue& catalogue) : previous_(current) {
  current = &catalogue;
}

UseCatalogue::~UseCatalogue() { current = previous_; }

std::string Tr(std::string_view id) { return std::string(Current().Find({}, id)); }

std::string TrC(const char* context, const char* id) {
  return std::string(Current().Find(context, id));
}

std::string TrN(const char* id, const char* plural, uint64_t n) {
  return FillCount(Current().FindPlural({}, id, plural, n), n);
}

std::string FillCount(std::string_view pattern, uint64_t n) {
  std::string text(pattern);
  const std::string number = Number(static_cast<int64_t>(n));
  // The search resumes after the inserted number rather than rescanning it.
  for (size_t at = text.find("{n}"); at != std::string::npos; at = text.find("{n}", at)) {
    text.replace(at, 3, number);
    at += number.size();
  }
  return text;
}

std::string Fill(std::string_view pattern, const std::vector<std::string_view>& args) {
  std::string out;
  out.reserve(pattern.size());
  for (size_t at = 0; at < pattern.size();) {
    // Only single-digit placeholders with a matching argument are replaced; "{2} of {1}" with
    // {"a", "b"} gives "b of a", and "{3}" there would stay as written.
    if (pattern[at] == '{' && at + 2 < pattern.size() && pattern[at + 2] == '}' &&
        pattern[at + 1] >= '1' && pattern[at + 1] <= '9' &&
        static_cast<size_t>(pattern[at + 1] - '1') < args.size()) {
      out.append(args[static_cast<size_t>(pattern[at + 1] - '1')]);
      at += 3;
    } else {
      out.push_back(pattern[at++]);
    }
  }
  return out;
}

namespace {

// Folds from the left: for a, b, c, "{1}, {2}" gives "a, b", then the last pattern gives "a, b and
// c". Both patterns are translated at each step.
std::string List(const std::vector<std::string>& items, const char* last) {
  if (items.empty()) return std::string();
  std::string text = items.front();
  for (size_t i = 1; i < items.size(); ++i) {
    text = Fill(i + 1 == items.size() ? Tr(last) : Tr("{1}, {2}"), {text, items[i]});
  }
  return text;
}

}  // namespace

std::string AndList(const std::vector<std::string>& items) {
  return List(items, Msg("{1} and {2}"));
}

std::string OrList(const std::vector<std::string>& items) { return List(items, Msg("{1} or {2}")); }

std::string Number(int64_t n) {
  // 24 characters hold any int64, the longest being the 20 characters of its minimum, so to_chars
  // cannot fail here.
  char buffer[24];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, n);
  return std::string(buffer, end);
}

}  // namespace quorvel::text
