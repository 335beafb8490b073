// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal is given back on every way out: normal end, exit signals,
// crashes; without a terminal the program says so and touches nothing; stderr
// never reaches the screen while it is the program's.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/host/terminal/support.h"
#include "tests/support/fixture.h"

// Ends a program in different ways and checks its wait status along with the state of the terminal
// it leaves behind. The probe tests share one order: save the modes before the start, wait for
// reports that show the probe is up, trigger the end, collect the status, then compare modes,
// screen and cursor with the start. Reading the status also pumps the last output into the
// emulator, so the comparison has to come after it. The last test instead starts the real program
// without a full terminal and expects a short refusal.
extern char** environ;

namespace {

// One signal and the way it is delivered. The name becomes part of the test's name, so it must be
// unique and hold just letters, digits or underscores.
struct SignalCase {
  const char* name;
  int signo;
  bool typed;  // sent as the terminal's interrupt character rather than by kill
};

class TerminalExitSignals : public ::testing::TestWithParam<SignalCase> {};

TEST_P(TerminalExitSignals, RestoreTheTerminalAndExitWith128PlusTheSignal) {
  const SignalCase& c = GetParam();
  ptytest::PtyTerminal t(80, 25);
  // Taken before the probe starts, because the host changes these modes while it runs.
  const termios before = t.modes();
  termtest::start_probe(t, {"ticks"});
  termtest::expect_report(t, "ready");
  // One finished pause shows that the probe is in its endless loop, so the signal arrives in the
  // middle of normal running and not during startup.
  termtest::expect_report(t, "tick");
  ASSERT_TRUE(t.altscreen());
  if (c.typed) {
    t.send("\x03");
  } else {
    t.kill(c.signo);
  }
  const int status = t.wait_exit(5000);
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  // The host turns the signal into a normal exit with the shell's convention: SIGTERM is 15, so
  // the code is 143, and SIGINT gives 130 whether typed or sent.
  EXPECT_EQ(WEXITSTATUS(status), 128 + c.signo);
  termtest::expect_restored(t, before);
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminalExitSignals,
                         ::testing::Values(SignalCase{"SIGTERM", SIGTERM, false}, SignalCase{"SIGHUP", SIGHUP, false},
                                           SignalCase{"SIGINT", SIGINT, false}, SignalCase{"CtrlC", SIGINT, true},
                                           SignalCase{"SIGQUIT", SIGQUIT, false}),
                         [](const auto& test_info) { return std::string(test_info.param.name); });

// The word in how is both the probe's argument and the test's name.
struct CrashCase {
  const char* how;
  int signo;
};

class TerminalCrash : public ::testing::TestWithParam<CrashCase> {};

TEST_P(TerminalCrash, RestoresTheTerminalAndDiesOfItsSignal) {
  ptytest::PtyTerminal t(80, 25);
  const termios before = t.modes();
  termtest::start_probe(t, {"crash", GetParam().how});
  termtest::expect_report(t, "ready");
  t.send("k");
  const int status = t.wait_exit(5000);
  // Unlike the exit signals, a crash must still end in death by the signal itself, so a parent
  // sees the true cause, and the terminal must be given back before that.
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), GetParam().signo);
  termtest::expect_restored(t, before);
}

// The probe's "abort" throws an int that none of its handlers match, so the runtime ends in
// abort() and SIGABRT; "segv" writes to a page mapped without access.
INSTANTIATE_TEST_SUITE_P(Crashes, TerminalCrash,
                         ::testing::Values(CrashCase{"segv", SIGSEGV}, CrashCase{"abort", SIGABRT}),
                         [](const auto& test_info) { return std::string(test_info.param.how); });

