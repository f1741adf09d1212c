// A message with its arguments, kept as it is until a front end shows it: problems are made of
// these, so the window and the command line each say them in their own language.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "text/catalogue.h"

namespace quorvel::text {

class Message {
 public:
  // An argument: a text as it stands (a name the user gave, a number) or another message.
  struct Arg {
    Arg(std::string text) : text(std::move(text)) {}
    Arg(const char* text) : text(text) {}
    Arg(Message message) : message(std::make_shared<Message>(std::move(message))) {}
    std::string text;
    std::shared_ptr<const Message> message;
  };

  // No message: no problem.
  Message() = default;
  Message(const char* id, std::vector<Arg> args = {}) : id_(id), args_(std::move(args)) {}
  // A message with English forms `id` (one) and `plural` (more) for the number `n`.
  static Message Plural(const char* id, const char* plural, uint64_t n, std::vector<Arg> args = {});

  bool empty() const { return id_ == nullptr; }
  explicit operator bool() const { return id_ != nullptr; }
  const char* id() const { return id_; }

  // The message in `catalogue`, its arguments filled in.
  std::string Text(const Catalogue& catalogue) const;
  // The message in this thread's catalogue.
  std::string Text() const { return Text(Current()); }

 private:
  const char* id_ = nullptr;
  const char* plural_ = nullptr;
  uint64_t n_ = 0;
  std::vector<Arg> args_;
};

}  // namespace quorvel::text
