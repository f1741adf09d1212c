// A run's files taking their names together: all new or all as they were, and a signal during
// the commit waits for it and then says that the files were written.
#include "report/commit.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <clocale>
#include <filesystem>
#include <fstream>
#include <memory>

#include "report/numbers.h"
#include "report/streams.h"
#include "report/temporary_files.h"

namespace quorvel::report {
namespace {

namespace fs = std::filesystem;

class Commit : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("quorvel_commit_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // Every name in the folder, hidden ones included.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  // Three new files, written but not committed.
  std::vector<std::unique_ptr<AtomicFileStream>> NewSet(const std::string& text) {
    std::vector<std::unique_ptr<AtomicFileStream>> files;
    for (const char* name : {"book.pdf", "cover.pdf", "book.json"}) {
      files.push_back(std::make_unique<AtomicFileStream>(Path(name)));
      const std::string bytes = text + " " + name;
      files.back()->Write(bytes.data(), bytes.size());
    }
    return files;
  }
  static std::vector<AtomicFileStream*> Pointers(
      const std::vector<std::unique_ptr<AtomicFileStream>>& files) {
    std::vector<AtomicFileStream*> pointers;
    for (const auto& f : files) pointers.push_back(f.get());
    return pointers;
  }
  fs::path dir_;
};

TEST_F(Commit, EveryFileTakesItsNameAndNothingElseStays) {
  std::ofstream(Path("book.pdf")) << "old book.pdf";
  auto files = NewSet("new");
  CommitTogether(Pointers(files));
  EXPECT_EQ(Read(Path("book.pdf")), "new book.pdf");
  EXPECT_EQ(Read(Path("cover.pdf")), "new cover.pdf");
  EXPECT_EQ(Read(Path("book.json")), "new book.json");
  EXPECT_EQ(Names(), (std::vector<std::string>{"book.json", "book.pdf", "cover.pdf"}))
      << "no temporary file, kept old file or commit record is left";
}

TEST_F(Commit, ANameTakenMeanwhileLeavesEveryOldFile) {
  for (const char* name : {"book.pdf", "cover.pdf"}) {
    std::ofstream(Path(name)) << "old " << name;
  }
  auto files = NewSet("new");
  // The manifest's name becomes a folder meanwhile: only files are ever replaced, and the book
  // and cover stay as they were. (A rename failing half-way is the end-to-end tests' case.)
  fs::create_directories(dir_ / "book.json");
  std::ofstream(dir_ / "book.json" / "inside") << "x";
  EXPECT_THROW(CommitTogether(Pointers(files)), FileError);
  EXPECT_EQ(Read(Path("book.pdf")), "old book.pdf");
  EXPECT_EQ(Read(Path("cover.pdf")), "old cover.pdf");
  EXPECT_TRUE(fs::is_directory(dir_ / "book.json"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"book.json", "book.pdf", "cover.pdf"}));