// A program that leaves through exit() with the host still up gets the
// terminal back from the host's exit handler, and its exit code stands.
TEST(TerminalExit, LeavingThroughExitGivesTheTerminalBack) {
  ptytest::PtyTerminal t(80, 25);
  const termios before = t.modes();
  termtest::start_probe(t, {"exit"});
  termtest::expect_report(t, "ready");
  // Without this check, a probe that never took over the screen would also pass the comparison at
  // the end.
  ASSERT_TRUE(t.altscreen());
  t.send("k");
  const int status = t.wait_exit(5000);
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 3);
  termtest::expect_restored(t, before);
}

TEST(TerminalExit, StderrIsSilencedWhileTheScreenIsOursAndBackAfterwards) {
  ptytest::PtyTerminal t(80, 25);
  const termios before = t.modes();
  termtest::start_probe(t, {"noise"});
  termtest::expect_report(t, "ready");
  t.send("k");
  const int status = t.wait_exit(5000);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // This searches the raw bytes kept since the start, so the text would be found even if later
  // drawing had covered it on the screen.
  EXPECT_EQ(t.output().find("NOISE-WHILE-OURS"), std::string::npos) << "stderr reached the terminal";
  EXPECT_NE(t.output().find("BACK-AFTER"), std::string::npos) << "stderr was not given back";
  termtest::expect_restored(t, before);
}

// Runs the real program with stdin and stdout as given, stderr into a pipe;
// returns the exit status and what it wrote to stderr.
int run_without_terminal(int in_fd, int out_fd, std::string& err) {
  int pipe_fds[2];
  EXPECT_EQ(pipe(pipe_fds), 0);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, in_fd, 0);
  posix_spawn_file_actions_adddup2(&fa, out_fd, 1);
  posix_spawn_file_actions_adddup2(&fa, pipe_fds[1], 2);
  const std::string path = SW_BINARY_DIR "/app/shirewise";
  char* argv[] = {const_cast<char*>(path.c_str()), const_cast<char*>("--ignored"), nullptr};
  pid_t pid = 0;
  EXPECT_EQ(posix_spawn(&pid, path.c_str(), &fa, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&fa);
  // The parent's copy of the write end must go before the loop below, or read() would never see
  // the end of the pipe.
  close(pipe_fds[1]);
  char buf[1024];
  ssize_t n = 0;
  while ((n = read(pipe_fds[0], buf, sizeof buf)) > 0) err.append(buf, static_cast<std::size_t>(n));
  close(pipe_fds[0]);
  int status = 0;
  // Waiting comes after reading to the end, so a child that writes a lot cannot block on a full
  // pipe while the parent waits for it.
  waitpid(pid, &status, 0);
  return status;
}

TEST(TerminalExit, WithoutATerminalTheProgramSaysSoInOneLineAndTouchesNoFile) {
  test::TempDir dir;
  ptytest::PtyTerminal t(80, 25);  // a terminal for the side that has one
  const int null_fd = open("/dev/null", O_RDWR | O_CLOEXEC);
  int out_pipe[2];
  ASSERT_EQ(pipe2(out_pipe, O_CLOEXEC), 0);
  const struct {
    const char* what;
    int in, out;
  } cases[] = {{"stdin from /dev/null", null_fd, t.slave_fd()},
               {"stdout into a pipe", t.slave_fd(), out_pipe[1]},
               {"neither a terminal", null_fd, out_pipe[1]}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string err;
    const int status = run_without_terminal(c.in, c.out, err);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    // Needed before the next check: for an empty string size() - 1 wraps round to npos, which is
    // also what find returns, and the two would compare equal.
    ASSERT_FALSE(err.empty());
    // The first newline must also be the last byte: "no\n" has it at 2 and size 3, while a second
    // line or a missing newline fails.
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "not one line: " << err;
    EXPECT_NE(err.find("terminal"), std::string::npos) << err;
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "a file was created";
    // Output waits in the terminal until it is read, so it is drained before the byte count is
    // looked at.
    t.drain();
    EXPECT_EQ(t.bytes_out(), 0u) << "something was written to the terminal";
  }
  close(out_pipe[0]);
  close(out_pipe[1]);
  close(null_fd);
}

}  // namespace
