// Whether a test audits every line of the built-in banks or a sample of them. The whole audit
// runs in CI (CI set), when asked (QUORVEL_FULL_AUDIT=1), and whenever the bank files differ from
// those of the last whole audit that passed in this build folder; otherwise every 50th line and
// the last, so that an ordinary run stays quick.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace quorvel::testing {

class BankAudit {
 public:
  // `name` tells the audits apart: each keeps its own note of the banks it last passed on.
  explicit BankAudit(std::string name)
      : stamp_(std::string(QUORVEL_AUDIT_STAMPS) + "/" + std::move(name) + ".stamp"),
        digest_(Digest()) {
    const char* ci = std::getenv("CI");
    const char* asked = std::getenv("QUORVEL_FULL_AUDIT");
    std::ifstream in(stamp_);
    const std::string noted((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    full_ = (ci && *ci) || (asked && *asked && std::string(asked) != "0") || noted != digest_;
    if (!full_) std::cout << "auditing a sample of the banks (QUORVEL_FULL_AUDIT=1 for all)\n";
  }
  // Notes a whole audit that passed, so that the next run checks a sample until a bank changes.
  ~BankAudit() {
    if (full_ && !::testing::Test::HasFailure()) std::ofstream(stamp_) << digest_;
  }
  bool Full() const { return full_; }
  // Whether line `i` of a bank of `size` lines is audited this time.
  bool Audits(size_t i, size_t size) const { return full_ || i % 50 == 0 || i + 1 == size; }

 private:
  // A digest of every file of the banks' folder.
  static std::string Digest() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(QUORVEL_BANKS_DIR)) {
      if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    size_t digest = 0;
    for (const auto& file : files) {
      std::ifstream in(file, std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
      digest = digest * 1000003 ^ std::hash<std::string>{}(file.filename().string() + bytes);
    }
    char text[24];
    return std::string(text, std::to_chars(text, text + sizeof text, digest).ptr);
  }

  std::string stamp_, digest_;
  bool full_ = true;
};

}  // namespace quorvel::testing
