// The set-up panel before every game, its option menus and the lock selector.
#pragma once

// The whole set-up panel; returns after one more key at the end.
void run_setup_panel();
// Background of the set-up panel, or of the score review while g.reviewing_scores is 1.
void draw_panel_background();
// Operation menu; returns g.operation.
char choose_operation(int left, int top);
// Range menu; returns g.range.
int choose_range(int left, int top);
// Problems menu; returns g.problem_count (and sets g.problems_left).
int choose_problem_count(int left, int top);
// Bonus colour menu; returns g.bonus_color.
int choose_bonus_color(int left, int top);
// Tablecloth menu; returns the chosen index.
char choose_tablecloth(int left, int top);

// The lock question "Set  Lock?" with its two-entry menu.
void ask_lock(int left, int top, int bg, int text);
// The padlock: chooses g.lock_value with the arrows and sets g.lock_on.
void set_lock_value(int left, int top);
