// The menu runner.
#include "services/menu.h"

#include "platform/conio.h"
#include "platform/keywords.h"
#include "services/keys.h"
#include "state/nav.h"
#include "state/record.h"

using namespace con;

const char* menu_entries[15];

// Runs a vertical menu and returns the index chosen with an ordinary key.
int run_menu(int x, int y, int hi_entry, int bg, int text) {
  int index = 0;
  int row = y;
  textbackground(text);
  textcolor(bg);
  gotoxy(x, y);
  cprintf("%s", menu_entries[0]);
  for (;;) {
    read_menu_key();
    if (last_key_kind == 1 && last_key_code == kw::character(kw::esc)) leave_for_end_of_game();
    if (last_key_kind == 1) return index;
    gotoxy(x, row);
    textbackground(bg);
    textcolor(text);
    cprintf("%s", menu_entries[index]);
    if (last_key_code == kw::scan_code(kw::up)) {
      if (index == 0) {
        index = hi_entry;
        row = hi_entry + 2;
      } else {
        --index;
        --row;
      }
    } else if (last_key_code == kw::scan_code(kw::down)) {
      if (index == hi_entry) {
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
    cprintf("%s", menu_entries[index]);
  }
}
