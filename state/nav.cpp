// SPDX-License-Identifier: GPL-3.0-or-later
// Navigation by unwinding to the dispatcher.
#include "state/nav.h"

// Unwinds to the dispatcher, which runs `to` next.
void go(Screen to) { throw Navigate{to}; }

// Unwinds to the dispatcher, which ends the program.
void exit_program(int code) { throw ExitProgram{code}; }
