// SPDX-License-Identifier: GPL-3.0-or-later
// Navigation between screens without deepening the call stack.
//
// A screen "calls" the next one with go(Screen::x): the call unwinds to the
// dispatcher (screens/dispatch), which then runs x. The program ends only by
// exit_program, which unwinds the same way so the host can restore the terminal.
#pragma once

#include <cstdint>

#include "platform/host.h"

enum class Screen : std::uint8_t {
  title,         // title sequence (ends in the main menu)
  main_menu,     // main menu
  end_of_game,   // end-of-game screen and menu
  game,          // the practice game loop
  tutorial,      // tutorial screen
  score_review,  // score review
  story,         // story screen
  instructions,  // instruction pages
};

// Thrown by go(): the dispatcher runs `to` next.
struct Navigate {
  Screen to;
};

// Leaves the current screen for `to`; never returns.
[[noreturn]] void go(Screen to);
// Ends the program with exit code `code` once the stack has unwound; never returns.
[[noreturn]] void exit_program(int code);
