#include "report/commit.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <random>
#include <tuple>

#include "report/temporary_files.h"
#include "text/catalogue.h"

namespace quorvel::report {
namespace {

constexpr std::string_view kRecordHeader = "quorvel commit 1";

// One file of a commit: where it is, where it goes, and where the file it replaces is kept.
struct Entry {
  std::string target, temporary, kept;
  bool replace = true;
  ino_t new_inode = 0;
};

void SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// The folders of a commit, locked in one order (device, then inode) so that two runs never
// wait for each other; unlocked when destroyed.
class FolderLocks {
 public:
  explicit FolderLocks(const std::vector<std::string>& folders) {
    std::vector<std::tuple<dev_t, ino_t, int, std::string>> opened;
    for (const std::string& folder : folders) {
      // A folder the user may write to but not list cannot be opened to lock it: the commit
      // goes on there without the lock, as runs into it did before.
      const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      struct stat st {};
      if (fd < 0 || fstat(fd, &st) != 0) {
        if (fd >= 0) close(fd);
        continue;
      }
      opened.emplace_back(st.st_dev, st.st_ino, fd, folder);
    }
    std::sort(opened.begin(), opened.end());
    for (auto& [dev, ino, fd, folder] : opened) {
      if (!fds_.empty() && dev == last_dev_ && ino == last_ino_) {
        close(fd);  // the same folder by another spelling
        continue;
      }
      while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
      }
      fds_.push_back(fd);
      folders_.push_back(folder);
      last_dev_ = dev, last_ino_ = ino;
    }
  }
  ~FolderLocks() {
    for (int fd : fds_) close(fd);  // closing the descriptor drops its lock
  }
  FolderLocks(const FolderLocks&) = delete;
  FolderLocks& operator=(const FolderLocks&) = delete;
  // One spelling of each folder locked.
  const std::vector<std::string>& Folders() const { return folders_; }

 private:
  std::vector<int> fds_;
  std::vector<std::string> folders_;
  dev_t last_dev_ = 0;
  ino_t last_ino_ = 0;
};

std::string RecordText(const std::vector<Entry>& entries) {
  std::string text(kRecordHeader);
  text += '\0';
  for (const Entry& e : entries) {
    char inode[24];
    const auto end = std::to_chars(inode, inode + sizeof inode, e.new_inode).ptr;
    for (const std::string& field : {e.target, e.temporary, e.kept, std::string(inode, end)}) {
      text += field;
      text += '\0';
    }
  }
  return text;
}

// The entries of a record, or none when the text is not one.
std::vector<Entry> ParseRecord(const std::string& text) {
  std::vector<std::string> fields;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find('\0', at);
    if (end == std::string::npos) return {};
    fields.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  if (fields.empty() || fields[0] != kRecordHeader || (fields.size() - 1) % 4 != 0) return {};
  std::vector<Entry> entries;
  for (size_t i = 1; i + 3 < fields.size(); i += 4) {
    Entry e;
    e.target = fields[i], e.temporary = fields[i + 1], e.kept = fields[i + 2];
    unsigned long long inode = 0;
    const std::string& n = fields[i + 3];
    if (std::from_chars(n.data(), n.data() + n.size(), inode).ec != std::errc()) return {};
    e.new_inode = static_cast<ino_t>(inode);
    if (e.target.empty() || e.target[0] != '/' || e.temporary.empty()) return {};
    entries.push_back(std::move(e));
  }
  return entries;
}

std::vector<std::string> FoldersOf(const std::vector<Entry>& entries) {
  std::vector<std::string> folders;
  for (const Entry& e : entries) {
    const std::string folder = FolderOf(e.target);
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
      folders.push_back(folder);
    }
  }
  return folders;
}

std::string RecordPath(const std::string& folder, long pid) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, pid).ptr;
  return folder + "/" + std::string(kCommitRecordPrefix) + std::string(digits, end);
}

