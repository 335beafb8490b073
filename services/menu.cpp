// SPDX-License-Identifier: GPL-3.0-or-later
// The menu runner.
#include "services/menu.h"

#include "platform/conio.h"
#include "platform/keywords.h"
#include "state/nav.h"
#include "state/record.h"

using namespace con;

// Waits for one key and sorts it into ordinary or extended.
MenuKey read_menu_key() {
  const std::uint16_t word = bioskey0();
  const char character = static_cast<char>(word & 0xFF);
  if (character != 0) return {word, KeyKind::ordinary, character};
  return {word, KeyKind::extended, static_cast<char>(word >> 8)};
}

// Runs a vertical menu and returns the index chosen with an ordinary key.
int run_menu(const char* const* entries, int x, int y, int last_entry, int bg, int text) {
  int index = 0;
  int row = y;
  textbackground(text);
  textcolor(bg);
  gotoxy(x, y);
  cprintf("%s", entries[0]);
  for (;;) {
    const MenuKey key = read_menu_key();
    if (key.is_char(kw::character(kw::esc))) go(Screen::end_of_game);
    if (key.kind == KeyKind::ordinary) return index;
    gotoxy(x, row);
    textbackground(bg);
    textcolor(text);
    cprintf("%s", entries[index]);
    if (key.code == kw::scan_code(kw::up)) {
      if (index == 0) {
        index = last_entry;
        row = last_entry + 2;
      } else {
        --index;
        --row;
      }
    } else if (key.code == kw::scan_code(kw::down)) {
      if (index == last_entry) {
        index = 0;
        row = 2;
      } else {
        ++index;
        ++row;
      }
    }
    textbackground(text);
    textcolor(bg);
    gotoxy(x, row);
    cprintf("%s", entries[index]);
  }
}
