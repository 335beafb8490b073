// SPDX-License-Identifier: GPL-3.0-or-later
// The tests' X server itself: the displays it may take, and that it ends on
// every way out of the process that started it.
#include "tests/host/window/xvfb.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

// Sets an environment variable (nullptr: unsets it) for the object's life,
// then puts back what was there.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name); old != nullptr) old_ = old;
    if (value != nullptr)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(XvfbDisplays, TheRangeIsTheOneTheEnvironmentNames) {
  struct Case {
    const char* what;
    const char* value;  // nullptr: unset
    bool valid;
    int first, last;
  };
  const Case cases[] = {
      {"unset", nullptr, true, wintest::kFirstDisplay, wintest::kLastDisplay},
      {"empty", "", true, wintest::kFirstDisplay, wintest::kLastDisplay},
      {"a range", "200-299", true, 200, 299},
      {"one display", "250", true, 250, 250},
      {"every display there is", "0-65535", true, 0, 65535},
      {"backwards", "300-200", false, 0, 0},
      {"not a number", "many", false, 0, 0},
      {"a negative number", "-5", false, 0, 0},
      {"past the last display", "65536", false, 0, 0},
      {"an open end", "200-", false, 0, 0},
      {"three numbers", "1-2-3", false, 0, 0},
      {"a display's name", ":100", false, 0, 0},
      {"spaces", "200 - 299", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScopedEnv env("SW_XVFB_DISPLAYS", c.value);
    int first = -1, last = -1;
    if (!c.valid) {
      EXPECT_THROW(wintest::display_range(first, last), std::invalid_argument);
      continue;
    }
    EXPECT_NO_THROW(wintest::display_range(first, last));
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(last, c.last);
  }
}

// The display number of a name such as ":123".
int number_of(const std::string& display) { return std::atoi(display.c_str() + 1); }

TEST(XvfbServer, TakesAFreeDisplayOfTheRangeAndEndsWithTheObject) {
  int first = 0, last = 0;
  wintest::display_range(first, last);
  pid_t pid = -1;
  {
    wintest::Xvfb a;
    if (!a.start(640, 480)) GTEST_SKIP() << wintest::kNoXvfb;
    const int n = number_of(a.display());
    EXPECT_GE(n, first);
    EXPECT_LE(n, last);
    EXPECT_EQ(std::string(std::getenv("DISPLAY")), a.display());
    pid = a.pid();
    ASSERT_GT(pid, 0);
    EXPECT_EQ(kill(pid, 0), 0);
    if (last > first) {
      // A second server takes another display of the range.
      wintest::Xvfb b;
      ASSERT_TRUE(b.start(640, 480));
      EXPECT_NE(b.display(), a.display());
      EXPECT_GE(number_of(b.display()), first);
      EXPECT_LE(number_of(b.display()), last);
    }
    // A range of one display that is taken has none to give.
    const ScopedEnv only("SW_XVFB_DISPLAYS", std::to_string(n).c_str());
    wintest::Xvfb c;
    EXPECT_THROW(c.start(640, 480), std::runtime_error);
    EXPECT_EQ(c.pid(), -1);
  }
  // Ended and reaped: no such process any more.
  EXPECT_EQ(kill(pid, 0), -1);
  EXPECT_EQ(errno, ESRCH);
}

// Whether process pid has ended within timeout_ms, reaped by this process
// (its parent, or the subreaper it was handed to).
bool reaped_within(pid_t pid, int timeout_ms) {
  for (int waited = 0; waited < timeout_ms; waited += 10) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return true;
    usleep(10000);
  }
  return false;
}

// A runner killed outright runs no destructor: its server ends with it.
// The runner is a child of a helper process that takes in the orphans of
// its descendants (a subreaper), so the helper sees the server end.
TEST(XvfbServer, EndsWhenTheProcessThatStartedItIsKilled) {
  const pid_t helper = fork();
  ASSERT_GE(helper, 0);
  if (helper == 0) {
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    int fds[2];
    if (pipe(fds) != 0) _exit(10);
    const pid_t runner = fork();
    if (runner == 0) {
      close(fds[0]);
      wintest::Xvfb x;
      bool started = false;
      try {
        started = x.start(640, 480);
      } catch (const std::exception&) {
      }
      const pid_t server = started ? x.pid() : -1;
      [[maybe_unused]] const ssize_t n = write(fds[1], &server, sizeof server);
      pause();
      _exit(0);
    }
    close(fds[1]);
    pid_t server = -1;
    if (runner < 0 || read(fds[0], &server, sizeof server) != sizeof server) _exit(11);
    if (server <= 0) _exit(77);  // no Xvfb to start
    kill(runner, SIGKILL);
    waitpid(runner, nullptr, 0);
    if (reaped_within(server, 5000)) _exit(0);
    kill(server, SIGKILL);
    waitpid(server, nullptr, 0);
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(helper, &status, 0), helper);
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << wintest::kNoXvfb;
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the server outlived the process that started it";
}

}  // namespace
