// SPDX-License-Identifier: GPL-3.0-or-later
// The six tablecloths the cards are dealt onto.
#include "game/game.h"
#include "platform/colors.h"
#include "platform/conio.h"
#include "services/draw.h"
#include "state/record.h"

using namespace con;

namespace {

// The attribute byte of a foreground on a background.
int attr_of(int fg, int bg) { return ((bg & 0x07) << 4) | (fg & 0x0F); }

// Writes one cell of the full-screen window.
void put_cell(int col, int row, unsigned char ch, int attr) {
  gotoxy(col, row);
  textattr(attr);
  putch(ch);
}

// A fresh colour 1-6 of the form r mod 7, drawn again while it comes out 0.
int draw_nonzero_7() {
  int c = rnd() % 7;
  while (c == 0) c = rnd() % 7;
  return c;
}

// "Smooth Felt": every cell a medium shade in a new colour on black.
void felt() {
  const int color = (rnd() % 70) % 7 + 1;
  const int attr = attr_of(color, 0);
  for (int row = 1; row <= 24; ++row)
    for (int col = 1; col <= 80; ++col) put_cell(col, row, kMediumShade, attr);
}

// Background and pattern colour of "Draped" and "Corduroy", never the same.
int shade_attr() {
  int bg = rnd() % 7;
  const int fg = rnd() % 6 + 1;
  while (bg == fg) bg = rnd() % 6 + 1;
  return attr_of(fg, bg);
}

// "Draped": each row one shade, in the order light, medium, dark, medium.
void draped() {
  const int attr = shade_attr();
  constexpr unsigned char seq[4] = {kLightShade, kMediumShade, kDarkShade, kMediumShade};
  for (int row = 1; row <= 24; ++row)
    for (int col = 1; col <= 80; ++col) put_cell(col, row, seq[(row - 1) % 4], attr);
}

// "Corduroy": every row the group light, medium, dark, medium twenty times.
void corduroy() {
  const int attr = shade_attr();
  constexpr unsigned char seq[4] = {kLightShade, kMediumShade, kDarkShade, kMediumShade};
  for (int row = 1; row <= 24; ++row)
    for (int col = 1; col <= 80; ++col) put_cell(col, row, seq[(col - 1) % 4], attr);
}

// The two-colour zigzag of "Charleston" and "Light Knit": `up` and `down` are
// the pattern's two characters, drawn on black in colours `first` and `second`.
void zigzag(unsigned char up, unsigned char down, int first, int second) {
  const int attr_a = attr_of(first, kBlack);
  const int attr_b = attr_of(second, kBlack);
  for (int row = 1; row <= 24; ++row) {
    const bool odd = row % 2 == 1;
    // Columns 1-3.
    if (odd) {
      put_cell(1, row, up, attr_a);
      put_cell(2, row, down, attr_a);
      put_cell(3, row, down, attr_b);
    } else {
      put_cell(1, row, up, attr_b);
      put_cell(2, row, up, attr_a);
      put_cell(3, row, down, attr_a);
    }
    // Columns 4-79: nineteen groups of four.
    for (int n = 0; n < 19; ++n) {
      const int col = 4 + 4 * n;
      if (odd) {
        put_cell(col, row, up, attr_a);
        put_cell(col + 1, row, down, attr_a);
        put_cell(col + 2, row, down, attr_b);
        put_cell(col + 3, row, up, attr_b);
      } else {
        put_cell(col, row, down, attr_b);
        put_cell(col + 1, row, up, attr_b);
        put_cell(col + 2, row, up, attr_a);
        put_cell(col + 3, row, down, attr_a);
      }
    }
    put_cell(80, row, down, attr_b);
  }
}

// "Charleston": double-line corners in two colours on black.
void charleston() {
  const int a = draw_nonzero_7();
  int b = rnd() % 7 + 1;
  while (b == a) b = rnd() % 6 + 1;
  zigzag(0xC9, 0xBC, a, b);
}

// "Light Knit": the Charleston zigzag in backslashes and slashes.
void light_knit() {
  const int a = draw_nonzero_7();
  int b = rnd() % 6 + 1;
  while (b == a) b = rnd() % 6 + 1;
  zigzag(0x5C, 0x2F, a, b);
}

// "Wild Weaver": the same patchwork of runs on every row, in four colour pairs.
void wild_weaver() {
  int c[9] = {};
  for (int pair = 0; pair < 4; ++pair) {
    c[2 * pair + 1] = rnd() % 7;
    c[2 * pair + 2] = rnd() % 7;
    while (c[2 * pair + 2] == c[2 * pair + 1]) c[2 * pair + 2] = rnd() % 7;
  }
  // The four runs a row is pieced from.
  static const unsigned char kPatch[] = {kLightShade, kMediumShade, kMediumShade, 0x91,
                                         kLightShade, kLightShade,  0x15,         0};
  static const unsigned char kBar[] = {0xDD, 0xDD, 0};
  static const unsigned char kBand[] = {kMediumShade, kMediumShade, kLightShade, kMediumShade, kLightShade,
                                        0x0E,         kDarkShade,   kDarkShade,  kMediumShade, 0};
  static const unsigned char kEnd[] = {kLightShade, 0x0E, kDarkShade, kDarkShade, kMediumShade, 0x91, kMediumShade, 0};
  // One run: first column, its characters, and its (background, foreground) pair.
  struct Run {
    int col;
    const unsigned char* chars;
    int bg, fg;
  };
  const Run runs[] = {
      {1, kPatch, c[1], c[2]}, {8, kBar, c[3], c[4]},   {10, kBand, c[5], c[6]},  {21, kPatch, c[7], c[8]},
      {28, kBar, c[1], c[2]},  {30, kBand, c[6], c[5]}, {41, kBar, c[3], c[4]},   {43, kPatch, c[2], c[1]},
      {50, kBar, c[8], c[7]},  {52, kBand, c[4], c[3]}, {63, kPatch, c[2], c[1]}, {70, kBar, c[5], c[6]},
      {72, kEnd, c[7], c[8]},
  };
  for (int row = 1; row <= 24; ++row)
    for (const Run& run : runs)
      for (int i = 0; run.chars[i] != 0; ++i) put_cell(run.col + i, row, run.chars[i], attr_of(run.fg, run.bg));
}

}  // namespace

// Draws the tablecloth of g.settings.tablecloth over rows 1-24, leaving row 25 black.
void draw_tablecloth(GameRecord& g) {
  clear_window(1, 1, 80, 25, kBlack);
  switch (g.settings.tablecloth) {
    case 0:
      felt();
      break;
    case 1:
      draped();
      break;
    case 2:
      corduroy();
      break;
    case 3:
      charleston();
      break;
    case 4:
      light_knit();
      break;
    case 5:
      wild_weaver();
      break;
    default:
      break;
  }
}
