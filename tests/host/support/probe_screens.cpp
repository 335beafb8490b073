// SPDX-License-Identifier: GPL-3.0-or-later
// The known screens.
#include "tests/host/support/probe_screens.h"

#include <cstdint>

#include "platform/conio.h"

using namespace con;

namespace probe {
namespace {

// Writes raw cells (control bytes included) with one attribute.
void put_raw(int col, int row, const std::uint8_t* bytes, int n, std::uint8_t attr) {
  std::uint8_t buf[2 * kCols];
  for (int i = 0; i < n; ++i) {
    buf[2 * i] = bytes[i];
    buf[2 * i + 1] = attr;
  }
  puttext(col, row, col + n - 1, row, buf);
}

// Every byte 0-255 as a glyph, 32 to a row, in changing colours.
void draw_cp437() {
  window(1, 1, 80, 25);
  textattr(0x07);
  clrscr();
  for (int b = 0; b < 256; ++b) {
    const auto ch = static_cast<std::uint8_t>(b);
    const auto attr = static_cast<std::uint8_t>(0x10 * (b % 8) + ((b % 8) + 1 + b / 64) % 16);
    put_raw(8 + 2 * (b % 32), 3 + 2 * (b / 32), &ch, 1, attr);
  }
  gotoxy(1, 25);
  setcursortype(0);
}

// Every attribute byte: 16 foregrounds by 8 backgrounds, plain and blinking.
void draw_attributes() {
  window(1, 1, 80, 25);
  textattr(0x00);
  clrscr();
  for (int a = 0; a < 256; ++a) {
    const std::uint8_t text[3] = {static_cast<std::uint8_t>('A' + a % 16), 0xDB, 0xB1};
    const int col = 2 + 5 * (a % 16);
    const int row = 2 + a / 16 + (a >= 128 ? 1 : 0);
    put_raw(col, row, text, 3, static_cast<std::uint8_t>(a));
  }
  setcursortype(1);
  gotoxy(40, 21);
}

// Text in windows through cprintf, with the underline cursor after it.
void draw_text() {
  window(1, 1, 80, 25);
  textbackground(6);
  clrscr();
  window(10, 5, 50, 12);
  textbackground(1);
  textcolor(14);
  clrscr();
  cprintf("Shire Wise %d + %d = %d\r\n", 12, 30, 42);
  textcolor(7);
  cprintf("light grey on blue\r\n");
  textcolor(8);
  cprintf("dark grey on blue");
  window(1, 1, 80, 25);
  const std::uint8_t z = 'Z';
  put_raw(80, 25, &z, 1, 0x4F);  // the very last cell
  gotoxy(33, 9);
  setcursortype(2);
}

// A blinking row and a hidden cursor.
void draw_blink() {
  window(1, 1, 80, 25);
  textattr(0x20);
  clrscr();
  gotoxy(30, 12);
  textcolor(128 + 14);
  textbackground(4);
  cprintf(" FINAL SCORE: %3d ", 95);
  setcursortype(0);
}

}  // namespace

void draw(int n) {
  switch (n) {
    case 0:
      draw_cp437();
      break;
    case 1:
      draw_attributes();
      break;
    case 2:
      draw_text();
      break;
    default:
      draw_blink();
      break;
  }
}

void draw_base() {
  window(1, 1, 80, 25);
  textattr(0x07);
  clrscr();
  std::uint8_t filler[kCols];
  for (auto& b : filler) b = 0xB0;
  for (int row = 2; row <= 22; ++row) put_raw(1, row, filler, kCols, 0x02);
  setcursortype(0);
}

void draw_change(int n) {
  static int round = 0;
  ++round;
  if (n == 0) {
    // A card: a box of 12x9 with a number in it.
    window(30 + round % 3, 8, 41 + round % 3, 16);
    textattr(0x4F);
    clrscr();
    gotoxy(4, 4);
    cprintf("%3d", 10 + round);
    gotoxy(4, 5);
    cprintf("+%2d", round % 10);
    window(1, 1, 80, 25);
  } else if (n == 1) {
    // A scoreboard row.
    gotoxy(1, 24);
    textattr(0x1E);
    cprintf(" Problems %2d  Right %2d  Wrong %2d  Score %4d  Bonus %2d             Round %4d ", round % 20, round % 7,
            round % 5, round * 5, round % 9, round);
  } else {
    // A full screen of new text.
    const auto attr = static_cast<std::uint8_t>(0x10 * (round % 7 + 1) + 15);
    std::uint8_t text[kCols];
    for (int row = 1; row <= kRows; ++row) {
      for (int col = 0; col < kCols; ++col) text[col] = static_cast<std::uint8_t>('A' + (row + col + round) % 26);
      put_raw(1, row, text, kCols, attr);
    }
  }
}

}  // namespace probe
