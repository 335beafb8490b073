// SPDX-License-Identifier: GPL-3.0-or-later
// The tutorial screen, its runs and its menus.
#include <cstdint>

#include "game/game.h"
#include "platform/colors.h"
#include "platform/conio.h"
#include "platform/cp437.h"
#include "services/draw.h"
#include "services/keys.h"
#include "services/menu.h"
#include "services/pause.h"
#include "setup/setup.h"
#include "state/nav.h"
#include "state/record.h"
#include "tutor/tutor.h"

using namespace con;
using namespace std::chrono_literals;

namespace {

// What the run's four menus and its card area cover, put back after the cards.
char under_operation[13 * 6 * 2];
char under_range[10 * 6 * 2];
char under_number[13 * 6 * 2];
char under_speed[15 * 6 * 2];
char under_card[12 * 10 * 2];

// What the tutorial's panel tells before a run, under its title.
constexpr PlacedText kTutorIntro[] = {
    {3, 4, "In each problem, the cursor will show "},
    {3, 5, "   you where the next number goes. "},
    {3, 6, "Carries, Borrows, and Place-Holders"},
    {4, 7, "will appear in a different color."},
};

// Fills a one-column strip of the screen in a background colour.
void colour_strip(int col, int top, int bottom, int bg) { clear_window(col, top, col, bottom, bg); }

}  // namespace

// Deals one card of a run and works it: the card at its place, its numbers,
// the demonstration of g.settings.operation.
void deal_demonstration_card(GameRecord& g) {
  lay_tutorial_card(g);
  show_cursor(g);
  draw_card_numbers(g);
  switch (g.settings.operation) {
    case Operation::add:
      demonstrate_addition(g, g.card.first, g.card.second);
      break;
    case Operation::subtract:
      demonstrate_subtraction(g, g.card.first, g.card.second);
      break;
    case Operation::multiply:
      demonstrate_multiplication(g, g.card.first, g.card.second);
      break;
    case Operation::divide:
      demonstrate_division(g, g.card.first, g.card.second);
      break;
    case Operation::none:
      break;
  }
  hide_cursor(g);
}

// The two-entry menu shape of the tutorial and the instruction pages; returns the index chosen.
int run_two_entry_menu(int left, int top, int bg, int text, const char (&table)[2][24]) {
  draw_box(left, top, left + 22, top + 3, bg, text);
  return run_menu_table(table, 2, bg, text);
}

// The run-or-return menu: 2 for "Run Tutorial", 1 for "Return to Main Menu".
int ask_run_tutorial(int left, int top, int bg, int text) {
  return run_two_entry_menu(left, top, bg, text, tutorial_menu_entries) == 0 ? 2 : 1;
}

// The tutorial-or-return menu: the index of the entry chosen.
int ask_tutorial_or_return(int left, int top, int bg, int text) {
  return run_two_entry_menu(left, top, bg, text, last_instruction_page_menu_entries);
}

// The four-operation menu; sets and returns g.settings.operation.
Operation choose_demo_operation(GameRecord& g, int left, int top) {
  draw_box(left, top, left + 12, top + 5, 0, 5);
  g.settings.operation = kOperations[static_cast<std::size_t>(run_menu_table(operation_menu_entries, 2, 0, 5))];
  return g.settings.operation;
}

// The speed menu; sets the step pause g.settings.tutorial_step_100us.
void choose_demo_speed(GameRecord& g, int left, int top) {
  draw_box(left, top, left + 13, top + 4, 0, 5);
  static constexpr std::int16_t steps[3] = {5000, 10000, 20000};
  g.settings.tutorial_step_100us = steps[run_menu_table(tutorial_speed_menu_entries, 2, 0, 5)];
}

// The tutorial screen: table, growing band and panel, title texts and its menu.
void show_tutorial(GameRecord& g) {
  clear_window(1, 1, 80, 25, kBlack);
  g.settings.tablecloth = 0;
  draw_tablecloth(g);
  // The cloth covers rows 1-24; this carries it down to the bottom row.
  movetext(1, 20, 80, 23, 1, 22);

  // A green band grows from the left and a red one from the right.
  char green[5 * 2];
  char red[5 * 2];
  colour_strip(1, 13, 17, 2);
  gettext(1, 13, 1, 17, green);
  colour_strip(80, 13, 17, 4);
  gettext(80, 13, 80, 17, red);
  for (int k = 0; k <= 39; ++k) {
    puttext(k + 1, 13, k + 1, 17, green);
    puttext(80 - k, 13, 80 - k, 17, red);
    pause_answering_keys(g, 50ms);
  }

  // A brown panel opens from the middle.
  char brown[8 * 2];
  colour_strip(40, 12, 19, 6);
  gettext(40, 12, 40, 19, brown);
  for (int k = 0; k <= 20; ++k) {
    puttext(40 - k, 12, 40 - k, 19, brown);
    puttext(40 + k, 12, 40 + k, 19, brown);
    pause_answering_keys(g, 50ms);
  }

  window(20, 12, 60, 19);
  textcolor(kBlack);
  gotoxy(10, 2);
  cprintf("YOUR PRIVATE MATH TUTOR");
  gotoxy(1, 3);
  for (int i = 0; i < 41; ++i) cprintf("┬"_cp);
  write_texts(kTutorIntro);

  if (ask_run_tutorial(29, 21, 6, 0) == 1) go(Screen::main_menu);
  run_tutorials(g);
}

// Tutorial runs: the choices, the cards worked one by one, the screen put back, the menu.
void run_tutorials(GameRecord& g) {
  // Each pass is one run; "Run Tutorial" at its end starts the next pass.
  for (;;) {
    g.settings.lock_on = 0;

    gettext(10, 4, 22, 9, under_operation);
    g.settings.operation = choose_demo_operation(g, 10, 4);
    gettext(60, 4, 69, 9, under_range);
    g.settings.range = static_cast<std::int16_t>(choose_range(g, 60, 4, Cheer::hidden));
    gettext(5, 19, 17, 24, under_number);
    g.settings.problem_count = static_cast<std::int16_t>(choose_problem_count(g, 5, 19, Cheer::hidden));
    g.score.problems_left = g.settings.problem_count;
    gettext(63, 19, 77, 24, under_speed);
    choose_demo_speed(g, 63, 19);
    ask_lock(g, 35, 7, 0, 7);
    gettext(35, 1, 46, 10, under_card);

    while (g.score.problems_left > 0) {
      deal_demonstration_card(g);
      --g.score.problems_left;
    }

    g.score.problems_left = g.settings.problem_count;

    puttext(10, 4, 22, 9, under_operation);
    puttext(60, 4, 69, 9, under_range);
    puttext(5, 19, 17, 24, under_number);
    puttext(35, 1, 46, 10, under_card);
    puttext(63, 19, 77, 24, under_speed);

    if (ask_run_tutorial(29, 21, 6, 0) == 1) go(Screen::main_menu);
  }
}
