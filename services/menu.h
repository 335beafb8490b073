// SPDX-License-Identifier: GPL-3.0-or-later
// The menu runner and the key reading it rests on.
#pragma once

#include <cstdint>

#include "platform/conio.h"
#include "state/menu_tables.h"
#include "state/record.h"

// What a menu makes of a key: an ordinary key (a character) or an extended
// one (arrows, function keys ...), which has no character but a scan code.
enum class KeyKind : std::uint8_t { ordinary = 1, extended = 2 };

// One key read for a menu.
struct MenuKey {
  std::uint16_t word = 0;  // the BIOS key word: scan code high, character low
  KeyKind kind = KeyKind::ordinary;
  char code = 0;  // the character of an ordinary key, the scan code of an extended one

  // Whether this is the ordinary key with character c.
  bool is_char(char c) const { return kind == KeyKind::ordinary && code == c; }
};

// Waits for one key and sorts it into ordinary or extended.
MenuKey read_menu_key();

// Runs the vertical menu whose entries the caller has drawn at column x from
// row y of the current window; entries[i] is the text of entry i, 0..last_entry.
// Up/Down move a highlight with wrap-around, an ordinary key returns the
// highlighted index, Esc goes to the end-of-game screen.
int run_menu(const char* const* entries, int x, int y, int last_entry, int bg, int text);

// Every menu of the program: writes the first `count` entries of a table one
// a row from (x, 2) of the current window in colour `text` on `bg` and runs
// the menu over them; returns the index chosen.
template <int N, int W>
int run_menu_table(const char (&table)[N][W], int x, int bg, int text, int count = N) {
  con::textbackground(bg);
  con::textcolor(text);
  for (int i = 0; i < count; ++i) {
    con::gotoxy(x, 2 + i);
    con::cprintf("%s", table[i]);
  }
  const char* entries[N];
  for (int i = 0; i < N; ++i) entries[i] = table[i];
  return run_menu(entries, x, 2, count - 1, bg, text);
}
