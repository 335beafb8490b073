// SPDX-License-Identifier: GPL-3.0-or-later
// Tutorial and instructions: worked demonstrations of the four operations,
// the tutorial screen and its runs, the instruction pages.
#pragma once

#include "state/record.h"

// One step pause of the demonstrations.
void pause_demo_step(GameRecord& g);
// Works first + second on the card.
void demonstrate_addition(GameRecord& g, int first, int second);
// Works the difference of the two numbers, larger minus smaller.
void demonstrate_subtraction(GameRecord& g, int first, int second);
// Works first x second in the long-multiplication layout.
void demonstrate_multiplication(GameRecord& g, int first, int second);
// Builds a division from the two factors and works it in the long-division layout.
// A card never divides by 0: when the random pick makes 0 the divisor, the other
// factor divides instead (0 / 7 = 0), or 1 when both are 0; one random value either way.
void demonstrate_division(GameRecord& g, int first, int second);

// Deals one card of a tutorial run at its fixed place and works it step by step.
void deal_demonstration_card(GameRecord& g);
// The tutorial screen (dispatcher target).
void show_tutorial(GameRecord& g);
// Tutorial runs, each followed by the tutorial menu; leaves only for the main menu.
void run_tutorials(GameRecord& g);
// The run-or-return menu: 1 for " Return to Main Menu ", 2 for "     Run Tutorial    ".
int ask_run_tutorial(int left, int top, int bg, int text);
// The tutorial-or-return menu: 0 for "       Tutorial      ", 1 for " Return to Main Menu ".
int ask_tutorial_or_return(int left, int top, int bg, int text);
// The four-operation menu; sets and returns g.settings.operation.
Operation choose_demo_operation(GameRecord& g, int left, int top);
// The speed menu; sets g.settings.tutorial_step_100us.
void choose_demo_speed(GameRecord& g, int left, int top);
// The two-entry menu box shared by ask_run_tutorial, ask_tutorial_or_return and ask_continue_instructions: (left,
// top)-(left + 22, top + 3) in its colours with the two entries of table; returns the index chosen.
int run_two_entry_menu(int left, int top, int bg, int text, const char (&table)[2][24]);

// The instruction pages (dispatcher target).
void show_instructions(GameRecord& g);
// The continue-or-return menu of the pages: 0 to continue, 1 to return to the main menu.
int ask_continue_instructions(int left, int top, int bg, int text);