// Writes the record into every folder of the commit, each on the disk before any name changes.
// Returns the paths written; throws FileError when one cannot be written.
std::vector<std::string> WriteRecords(const std::vector<std::string>& folders,
                                      const std::string& text) {
  std::vector<std::string> written;
  for (const std::string& folder : folders) {
    const std::string path = RecordPath(folder, getpid());
    unlink(path.c_str());  // one of this pid's from a run long gone
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    bool ok = fd >= 0;
    if (ok) written.push_back(path);
    ok = ok && write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
         fsync(fd) == 0;
    const int error = errno;
    if (fd >= 0) close(fd);
    if (!ok) {
      for (const std::string& w : written) unlink(w.c_str());
      throw FileError(text::Fill(text::Tr("Cannot write the commit record in \"{1}\". {2}"),
                                 {folder, std::strerror(error)}));
    }
    SyncFolder(folder);
  }
  return written;
}

std::string RandomUnique() {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device device;
  std::string unique(6, 'A');
  for (char& c : unique) c = kLetters[device() % (sizeof kLetters - 1)];
  return unique;
}

// Keeps the file at `e.target` under `e.kept`: a second name for it, or (where the file system
// has no hard links) the file moved there. Returns false with errno set when neither works.
bool KeepOld(const Entry& e) {
  if (link(e.target.c_str(), e.kept.c_str()) == 0) return true;
  if (errno == EPERM || errno == EXDEV || errno == EMLINK || errno == ENOSYS ||
      errno == EOPNOTSUPP) {
    return renameat2(AT_FDCWD, e.target.c_str(), AT_FDCWD, e.kept.c_str(), RENAME_NOREPLACE) == 0;
  }
  return false;
}

bool MoveNew(const Entry& e) { return RenameFile(e.temporary, e.target, e.replace); }

// Puts back what a commit changed: each kept old file to its name, each new file that took a
// free name removed. Works from a live commit's entries and from a dead run's record alike.
void Undo(const std::vector<Entry>& entries) {
  for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
    struct stat st {};
    if (!e->kept.empty() && lstat(e->kept.c_str(), &st) == 0) {
      // The old file back under its name (when the name still holds it too, this drops the
      // second name).
      struct stat now {};
      if (lstat(e->target.c_str(), &now) == 0 && now.st_ino == st.st_ino &&
          now.st_dev == st.st_dev) {
        unlink(e->kept.c_str());
      } else {
        rename(e->kept.c_str(), e->target.c_str());
      }
    } else if (e->kept.empty() && lstat(e->target.c_str(), &st) == 0 && st.st_ino == e->new_inode) {
      unlink(e->target.c_str());
    }
    unlink(e->temporary.c_str());
  }
}

// Whether a dead run's commit had finished, only its clean-up cut short: an old file's kept
// name is gone while the new file holds the name (kept names go only once every name is taken).
bool Finished(const std::vector<Entry>& entries) {
  for (const Entry& e : entries) {
    struct stat kept {
    }, now{};
    if (!e.kept.empty() && lstat(e.kept.c_str(), &kept) != 0 &&
        lstat(e.target.c_str(), &now) == 0 && now.st_ino == e.new_inode) {
      return true;
    }
  }
  return false;
}

}  // namespace

