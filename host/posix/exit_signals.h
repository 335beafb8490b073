// SPDX-License-Identifier: GPL-3.0-or-later
// The signals that ask the program to end, the same for every host: an
// interrupt (Ctrl+C), a termination request, a hang-up and a quit
// (Ctrl+\). Each host turns the first into ExitProgram{128 + signal} at its
// next wait; a second one before that ends the program at once.
#pragma once

#include <signal.h>

namespace host {

inline constexpr int kExitSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The exit signals as a set, for blocking them or waiting on them.
inline sigset_t exit_signal_set() {
  sigset_t set;
  sigemptyset(&set);
  for (const int s : kExitSignals) sigaddset(&set, s);
  return set;
}

}  // namespace host
