// The set-up panel before every game and its option menus.
#include "platform/conio.h"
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
  window(left, top, right, bottom);
  textbackground(0);
  clrscr();
  gotoxy(2, 2);
  textcolor(text + 128);
  cprintf("%s", cheers[(rnd() % 90) % 10]);
}

}  // namespace

// The whole set-up panel: the five option menus and the lock question, then one more key.
void run_setup_panel() {
  draw_panel_background();
  g.lock_on = 0;
  g.operation = choose_operation(11, 3);
  g.range = static_cast<std::int16_t>(choose_range(59, 3));
  hide_cursor();
  g.problem_count = static_cast<std::int16_t>(choose_problem_count(11, 14));
  g.bonus_color = static_cast<std::int16_t>(choose_bonus_color(60, 15));
  ask_lock(34, 20, 0, 7);
  g.tablecloth = choose_tablecloth(34, 3);
  read_key();
}

// Draws the shaded background of the set-up panel, or of the score review.
void draw_panel_background() {
  window(1, 1, 80, 25);
  if (g.reviewing_scores == 0) {
    textbackground(4);
    textcolor(7);
    clrscr();
    fill_rows(0xB1, 2, 24);
    return;
  }
  g.backdrop_color = 0;
  g.backdrop_color = static_cast<std::int16_t>((rnd() % 70) % 7 + 1);
  textbackground(g.backdrop_color);
  clrscr();
  textbackground(0);
  textcolor(g.backdrop_color);
  fill_rows(0xB1, 2, 24);
}

// The operation menu: addition or subtraction; sets and returns g.operation.
char choose_operation(int left, int top) {
  draw_box(left, top, left + 12, top + 3, 0, 5);
  const int call_it = run_menu_table(operation_menu_entries, 2, 0, 5, 2);
  g.operation = call_it == 0 ? '+' : '-';
  if (g.demonstrating != 1) cheer_box(left, top + 7, left + 12, top + 9, 5);
  return g.operation;
}

// The range menu: 0-9, 0-19 or 10-99; sets and returns g.range.
int choose_range(int left, int top) {
  draw_box(left, top, left + 7, top + 4, 0, 6);
  const int call_it = run_menu_table(range_menu_entries, 2, 0, 6);
  constexpr std::int16_t sizes[3] = {10, 20, 100};
  g.range = sizes[call_it];
  if (g.demonstrating != 1) cheer_box(left - 2, 9, left + 9, 11, 6);
  return g.range;
}

// The problems menu: 5, 10, 15 or 20; sets g.problem_count and g.problems_left and returns the number.
int choose_problem_count(int left, int top) {
  draw_box(left, top, left + 12, top + 5, 0, 2);
  const int call_it = run_menu_table(problem_count_menu_entries, 2, 0, 2);
  g.problem_count = static_cast<std::int16_t>(5 * (call_it + 1));
  g.problems_left = g.problem_count;
  if (g.demonstrating != 1) cheer_box(left, top + 7, left + 12, top + 9, 2);
  return g.problem_count;
}

// The bonus colour menu with a swatch beside each name; sets and returns g.bonus_color.
int choose_bonus_color(int left, int top) {
  char saved[12 * 9 * 2];
  gettext(left - 3, top, left + 8, top + 8, saved);
  draw_box(left - 3, top, left + 8, top + 8, 0, 15);
  for (int k = 1; k <= 7; ++k) {
    window(left - 2, top + k, left, top + k);
    textbackground(k);
    clrscr();
  }
  window(left - 3, top, left + 8, top + 8);
  const int call_it = run_menu_table(bonus_color_menu_entries, 5, 0, 15);
  g.bonus_color = static_cast<std::int16_t>(call_it + 1);
  if (g.showing_instructions == 1) puttext(left - 3, top, left + 8, top + 8, saved);
  return g.bonus_color;
}

// The tablecloth menu; returns the chosen index for the caller to keep in g.tablecloth.
char choose_tablecloth(int left, int top) {
  draw_box(left, top, left + 12, top + 7, 0, 4);
  const int call_it = run_menu_table(tablecloth_names, 2, 0, 4);
  if (g.showing_instructions != 1) cheer_box(left, top + 10, left + 12, top + 12, 4);
  return static_cast<char>(call_it);
}
