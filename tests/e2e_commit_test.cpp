// End-to-end: a run's book, cover and manifest change together or not at all (signals, injected
// faults, a kill in mid-commit, runs at once), outputs can only be regular files of their own,
// and inputs that would crash, hang or mislead the run are refused with one line.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "e2e_util.h"

namespace quorvel {
namespace {

using nlohmann::json;

class Commits : public E2E {
 protected:
  // The run's three outputs, print-ready with a cover; `title` tells the runs apart.
  std::string SetArgs(const std::string& title) const {
    return "--print-ready --paper 6x9 --pages 24 --title '" + title + "' --force -o " +
           Path("b.pdf") + " --cover " + Path("c.pdf") + " --manifest " + Path("m.json");
  }
  // Which run made each of the three files: the title each holds ("?" when none is found).
  std::vector<std::string> Makers(const std::vector<std::string>& titles) const {
    std::vector<std::string> makers;
    for (const char* name : {"b.pdf", "c.pdf", "m.json"}) {
      const std::string bytes = FileBytes(Path(name));
      std::string maker = "?";
      for (const std::string& t : titles) {
        if (bytes.find("(" + t + ")") != std::string::npos ||
            bytes.find("\"" + t + "\"") != std::string::npos) {
          maker = t;
        }
      }
      makers.push_back(maker);
    }
    return makers;
  }
  // Names in the test folder that no finished run should leave.
  std::vector<std::string> Leftovers() const {
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
      if (name.find(".qv") != std::string::npos || name.find(".qb") != std::string::npos ||
          name.rfind(".quorvel-commit", 0) == 0) {
        left.push_back(name);
      }
    }
    return left;
  }
  static bool HaveStrace() { return Shell("strace -V").status == 0; }
  std::string Run(const std::string& prefix, const std::string& args) {
    return prefix + " env XDG_RUNTIME_DIR=" + (dir_ / "run").string() + " " QUORVEL_BOOK " " + args;
  }
};

TEST_F(Commits, InjectedFaultsLeaveAllOldOrAllNew) {
  if (!HaveStrace()) GTEST_SKIP() << "strace is not installed";
  ASSERT_EQ(Book(SetArgs("Old")).status, 0);
  const std::vector<std::string> old = {"Old", "Old", "Old"};
  ASSERT_EQ(Makers({"Old"}), old);
  struct Case {
    const char* inject;
    int status;
    bool all_new;
    const char* says;
  };
  // The second fsync is the cover's, the second rename the cover taking its name after the book
  // has, the second link the cover's old file being kept.
  for (const Case& c : {
           Case{"fsync:error=ENOSPC:when=2", 1, false, "No space left on device"},
           Case{"rename:error=EACCES:when=2", 1, false, "every file of the run is as it was"},
           Case{"fsync:signal=SIGTERM:when=2", 128 + SIGTERM, false, "are as they were"},
           Case{"link:signal=SIGTERM:when=2", 128 + SIGTERM, true, "were written"},
       }) {
    SCOPED_TRACE(c.inject);
    const Result r =
        Shell(Run("strace -o /dev/null -f -e inject=" + std::string(c.inject), SetArgs("New")));
    EXPECT_EQ(r.status, c.status) << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    const std::vector<std::string> expected = c.all_new ? std::vector<std::string>(3, "New") : old;
    EXPECT_EQ(Makers({"Old", "New"}), expected);
    EXPECT_EQ(Leftovers(), std::vector<std::string>());
    if (c.all_new) {
      ASSERT_EQ(Book(SetArgs("Old")).status, 0);
    }
  }

  // Killed outright after the book took its name and before the cover did: the next run into
  // the folder puts the old book back before it does anything else.
  const Result killed =
      Shell(Run("strace -o /dev/null -f -e inject=rename:signal=SIGKILL:when=2", SetArgs("New")));
  EXPECT_NE(killed.status, 0);
  EXPECT_EQ(Makers({"Old", "New"}), (std::vector<std::string>{"New", "Old", "Old"}))
      << "the kill came in mid-commit";
  EXPECT_FALSE(Leftovers().empty()) << "its record and kept files are there";
  ASSERT_EQ(Book("--pages 1 -o " + Path("other.pdf")).status, 0);
  EXPECT_EQ(Makers({"Old", "New"}), old);
  EXPECT_EQ(Leftovers(), std::vector<std::string>());
  EXPECT_EQ(Shell("qpdf --check " + Path("b.pdf")).status, 0);
}

TEST_F(Commits, RandomSignalsNeverLeaveAMixedSet) {
  ASSERT_EQ(Book(SetArgs("Old")).status, 0);
  // How long a run takes here, so that the signals fall all over it.
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(Book(SetArgs("Old")).status, 0);
  const double run_us =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
  std::mt19937 random(20261213);
  int all_old = 0, all_new = 0, mixed = 0;
  const int signals[] = {SIGINT, SIGTERM, SIGHUP};
  for (int i = 0; i < 60; ++i) {
    const std::string title = "New " + std::to_string(i);
    const std::string command = "exec env XDG_RUNTIME_DIR=" + (dir_ / "run").string() +
                                " " QUORVEL_BOOK " " + SetArgs(title) + " 2>/dev/null";
    const pid_t pid = fork();
    if (pid == 0) {
      execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    const auto delay = std::uniform_real_distribution<double>(0.3, 1.1)(random) * run_us;
    std::this_thread::sleep_for(std::chrono::microseconds(static_cast<int64_t>(delay)));
    kill(pid, signals[i % 3]);
    waitpid(pid, nullptr, 0);
    const std::vector<std::string> makers = Makers({"Old", title});
    if (makers == std::vector<std::string>{"Old", "Old", "Old"}) {
      ++all_old;
    } else if (makers == std::vector<std::string>{title, title, title}) {
      ++all_new;
      ASSERT_EQ(Book(SetArgs("Old")).status, 0);
    } else {
      ++mixed;
      ADD_FAILURE() << "run " << i << " left " << makers[0] << ", " << makers[1] << ", "
                    << makers[2];
      ASSERT_EQ(Book(SetArgs("Old")).status, 0);
    }
    EXPECT_EQ(Leftovers(), std::vector<std::string>());
  }
  std::cout << "60 runs signalled: " << all_old << " all old, " << all_new << " all new, " << mixed
            << " mixed\n";
  EXPECT_EQ(mixed, 0);
}

TEST_F(Commits, TwentyForcedRunsAtOnceLeaveOneRunsSet) {
  ASSERT_EQ(Book(SetArgs("Old")).status, 0);
  std::vector<std::string> titles;
  std::string script;
  for (int i = 0; i < 20; ++i) {
    titles.push_back("Run " + std::to_string(i));
    script += "env XDG_RUNTIME_DIR=" + (dir_ / "run").string() + " " QUORVEL_BOOK " " +
              SetArgs(titles.back()) + " 2>/dev/null & ";
  }
  const Result r = Shell(script + "wait");
  EXPECT_EQ(r.status, 0) << r.out;
  const std::vector<std::string> makers = Makers(titles);
  EXPECT_NE(makers[0], "?");
  EXPECT_EQ(makers, std::vector<std::string>(3, makers[0])) << "one run's book, cover, manifest";
  EXPECT_EQ(Leftovers(), std::vector<std::string>());
  EXPECT_EQ(Shell("qpdf --check " + Path("b.pdf") + " && qpdf --check " + Path("c.pdf")).status, 0);
}

TEST_F(Commits, OutputsAreRegularFilesOfTheirOwn) {
  std::ofstream(Path("plan.toml")) << "pages = 1\nmanifest = \"plan.toml\"\n";
  std::ofstream(Path("old.pdf")) << "old";
  fs::create_symlink("b.pdf", dir_ / "lnk.pdf");
  fs::create_directories(dir_ / "folder.pdf");
  ASSERT_EQ(mkfifo(Path("fifo.json").c_str(), 0600), 0);
  fs::create_symlink("fifo.json", dir_ / "to-fifo.json");
  const bool root = getuid() == 0;
  if (root) {
    // A device node of this test's own, never a system path.
    ASSERT_EQ(mknod(Path("mynull").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
  }
  struct Bad {
    std::string args, says;
  };
  std::vector<Bad> bad = {
      {"--print-ready --pages 24 -o ./x.pdf --cover x.pdf --force", "the cover cannot have"},
      {"--print-ready --pages 24 -o b.pdf --cover lnk.pdf --force", "the cover cannot have"},
      {"--pages 1 -o q.pdf --manifest ./m.json --save-plan m.json --force",
       "lead to the same file"},
      {"--pages 1 -o q.pdf --manifest " + Path("m.json") + " --save-plan ../" +
           dir_.filename().string() + "/m.json --force",
       "lead to the same file"},
      {"--pages 1 -o q.pdf --manifest fifo.json --force",
       "fifo.json is not a regular file (a pipe)"},
      {"--pages 1 -o q.pdf --manifest to-fifo.json --force", "is not a regular file (a pipe)"},
      {"--pages 1 -o folder.pdf --force", "folder.pdf is a folder"},
      {"--plan plan.toml -o q.pdf --force", "plan.toml is the plan file the run reads"},
  };
  if (root) bad.push_back({"--pages 1 -o d.pdf --manifest mynull --force", "(a device)"});
  for (const Bad& b : bad) {
    EXPECT_REFUSED(Shell("cd " + dir_.string() + " && " + Run("", b.args)), b.args, b.says);
  }
  EXPECT_EQ(FileBytes(Path("old.pdf")), "old");
  EXPECT_FALSE(fs::exists(Path("x.pdf")) || fs::exists(Path("b.pdf")) ||
               fs::exists(Path("q.pdf")) || fs::exists(Path("m.json")));
  EXPECT_EQ(FileBytes(Path("plan.toml")), "pages = 1\nmanifest = \"plan.toml\"\n");
  if (root) {
    struct stat st {};
    ASSERT_EQ(lstat(Path("mynull").c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode)) << "the device is still a device";
  }
}

TEST_F(Commits, ForceFollowsNoLinkAnotherUserPlantedInASharedFolder) {
  if (getuid() != 0) GTEST_SKIP() << "making another user's link needs root";
  fs::create_directories(dir_ / "shared");
  chmod((dir_ / "shared").c_str(), 01777);
  fs::create_directories(dir_ / "home");
  std::ofstream(dir_ / "home" / "precious.json") << "alice's";
  fs::create_symlink(dir_ / "home" / "precious.json", dir_ / "shared" / "m.json");
  ASSERT_EQ(lchown((dir_ / "shared" / "m.json").c_str(), 4242, 4242), 0);
  EXPECT_REFUSED(Book("--pages 1 -o " + Path("q.pdf") + " --manifest " +
                      (dir_ / "shared" / "m.json").string() + " --force"),
                 "planted link", "is a link that another user made in the shared folder");
  EXPECT_EQ(FileBytes((dir_ / "home" / "precious.json").string()), "alice's");
  // The folder's owner's link, or the user's own, is followed as before.
  ASSERT_EQ(lchown((dir_ / "shared" / "m.json").c_str(), 0, 0), 0);
  EXPECT_EQ(Book("--pages 1 -o " + Path("q.pdf") + " --manifest " +
                 (dir_ / "shared" / "m.json").string() + " --force")
                .status,
            0);
  EXPECT_NE(FileBytes((dir_ / "home" / "precious.json").string()).find("\"puzzles\""),
            std::string::npos);
}

TEST_F(Commits, InputsThatWouldCrashHangOrMisleadAreRefused) {
  // Two volumes, the second's manifest then forged in several ways.
  ASSERT_EQ(Book("--design book --section standard:hard:8:4 --section samurai:hard:1 --manifest " +
                 Path("v1.json") + " -o " + Path("v1.pdf"))
                .status,
            0);
  const json v1 = json::parse(FileBytes(Path("v1.json")));
  EXPECT_EQ(v1["manifest"], 2);
  auto forged = [&](const std::string& name, const std::function<void(json&)>& change) {
    json m = v1;
    change(m);
    std::ofstream(Path(name)) << m.dump(1);
    return Path(name);
  };
  fs::create_directories(dir_ / "folder.json");
  ASSERT_EQ(mkfifo(Path("fifo.json").c_str(), 0600), 0);
  std::ofstream(Path("big.json")).close();
  fs::resize_file(Path("big.json"), (64 << 20) + 1);
  {
    std::ofstream nul(Path("nul.json"), std::ios::binary);
    nul << FileBytes(Path("v1.json")) << std::string(3, '\0');
  }
  struct Bad {
    std::string exclude, says;
  };
  const std::vector<Bad> bad = {
      {Path("folder.json"), "folder.json: not a manifest (a folder)"},
      {Path("fifo.json"), "fifo.json: not a manifest (not a regular file)"},
      {Path("big.json"), "too large for a manifest"},
      {Path("nul.json"), "it is not JSON (at byte offset"},
      {forged("reversed.json",
              [](json& m) {
                std::string form = m["puzzles"][0]["canonical"];
                std::reverse(form.begin(), form.end());
                m["puzzles"][0]["canonical"] = form;
              }),
       "reversed.json: puzzle 1 states a canonical form that is not its puzzle's"},
      {forged(
           "bank.json",
           [](json& m) { m["puzzles"][1]["bank"] = m["puzzles"][1]["bank"].get<int>() % 5 + 1; }),
       "bank.json: puzzle 2 is not a puzzle of the bank it names"},
      {forged("kind.json", [](json& m) { m["puzzles"][2]["kind"] = "x"; }), "kind.json: puzzle 3"},
      {forged("solution.json",
              [](json& m) {
                std::string s = m["puzzles"][3]["solution"];
                std::swap(s[0], s[1]);
                m["puzzles"][3]["solution"] = s;
              }),
       "solution.json: puzzle 4"},
  };
  for (const Bad& b : bad) {
    EXPECT_REFUSED(Book("--pages 1 -o " + Path("x.pdf") + " --exclude " + b.exclude), b.exclude,
                   b.says);
  }
  EXPECT_FALSE(fs::exists(Path("x.pdf")));

  // A manifest of the first format (Standard strings column by column) is still read, and
  // excludes the same puzzles.
  const std::string old_format = forged("v0.json", [](json& m) {
    m["manifest"] = 1;
    for (json& p : m["puzzles"]) {
      if (p["kind"] != "standard") continue;
      for (const char* key : {"puzzle", "solution"}) {
        const std::string rows = p[key];
        std::string columns(81, '0');
        for (size_t r = 0; r < 9; ++r) {
          for (size_t c = 0; c < 9; ++c) columns[c * 9 + r] = rows[r * 9 + c];
        }
        p[key] = columns;
      }
    }
  });
  EXPECT_EQ(Book("--pages 1 -o " + Path("x.pdf") + " --exclude " + old_format).status, 0);

  // Plan files: a folder, a pipe (which must not hang the run), one too large, a section
  // without its kind, and a footer longer than any page takes.
  std::ofstream(Path("big.toml")) << "footer = \"" << std::string(2 << 20, 'x') << "\"\n";
  std::ofstream(Path("kindless.toml")) << "[[section]]\nlevel = \"hard\"\ncount = 3\n";
  std::ofstream(Path("footer.toml")) << "footer = \"" << std::string(500, 'x') << "\"\n";
  fs::create_directories(dir_ / "folder.toml");
  ASSERT_EQ(mkfifo(Path("fifo.toml").c_str(), 0600), 0);
  const std::vector<Bad> plans = {
      {"folder.toml", "folder.toml: not a plan file (a folder)"},
      {"fifo.toml", "fifo.toml: not a plan file (not a regular file)"},
      {"big.toml", "too large for a plan file"},
      {"kindless.toml", "kindless.toml:1: a [[section]] needs its 'kind'"},
      {"footer.toml", "--footer takes at most 200 characters; this one has 500"},
  };
  for (const Bad& b : plans) {
    EXPECT_REFUSED(Book("--plan " + Path(b.exclude) + " -o " + Path("y.pdf")), b.exclude, b.says);
  }
  EXPECT_FALSE(fs::exists(Path("y.pdf")));
}

TEST_F(Commits, LooseValuesAreRefusedAndEverySwitchCanBeTurnedOff) {
  struct Bad {
    std::string args, says;
  };
  const std::vector<Bad> bad = {
      {"--design book --answers-per-page 0", "--answers-per-page"},
      {"--design book --answers-per-page -6", "--answers-per-page"},
      {"--pages 0x10", "a whole number in decimal, not \"0x10\""},
      {"--seed 1e3", "a whole number in decimal"},
      {"--print-ready --cover c.pdf --spine-width 0x1p-2", "a number such as 0.25"},
      {"--author '" + std::string(257, 'a') + "'", "--author takes at most 200 characters"},
      {"--print-ready --paper 6x9 --cover c.pdf --author '" + std::string(60, 'W') + " " +
           std::string(60, 'W') + "'",
       "the author (121 characters) does not fit the front cover at 9 pt: a line of it is"},
      {"--print-ready --paper 6x9 --cover c.pdf --blurb '" + std::string(7000, 'w') + "'",
       "the blurb (7000 characters) does not fit the back cover at 9 pt: a line of it is"},
  };
  for (const Bad& b : bad) {
    EXPECT_REFUSED(Book(b.args + " -o " + Path("z.pdf")), b.args.substr(0, 80), b.says);
  }
  // A plan's switches, each turned off on the command line.
  std::ofstream(Path("on.toml")) << "design = \"book\"\nunique = true\nbold_givens = true\n"
                                    "print_ready = true\npages = 12\n"
                                    "[front_matter]\ntitle = true\nsection_pages = true\n";
  ASSERT_EQ(Book("--plan " + Path("on.toml") +
                 " --no-unique --no-bold-givens --no-print-ready "
                 "--front-matter none --no-section-pages --save-plan " +
                 Path("off.toml") + " -o " + Path("z.pdf"))
                .status,
            0);
  const std::string saved = FileBytes(Path("off.toml"));
  for (const char* key :
       {"unique", "bold_givens", "print_ready", "front_matter", "section_pages"}) {
    EXPECT_EQ(saved.find(key), std::string::npos) << key << " stays off in\n" << saved;
  }
}

TEST_F(Commits, ASavedPlanMakesTheSameBookThroughALinkedFolderAndAnOddPaper) {
  fs::create_directories(dir_ / "real");
  fs::create_directory_symlink("real", dir_ / "via");
  const std::string via = (dir_ / "via").string();
  ASSERT_EQ(Shell("cd " + dir_.string() + " && SOURCE_DATE_EPOCH=1790000000 " +
                  Run("",
                      "--paper 5.8333333x8.2677165 --pages 2 --seed 5 --save-plan via/p.toml "
                      "-o via/b.pdf"))
                .status,
            0);
  const std::string plan = FileBytes(via + "/p.toml");
  EXPECT_NE(plan.find("paper = '5.8333333x8.2677165'"), std::string::npos) << plan;
  EXPECT_NE(plan.find("output = 'b.pdf'"), std::string::npos) << plan;
  ASSERT_EQ(Shell("cd / && SOURCE_DATE_EPOCH=1790000000 " +
                  Run("", "--plan " + via + "/p.toml -o " + Path("again.pdf")))
                .status,
            0);
  EXPECT_EQ(FileBytes(Path("again.pdf")), FileBytes(via + "/b.pdf"));
}

}  // namespace
}  // namespace quorvel
