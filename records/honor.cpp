// SPDX-License-Identifier: GPL-3.0-or-later
// The honor roll: the animated hall-of-fame screen with name entry, and the
// table drawing it shares with the score review.
#include <cstring>

#include "platform/colors.h"
#include "platform/conio.h"
#include "records/records.h"
#include "services/draw.h"
#include "services/editor.h"
#include "services/keys.h"
#include "services/pause.h"
#include "state/record.h"

using namespace con;
using namespace std::chrono_literals;

namespace {

// Headings of the twelve tables, by title number.
const char* const headings[12] = {
    "      ADDITION - up to 9",    "      ADDITION--up to 19",    "      ADDITION--10 to 99",
    "    SUBTRACTION -- up to 9",  "    SUBTRACTION - up to 19",  "    SUBTRACTION - 10 to 99",
    "   MULTIPLICATION - up to 9", "   MULTIPLICATION--up to 19", "   MULTIPLICATION--10 to 99",
    "      DIVISION - up to 9",    "      DIVISION--up to 19",    "      DIVISION--10 to 99",
};

// One table row is "  %13s  %2d/%2d  %3d" with name, right answers, problems
// and points; the name is written by hand (print_place), the rest with this.
constexpr const char* kCountsFormat = "  %2d/%2d  %3d";

// A block-letter rectangle of the word FAME.
struct Rect {
  int l, t, r, b;
};

// F, M, A and E, in the order they are redrawn.
constexpr Rect kFame[18] = {
    {5, 3, 11, 11},   {12, 3, 21, 4},   {12, 7, 19, 8},                                      // F
    {60, 3, 63, 11},  {73, 3, 76, 11},  {64, 5, 72, 6},   {67, 7, 69, 9},   {66, 5, 70, 8},  // M
    {64, 4, 65, 5},   {71, 4, 72, 5},                                                        //
    {5, 13, 10, 23},  {16, 13, 21, 23}, {11, 13, 16, 14}, {11, 18, 16, 19},                  // A
    {60, 13, 65, 23}, {65, 13, 76, 14}, {65, 18, 74, 19}, {65, 22, 76, 23},                  // E
};

// The heading of a title number (an unknown number gives an empty heading).
const char* heading(int title) { return title >= 0 && title < 12 ? headings[title] : ""; }

// Writes one byte of a name as its glyph. putch would act on bell, backspace,
// line feed and carriage return, which a damaged file may hold in a name; such
// a byte takes a cell as a blank does (stepping, wrapping and scrolling alike)
// and its glyph is then put into that cell.
void put_glyph(unsigned char ch) {
  if (ch != 7 && ch != 8 && ch != 10 && ch != 13) {
    putch(ch);
    return;
  }
  text_info before;
  gettextinfo(&before);
  const int col = before.winleft + before.curx - 1;
  int row = before.wintop + before.cury - 1;
  putch(' ');
  if (wherex() == 1 && wherey() == before.cury) {  // the window scrolled up under the cell
    if (row == before.wintop) return;
    --row;
  }
  const unsigned char cell[2] = {ch, before.attribute};
  puttext(col, row, col, row, cell);
}

// Prints the row of place `place` at the cursor: the row format, with the name
// right-aligned in 13 columns and every byte of it shown as its glyph. A row
// longer than its window (a damaged file's long name or large numbers) wraps
// and scrolls its one-row window as any output does; nothing else moves.
void print_place(const FameTable& table, int place) {
  const char* text = table.names[place];
  const int length = static_cast<int>(strnlen(text, sizeof table.names[place] - 1));
  cprintf("  ");
  for (int pad = length; pad < 13; ++pad) putch(' ');
  for (int i = 0; i < length; ++i) put_glyph(static_cast<unsigned char>(text[i]));
  cprintf(kCountsFormat, table.rights[place], table.problems[place], table.points[place]);
}

}  // namespace

// Draws one table: heading, ten places and (on the honor roll) the footer.
void draw_fame_table(GameRecord& g, int l, int t, int r, int b, int title, FameForm form) {
  const bool review = form == FameForm::review;
  if (!review) {
    window(l, t, r, b);
    textbackground(kLightGray);
    textcolor(kRed);
    clrscr();
    gotoxy(1, 1);
    cprintf("%s", heading(title));
  }
  for (int k = 0; k <= 10; ++k) {
    if (!review && k == g.fame.new_place + 1) {
      textbackground(kCyan);
      textcolor(kBlink + kRed);
    } else {
      textbackground(kLightGray);
      textcolor(kBlue);
    }
    window(l, t + k + 1, r, b + k + 1);
    clrscr();
    if (k >= 1) print_place(g.fame, k - 1);
    pause_answering_keys(g, 50ms);
  }
  if (!review) {
    window(l, t + 12, r, b + 12);
    clrscr();
    textcolor(kMagenta);
    gotoxy(6, 1);
    cprintf("# Right / # Problems");
    return;
  }
  clear_window(l, t + 1, r, b + 1, kLightGray);
  textcolor(kRed);
  gotoxy(1, 1);
  cprintf("%s", heading(title));
}

// Shows the honor roll for table `title` and takes the player's name into
// place g.fame.new_place.
void show_honor_roll(GameRecord& g, int title) {
  clear_window(1, 1, 80, 25, kBlack);

  for (int k = 0; k <= 24; ++k) {
    const int row = 25 - k;
    textbackground(k % 6 + 2);
    window(3, row, 23, row);
    clrscr();
    window(58, row, 78, row);
    clrscr();
    pause_answering_keys(g, 70ms);
  }

  textbackground(kBlue);
  for (int k = 0; k <= 9; ++k) {
    window(13 - k, 1, 13 + k, 25);
    clrscr();
    window(68 - k, 1, 68 + k, 25);
    clrscr();
    pause_answering_keys(g, 70ms);
  }

  window(32, 1, 49, 25);
  textbackground(kMagenta);
  textcolor(kBlack);
  clrscr();
  gotoxy(4, 2);
  cprintf("HONOR * ROLL");

  draw_fame_table(g, 26, 4, 55, 4, title, FameForm::honor_roll);

  window(30, 19, 51, 23);
  textbackground(kMagenta);
  textcolor(kBlink);
  gotoxy(7, 2);
  cprintf("YOUR NAME:");

  setcursortype(1);
  window(1, 1, 80, 25);
  textcolor(kBlack);
  char typed_name[22] = {};
  read_line(typed_name, 12, 34, 21, 0);

  char* const slot = g.fame.names[g.fame.new_place];
  int n = 0;
  for (; n < 20 && typed_name[n] != 0; ++n) slot[n] = typed_name[n];
  for (; n < 21; ++n) slot[n] = 0;
}

// The name just entered celebrated: CONGRATULATIONS!, its row again and FAME
// flashing, then a key.
void celebrate_honor_entry(GameRecord& g) {
  hide_cursor(g);

  clear_window(30, 19, 51, 23, kRed);
  textcolor(kBlink + kYellow);
  gotoxy(4, 3);
  cprintf("CONGRATULATIONS!");

  window(26, g.fame.new_place + 6, 55, g.fame.new_place + 6);
  textbackground(kCyan);
  textcolor(kBlink + kRed);
  gotoxy(1, 1);
  print_place(g.fame, g.fame.new_place);

  for (int k = 0; k <= 29; ++k) {
    textbackground(k % 2 == 0 ? 5 : 2);
    for (const Rect& rect : kFame) {
      window(rect.l, rect.t, rect.r, rect.b);
      clrscr();
    }
    pause_answering_keys(g, 70ms);
  }

  read_key(g);
}
