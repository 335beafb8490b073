// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers shared by the terminal host's tests: the test program, what a
// terminal must show for a model cell, and comparing a whole screen.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "platform/conio.h"
#include "tests/host/support/pty_terminal.h"

namespace termtest {

inline const char* probe_path() { return SW_TERM_PROBE; }

// How many colours the terminal description offers.
enum class Colours { c256, c16, c8 };

struct TermCase {
  const char* term;
  Colours colours;
};

// Terminal descriptions covering the three colour strategies.
inline const TermCase kTerms[] = {
    {"xterm-256color", Colours::c256},
    {"tmux-256color", Colours::c256},
    {"xterm-16color", Colours::c16},
    {"xterm", Colours::c8},
};

// Starts the test program in mode `args` in terminal t under TERM=term.
void start_probe(ptytest::PtyTerminal& t, const std::vector<std::string>& args, const char* term = "xterm-256color");
// Waits for report line `want` from the program; fails the test on another line or timeout.
void expect_report(ptytest::PtyTerminal& t, const std::string& want, int timeout_ms = 5000);

// Compares the 80x25 screen shown at (top, left) with the model, glyph,
// colour and blink of every cell, and the cursor; reports at most a few cells.
void expect_shows_model(const ptytest::PtyTerminal& t, const con::ScreenModel& m, Colours colours, int top = 0,
                        int left = 0);

// True when the terminal shows `text` somewhere.
bool shows(const ptytest::PtyTerminal& t, const std::string& text);

// Checks that the terminal is as the program found it: modes, normal screen, visible cursor.
void expect_restored(const ptytest::PtyTerminal& t, const termios& before);

}  // namespace termtest
