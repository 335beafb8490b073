// SPDX-License-Identifier: GPL-3.0-or-later
// What the dispatcher notes of each screen it starts, for tests and
// benchmarks that watch a whole run: how often each screen ran, which one
// runs now, and how deep the stack stood at each start.
#pragma once

#include <cstdint>

#include "state/nav.h"

// Forgets what the last run noted (run_program starts a run with it).
void trace_run_start();
// Notes the start of `screen` with the stack address of its frame.
void trace_screen_start(Screen screen, std::uintptr_t frame);

// Lowest and highest stack address seen at screen entry (a flat stack keeps them close).
std::uintptr_t lowest_screen_frame();
std::uintptr_t highest_screen_frame();
// How many times the dispatcher has started `screen` in this run.
std::uint64_t screens_run(Screen screen);
// The screen the dispatcher is running now.
Screen running_screen();
