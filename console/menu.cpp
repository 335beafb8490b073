// The menu runner and the menu tables.
#include "console/menu.h"

#include "console/conio.h"
#include "console/keys.h"
#include "console/nav.h"
#include "game/record.h"

using namespace con;

// Runs a vertical menu by repainting just the highlighted entry, and holds fixed-width text
// tables. A caller draws the entries and fills line[0] to line[hi_entry] first, as q_p does; r_men
// then takes keys through kb(), which leaves them in KeyCode and KeyNum. An ordinary key returns
// the index, while Esc leaves by the exception go() throws.
const char* line[15];

// Each entry fills 11 characters plus the terminator; \xF6 is the division sign in code page 437.
const char menuT[4][12] = {"Add       +", "Subtract  -", "Multiply  x", "Divide    \xF6"};
const char menuS[3][8] = {"0 -  9", "0 - 19", "10--99"};
const char menuB[7][8] = {"Blue   ", "Green  ", "Cyan   ", "Red    ", "Magenta", "Brown  ", "Gray   "};
const char menuP[4][12] = {" 5 Problems", "10 Problems", "15 Problems", "20 Problems"};
const char menuL[2][12] = {"No, Thanks", "Lock Value"};
const char menuQ[2][11] = {" Continue ", "   Quit   "};
const char menuI[3][13] = {"Yes, Please!", "No, Let's Go", "  Quit Now  "};
const char menuFon[5][14] = {" Start  Game ", "  Tutorial   ", "Review Scores", "Speaker's OFF", "Why Write It?"};
// Differs from menuFon only in entry 3, so an index means the same in both.
const char menuFoff[5][14] = {" Start  Game ", "  Tutorial   ", "Review Scores", "Speaker is ON", "Why Write It?"};
const char menuM[4][14] = {" More, more! ", "  Main Menu! ", "  Tutorial!  ", " Whew! Quit! "};
const char menuC[2][24] = {"Continue Instructions", " Return to Main Menu "};
const char menuD[2][24] = {"       Tutorial      ", " Return to Main Menu "};
const char menuE[2][24] = {"     Run Tutorial    ", " Return to Main Menu "};
const char menuDS[3][13] = {"Faster Speed", "Medium Speed", "Slower Speed"};
const char menuD0[5][15] = {"   NONE   ", "ADD 0 -  9", "ADD 0 - 19", "ADD 0 - 99", "All  Above"};
const char menuD1[5][15] = {"   NONE   ", "SUB 0 -  9", "SUB 0 - 19", "SUB 0 - 99", "All  Above"};
const char menuD2[5][15] = {"   NONE   ", "MUL 0 -  9", "MUL 0 - 19", "MUL 0 - 99", "All  Above"};
const char menuD3[5][15] = {"   NONE   ", "DIV 0 -  9", "DIV 0 - 19", "DIV 0 - 99", "All  Above"};
const char chicken_out[2][12] = {"  No    ", "  Yes   "};
const char add_blam[3][15] = {"hallfame.a09", "hallfame.a19", "hallfame.a99"};
const char sub_blam[3][15] = {"hallfame.s09", "hallfame.s19", "hallfame.s99"};
const char mul_blam[3][15] = {"hallfame.m09", "hallfame.m19", "hallfame.m99"};
const char div_blam[3][15] = {"hallfame.d09", "hallfame.d19", "hallfame.d99"};

// Runs a vertical menu and returns the index chosen with an ordinary key.
int r_men(int x, int y, int hi_entry, int bg, int text) {
  int index = 0;
  int row = y;
  textbackground(text);
  textcolor(bg);
  gotoxy(x, y);
  cprintf("%s", line[0]);
  for (;;) {
    kb();
    // Esc is an ordinary key too, so it must be caught before the return below.
    if (KeyCode == 1 && KeyNum == 27) {
      g.demo = 0;
      g.review_flag = 0;
      go(Screen::p_ag);
    }
    if (KeyCode == 1) return index;
    // Takes the highlight off while index and row still name the old entry; other extended keys
    // just get it painted again.
    gotoxy(x, row);
    textbackground(bg);
    textcolor(text);
    cprintf("%s", line[index]);
    // 72 and 80 are the scan codes of Up and Down. With y 2 and hi_entry 1, Up from index 0 wraps
    // to index 1, row 3.
    if (KeyNum == 72) {
      if (index == 0) {
        index = hi_entry;
        row = hi_entry + 2;
      } else {
        --index;
        --row;
      }
    } else if (KeyNum == 80) {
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
    cprintf("%s", line[index]);
  }
}
