// Key reading and the escape prompt.
#include "console/keys.h"

#include <cstring>

#include "console/conio.h"
#include "console/menu.h"
#include "console/nav.h"
#include "game/record.h"

using namespace con;

KeystrokeWord Keystroke;
char TempKey;
char KeyCode;
char KeyNum;
char cursor_flag;
char holdtext[510];

// Clears the key state, the cursor switch and the prompt's screen store.
void reset_key_state() {
  Keystroke.RawCode = 0;
  std::memset(Keystroke.Code, 0, sizeof Keystroke.Code);
  TempKey = 0;
  KeyCode = 0;
  KeyNum = 0;
  cursor_flag = 0;
  std::memset(holdtext, 0, sizeof holdtext);
}

// Waits for one key and sorts it into ordinary (1) or extended (2).
void kb() {
  const std::uint16_t word = bioskey0();
  Keystroke.RawCode = static_cast<std::int16_t>(word);
  Keystroke.Code[0] = static_cast<char>(word & 0xFF);
  Keystroke.Code[1] = static_cast<char>(word >> 8);
  TempKey = Keystroke.Code[0];
  if (TempKey != 0) {
    KeyCode = 1;
    KeyNum = TempKey;
  } else {
    KeyCode = 2;
    KeyNum = Keystroke.Code[1];
  }
}

// Runs the escape prompt over the screen and, on Continue, puts back what it covered.
void escape_prompt_over_screen() {
  text_info info{};
  gettextinfo(&info);
  const int cursor_col = screen().cursor_col;
  const int cursor_row = screen().cursor_row;
  gettext(30, 10, 50, 20, holdtext);
  q_p();
  puttext(30, 10, 50, 20, holdtext);
  window(info.winleft, info.wintop, info.winright, info.winbottom);
  textattr(info.attribute);
  gotoxy(info.curx, info.cury);
  // A cursor the BIOS service had placed outside the window cannot be reached
  // with gotoxy; put it back where it stood all the same.
  if (screen().cursor_col != cursor_col || screen().cursor_row != cursor_row)
    bios_set_cursor(0, cursor_row - 1, cursor_col - 1);
}

// Reads one key without echo; Esc runs the escape prompt first.
char getesc() {
  const char ch = static_cast<char>(getch());
  if (ch != 27) return ch;
  escape_prompt_over_screen();
  return 27;
}

// The "SURE ?" prompt: Continue returns, Quit goes to the end-of-game screen.
void q_p() {
  const bool cursor_was_on = cursor_flag == 1;
  if (cursor_was_on) c_o();
  window(35, 10, 46, 13);
  textbackground(1);
  textcolor(15);
  clrscr();
  gotoxy(4, 1);
  textcolor(143);
  cprintf("SURE ?");
  textcolor(15);
  gotoxy(2, 2);
  cprintf("%s", menuQ[0]);
  gotoxy(2, 3);
  cprintf("%s", menuQ[1]);
  line[0] = menuQ[0];
  line[1] = menuQ[1];
  const int call_it = r_men(2, 2, 1, 1, 15);
  if (cursor_was_on) c_n();
  if (call_it == 1) {
    g.demo = 0;
    g.lock_flag = 0;
    g.review_flag = 0;
    go(Screen::p_ag);
  }
}

// Hides the cursor and remembers it is hidden.
void c_o() {
  setcursortype(0);
  cursor_flag = 0;
}

// Shows the underline cursor and remembers it is shown.
void c_n() {
  setcursortype(2);
  cursor_flag = 1;
}
