// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal host's signals and its emergency restore.
//
// The exit signals (host/posix/exit_signals.h) are noted for the next wait, which
// throws ExitProgram; a second one before that gives the terminal back from
// the handler and ends the program at once. A resize is noted for the next
// present or wait. A crash signal gives the terminal back from the handler,
// then takes its default course. Each handler wakes the main thread's wait
// through a pipe.
#pragma once

#include <signal.h>
#include <termios.h>

#include <cstddef>
#include <iterator>
#include <string>

#include "host/posix/exit_signals.h"

namespace host {

inline constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// The handlers of the exit, resize and crash signals, and the pipe they wake
// the wait through.
class TerminalSignals {
 public:
  // Forgets signals noted before, opens the wake-up pipe and installs the
  // handlers (before curses starts, so that it leaves the signals to us).
  void take();
  // Puts the handlers back as they were found and closes the pipe.
  void give_back();
  // The read end of the wake-up pipe (-1 when there is none).
  int wake_fd() const { return wake_read_fd_; }

 private:
  int wake_read_fd_ = -1;
  struct sigaction old_exit_[std::size(kExitSignals)] = {};
  struct sigaction old_crash_[std::size(kCrashSignals)] = {};
  struct sigaction old_winch_ = {};
};

// The exit signal noted and not yet acted on (0: none).
int noted_exit_signal();
// Whether a change of the terminal's size was noted.
bool resize_noted();
// Forgets the noted resize, before acting on it.
void forget_resize();

// The most bytes an emergency restore writes to reset the screen.
inline constexpr std::size_t kMaxResetBytes = 256;

// Makes the handlers give the terminal on tty_fd back: its modes as found,
// reset_bytes (at most kMaxResetBytes) and the real stderr, kept on
// kept_stderr_fd (-1: none).
void arm_emergency_restore(int tty_fd, const termios& found, const std::string& reset_bytes, int kept_stderr_fd);
// The terminal is given back: the handlers have nothing more to restore.
void disarm_emergency_restore();

// Calls shut_down(owner) when the program leaves through exit() instead of
// through the owner's own shut-down; a later call takes the place of this one.
void shut_down_at_exit(void (*shut_down)(void* owner), void* owner);
// Forgets `owner` for exit(), if it is the one that would be shut down.
void forget_at_exit(const void* owner);

}  // namespace host
