// SPDX-License-Identifier: GPL-3.0-or-later
// Stderr's muting: what is written while muted is lost, what comes after
// reaches the real stderr again, and nothing of the muting stays open.
#include "host/posix/stderr_mute.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// Points descriptor 2 at a file in a temporary directory for the test's
// length, as the real stderr the muting must give back.
class StderrMuteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = ::testing::TempDir() + "sw_stderr_mute_" + std::to_string(getpid()) + ".txt";
    saved_ = dup(STDERR_FILENO);
    const int fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    dup2(fd, STDERR_FILENO);
    close(fd);
  }
  void TearDown() override {
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    unlink(path_.c_str());
  }
  // Writes text to descriptor 2, as a library would.
  static void say(const std::string& text) { [[maybe_unused]] const ssize_t n = write(2, text.data(), text.size()); }
  // What reached the real stderr.
  std::string seen() const {
    std::ifstream in(path_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  std::string path_;
  int saved_ = -1;
};

TEST_F(StderrMuteTest, OnlyWhatIsWrittenWhileMutedIsLost) {
  host::StderrMute mute;
  EXPECT_EQ(mute.kept_fd(), -1);
  say("before ");
  mute.mute();
  const int kept = mute.kept_fd();
  ASSERT_GT(kept, STDERR_FILENO);
  EXPECT_NE(fcntl(kept, F_GETFD) & FD_CLOEXEC, 0) << "a program started meanwhile must not inherit it";
  say("hidden ");
  mute.unmute();
  say("after");
  EXPECT_EQ(seen(), "before after");
  EXPECT_EQ(mute.kept_fd(), -1);
  EXPECT_EQ(fcntl(kept, F_GETFD), -1) << "the kept copy is closed";
}

TEST_F(StderrMuteTest, UnmutingTwiceOrLettingGoGivesStderrBackOnce) {
  {
    host::StderrMute mute;
    mute.mute();
    say("hidden ");
    mute.unmute();
    mute.unmute();
    say("once ");
    mute.mute();
    say("hidden again ");
  }  // going out of scope gives stderr back
  say("back");
  EXPECT_EQ(seen(), "once back");
}

TEST_F(StderrMuteTest, MutingTwiceStillGivesTheRealStderrBack) {
  host::StderrMute mute;
  mute.mute();
  mute.mute();
  say("hidden ");
  mute.unmute();
  say("back");
  EXPECT_EQ(seen(), "back");
}

}  // namespace
