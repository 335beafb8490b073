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

void reset_key_state() {
  Keystroke.RawCode = 0;
  std::memset(Keystroke.Code, 0, sizeof Keystroke.Code);
  TempKey = 0;
  KeyCode = 0;
  KeyNum = 0;
  cursor_flag = 0;
  std::memset(holdtext, 0, sizeof holdtext);
}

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

void escape_prompt_over_screen() {
  text_info info{};
  gettextinfo(&info);
  gettext(30, 10, 50, 20, holdtext);
  q_p();
  puttext(30, 10, 50, 20, holdtext);
  window(info.winleft, info.wintop, info.winright, info.winbottom);
  textattr(info.attribute);
  gotoxy(info.curx, info.cury);
}

char getesc() {
  const char ch = static_cast<char>(getch());
  if (ch != 27) return ch;
  escape_prompt_over_screen();
  return 27;
}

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

void c_o() {
  setcursortype(0);
  cursor_flag = 0;
}

void c_n() {
  setcursortype(2);
  cursor_flag = 1;
}
