// The menu runner and the menu entry table it shows.
#pragma once

#include "platform/conio.h"
#include "state/menu_tables.h"

// Entry i of the menu being run points at menu_entries[i].
extern const char* menu_entries[15];

// Runs the vertical menu whose entries the caller has drawn at column x from
// row y of the current window: Up/Down move a highlight with wrap-around, an
// ordinary key returns the highlighted index, Esc goes to the end-of-game screen.
int run_menu(int x, int y, int hi_entry, int bg, int text);

// Points menu_entries[0..n-1] at the n entries of a table.
template <int N, int W>
void set_menu_entries(const char (&table)[N][W]) {
  for (int i = 0; i < N; ++i) menu_entries[i] = table[i];
}

// Every menu of the program: writes the first `count` entries of a table one
// a row from (x, 2) of the current window in colour `text` on `bg`, points
// menu_entries at them and runs the menu; returns the index chosen.
template <int N, int W>
int run_menu_table(const char (&table)[N][W], int x, int bg, int text, int count = N) {
  con::textbackground(bg);
  con::textcolor(text);
  for (int i = 0; i < count; ++i) {
    con::gotoxy(x, 2 + i);
    con::cprintf("%s", table[i]);
  }
  for (int i = 0; i < count; ++i) menu_entries[i] = table[i];
  return run_menu(x, 2, count - 1, bg, text);
}
