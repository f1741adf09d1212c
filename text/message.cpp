/*
 * Builds a message's text only when asked: Plural records the count and English plural form, and
 * Text looks the id up in a catalogue, filling in arguments.
 */
#include "text/message.h"

namespace quorvel::text {

Message Message::Plural(const char* id, const char* plural, uint64_t n, std::vector<Arg> args) {
  Message m(id, std::move(args));
  m.plural_ = plural;
  m.n_ = n;
  return m;
}

std::string Message::Text(const Catalogue& catalogue) const {
  if (id_ == nullptr) return std::string();
  std::vector<std::string> texts;
  texts.reserve(args_.size());
  for (const Arg& arg : args_)
    texts.push_back(arg.message ? arg.message->Text(catalogue) : arg.text);
  const std::vector<std::string_view> views(texts.begin(), texts.end());
  if (plural_ == nullptr) return Fill(catalogue.Find({}, id_), views);
  // The chosen plural form is filled with the arguments first, then with the count itself.
  return FillCount(Fill(catalogue.FindPlural({}, id_, plural_, n_), views), n_);
}

}  // namespace quorvel::text
