/*
 * Checks output and input file names before a run writes or reads them. OutputNameProblem runs a
 * fixed series of checks on an output name and returns the first problem as a Message; an empty
 * Message means the name can be used. ReplaceProblem is one of those steps: it walks symbolic
 * links to whatever a write would replace. OpenInputFile and ReadInputFile open a plan or manifest
 * under a size limit, taking their error wording from an InputWords set such as kPlanFileWords or
 * kManifestWords.
 */
#include "pages/output_name.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "report/streams.h"
#include "report/temporary_files.h"

namespace quorvel::pages {

using text::Message;
using text::Number;

Message OutputNameProblem(const std::string& name, std::string_view extension) {
  namespace fs = std::filesystem;
  if (name.empty()) return Message("the output file name is empty");
  if (name.back() == '/') return Message("the output name {1} ends in \"/\"; name a file", {name});
  std::error_code ec;
  if (fs::is_directory(name, ec)) return Message("{1} is a folder; name a file", {name});
  // report::WithExtension gives the file that is actually written. It gets the same folder check
  // as the bare name, and every later check uses it.
  std::string file = report::WithExtension(name, extension);
  if (fs::is_directory(file, ec)) return Message("{1} is a folder; name a file", {file});
  // PATH_MAX counts the terminating zero, so the longest usable name is PATH_MAX - 1 bytes.
  if (file.size() >= PATH_MAX) {
    return Message("the output name is too long: {1} bytes, at most {2}",
                   {Number(static_cast<int64_t>(file.size())), Number(PATH_MAX - 1)});
  }
  fs::path path(file);
  // A bare name such as "book.pdf" has no parent path, so it is checked against the working folder
  // ".".
  fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  if (!fs::is_directory(folder, ec)) {
    return Message("the folder {1} does not exist", {folder.string()});
  }
  const std::string base = path.filename().string();
  // The per-name limit comes from report::NameLimit for this folder. The message quotes only the
  // first 40 bytes of an over-long name.
  const size_t limit = report::NameLimit(folder.string());
  if (base.size() > limit) {
    return Message("the file name {1}... is too long: {2} bytes, at most {3} in {4}",
                   {base.substr(0, 40), Number(static_cast<int64_t>(base.size())),
                    Number(static_cast<int64_t>(limit)), folder.string()});
  }
  // Creating or replacing an entry needs both write and search permission on the folder. access
  // tests these for the real user ID.
  if (access(folder.c_str(), W_OK | X_OK) != 0) {
    return Message("the folder {1} cannot be written", {folder.string()});
  }
  // Links are resolved before the read-only test, so a refused link or a target that is not a file
  // is reported first.
  if (Message problem = ReplaceProblem(file)) return problem;
  if (fs::exists(path, ec) && access(path.c_str(), W_OK) != 0) {
    return Message("{1} is read-only", {file});
  }
  return Message();
}

// The walk stops after 40 hops. A longer chain, a loop or a hop that report::LinkHop cannot
// resolve all end with an empty Message.
Message ReplaceProblem(const std::string& name) {
  std::string at = name;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (lstat(at.c_str(), &st) != 0) return Message();  // nothing there yet
    // A non-link ends the walk. A regular file may be replaced; any other kind is named in the
    // message, and anything that is not a folder, pipe or socket is called a device.
    if (!S_ISLNK(st.st_mode)) {
      if (S_ISREG(st.st_mode)) return Message();
      const Message what = S_ISDIR(st.st_mode)    ? Message("a folder")
                           : S_ISFIFO(st.st_mode) ? Message("a pipe")
                           : S_ISSOCK(st.st_mode) ? Message("a socket")
                                                  : Message("a device");
      return Message("{1} is not a regular file ({2}); name a file", {name, what});
    }
    struct stat folder {};
    const std::string where = report::FolderOf(at);
    // A link in a folder with both the sticky bit and world write is refused when neither the
    // running user nor the folder's owner made it. A link made by either of them is followed.
    if (stat(where.c_str(), &folder) == 0 && (folder.st_mode & S_ISVTX) &&
        (folder.st_mode & S_IWOTH) && st.st_uid != geteuid() && st.st_uid != folder.st_uid) {
      return Message(
          "{1} is a link that another user made in the shared folder {2}; it is not followed",
          {name, where});
    }
    // Otherwise the walk moves to the link's target one hop at a time, so each hop's folder gets
    // the same test.
    std::optional<std::string> next = report::LinkHop(at);
    if (!next) return Message();
    at = std::move(*next);
  }
  return Message();
}

