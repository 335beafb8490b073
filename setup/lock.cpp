// SPDX-License-Identifier: GPL-3.0-or-later
// The lock question and the padlock that holds the first number of every problem.
#include "platform/colors.h"
#include "platform/conio.h"
#include "platform/keywords.h"
#include "services/keys.h"
#include "services/menu.h"
#include "services/pause.h"
#include "setup/setup.h"
#include "state/lock_bounds.h"
#include "state/nav.h"
#include "state/record.h"

using namespace con;
using namespace std::chrono_literals;

namespace {

constexpr char kHalf = static_cast<char>(0xDE);  // ▐
constexpr char kFull = static_cast<char>(0xDB);  // █

// Writes a run of padlock cells: one right half block, then `full` full blocks.
void lock_run(int col, int row, int full) {
  gotoxy(col, row);
  putch(static_cast<unsigned char>(kHalf));
  for (int i = 0; i < full; ++i) putch(static_cast<unsigned char>(kFull));
}

// Shows the lock value in yellow on black inside the padlock.
void show_value(int value) {
  textcolor(kYellow);
  textbackground(kBlack);
  gotoxy(6, 8);
  cprintf("%2d", value);
}

}  // namespace

// Asks "Set  Lock?" and, on "Lock Value", runs the padlock; "Weak Ones",
// offered as the box's fourth row, chooses the game the practice log deals.
void ask_lock(GameRecord& g, int left, int top, int bg, int text, LockEntries entries) {
  char saved[12 * 6 * 2];
  gettext(left, top - 1, left + 11, top + 4, saved);
  window(left, top - 1, left + 11, top - 1);
  textbackground(bg);
  textcolor(kRed);
  clrscr();
  gotoxy(2, 1);
  cprintf("Set  Lock?");
  textbackground(bg);
  textcolor(text);
  window(left, top, left + 11, top + 3);
  clrscr();
  const int choice = run_menu_table(lock_menu_entries, 2, bg, text, entries == LockEntries::with_weak_ones ? 3 : 2);
  puttext(left, top - 1, left + 11, top + 4, saved);
  if (choice == 1) set_lock_value(g, left, top - 5);
  if (choice == 2) g.settings.weak_ones = 1;
}

// Draws the open padlock, lets the arrows choose the value, snaps the shackle shut
// and takes the padlock away again.
void set_lock_value(GameRecord& g, int left, int top) {
  g.settings.lock_on = 1;
  char under[13 * 10 * 2];
  gettext(left, top - 1, left + 12, top + 8, under);
  window(left, top, left + 12, top + 8);
  textcolor(kDarkGray);
  textbackground(kLightGray);
  lock_run(3, 1, 7);
  lock_run(2, 2, 1);
  lock_run(10, 2, 1);
  lock_run(2, 3, 1);
  lock_run(10, 3, 1);
  lock_run(10, 4, 1);
  for (int row = 5; row <= 9; ++row) lock_run(1, row, 11);
  char strip[13 * 4 * 2];
  gettext(left, top - 1, left + 12, top + 2, strip);
  gotoxy(5, 6);
  cprintf("YALL");
  int value = lock_start(g.settings.range);
  show_value(value);
  for (;;) {
    const MenuKey key = read_menu_key();
    // Leaves as Esc in a menu does.
    if (key.is_char(kw::character(kw::esc))) go(Screen::end_of_game);
    if (key.kind == KeyKind::ordinary) break;
    if (key.code == kw::scan_code(kw::up)) {
      if (lock_can_raise(g.settings.range, value)) ++value;
    } else if (key.code == kw::scan_code(kw::down)) {
      if (lock_can_lower(g.settings.operation, g.settings.range, value)) --value;
    }
    show_value(value);
  }
  g.settings.lock_value = static_cast<std::int16_t>(value);
  puttext(left, top, left + 12, top + 3, strip);
  pause_answering_keys(g, 600ms);
  puttext(left, top - 1, left + 12, top + 8, under);
}
