// SPDX-License-Identifier: GPL-3.0-or-later
// The set-up panel before every game and its option menus.
#include "platform/colors.h"
#include "platform/conio.h"
#include "practice/deck.h"
#include "services/draw.h"
#include "services/keys.h"
#include "services/menu.h"
#include "setup/setup.h"
#include "state/cheers.h"
#include "state/record.h"

using namespace con;

namespace {

// Clears a cheer box to black and prints a random cheer in blinking colour.
void cheer_box(int left, int top, int right, int bottom, int text) {
  clear_window(left, top, right, bottom, kBlack);
  gotoxy(2, 2);
  textcolor(text + kBlink);
  cprintf("%s", cheers[(rnd() % 90) % 10]);
}

}  // namespace

// The whole set-up panel: the five option menus and the lock question, then
// one more key. The practice log is read once the bonus colour is chosen.
void run_setup_panel(GameRecord& g, practice::PracticeLog* log) {
  draw_panel_background(PanelBackdrop::setup);
  g.settings.lock_on = 0;
  g.settings.weak_ones = 0;
  g.settings.operation = choose_operation(g, 11, 3, Cheer::shown);
  g.settings.range = static_cast<std::int16_t>(choose_range(g, 59, 3, Cheer::shown));
  hide_cursor(g);
  g.settings.problem_count = static_cast<std::int16_t>(choose_problem_count(g, 11, 14, Cheer::shown));
  g.settings.bonus_color = static_cast<std::int16_t>(choose_bonus_color(g, 60, 15));
  LockEntries entries = LockEntries::two;
  if (log != nullptr) {
    *log = practice::read_log_for_deck(practice::kLogName);
    if (practice::offers_weak_ones(*log, g.settings.operation, g.settings.range)) entries = LockEntries::with_weak_ones;
  }
  ask_lock(g, 34, 20, 0, 7, entries);
  g.settings.tablecloth = choose_tablecloth(g, 34, 3);
  read_key(g);
}

// Draws the shaded background of the set-up panel, or of the score review in
// a random colour; returns the background colour of its plain rows.
int draw_panel_background(PanelBackdrop form) {
  window(1, 1, 80, 25);
  if (form == PanelBackdrop::setup) {
    textbackground(kRed);
    textcolor(kLightGray);
    clrscr();
    fill_rows(kMediumShade, 2, 24);
    return 4;
  }
  const int color = (rnd() % 70) % 7 + 1;
  textbackground(color);
  clrscr();
  textbackground(kBlack);
  textcolor(color);
  fill_rows(kMediumShade, 2, 24);
  return color;
}

// The operation menu: the operations a game deals (addition, subtraction), the
// first entries of the table; sets and returns g.settings.operation.
Operation choose_operation(GameRecord& g, int left, int top, Cheer cheer) {
  draw_box(left, top, left + 12, top + 3, 0, 5);
  const int choice = run_menu_table(operation_menu_entries, 2, 0, 5, static_cast<int>(kGameOperations.size()));
  g.settings.operation = kGameOperations[static_cast<std::size_t>(choice)];
  if (cheer == Cheer::shown) cheer_box(left, top + 7, left + 12, top + 9, 5);
  return g.settings.operation;
}

// The range menu: 0-9, 0-19 or 10-99; sets and returns g.settings.range.
int choose_range(GameRecord& g, int left, int top, Cheer cheer) {
  draw_box(left, top, left + 7, top + 4, 0, 6);
  const int choice = run_menu_table(range_menu_entries, 2, 0, 6);
  constexpr std::int16_t sizes[3] = {10, 20, 100};
  g.settings.range = sizes[choice];
  if (cheer == Cheer::shown) cheer_box(left - 2, 9, left + 9, 11, 6);
  return g.settings.range;
}

// The problems menu: 5, 10, 15 or 20; sets g.settings.problem_count and g.score.problems_left and returns the number.
int choose_problem_count(GameRecord& g, int left, int top, Cheer cheer) {
  draw_box(left, top, left + 12, top + 5, 0, 2);
  const int choice = run_menu_table(problem_count_menu_entries, 2, 0, 2);
  g.settings.problem_count = static_cast<std::int16_t>(5 * (choice + 1));
  g.score.problems_left = g.settings.problem_count;
  if (cheer == Cheer::shown) cheer_box(left, top + 7, left + 12, top + 9, 2);
  return g.settings.problem_count;
}

// The bonus colour menu with a swatch beside each name; sets and returns g.settings.bonus_color.
int choose_bonus_color(GameRecord& g, int left, int top) {
  char saved[12 * 9 * 2];
  gettext(left - 3, top, left + 8, top + 8, saved);
  draw_box(left - 3, top, left + 8, top + 8, 0, 15);
  for (int k = 1; k <= 7; ++k) {
    clear_window(left - 2, top + k, left, top + k, k);
  }
  window(left - 3, top, left + 8, top + 8);
  const int choice = run_menu_table(bonus_color_menu_entries, 5, 0, 15);
  g.settings.bonus_color = static_cast<std::int16_t>(choice + 1);
  if (g.modes.showing_instructions == 1) puttext(left - 3, top, left + 8, top + 8, saved);
  return g.settings.bonus_color;
}

// The tablecloth menu; returns the chosen index for the caller to keep in g.settings.tablecloth.
char choose_tablecloth(GameRecord& g, int left, int top) {
  draw_box(left, top, left + 12, top + 7, 0, 4);
  const int choice = run_menu_table(tablecloth_names, 2, 0, 4);
  if (g.modes.showing_instructions != 1) cheer_box(left, top + 10, left + 12, top + 12, 4);
  return static_cast<char>(choice);
}
