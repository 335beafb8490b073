// SPDX-License-Identifier: GPL-3.0-or-later
// The set-up panel before every game, its option menus and the lock selector.
#pragma once

#include <cstdint>

#include "practice/log_reader.h"
#include "state/record.h"

// The whole set-up panel; returns after one more key at the end. With `log`,
// the practice log is read into it before the lock question (once a game,
// bounded, never waiting on the file), and the question offers the Weak Ones
// game when the log holds enough cards of the operation and range chosen;
// without, the question has its two entries and no file is read.
void run_setup_panel(GameRecord& g, practice::PracticeLog* log = nullptr);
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

// The entries of the lock question: "No, Thanks" and "Lock Value", and in
// the set-up panel, where the practice log can help, "Weak Ones" below them.
enum class LockEntries : std::uint8_t { two, with_weak_ones };
// The lock question "Set  Lock?" with its menu: on "Lock Value" the padlock,
// on "Weak Ones" g.settings.weak_ones set to 1.
void ask_lock(GameRecord& g, int left, int top, int bg, int text, LockEntries entries = LockEntries::two);
// The padlock: chooses g.settings.lock_value with the arrows and sets g.settings.lock_on.
void set_lock_value(GameRecord& g, int left, int top);
