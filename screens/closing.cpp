// The closing screen: five panels grow one after another on a shaded blue
// background, with how the program is shared, where to learn more, a thank-you
// with the edition's name, and a pointer to the tutorial.
#include <cstring>

#include "platform/conio.h"
#include "screens/screens.h"
#include "services/draw.h"
#include "services/keys.h"
#include "services/pause.h"

using namespace con;
using namespace std::chrono_literals;

namespace {

// Grows a panel over rows top..bottom, from columns left..right outwards by
// one column a side per step, clearing it in the current colours each step.
void grow(GameRecord& g, int left, int right, int top, int bottom, int steps) {
  for (int k = 0; k < steps; ++k) {
    window(left - k, top, right + k, bottom);
    clrscr();
    pause_answering_keys(g, 20ms);
  }
}

// Writes a line at (x, y) of the current window.
void put(int x, int y, const char* text) {
  gotoxy(x, y);
  cprintf("%s", text);
}

}  // namespace

// Draws the background: blue, rows 2-23 of light grey shade 177.
void draw_closing_background(GameRecord& g) {
  window(1, 1, 80, 25);
  textbackground(0);
  clrscr();
  hide_cursor(g);
  window(1, 1, 80, 25);
  textbackground(1);
  textcolor(7);
  clrscr();
  fill_rows(177, 2, 23);
}

// Shows the closing screen and waits for any key (Esc included, not echoed).
void show_closing(GameRecord& g) {
  draw_closing_background(g);

  textbackground(2);
  textcolor(0);
  grow(g, 27, 27, 2, 8, 26);
  put(4, 2, "SHIRE WISE (TM) is free.  Try it, enjoy it,");
  put(4, 3, "and pass copies on to your friends,");
  put(2, 4, "co-workers, teachers, neighbours and clubs;");
  put(4, 5, "put it in libraries and on download sites.");

  textbackground(4);
  textcolor(0);
  grow(g, 40, 40, 8, 14, 33);
  put(2, 2, "No fee is asked for SHIRE WISE (TM): it is made for children.");
  put(2, 3, "Your ideas and fixes (see README.md) shape the next edition.");
  put(2, 4, "Please copy it and share it:");
  textcolor(128);
  put(40, 4, "Pass it on today!");

  textbackground(5);
  textcolor(0);
  grow(g, 51, 51, 13, 23, 29);
  put(2, 2, "For full details, read the file README.md.");
  put(2, 4, "Questions, ideas and fixes:");
  put(2, 5, "see README.md, which tells");
  put(2, 6, "where to write and how to");
  put(2, 7, "take part.");
  put(2, 8, "SHIRE WISE (TM) is free of charge.  If anyone asked you");
  put(2, 9, "for money for it, that money did not reach its makers:");
  put(2, 10, "every copy is given away freely.");

  textbackground(3);
  textcolor(0);
  grow(g, 67, 67, 3, 6, 13);
  put(4, 2, " Thanks for Trying:");
  put(4, 3, "   'Bright Stars'");

  textbackground(3);
  textcolor(128);
  grow(g, 11, 12, 14, 23, 10);
  put(3, 2, "This edition is");
  put(3, 3, "free to share.");
  put(3, 4, "For more math");
  put(3, 5, "challenges, try");
  put(3, 6, "multiplying and");
  put(3, 7, "dividing in the");
  put(3, 8, "SHIRE WISE (TM)");
  put(3, 9, "   Tutorial!");

  getch();
}
