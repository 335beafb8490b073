// Key reading and the escape prompt.
#include "services/keys.h"

#include <cstring>

#include "platform/conio.h"
#include "platform/keywords.h"
#include "services/menu.h"
#include "services/prompt_clock.h"
#include "state/nav.h"
#include "state/record.h"

using namespace con;

KeystrokeWord last_key;
char last_key_char;
char last_key_kind;
char last_key_code;
char cursor_is_on;
char under_escape_prompt[510];

// Clears the key state, the cursor switch and the prompt's screen store.
void reset_key_state() {
  last_key.RawCode = 0;
  std::memset(last_key.Code, 0, sizeof last_key.Code);
  last_key_char = 0;
  last_key_kind = 0;
  last_key_code = 0;
  cursor_is_on = 0;
  std::memset(under_escape_prompt, 0, sizeof under_escape_prompt);
}

// Waits for one key and sorts it into ordinary (1) or extended (2).
void read_menu_key() {
  const std::uint16_t word = bioskey0();
  last_key.RawCode = static_cast<std::int16_t>(word);
  last_key.Code[0] = static_cast<char>(word & 0xFF);
  last_key.Code[1] = static_cast<char>(word >> 8);
  last_key_char = last_key.Code[0];
  if (last_key_char != 0) {
    last_key_kind = 1;
    last_key_code = last_key_char;
  } else {
    last_key_kind = 2;
    last_key_code = last_key.Code[1];
  }
}

// Runs the escape prompt over the screen and, on Continue, puts back what it covered.
void run_escape_prompt() {
  const EscapePromptTimer timing;
  text_info info{};
  gettextinfo(&info);
  const int cursor_col = screen().cursor_col;
  const int cursor_row = screen().cursor_row;
  gettext(30, 10, 50, 20, under_escape_prompt);
  ask_sure_to_quit();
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
char read_key() {
  const char ch = static_cast<char>(getch());
  if (ch != kw::character(kw::esc)) return ch;
  run_escape_prompt();
  return kw::character(kw::esc);
}

// The "SURE ?" prompt: Continue returns, Quit goes to the end-of-game screen.
void ask_sure_to_quit() {
  const bool cursor_was_on = cursor_is_on == 1;
  if (cursor_was_on) hide_cursor();
  window(35, 10, 46, 13);
  textbackground(1);
  textcolor(15);
  clrscr();
  gotoxy(4, 1);
  textcolor(143);
  cprintf("SURE ?");
  const int call_it = run_menu_table(escape_prompt_entries, 2, 1, 15);
  if (cursor_was_on) show_cursor();
  if (call_it == 1) {
    g.lock_on = 0;
    leave_for_end_of_game();
  }
}

void leave_for_end_of_game() {
  g.demonstrating = 0;
  g.reviewing_scores = 0;
  go(Screen::end_of_game);
}

// Hides the cursor and remembers it is hidden.
void hide_cursor() {
  setcursortype(0);
  cursor_is_on = 0;
}

// Shows the underline cursor and remembers it is shown.
void show_cursor() {
  setcursortype(2);
  cursor_is_on = 1;
}
