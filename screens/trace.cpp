// SPDX-License-Identifier: GPL-3.0-or-later
// What the dispatcher notes of the screens it starts. The notes are kept here,
// private to this file, and read only through the functions below.
#include "screens/trace.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr std::size_t kScreens = static_cast<std::size_t>(Screen::instructions) + 1;

// The notes of one run.
struct Trace {
  std::uintptr_t lowest_frame = UINTPTR_MAX;
  std::uintptr_t highest_frame = 0;
  std::uint64_t screen_runs[kScreens] = {};
  Screen running = Screen::title;
};
Trace trace;

}  // namespace

// Forgets the notes of the run before.
void trace_run_start() { trace = Trace{}; }

// Notes a screen's start and the depth of its frame.
void trace_screen_start(Screen screen, std::uintptr_t frame) {
  trace.lowest_frame = std::min(trace.lowest_frame, frame);
  trace.highest_frame = std::max(trace.highest_frame, frame);
  ++trace.screen_runs[static_cast<std::size_t>(screen)];
  trace.running = screen;
}

// Lowest stack address seen at a screen's start.
std::uintptr_t lowest_screen_frame() { return trace.lowest_frame; }
// Highest stack address seen at a screen's start.
std::uintptr_t highest_screen_frame() { return trace.highest_frame; }
// How many times the dispatcher has started `screen` in this run.
std::uint64_t screens_run(Screen screen) { return trace.screen_runs[static_cast<std::size_t>(screen)]; }
// The screen the dispatcher is running now.
Screen running_screen() { return trace.running; }
