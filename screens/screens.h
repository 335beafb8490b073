// Program flow: start-up and the dispatcher, title sequence, main menu and
// end-of-game menu with the exit path, story and closing screens.
#pragma once

#include <cstdint>

#include "console/conio.h"
#include "console/nav.h"

// The screen's text information as the program found it.
extern con::text_info existing_system;
// Cells under a streak of the title.
extern char shire[40];

// Runs the program on the attached host from start-up to the exit path;
// returns the exit code.
int run_program();
// Runs one screen (the dispatcher's table).
void run_screen(Screen screen);
// Lowest and highest stack address seen at screen entry (a flat stack keeps them close).
std::uintptr_t lowest_screen_frame();
std::uintptr_t highest_screen_frame();
// How many times the dispatcher has started `screen` since the last reset.
std::uint64_t screens_run(Screen screen);
// The screen the dispatcher is running now.
Screen running_screen();

// Title sequence.
void rrs();
void tb_s(int bg, int cr);
void b_o_n();

// Main menu and navigation.
void s_w();
int inst_p(int left, int top, int bg, int text);
int g_d_s(int left, int top, int bg, int text);
void p_ag();
void w_m(int left, int top, int bg, int text);

// Story and closing screens.
void g_h();
void sh();
void share_screen();

// Puts every program-wide variable of every subsystem back to its start value.
void reset_program_state();
