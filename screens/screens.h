// SPDX-License-Identifier: GPL-3.0-or-later
// Program flow: start-up and the dispatcher, title sequence, main menu and
// end-of-game menu with the exit path, story and closing screens.
#pragma once

#include "state/nav.h"
#include "state/record.h"

// Runs the program on the attached host from start-up to the exit path, on a
// state of its own; returns the exit code.
int run_program();
// The same on the state g, fresh for a new run (tests watch it while it runs).
int run_program(GameRecord& g);
// Runs one screen (the dispatcher's table).
void run_screen(GameRecord& g, Screen screen);

// Title sequence.
void show_notice();
void draw_title_background(int background, int shade_color);
void play_title(GameRecord& g);
// Main menu and navigation.
void show_main_menu(GameRecord& g);
int ask_instructions(int left, int top, int bg, int text);
int ask_where_to(GameRecord& g, int left, int top, int bg, int text);
void show_end_of_game(GameRecord& g);
void run_end_of_game_menu(GameRecord& g, int left, int top, int bg, int text);
// Story and closing screens.
void show_story(GameRecord& g);
void show_closing(GameRecord& g);
void draw_closing_background(GameRecord& g);
