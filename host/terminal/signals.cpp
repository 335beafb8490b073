// SPDX-License-Identifier: GPL-3.0-or-later
// Signal handlers of the terminal host and what they reach: only
// async-signal-safe state and calls.
#include "host/terminal/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "host/posix/fd_write.h"

namespace host {
namespace {

volatile sig_atomic_t g_exit_signal = 0;  // exit signal received, not yet acted on
volatile sig_atomic_t g_resized = 0;      // SIGWINCH received
volatile sig_atomic_t g_armed = 0;        // the terminal is ours: a handler gives it back
int g_wake_fd = -1;                       // write end of the self-pipe
int g_tty_fd = -1;                        // the terminal
termios g_found_termios{};                // the terminal modes as found
char g_reset[kMaxResetBytes];             // bytes that give the screen back
std::size_t g_reset_len = 0;
int g_kept_stderr = -1;                        // the real stderr while ours goes to /dev/null
void (*g_shut_down_at_exit)(void*) = nullptr;  // what exit() calls to give the terminal back
void* g_at_exit_owner = nullptr;               // and what it is called with

// Wakes the main thread's wait through the self-pipe.
void wake_main() {
  const int saved = errno;
  if (g_wake_fd >= 0) {
    const char b = 1;
    [[maybe_unused]] const ssize_t n = write(g_wake_fd, &b, 1);
  }
  errno = saved;
}

// Gives the terminal back from a signal handler: modes, screen and stderr.
void emergency_restore() {
  if (g_armed == 0) return;
  g_armed = 0;
  tcsetattr(g_tty_fd, TCSANOW, &g_found_termios);
  write_all(g_tty_fd, g_reset, g_reset_len);
  if (g_kept_stderr >= 0) dup2(g_kept_stderr, STDERR_FILENO);
}

// Notes an exit signal for the next wait; a second one before that wait ends
// the program at once.
void on_exit_signal(int signo) {
  if (g_exit_signal != 0) {
    emergency_restore();
    _exit(128 + signo);
  }
  g_exit_signal = signo;
  wake_main();
}

// Notes a change of the terminal's size.
void on_resize(int) {
  g_resized = 1;
  wake_main();
}

// Restores the terminal after a crash, then lets the signal do what it does
// by default (the handler was reset to the default on entry).
void on_crash(int signo) {
  emergency_restore();
  raise(signo);
}

// Shuts the terminal host down when the program leaves through exit().
void shut_down_now() {
  if (g_shut_down_at_exit != nullptr) g_shut_down_at_exit(g_at_exit_owner);
}

}  // namespace

void TerminalSignals::take() {
  g_exit_signal = 0;
  g_resized = 0;
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_NONBLOCK | O_CLOEXEC) == 0) {
    wake_read_fd_ = pipe_fds[0];
    g_wake_fd = pipe_fds[1];
  }
  struct sigaction sa = {};
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = on_exit_signal;
  for (std::size_t i = 0; i < std::size(kExitSignals); ++i) sigaction(kExitSignals[i], &sa, &old_exit_[i]);
  sa.sa_handler = on_resize;
  sa.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &sa, &old_winch_);

  // Crash handlers run on their own stack, so a stack overflow is caught too.
  static char alt_stack[64 * 1024];
  stack_t ss = {};
  ss.ss_sp = alt_stack;
  ss.ss_size = sizeof alt_stack;
  sigaltstack(&ss, nullptr);
  sa.sa_handler = on_crash;
  sa.sa_flags = SA_RESETHAND | SA_NODEFER | SA_ONSTACK;
  for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) sigaction(kCrashSignals[i], &sa, &old_crash_[i]);
}

void TerminalSignals::give_back() {
  for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) sigaction(kCrashSignals[i], &old_crash_[i], nullptr);
  sigaction(SIGWINCH, &old_winch_, nullptr);
  for (std::size_t i = 0; i < std::size(kExitSignals); ++i) sigaction(kExitSignals[i], &old_exit_[i], nullptr);
  if (g_wake_fd >= 0) close(g_wake_fd);
  if (wake_read_fd_ >= 0) close(wake_read_fd_);
  g_wake_fd = -1;
  wake_read_fd_ = -1;
}

int noted_exit_signal() { return g_exit_signal; }

bool resize_noted() { return g_resized != 0; }

void forget_resize() { g_resized = 0; }

void arm_emergency_restore(int tty_fd, const termios& found, const std::string& reset_bytes, int kept_stderr_fd) {
  g_armed = 0;
  g_tty_fd = tty_fd;
  g_found_termios = found;
  g_reset_len = std::min(reset_bytes.size(), sizeof g_reset);
  std::memcpy(g_reset, reset_bytes.data(), g_reset_len);
  g_kept_stderr = kept_stderr_fd;
  g_armed = 1;
}

void disarm_emergency_restore() {
  g_armed = 0;
  g_kept_stderr = -1;
}

void shut_down_at_exit(void (*shut_down)(void* owner), void* owner) {
  g_shut_down_at_exit = shut_down;
  g_at_exit_owner = owner;
  static bool registered = false;
  if (!registered) registered = std::atexit(shut_down_now) == 0;
}

void forget_at_exit(const void* owner) {
  if (g_at_exit_owner != owner) return;
  g_shut_down_at_exit = nullptr;
  g_at_exit_owner = nullptr;
}

}  // namespace host
