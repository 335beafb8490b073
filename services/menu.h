// The menu runner and the menu entry table it shows.
#pragma once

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
