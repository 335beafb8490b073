// SPDX-License-Identifier: GPL-3.0-or-later
// Block letters nine rows high (ten for f), built from horizontal strokes.
//
// Every stroke is a right half block followed by full blocks, so each one
// starts with a half-width edge in the background colour. Only the strokes
// are written: cells between them keep whatever the screen held.
#include "services/font.h"

#include "platform/conio.h"
#include "platform/cp437.h"

using namespace con;

namespace {

const char* const l2 = "▐█"_cp;
const char* const l3 = "▐██"_cp;
const char* const l5 = "▐████"_cp;
const char* const l6 = "▐█████"_cp;
const char* const l7 = "▐██████"_cp;
const char* const l8 = "▐███████"_cp;
// A two-cell stroke that ends at column 1 of the next row.
const char* const l2nr = "▐█\n\r"_cp;

// Writes one stroke with its first cell at column x, row y of the box.
void at(int x, int y, const char* stroke) {
  gotoxy(x, y);
  cprintf(stroke);
}

// Writes the two-cell stem at column 1 on rows from..to, one row after another
// (for letters wider than the stem, so the stroke's line feed never follows a wrap).
void stem(int from, int to) {
  gotoxy(1, from);
  for (int y = from; y <= to; ++y) cprintf(l2nr);
}

// Writes a two-cell stroke at columns 1 and x of each row from..to.
void pillars(int from, int to, int x) {
  for (int y = from; y <= to; ++y) {
    at(1, y, l2);
    at(x, y, l2);
  }
}

// Writes the strokes of the a.
void glyph_a() {
  at(3, 1, l3);
  at(2, 2, l5);
  pillars(3, 5, 6);
  at(1, 6, l7);
  pillars(7, 9, 6);
}

// Writes the strokes of the e.
void glyph_e() {
  at(1, 1, l7);
  stem(2, 4);
  at(1, 5, l7);
  stem(6, 8);
  at(1, 9, l7);
}

// Writes the strokes of the f (its stem runs on to row 10).
void glyph_f() {
  at(1, 1, l7);
  stem(2, 4);
  at(1, 5, l5);
  stem(6, 9);
  // The tail ends without a line feed: the box may be exactly ten rows tall.
  at(1, 10, l2);
}

// Writes the strokes of the h.
void glyph_h() {
  pillars(1, 5, 6);
  at(1, 6, l7);
  pillars(7, 9, 6);
}

// The i fills its box's width when the box is two columns wide; a stroke that
// ends with a line feed would then wrap and skip a row, so each row is placed.
void glyph_i() {
  for (int y = 1; y <= 9; ++y) at(1, y, l2);
}

// Writes the strokes of the l.
void glyph_l() {
  stem(1, 8);
  at(1, 9, l7);
}

// Writes the strokes of the m.
void glyph_m() {
  pillars(1, 1, 10);
  at(1, 2, l3);
  at(9, 2, l3);
  at(1, 3, l5);
  at(7, 3, l5);
  at(1, 4, l2);
  at(4, 4, l5);
  at(10, 4, l2);
  at(1, 5, l2);
  at(5, 5, l3);
  at(10, 5, l2);
  pillars(6, 9, 10);
}

// Writes the strokes of the r.
void glyph_r() {
  at(1, 1, l6);
  pillars(2, 4, 6);
  at(1, 5, l6);
  pillars(6, 7, 5);
  pillars(8, 9, 6);
}

// Writes the strokes of the s.
void glyph_s() {
  at(2, 1, l5);
  pillars(2, 2, 6);
  stem(3, 4);
  at(1, 5, l7);
  at(6, 6, l2);
  at(6, 7, l2);
  pillars(8, 8, 6);
  at(2, 9, l5);
}

// Writes the strokes of the t.
void glyph_t() {
  at(1, 1, l8);
  for (int y = 2; y <= 9; ++y) at(4, y, l2);
}

// Writes the strokes of the w.
void glyph_w() {
  pillars(1, 4, 10);
  at(1, 5, l2);
  at(5, 5, l3);
  at(10, 5, l2);
  at(1, 6, l2);
  at(4, 6, l5);
  at(10, 6, l2);
  at(1, 7, l5);
  at(7, 7, l5);
  at(1, 8, l3);
  at(9, 8, l3);
  pillars(9, 9, 10);
}

// The drawing routine of a letter, or nullptr for a character the font lacks.
void (*glyph_of(char letter))() {
  switch (letter) {
    case 'a':
      return glyph_a;
    case 'e':
      return glyph_e;
    case 'f':
      return glyph_f;
    case 'h':
      return glyph_h;
    case 'i':
      return glyph_i;
    case 'l':
      return glyph_l;
    case 'm':
      return glyph_m;
    case 'r':
      return glyph_r;
    case 's':
      return glyph_s;
    case 't':
      return glyph_t;
    case 'w':
      return glyph_w;
    default:
      return nullptr;
  }
}

}  // namespace

void draw_letter(char letter, int l, int t, int r, int b, int bg, int fg) {
  void (*const draw)() = glyph_of(letter);
  if (draw == nullptr) return;
  window(l, t, r, b);
  textbackground(bg);
  textcolor(fg);
  draw();
}
