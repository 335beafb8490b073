// SPDX-License-Identifier: GPL-3.0-or-later
// Key reading and the escape prompt.
#include "services/keys.h"

#include "platform/colors.h"
#include "platform/conio.h"
#include "platform/keywords.h"
#include "services/menu.h"
#include "services/prompt_clock.h"
#include "state/nav.h"
#include "state/record.h"

using namespace con;

// Runs the escape prompt over the screen and, on Continue, puts back what it covered.
void run_escape_prompt(GameRecord& g) {
  const EscapePromptTimer timing;
  text_info info{};
  gettextinfo(&info);
  const int cursor_col = screen().cursor_col;
  const int cursor_row = screen().cursor_row;
  // The screen cells under the prompt: columns 30-50, rows 10-20.
  char under_escape_prompt[21 * 11 * 2];
  gettext(30, 10, 50, 20, under_escape_prompt);
  ask_sure_to_quit(g);
  puttext(30, 10, 50, 20, under_escape_prompt);
  window(info.winleft, info.wintop, info.winright, info.winbottom);
  textattr(info.attribute);
  gotoxy(info.curx, info.cury);
  // A cursor the BIOS service had placed outside the window cannot be reached
  // with gotoxy; put it back where it stood all the same.
  if (screen().cursor_col != cursor_col || screen().cursor_row != cursor_row)
    bios_set_cursor(0, cursor_row - 1, cursor_col - 1);
}

// Reads one key without echo; Esc runs the escape prompt first.
char read_key(GameRecord& g) {
  const char ch = static_cast<char>(getch());
  if (ch != kw::character(kw::esc)) return ch;
  run_escape_prompt(g);
  return kw::character(kw::esc);
}

// The "SURE ?" prompt: Continue returns, Quit goes to the end-of-game screen.
void ask_sure_to_quit(GameRecord& g) {
  const bool cursor_was_on = g.modes.cursor_on == 1;
  if (cursor_was_on) hide_cursor(g);
  window(35, 10, 46, 13);
  textbackground(kBlue);
  textcolor(kWhite);
  clrscr();
  gotoxy(4, 1);
  textcolor(kBlink + kWhite);
  cprintf("SURE ?");
  const int choice = run_menu_table(escape_prompt_entries, 2, 1, 15);
  if (cursor_was_on) show_cursor(g);
  if (choice == 1) {
    g.settings.lock_on = 0;
    go(Screen::end_of_game);
  }
}

// Hides the cursor and remembers it is hidden.
void hide_cursor(GameRecord& g) {
  setcursortype(0);
  g.modes.cursor_on = 0;
}

// Shows the underline cursor and remembers it is shown.
void show_cursor(GameRecord& g) {
  setcursortype(2);
  g.modes.cursor_on = 1;
}
