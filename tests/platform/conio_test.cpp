// SPDX-License-Identifier: GPL-3.0-or-later
// The screen model and conio services: windows, output, rectangles.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/conio.h"
#include "platform/cp437.h"
#include "tests/support/fixture.h"

using namespace con;
using host::attr_at;
using host::char_at;
using host::row_text;

namespace {

// Drives the screen model through its conio calls and checks the cells, attributes and cursor that
// result. Tests usually set a window first, then an attribute and a position, then print, because
// each later call works within what the earlier ones set. gotoxy, wherex and wherey count from the
// window's corner, while row_text, attr_at, char_at and the rectangle copies take screen
// coordinates from 1. Tests that set no attribute rely on the fixture starting at 0x07 on a blank
// screen.
class ConioTest : public test::ProgramTest {};

TEST_F(ConioTest, RefusedWindowKeepsThePreviousOne) {
  window(10, 5, 20, 8);
  // Each entry breaks one rule: left 0, top 0, right 81, bottom 26, left past right, top past
  // bottom.
  const struct {
    int l, t, r, b;
  } bad[] = {{0, 1, 10, 10}, {1, 0, 10, 10}, {1, 1, 81, 10}, {1, 1, 10, 26}, {20, 5, 10, 8}, {10, 8, 20, 5}};
  for (const auto& w : bad) {
    window(w.l, w.t, w.r, w.b);
    text_info info{};
    gettextinfo(&info);
    EXPECT_EQ(info.winleft, 10);
    EXPECT_EQ(info.wintop, 5);
    EXPECT_EQ(info.winright, 20);
    EXPECT_EQ(info.winbottom, 8);
  }
}

TEST_F(ConioTest, GotoxyIsWindowRelativeAndIgnoresOutsidePositions) {
  window(10, 5, 20, 8);
  gotoxy(3, 2);
  // Column 10 + 3 - 1 = 12 and row 5 + 2 - 1 = 6.
  EXPECT_EQ(screen().cursor_col, 12);
  EXPECT_EQ(screen().cursor_row, 6);
  gotoxy(12, 1);  // beyond the right edge
  gotoxy(1, 5);   // below the bottom
  gotoxy(0, 1);
  // A refused position is dropped whole: gotoxy(12, 1) had a usable row, yet the cursor stays on
  // row 2.
  EXPECT_EQ(wherex(), 3);
  EXPECT_EQ(wherey(), 2);
}

TEST_F(ConioTest, OutputWrapsAtTheRightEdgeAndScrollsAtTheBottom) {
  window(1, 1, 80, 25);
  textbackground(1);
  // Paints the whole screen 0x17 first, so a stray write at column 9 would show in the attribute
  // as well as the character.
  clrscr();
  window(10, 5, 13, 6);  // 4 columns, 2 rows
  textattr(0x1F);
  cprintf("abcdefgh");  // fills both rows; the cursor wraps to row 3, which scrolls
  // The "h" in the last cell wraps at once, so "efgh" has already moved up from row 6 before
  // anything else is printed.
  EXPECT_EQ(row_text(5, 10, 13), "efgh");
  EXPECT_EQ(row_text(6, 10, 13), "    ");
  EXPECT_EQ(attr_at(10, 6), 0x1F);
  EXPECT_EQ(wherex(), 1);
  EXPECT_EQ(wherey(), 2);
  EXPECT_EQ(row_text(5, 9, 9), " ");  // outside the window untouched
  EXPECT_EQ(attr_at(9, 5), 0x17);
}

TEST_F(ConioTest, CarriageReturnLineFeedAndBackspace) {
  window(5, 5, 20, 10);
  // The carriage return puts X over the "a". Backspace only moves the cursor, so Z then replaces Y
  // in column 2.
  cprintf("abc\rX\nY\bZ");
  EXPECT_EQ(row_text(5, 5, 8), "Xbc ");
  // \n moves down in the same column: after "X" the cursor was at column 2.
  EXPECT_EQ(row_text(6, 5, 8), " Z  ");
  cprintf("\r\b\b");  // backspace stops at the window's left edge
  EXPECT_EQ(wherex(), 1);
}

TEST_F(ConioTest, ConversionsAndFieldWidths) {
  window(1, 1, 80, 25);
  cprintf("[%d|%2d|%3d|%4d|%s|%2s|%13s|%c|%%]", -10, 5, 42, 85, "ab", "7", "Tom", 'x');
  // The text takes 41 columns. The four blanks after it show that no conversion wrote more than
  // its share.
  EXPECT_EQ(row_text(1, 1, 45), "[-10| 5| 42|  85|ab| 7|          Tom|x|%]    ");
}

TEST_F(ConioTest, ControlGlyphsAreWrittenAsGlyphs) {
  window(1, 1, 80, 25);
  // Only some codes act as controls in output. 0x0E and 0x15 lie below the space character too,
  // but must land in cells and advance the cursor.
  cprintf("\x0E\x15\x91");
  EXPECT_EQ(char_at(1, 1), 0x0E);
  EXPECT_EQ(char_at(2, 1), 0x15);
  EXPECT_EQ(char_at(3, 1), 0x91);
}

TEST_F(ConioTest, TextcolorKeepsBackgroundAndSetsBlink) {
  textattr(0x47);
  // 142 is 0x8E, the blink bit plus colour 14. Background 4 stays, giving 0x40 | 0x8E = 0xCE.
  textcolor(128 + 14);
  text_info info{};
  gettextinfo(&info);
  EXPECT_EQ(info.attribute, 0xCE);
  // 9 is cut to its low three bits, 1, and must not spill into the blink bit: 0xCE becomes 0x9E.
  textbackground(9);  // backgrounds are 0-7
  gettextinfo(&info);
  EXPECT_EQ(info.attribute, 0x9E);
}

TEST_F(ConioTest, ClrscrFillsTheWindowInTheCurrentAttribute) {
  window(3, 3, 5, 4);
  textattr(0x2E);
  cprintf("xx");
  clrscr();
  EXPECT_EQ(row_text(3, 3, 5), "   ");
  EXPECT_EQ(attr_at(5, 4), 0x2E);
  // Column 6 is just outside the window, so it keeps the starting attribute.
  EXPECT_EQ(attr_at(6, 4), 0x07);
  EXPECT_EQ(wherex(), 1);
  EXPECT_EQ(wherey(), 1);
}

TEST_F(ConioTest, GettextPuttextRoundTrip) {
  window(1, 1, 80, 25);
  gotoxy(10, 10);
  textattr(0x34);
  cprintf("hello");
  // Two bytes a cell, the character and then its attribute, for 5 columns by 2 rows, stored row by
  // row.
  unsigned char buf[2 * 5 * 2];
  ASSERT_EQ(gettext(10, 10, 14, 11, buf), 1);
  EXPECT_EQ(buf[0], 'h');
  EXPECT_EQ(buf[1], 0x34);
  ASSERT_EQ(puttext(60, 20, 64, 21, buf), 1);
  EXPECT_EQ(row_text(20, 60, 64), "hello");
  EXPECT_EQ(attr_at(64, 20), 0x34);
  EXPECT_EQ(gettext(78, 1, 81, 1, buf), 0);
  EXPECT_EQ(puttext(0, 1, 2, 1, buf), 0);
}

TEST_F(ConioTest, MovetextHandlesOverlap) {
  window(1, 1, 80, 25);
  gotoxy(1, 1);
  cprintf("0123456789");
  // Copying cell by cell from the left would read columns already overwritten and give
  // "0101010101".
  ASSERT_EQ(movetext(1, 1, 8, 1, 3, 1), 1);  // right, overlapping
  EXPECT_EQ(row_text(1, 1, 10), "0101234567");
  gotoxy(1, 2);
  cprintf("abcdefghij");
  // The opposite case: here a copy from the right would read overwritten cells, so no single fixed
  // direction serves both moves.
  ASSERT_EQ(movetext(3, 2, 10, 2, 1, 2), 1);  // left, overlapping
  EXPECT_EQ(row_text(2, 1, 10), "cdefghijij");
  // Rows down, overlapping.
  gotoxy(1, 20);
  cprintf("r20");
  gotoxy(1, 21);
  cprintf("r21");
  // Source rows 22 and 23 are also the first target rows, so rows 20 and 21 must not overwrite
  // them before they are copied down.
  ASSERT_EQ(movetext(1, 20, 80, 23, 1, 22), 1);
  EXPECT_EQ(row_text(22, 1, 3), "r20");
  EXPECT_EQ(row_text(23, 1, 3), "r21");
  EXPECT_EQ(movetext(1, 20, 80, 23, 1, 23), 0);  // target off the screen
}

TEST_F(ConioTest, CursorShapes) {
  setcursortype(0);
  EXPECT_EQ(screen().cursor, CursorShape::hidden);
  setcursortype(1);
  EXPECT_EQ(screen().cursor, CursorShape::block);
  setcursortype(2);
  EXPECT_EQ(screen().cursor, CursorShape::underline);
}

TEST_F(ConioTest, Cp437LiteralsConvertAtCompileTime) {
  // constexpr makes a failed conversion a build error. Each symbol outside ASCII takes several
  // bytes in UTF-8 but must become a single byte here.
  constexpr const char* s = "Divide    ÷ ░▒█▐▄▀│┬─┌↑↓"_cp;
  const unsigned char expect[] = {'D',  'i',  'v',  'i',  'd',  'e',  ' ',  ' ',  ' ',  ' ',  0xF6, ' ', 0xB0,
                                  0xB1, 0xDB, 0xDE, 0xDC, 0xDF, 0xB3, 0xC2, 0xC4, 0xDA, 0x18, 0x19, 0};
  // The cast matters where char is signed: 0xF6 would otherwise compare as a negative number. The
  // last entry checks the terminating zero.
  for (std::size_t i = 0; i < sizeof expect; ++i) EXPECT_EQ(static_cast<unsigned char>(s[i]), expect[i]) << i;
}

// Fills the screen with a pattern where every cell is different.
void pattern_screen() {
  // The full window makes gotoxy take screen coordinates. It stays in force afterwards, with the
  // attribute at 0xE0 from the last cell, so callers set their own.
  window(1, 1, 80, 25);
  for (int row = 1; row <= kRows; ++row)
    for (int col = 1; col <= kCols; ++col) {
      gotoxy(col, row);
      textattr((row * 16 + col) & 0xFF);
      // The bottom right cell is skipped because writing it would wrap the cursor and scroll the
      // whole pattern up a row.
      if (row < kRows || col < kCols) putch('A' + (row * 3 + col) % 26);
    }
}

TEST_F(ConioTest, OutputNeverLeavesTheWindow) {
  pattern_screen();
  unsigned char before[kRows * kCols * 2];
  gettext(1, 1, 80, 25, before);
  window(30, 10, 39, 13);  // 10 x 4
  textattr(0x4F);
  gotoxy(7, 3);
  // The string mixes wrapping, line feeds past the bottom and a 13-column field in a window 10
  // wide, so padding has to wrap too.
  cprintf("a long line of text that wraps\nand\rscrolls\n\n\n\n%13s|%d", "name", 12345);
  gotoxy(11, 1);  // outside: ignored
  gotoxy(1, 0);
  // Twelve backspaces are more than the window is wide, so they would run out on the left if they
  // did not stop at its edge.
  cprintf("\b\b\b\b\b\b\b\b\b\b\b\b!");
  unsigned char after[kRows * kCols * 2];
  gettext(1, 1, 80, 25, after);
  for (int row = 1; row <= kRows; ++row)
    for (int col = 1; col <= kCols; ++col) {
      if (col >= 30 && col <= 39 && row >= 10 && row <= 13) continue;
      // Offset of the cell's character in the row-by-row buffer; the attribute follows it. Column
      // 30, row 10 gives (9 * 80 + 29) * 2 = 1498.
      const int at = ((row - 1) * kCols + col - 1) * 2;
      ASSERT_EQ(before[at], after[at]) << col << "," << row;
      ASSERT_EQ(before[at + 1], after[at + 1]) << col << "," << row;
    }
  EXPECT_GE(wherex(), 1);
  EXPECT_LE(wherex(), 10);
  EXPECT_GE(wherey(), 1);
  EXPECT_LE(wherey(), 4);
}

TEST_F(ConioTest, WrapMovesToTheWindowsLeftEdgeOnTheNextRow) {
  window(21, 3, 25, 6);  // 5 x 4
  textattr(0x07);
  clrscr();
  gotoxy(4, 1);
  // "ab" fills columns 4 and 5, and "cdefg" fills the whole next row.
  cprintf("abcdefg");
  EXPECT_EQ(row_text(3, 21, 25), "   ab");
  EXPECT_EQ(row_text(4, 21, 25), "cdefg");
  // Filling the last column moves the cursor on at once.
  EXPECT_EQ(wherex(), 1);
  EXPECT_EQ(wherey(), 3);
  EXPECT_EQ(row_text(4, 20, 20), " ");
  EXPECT_EQ(row_text(4, 26, 26), " ");
}

TEST_F(ConioTest, ScrollingMovesOnlyTheWindowAndBlanksInTheCurrentAttribute) {
  pattern_screen();
  // Taken before the window is set and printed to, since these neighbouring cells are compared
  // after the scroll.
  const std::string left_of = row_text(8, 9, 9), right_of = row_text(8, 16, 16), below = row_text(10, 10, 15);
  window(10, 7, 15, 9);
  gotoxy(1, 1);
  textattr(0x3C);
  cprintf("top");
  gotoxy(1, 3);
  cprintf("bottom");  // fills the bottom row: the window scrolls once
  EXPECT_EQ(row_text(8, 10, 15), "bottom");
  EXPECT_EQ(row_text(9, 10, 15), "      ");
  EXPECT_EQ(attr_at(12, 9), 0x3C);
  EXPECT_EQ(row_text(8, 9, 9), left_of);
  EXPECT_EQ(row_text(8, 16, 16), right_of);
  EXPECT_EQ(row_text(10, 10, 15), below);
  // The cursor is already on row 3 after the wrap, so it stays there while "bottom" moves up from
  // row 8 to row 7.
  cprintf("\n");  // a line feed on the bottom row scrolls again
  EXPECT_EQ(row_text(7, 10, 15), "bottom");
  EXPECT_EQ(wherey(), 3);
}

TEST_F(ConioTest, LineFeedKeepsTheColumnAndCarriageReturnKeepsTheRow) {
  window(11, 11, 30, 15);
  gotoxy(5, 2);
  // The bare line feed leaves "cd" starting in screen column 17, right after "ab"; only the
  // carriage return brings "ef" back to column 11.
  cprintf("ab\ncd\r\nef");
  EXPECT_EQ(row_text(12, 15, 16), "ab");
  EXPECT_EQ(row_text(13, 17, 18), "cd");
  EXPECT_EQ(row_text(14, 11, 12), "ef");
  cprintf("\b\bX");
  EXPECT_EQ(row_text(14, 11, 12), "Xf");
  cprintf("\a");  // the bell writes nothing
  EXPECT_EQ(wherex(), 2);
}

TEST_F(ConioTest, FlagsAndLengthModifiers) {
  window(1, 1, 80, 25);
  // The sign counts towards a zero-padded width: -4 in three columns is "-04", and -42 in five is
  // "-0042".
  cprintf("[%-4d|%02d|%03d|%ld|%-5s|%3c|%05d]", 7, 5, -4, 123456L, "ab", 'z', -42);
  EXPECT_EQ(row_text(1, 1, 37), "[7   |05|-04|123456|ab   |  z|-0042] ");
  gotoxy(1, 2);
  cprintf("%d%s%c", 1);  // missing arguments print as nothing
  EXPECT_EQ(row_text(2, 1, 3), "1  ");
}

TEST_F(ConioTest, TextInfoRecordsWindowAttributesAndCursor) {
  window(4, 6, 70, 20);
  textattr(0x1E);
  gotoxy(9, 3);
  text_info info{};
  gettextinfo(&info);
  const std::uint8_t expect[11] = {4, 6, 70, 20, 0x1E, 0x07, 3, 25, 80, 9, 3};
  EXPECT_EQ(sizeof info, 11u);
  // Comparing raw bytes fixes the field order as well as the values: window edges first, the
  // attribute fifth, the window-relative cursor last.
  EXPECT_EQ(std::memcmp(&info, expect, sizeof expect), 0);
}

TEST_F(ConioTest, MovetextCopiesCorrectlyInEveryDirection) {
  const struct {
    int dx, dy;
  } moves[] = {{2, 0}, {-2, 0}, {0, 2}, {0, -2}, {3, 1}, {-3, -1}, {1, -3}, {-1, 3}, {0, 0}, {20, 10}};
  for (const auto& m : moves) {
    SCOPED_TRACE(testing::Message() << m.dx << "," << m.dy);
    // Redrawn for every move, because the previous one has changed the screen.
    pattern_screen();
    const int l = 30, t = 8, r = 40, b = 14;
    unsigned char src[(r - l + 1) * (b - t + 1) * 2];
    // Saved before the move, since an overlapping target overwrites part of the source.
    gettext(l, t, r, b, src);
    unsigned char before[kRows * kCols * 2];
    gettext(1, 1, 80, 25, before);
    ASSERT_EQ(movetext(l, t, r, b, l + m.dx, t + m.dy), 1);
    unsigned char moved[sizeof src];
    gettext(l + m.dx, t + m.dy, r + m.dx, b + m.dy, moved);
    EXPECT_EQ(std::memcmp(src, moved, sizeof src), 0);
    // Cells outside the target keep what they had.
    for (int row = 1; row <= kRows; ++row)
      for (int col = 1; col <= kCols; ++col) {
        // Source cells outside the target are still checked: movetext copies and does not blank
        // what it leaves.
        if (col >= l + m.dx && col <= r + m.dx && row >= t + m.dy && row <= b + m.dy) continue;
        const int at = ((row - 1) * kCols + col - 1) * 2;
        ASSERT_EQ(char_at(col, row), before[at]) << col << "," << row;
        ASSERT_EQ(attr_at(col, row), before[at + 1]) << col << "," << row;
      }
  }
}

TEST_F(ConioTest, RectangleCopiesRefuseBadRectangles) {
  pattern_screen();
  unsigned char buf[80 * 25 * 2] = {};
  const struct {
    int l, t, r, b;
  } bad[] = {{0, 1, 5, 5}, {1, 0, 5, 5}, {76, 1, 81, 5}, {1, 21, 5, 26}, {10, 5, 5, 5}, {5, 10, 5, 5}};
  for (const auto& w : bad) {
    EXPECT_EQ(gettext(w.l, w.t, w.r, w.b, buf), 0);
    EXPECT_EQ(puttext(w.l, w.t, w.r, w.b, buf), 0);
    // Every source here would fit at column 20, row 10, so the refusal comes from the source
    // rectangle alone.
    EXPECT_EQ(movetext(w.l, w.t, w.r, w.b, 20, 10), 0);
  }
  // Ten columns starting at 72 end at 81.
  EXPECT_EQ(movetext(1, 1, 10, 5, 72, 1), 0);  // target past the right edge
  EXPECT_EQ(movetext(1, 1, 10, 5, 1, 22), 0);  // target past the bottom
  EXPECT_EQ(movetext(1, 1, 10, 5, 0, 1), 0);   // target left of the screen
  // Must come before the successful calls below, which do fill the buffer.
  EXPECT_EQ(buf[0], 0);                        // nothing was copied out
  EXPECT_EQ(gettext(80, 25, 80, 25, buf), 1);  // a single cell is a rectangle
  EXPECT_EQ(gettext(1, 1, 80, 25, buf), 1);    // so is the whole screen
}

TEST_F(ConioTest, BiosCursorIsZeroBasedAndOutputFollowsIt) {
  window(1, 1, 80, 25);
  // The row comes before the column, the reverse of gotoxy: 4 and 9 from zero are row 5 and column
  // 10.
  bios_set_cursor(0, 4, 9);
  EXPECT_EQ(screen().cursor_col, 10);
  EXPECT_EQ(screen().cursor_row, 5);
  cprintf("%c\b", 'k');  // the line editor's echo: the cursor stays on the character
  EXPECT_EQ(char_at(10, 5), 'k');
  EXPECT_EQ(wherex(), 10);
  bios_set_cursor(0, 25, 0);  // off the screen: ignored
  bios_set_cursor(0, 0, 80);
  EXPECT_EQ(screen().cursor_row, 5);
}

TEST_F(ConioTest, GeneratorRepeatsForASeed) {
  srnd(1234);
  int first[5];
  for (int& v : first) v = rnd();
  srnd(1234);
  for (int v : first) EXPECT_EQ(rnd(), v);
  for (int i = 0; i < 1000; ++i) {
    const int v = rnd();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 32767);
  }
  srnd(1);
  // Pins the sequence itself; the checks above would also pass for a different generator that
  // repeats and stays in range.
  EXPECT_EQ(rnd(), 346);  // the classic generator's first value for seed 1
}

}  // namespace