void CommitTogether(const std::vector<AtomicFileStream*>& files,
                    std::string_view committed_message) {
  // Every file complete and on the disk before any name changes.
  for (size_t i = 0; i < files.size(); ++i) {
    try {
      files[i]->Finish();
    } catch (...) {
      for (size_t j = 0; j < files.size(); ++j) {
        if (j != i) files[j]->Discard();
      }
      throw;
    }
  }
  std::vector<Entry> entries;
  for (AtomicFileStream* f : files) {
    Entry e;
    // Written from the root, so that a later run in another working folder finds them.
    e.target = AbsoluteName(f->Target());
    e.temporary = AbsoluteName(f->TemporaryPath());
    e.replace = f->Replaces();
    struct stat st {};
    if (stat(e.temporary.c_str(), &st) == 0) e.new_inode = st.st_ino;
    entries.push_back(std::move(e));
  }
  auto discard_all = [&] {
    for (AtomicFileStream* f : files) f->Discard();
  };
  const std::vector<std::string> folders = FoldersOf(entries);
  std::optional<FolderLocks> locks;
  locks.emplace(folders);
  // Which old files there are is decided under the locks: another run's commit may have just
  // put them there.
  for (Entry& e : entries) {
    struct stat st {};
    if (e.replace && lstat(e.target.c_str(), &st) == 0) {
      if (!S_ISREG(st.st_mode)) {
        // Something else took the name meanwhile: only a file is ever replaced.
        discard_all();
        throw FileError(text::Fill(text::Tr("Cannot write file \"{1}\": it is no longer a regular "
                                            "file; every file of the run is as it was"),
                                   {e.target}));
      }
      do {
        e.kept = KeptFileName(e.target, getpid(), RandomUnique());
      } while (lstat(e.kept.c_str(), &st) == 0);
    }
  }
  // From the record on, a signal waits until every name is taken or every change undone.
  HoldSignals();
  std::vector<std::string> records;
  try {
    records = WriteRecords(folders, RecordText(entries));
  } catch (...) {
    discard_all();
    ReleaseSignals();
    throw;
  }
  std::string failure;
  for (Entry& e : entries) {
    if (!e.kept.empty() && !KeepOld(e)) {
      failure = text::Fill(text::Tr("Cannot keep the old file \"{1}\" while it is replaced. {2}"),
                           {e.target, std::strerror(errno)});
      break;
    }
    if (!MoveNew(e)) {
      const int error = errno;
      failure = error == EEXIST
                    ? text::Fill(text::Tr("Cannot write file \"{1}\": a file of that name appeared "
                                          "while this one was made; it is left as it is"),
                                 {e.target})
                    : text::Fill(text::Tr("Cannot write file \"{1}\". {2}"),
                                 {e.target, std::strerror(error)});
      break;
    }
  }
  if (!failure.empty()) {
    Undo(entries);
    for (const std::string& folder : folders) SyncFolder(folder);
    for (const std::string& record : records) unlink(record.c_str());
    discard_all();
    ReleaseSignals();
    throw FileError(text::Fill(text::Tr("{1}; every file of the run is as it was"), {failure}));
  }
  for (AtomicFileStream* f : files) f->Committed();
  for (const std::string& folder : folders) SyncFolder(folder);
  // The new set is in place: from here on there is nothing to undo.
  for (const std::string& record : records) unlink(record.c_str());
  // What a power cut leaves of these removals is cleared by the next run; no sync for them.
  for (const Entry& e : entries) {
    if (!e.kept.empty()) unlink(e.kept.c_str());
  }
  if (!committed_message.empty()) SetInterruptMessage(committed_message);
  locks.reset();
  ReleaseSignals();
}

void RecoverInterruptedCommits(const std::string& folder) {
  const std::string where = folder.empty() ? "." : folder;
  std::vector<std::string> names;
  if (DIR* dir = opendir(where.c_str())) {
    while (const dirent* entry = readdir(dir)) {
      if (std::string_view(entry->d_name).rfind(kCommitRecordPrefix, 0) == 0) {
        names.emplace_back(entry->d_name);
      }
    }
    closedir(dir);
  }
  for (const std::string& name : names) {
    const std::string path = (where.back() == '/' ? where : where + "/") + name;
    auto read_record = [&]() -> std::string {
      const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
      if (fd < 0) return {};
      struct stat st {};
      std::string text;
      // Only this user's records, and only regular files of a sane size, are acted on.
      if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == getuid() &&
          st.st_size < (1 << 20)) {
        text.resize(static_cast<size_t>(st.st_size));
        if (read(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) text.clear();
      }
      close(fd);
      return text;
    };
    const std::vector<Entry> entries = ParseRecord(read_record());
    if (entries.empty()) continue;
    std::vector<std::string> folders = FoldersOf(entries);
    folders.push_back(where);
    FolderLocks locks(folders);
    // A record still there under the locks belongs to a run that died during its commit (a live
    // one removes its record before it lets go of the folders).
    if (ParseRecord(read_record()).empty()) continue;
    if (!Finished(entries)) Undo(entries);
    for (const std::string& f : locks.Folders()) SyncFolder(f);
    // Every copy of the record goes: it has the same name in each folder of the commit.
    for (const std::string& f : FoldersOf(entries)) unlink((f + "/" + name).c_str());
    unlink(path.c_str());
    for (const std::string& f : locks.Folders()) SyncFolder(f);
  }
}

}  // namespace quorvel::report
