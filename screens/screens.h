// Program flow: start-up and the dispatcher, title sequence, main menu and
// end-of-game menu with the exit path, story and closing screens.
#pragma once

#include <cstdint>

#include "platform/conio.h"
#include "state/nav.h"

// The screen's text information as the program found it.
extern con::text_info startup_text_info;
// Cells under a streak of the title.
extern char under_streak[40];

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
void show_notice();
void draw_title_background(int bg, int cr);
void play_title();

// Main menu and navigation.
void show_main_menu();
int ask_instructions(int left, int top, int bg, int text);
int ask_where_to(int left, int top, int bg, int text);
void show_end_of_game();
void run_end_of_game_menu(int left, int top, int bg, int text);

// Story and closing screens.
void show_story();
void show_closing();
void draw_closing_background();

// Puts every program-wide variable of every subsystem back to its start value.
void reset_program_state();