  // A file that takes a free name the run found free is no file of the run's either.
  fs::remove_all(dir_ / "book.json");
  fs::remove(Path("cover.pdf"));
  auto again = NewSet("newer");
  std::vector<std::unique_ptr<AtomicFileStream>> no_replace;
  no_replace.push_back(std::make_unique<AtomicFileStream>(Path("cover.pdf"), false));
  no_replace.push_back(std::make_unique<AtomicFileStream>(Path("late.json"), false));
  std::ofstream(Path("late.json")) << "appeared meanwhile";
  EXPECT_THROW(CommitTogether(Pointers(no_replace)), FileError);
  EXPECT_FALSE(fs::exists(Path("cover.pdf"))) << "the cover that took a free name is undone";
  EXPECT_EQ(Read(Path("late.json")), "appeared meanwhile");
}

TEST_F(Commit, ASignalDuringTheCommitWaitsAndThenSaysTheFilesWereWritten) {
  std::ofstream(Path("book.pdf")) << "old book.pdf";
  int err[2];
  ASSERT_EQ(pipe(err), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(err[1], STDERR_FILENO);
    InstallInterruptCleanup();
    SetInterruptMessage("interrupted; book.pdf is as it was\n");
    auto files = NewSet("new");
    // The signal arrives while the signals are held, as if during the renames.
    HoldSignals();
    kill(getpid(), SIGTERM);
    const char held[] = "held\n";
    (void)!write(STDERR_FILENO, held, sizeof held - 1);
    ReleaseSignals();
    _exit(3);  // not reached: the signal ends the process
  }
  close(err[1]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  char buf[256];
  const ssize_t n = read(err[0], buf, sizeof buf);
  close(err[0]);
  EXPECT_EQ(std::string(buf, n > 0 ? static_cast<size_t>(n) : 0),
            "held\ninterrupted; book.pdf is as it was\n")
      << "the process lives on until the hold is released";

  // The same with the commit itself: the message it installs is the one written.
  ASSERT_EQ(pipe(err), 0);
  const pid_t committer = fork();
  if (committer == 0) {
    dup2(err[1], STDERR_FILENO);
    InstallInterruptCleanup();
    SetInterruptMessage("interrupted; book.pdf is as it was\n");
    auto files = NewSet("new");
    CommitTogether(Pointers(files), "interrupted; book.pdf was written\n");
    raise(SIGTERM);
    _exit(3);
  }
  close(err[1]);
  waitpid(committer, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  const ssize_t m = read(err[0], buf, sizeof buf);
  close(err[0]);
  EXPECT_EQ(std::string(buf, m > 0 ? static_cast<size_t>(m) : 0),
            "interrupted; book.pdf was written\n");
  EXPECT_EQ(Read(Path("book.pdf")), "new book.pdf");
}

// A dead run's commit record, as a commit writes it: for each file its name, its temporary
// name, the kept name of the file it replaces ("" for none) and the new file's inode.
std::string Record(const std::vector<std::array<std::string, 4>>& entries) {
  std::string text("quorvel commit 1");
  text += '\0';
  for (const auto& entry : entries) {
    for (const std::string& field : entry) text += field + '\0';
  }
  return text;
}

TEST_F(Commit, TheNextRunUndoesACommitCutShortAndKeepsOneThatFinished) {
  auto inode = [](const std::string& path) {
    struct stat st {};
    stat(path.c_str(), &st);
    return std::to_string(st.st_ino);
  };
  auto write = [](const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  };
  const std::string record = Path(std::string(kCommitRecordPrefix) + "999999999");
  // Cut short: the book took its name (its old self kept), the manifest was new to the folder.
  write(Path("book.pdf"), "new book");
  write(Path(".book.pdf.qb999999999.AbCdEf"), "old book");
  write(Path("book.json"), "new manifest");
  write(record, Record({{Path("book.pdf"), Path(".book.pdf.qv999999999.XyZxYz"),
                         Path(".book.pdf.qb999999999.AbCdEf"), inode(Path("book.pdf"))},
                        {Path("book.json"), Path(".book.json.qv999999999.XyZxYz"), "",
                         inode(Path("book.json"))}}));
  RecoverInterruptedCommits(dir_.string());
  EXPECT_EQ(Read(Path("book.pdf")), "old book");
  EXPECT_FALSE(fs::exists(Path("book.json"))) << "a file new to the folder goes again";
  EXPECT_EQ(Names(), std::vector<std::string>{"book.pdf"});

  // Finished, only the clean-up cut short: the kept file is gone while the new one holds the
  // name. Nothing is undone.
  write(Path("book.pdf"), "newer book");
  write(Path("book.json"), "newer manifest");
  write(record, Record({{Path("book.pdf"), Path(".book.pdf.qv999999999.XyZxYz"),
                         Path(".book.pdf.qb999999999.GoneGo"), inode(Path("book.pdf"))},
                        {Path("book.json"), Path(".book.json.qv999999999.XyZxYz"), "",
                         inode(Path("book.json"))}}));
  RecoverInterruptedCommits(dir_.string());
  EXPECT_EQ(Read(Path("book.pdf")), "newer book");
  EXPECT_EQ(Read(Path("book.json")), "newer manifest");
  EXPECT_EQ(Names(), (std::vector<std::string>{"book.json", "book.pdf"}));
}

TEST(Numbers, AreWrittenWithAPointInEveryLocaleAndReadBackExactly) {
  const char* saved = setlocale(LC_ALL, nullptr);
  const std::string before = saved ? saved : "C";
  const bool german = setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  EXPECT_EQ(ShortestNumber(5.8333333), "5.8333333");
  EXPECT_EQ(ShortestNumber(8.5), "8.5");
  EXPECT_EQ(ShortestNumber(6), "6");
  EXPECT_EQ(FixedNumber(0.1666, 2), "0.17");
  EXPECT_EQ(GeneralNumber(11.6929134), "11.6929");
  EXPECT_EQ(FormatNumbers("trim %g x %g in, spine %.3f in, 100%%", {8.27, 11.69, 0.05405}),
            "trim 8.27 x 11.69 in, spine 0.054 in, 100%");
  setlocale(LC_ALL, before.c_str());
  if (!german) GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
}

}  // namespace
}  // namespace quorvel::report
