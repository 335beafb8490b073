// SPDX-License-Identifier: GPL-3.0-or-later
// Small drawing steps that many screens share.
#include "services/draw.h"

#include <cstring>

#include "platform/colors.h"
#include "platform/conio.h"
#include "state/record.h"

using namespace con;

void draw_box(int l, int t, int r, int b, int bg, int text) {
  window(l, t, r, b);
  textbackground(bg);
  textcolor(text);
  clrscr();
}

// The window stays open afterwards, so later gotoxy calls count from (l, t).
void clear_window(int l, int t, int r, int b, int bg) {
  window(l, t, r, b);
  textbackground(bg);
  clrscr();
}

void draw_shadow(int l, int t, int r, int b) { clear_window(l, t, r, b, kBlack); }

void write_texts(std::span<const PlacedText> texts) {
  for (const PlacedText& t : texts) {
    gotoxy(t.col, t.row);
    // Going through %s keeps a percent sign in the text literal.
    cprintf("%s", t.text);
  }
}

// Keep `to` above the window's bottom row: in an 80-column window the 80th character wraps, which
// scrolls on the last row.
void fill_rows(unsigned char shade, int from, int to) {
  char filler[81];
  std::memset(filler, shade, 80);
  filler[80] = 0;
  for (int row = from; row <= to; ++row) {
    gotoxy(1, row);
    cprintf("%s", filler);
  }
}

void cover_rect(int l, int t, int r, int b, unsigned char ch, int attr) {
  unsigned char cells[kCols * kRows * 2];
  // Both corners count: (10, 7)-(20, 9) gives 11 * 3 = 33 cells, or 66 bytes. More cells than the
  // screen has would overrun the buffer.
  const int count = (r - l + 1) * (b - t + 1);
  if (count <= 0 || count > kCols * kRows) return;
  for (int i = 0; i < count; ++i) {
    cells[2 * i] = ch;
    cells[2 * i + 1] = static_cast<unsigned char>(attr);
  }
  puttext(l, t, r, b, cells);
}

void play_tone(GameRecord& g, unsigned hz) {
  // Read at each call, so a menu change applies from the next tone.
  if (g.settings.speaker_on == 1) sound(hz);
}

void stop_tone(GameRecord& g) {
  if (g.settings.speaker_on == 1) nosound();
}
