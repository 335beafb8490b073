// The set-up panel before every game, its option menus and the lock selector.
#pragma once

#include <cstdint>
#include "state/record.h"

// The whole set-up panel; returns after one more key at the end.
void run_setup_panel(GameRecord& g);
// The two screens drawn on the set-up panel's shaded background.
enum class PanelBackdrop : std::uint8_t { setup, review };
// Draws the shaded background of the set-up panel or of the score review;
// returns the colour of its plain rows (the review's is random).
int draw_panel_background(PanelBackdrop form);
// Whether a menu writes a random cheer under itself once chosen (the tutorial's do not).
enum class Cheer : std::uint8_t { shown, hidden };
// Operation menu; returns g.settings.operation.
Operation choose_operation(GameRecord& g, int left, int top, Cheer cheer);
// Range menu; returns g.settings.range.
int choose_range(GameRecord& g, int left, int top, Cheer cheer);
// Problems menu; returns g.settings.problem_count (and sets g.score.problems_left).
int choose_problem_count(GameRecord& g, int left, int top, Cheer cheer);
// Bonus colour menu; returns g.settings.bonus_color.
int choose_bonus_color(GameRecord& g, int left, int top);
// Tablecloth menu; returns the chosen index.
char choose_tablecloth(GameRecord& g, int left, int top);

// The lock question "Set  Lock?" with its two-entry menu.
void ask_lock(GameRecord& g, int left, int top, int bg, int text);
// The padlock: chooses g.settings.lock_value with the arrows and sets g.settings.lock_on.
void set_lock_value(GameRecord& g, int left, int top);