// Two names count as the same file when their link ends give equal absolute names. Failing that,
// both must stat and share device and inode numbers, which catches hard links and other spellings
// of one file. If either stat fails, the answer is false.
bool SameFile(const std::string& a, const std::string& b) {
  const std::string end_a = report::LinkTarget(a), end_b = report::LinkTarget(b);
  if (report::AbsoluteName(end_a) == report::AbsoluteName(end_b)) return true;
  struct stat sa {
  }, sb{};
  return stat(end_a.c_str(), &sa) == 0 && stat(end_b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

// Each set gives the texts for four cases: not a regular file, too large at open, grown past the
// limit while being read, and a read error. {1} is always filled with the path.
const InputWords kPlanFileWords = {
    text::Msg("{1}: not a plan file ({2})"),
    text::Msg("{1}: too large for a plan file ({2} bytes, at most {3})"),
    text::Msg("{1}: too large for a plan file (more than {2} bytes)"),
    text::Msg("{1}: cannot read the plan file: {2}")};
const InputWords kManifestWords = {
    text::Msg("{1}: not a manifest ({2})"),
    text::Msg("{1}: too large for a manifest ({2} bytes, at most {3})"),
    text::Msg("{1}: too large for a manifest (more than {2} bytes)"),
    text::Msg("{1}: cannot read the manifest: {2}")};

// Returns an open descriptor, which the caller must close, or -1 with problem filled. A missing
// file gets its own wording; other open errors use strerror.
int OpenInputFile(const std::string& path, uint64_t limit, const InputWords& words,
                  std::string& problem) {
  // Without waiting: a pipe with no writer must not hang the run.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    problem = text::Fill(text::Tr("{1}: {2}"),
                         {path, errno == ENOENT ? text::Tr("no such file") : std::strerror(errno)});
    return -1;
  }
  struct stat st {};
  // If fstat fails, st stays zeroed, so the message says "not a regular file".
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    problem = text::Fill(
        text::Tr(words.not_one),
        {path, S_ISDIR(st.st_mode) ? text::Tr("a folder") : text::Tr("not a regular file")});
    return -1;
  }
  // A file over limit is refused before any byte is read.
  if (static_cast<uint64_t>(st.st_size) > limit) {
    close(fd);
    problem = text::Fill(text::Tr(words.too_large), {path, Number(static_cast<int64_t>(st.st_size)),
                                                     Number(static_cast<int64_t>(limit))});
    return -1;
  }
  // Reads block as usual from here on.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// Reads the whole file in 64 KiB chunks and retries any read a signal interrupts. Every path out
// closes the descriptor; on failure problem is set and nullopt is returned.
std::optional<std::string> ReadInputFile(const std::string& path, uint64_t limit,
                                         const InputWords& words, std::string& problem) {
  const int fd = OpenInputFile(path, limit, words, problem);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  char buf[1 << 16];
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      problem = text::Fill(text::Tr(words.cannot_read), {path, std::strerror(errno)});
      close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<size_t>(n));
    // The limit is checked again while reading, since the file may have grown after its size was
    // checked at open.
    if (bytes.size() > limit) {
      problem =
          text::Fill(text::Tr(words.grew_too_large), {path, Number(static_cast<int64_t>(limit))});
      close(fd);
      return std::nullopt;
    }
  }
  close(fd);
  return bytes;
}

// lstat does not follow links, so a dangling link still counts as taken.
bool NameTaken(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

}  // namespace quorvel::pages
