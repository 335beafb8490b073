// SPDX-License-Identifier: GPL-3.0-or-later
// The start value a host draws by default (Host::start_mix, as the terminal
// and the window use it): the same at every call of one run, and another in
// each new run, so two computers started in the same second deal apart.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "platform/host.h"
#include "tests/support/fixture.h"

namespace {

// A host that leaves start_mix to the default.
class PlainHost final : public con::Host {
 public:
  void present(const con::ScreenModel&) override {}
  void wait_until(std::int64_t, bool) override {}
  std::int64_t now_us() override { return 0; }
  std::int64_t wall_seconds() override { return 1800000000; }
  void tone(double) override {}
};

// With SW_PRINT_START_MIX=FILE (set by the test below for a run of its own),
// writes the default value to FILE, twice, as two calls give it.
TEST(HostStartMix, WritesItsValueForTheRunBelow) {
  const char* file = std::getenv("SW_PRINT_START_MIX");
  if (file == nullptr) GTEST_SKIP() << "only in a run of its own";
  PlainHost host;
  const std::uint32_t first = host.start_mix();
  std::ofstream(file) << first << " " << host.start_mix() << "\n";
}

// Each start of a program (here: this test program run again for that one
// test) draws its own value, and keeps it for all its calls.
TEST(HostStartMix, EachRunDrawsItsOwnValueAndKeepsIt) {
  test::TempDir dir;
  std::set<std::string> seen;
  for (int run = 0; run < 3; ++run) {
    const std::string out = (dir.path() / ("mix-" + std::to_string(run))).string();
    const std::string env_value = "SW_PRINT_START_MIX=" + out;
    std::string filter = "--gtest_filter=HostStartMix.WritesItsValueForTheRunBelow";
    char* argv[] = {const_cast<char*>("/proc/self/exe"), filter.data(), nullptr};
    char* envp[] = {const_cast<char*>(env_value.c_str()), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv, envp), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::ifstream in(out);
    std::string first, second;
    in >> first >> second;
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second) << "the value changed within a run";
    seen.insert(first);
  }
  EXPECT_EQ(seen.size(), 3u) << "two runs drew the same value";
}

}  // namespace
