// The output-name rules the front ends share: which names a book may be written to, and what
// an existing file of that name is.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "text/message.h"

namespace quorvel::pages {

// Why a book cannot be written to `name` (before WithExtension), or "" when it can: an empty
// name, a name ending in "/", an existing folder, a missing or unwritable folder, an existing
// file that cannot be written, or a name too long for its folder's file system. Whether an
// existing file may be replaced at all is the caller's question.
text::Message OutputNameProblem(const std::string& name, std::string_view extension = ".pdf");

// Why an existing `name` cannot be replaced even when the user agrees (with --force): the file it
// leads to is no regular file (a device, a pipe, a socket, a folder), or one of the links it goes
// through lies in a shared folder (sticky and writable by all) and belongs neither to the user nor
// to the folder's owner, which the system itself would not follow. "" when it can.
text::Message ReplaceProblem(const std::string& name);

// Whether `a` and `b` lead to the same file: the same name once links, "." and ".." are worked
// out (whether the file exists yet or not), or the same file by another name (a hard link).
bool SameFile(const std::string& a, const std::string& b);

// What the refusals of an input file say, a message each: the file's name is {1}; the kind of
// file {2}, the size {2} and the limit {3}; the reason {2}.
struct InputWords {
  const char* not_one;         // "{1}: not a plan file ({2})"
  const char* too_large;       // "{1}: too large for a plan file ({2} bytes, at most {3})"
  const char* grew_too_large;  // "{1}: too large for a plan file (more than {2} bytes)"
  const char* cannot_read;     // "{1}: cannot read the plan file: {2}"
};
extern const InputWords kPlanFileWords, kManifestWords;

// The bytes of the input file `path` (a plan file or a manifest), or nothing with `problem` set:
// it must be a regular file (a folder, a pipe or a device is refused without waiting on it) of
// at most `limit` bytes. `words` say what it is in the messages.
std::optional<std::string> ReadInputFile(const std::string& path, uint64_t limit,
                                         const InputWords& words, std::string& problem);
// The same check alone, returning the open descriptor (the caller closes it), or -1.
int OpenInputFile(const std::string& path, uint64_t limit, const InputWords& words,
                  std::string& problem);

// Whether something has the name `path`: a file, a folder, or a link, even one that leads
// nowhere (replacing it would lose the link).
bool NameTaken(const std::string& path);

}  // namespace quorvel::pages
