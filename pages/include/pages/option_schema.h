// The book's options, each declared once: its name on the command line and in plan files, its
// type and range, its help, and how its value is read from and written to a request. The
// command line's options and help, the plan reader and the plan writer (and so the manifest's
// options) are made from this table. Sections and front matter, tables of their own, and the
// options of one run alone (--force, --plan, --save-plan) are handled apart.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pages/request.h"
#include "text/message.h"

namespace quorvel::pages {

enum class OptionType {
  kText,    // a text of at most `most` characters, never empty; a string in plans
  kSwitch,  // on or off ("--no-NAME" turns it off); true or false in plans
  kWhole,   // a whole number from `low` to `high`, in decimal; an integer in plans
  kNumber,  // a number from `low` to `high`; a number in plans
  kWord,    // a value that `read` parses from its text (a level, a paper ...); a string in plans
  kPath,    // a file name; a string in plans, relative to the plan's folder
  kPaths,   // file names; a list of strings in plans
};

struct OptionSpec {
  std::string_view name;      // on the command line, after "--"
  std::string_view plan_key;  // in plan files
  OptionType type;
  std::string_view value;  // the value's name in --help ("TEXT", "N", "FILE"); "" for a switch
  std::string help;
  double low = 0, high = 0;  // kWhole, kNumber
  size_t most = 0;           // kText: the most characters (see kTextLimits)
  // What a plan's bad value must be instead, after "'KEY' must be " (kWord, and the kWhole or
  // kNumber whose words say more than the range).
  std::string_view plan_must;
  // Why an empty value is refused on the command line.
  std::string_view empty = text::Msg("an empty value");
  // The window's control of a switch (a check box), a text (a line or text edit), a whole
  // number (a spin box) or a choice (a combo box whose items carry the option's values as their
  // data, the default first with none, or a group of radio buttons each carrying its value), by
  // its object name; "" for an option the window shows another way or not at all.
  std::string_view control;

  // The value in a request: as text (kText, kPath, kWord: "" while it is not written), as a
  // switch, a number (nothing while it is not written) or file names.
  std::string (*get_text)(const BookRequest&) = nullptr;
  bool (*get_on)(const BookRequest&) = nullptr;
  std::optional<double> (*get_number)(const BookRequest&) = nullptr;
  std::vector<std::string> (*get_paths)(const BookRequest&) = nullptr;
  // Sets the value; returns "" or why it cannot be (the command line's words: "unknown level
  // \"x\"; use ...").
  std::string (*set_text)(BookRequest&, std::string_view) = nullptr;
  void (*set_on)(BookRequest&, bool) = nullptr;
  std::string (*set_number)(BookRequest&, double) = nullptr;
  void (*set_paths)(BookRequest&, std::vector<std::string>) = nullptr;

  std::string Flag() const { return "--" + std::string(name); }
};

// Why a text of the request is too long ("--author takes at most 200 characters; this one has
// 257"), or "": every text option of the table, and the sections' names (limited as --section).
text::Message TextLengthProblem(const BookRequest& request);

// Every option of the table, in the order --help lists them.
const std::vector<OptionSpec>& BookOptionSpecs();
const OptionSpec* FindPlanKey(std::string_view key);

}  // namespace quorvel::pages
