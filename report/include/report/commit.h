// The outputs of one run take their names together: the book, its cover, its manifest and its
// plan are either all new or all as they were, whatever ends the run (an error, a signal, a
// full disk, a power cut) and however many runs write into the same names at once.
//
// How: every file is complete and on the disk under its temporary name first. Then, with the
// folders involved locked (so two runs never interleave their commits) and the catchable signals
// held back, a commit record is written beside the outputs, each old file is kept as a hard link
// ("NAME.qb" PID "." XXXXXX, hidden), and the new files are renamed over their names. When a
// rename fails the ones done are undone from the kept links; when the process dies part-way, the
// next run that writes into one of those folders finds the record and undoes the commit before
// anything else. The record and the kept links go once every name is taken.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "report/streams.h"

namespace quorvel::report {

// Commits `files` (each still open, not yet committed) as one: syncs each, then moves them all
// into place. Throws FileError naming the file that failed; every target is then as it was and
// every temporary file removed. `committed_message` (may be empty) becomes the interrupt message
// the moment the new files are in place, so that a signal after the commit says what is on disk.
void CommitTogether(const std::vector<AtomicFileStream*>& files,
                    std::string_view committed_message = {});

// Undoes the commits that runs which died part-way left in `folder` (their records name the
// folders and files involved). Called before a run adds a file of its own to a folder; errors
// are ignored (an undo that cannot be done now is tried again by the next run).
void RecoverInterruptedCommits(const std::string& folder);

// The commit record's name prefix, for tests.
inline constexpr std::string_view kCommitRecordPrefix = ".quorvel-commit.";

}  // namespace quorvel::report
