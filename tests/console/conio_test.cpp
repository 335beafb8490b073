// The screen model and conio services: windows, output, rectangles.
#include <gtest/gtest.h>

#include "console/conio.h"
#include "console/cp437.h"
#include "tests/support/fixture.h"

using namespace con;
using host::attr_at;
using host::char_at;
using host::row_text;

namespace {

// Adds nothing to test::ProgramTest but a suite name; the tests call the console services and then
// read back cells, attributes and the cursor.
class ConioTest : public test::ProgramTest {};

TEST_F(ConioTest, RefusedWindowKeepsThePreviousOne) {
  window(10, 5, 20, 8);
  // Each rectangle breaks one rule: left below 1, top below 1, right past 80, bottom past 25, left
  // beyond right, top beyond bottom.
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
  // Window positions count from 1, so column 3 lands on 10 + 3 - 1 = 12 and row 2 on 5 + 2 - 1 =
  // 6.
  EXPECT_EQ(screen().cursor_col, 12);
  EXPECT_EQ(screen().cursor_row, 6);
  // The window is 11 columns by 4 rows, so column 12 and row 5 are the first positions past its
  // edges.
  gotoxy(12, 1);  // beyond the right edge
  gotoxy(1, 5);   // below the bottom
  gotoxy(0, 1);
  EXPECT_EQ(wherex(), 3);
  EXPECT_EQ(wherey(), 2);
}

TEST_F(ConioTest, OutputWrapsAtTheRightEdgeAndScrollsAtTheBottom) {
  window(1, 1, 80, 25);
  textbackground(1);
  clrscr();
  window(10, 5, 13, 6);  // 4 columns, 2 rows
  textattr(0x1F);
  cprintf("abcdefgh");  // fills both rows; the cursor wraps to row 3, which scrolls
  EXPECT_EQ(row_text(5, 10, 13), "efgh");
  EXPECT_EQ(row_text(6, 10, 13), "    ");
  // The row opened by the scroll takes the current attribute 0x1F, not the 0x17 that clrscr left
  // there.
  EXPECT_EQ(attr_at(10, 6), 0x1F);
  EXPECT_EQ(wherex(), 1);
  EXPECT_EQ(wherey(), 2);
  EXPECT_EQ(row_text(5, 9, 9), " ");  // outside the window untouched
  EXPECT_EQ(attr_at(9, 5), 0x17);
}

TEST_F(ConioTest, CarriageReturnLineFeedAndBackspace) {
  window(5, 5, 20, 10);
  // Carriage return and backspace move the cursor without erasing: X replaces only the a, and Z
  // lands on the Y.
  cprintf("abc\rX\nY\bZ");
  EXPECT_EQ(row_text(5, 5, 8), "Xbc ");
  // \n moves down in the same column: after "X" the cursor was at column 2.
  EXPECT_EQ(row_text(6, 5, 8), " Z  ");
  cprintf("\r\b\b");  // backspace stops at the window's left edge
  EXPECT_EQ(wherex(), 1);
}

TEST_F(ConioTest, ConversionsAndFieldWidths) {
  window(1, 1, 80, 25);
  // Widths are minimums, filled with spaces on the left: 85 under %4d gets two, Tom under %13s
  // gets ten.
  cprintf("[%d|%2d|%3d|%4d|%s|%2s|%13s|%c|%%]", -10, 5, 42, 85, "ab", "7", "Tom", 'x');
  EXPECT_EQ(row_text(1, 1, 45), "[-10| 5| 42|  85|ab| 7|          Tom|x|%]    ");
}

TEST_F(ConioTest, ControlGlyphsAreWrittenAsGlyphs) {
  window(1, 1, 80, 25);
  cprintf("\x0E\x15\x91");
  // The first two codes are control characters in ASCII; filling neighbouring columns shows that
  // they print and do not act.
  EXPECT_EQ(char_at(1, 1), 0x0E);
  EXPECT_EQ(char_at(2, 1), 0x15);
  EXPECT_EQ(char_at(3, 1), 0x91);
}

TEST_F(ConioTest, TextcolorKeepsBackgroundAndSetsBlink) {
  textattr(0x47);
  // 128 is the blink bit and 14 the text colour; background 4 stays, so 0x80 + 0x40 + 0x0E = 0xCE.
  textcolor(128 + 14);
  text_info info{};
  gettextinfo(&info);
  EXPECT_EQ(info.attribute, 0xCE);
  // Only the low three bits count, so 9 becomes 1, and the blink bit survives: 0x80 + 0x10 + 0x0E
  // = 0x9E.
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
  // Column 6 is just outside the window, so it must keep its earlier attribute.
  EXPECT_EQ(attr_at(6, 4), 0x07);
  EXPECT_EQ(wherex(), 1);
  EXPECT_EQ(wherey(), 1);
}

TEST_F(ConioTest, GettextPuttextRoundTrip) {
  window(1, 1, 80, 25);
  gotoxy(10, 10);
  textattr(0x34);
  cprintf("hello");
  // Two rows of five cells, two bytes a cell: the character, then its attribute.
  unsigned char buf[2 * 5 * 2];
  ASSERT_EQ(gettext(10, 10, 14, 11, buf), 1);
  EXPECT_EQ(buf[0], 'h');
  EXPECT_EQ(buf[1], 0x34);
  ASSERT_EQ(puttext(60, 20, 64, 21, buf), 1);
  EXPECT_EQ(row_text(20, 60, 64), "hello");
  EXPECT_EQ(attr_at(64, 20), 0x34);
  // Column 81 here and column 0 below lie off the screen, so both calls must return 0.
  EXPECT_EQ(gettext(78, 1, 81, 1, buf), 0);
  EXPECT_EQ(puttext(0, 1, 2, 1, buf), 0);
}

TEST_F(ConioTest, MovetextHandlesOverlap) {
  window(1, 1, 80, 25);
  gotoxy(1, 1);
  cprintf("0123456789");
  // A plain left-to-right copy would read cells it had already overwritten and repeat "01" along
  // the row; the next move checks the opposite direction.
  ASSERT_EQ(movetext(1, 1, 8, 1, 3, 1), 1);  // right, overlapping
  EXPECT_EQ(row_text(1, 1, 10), "0101234567");
  gotoxy(1, 2);
  cprintf("abcdefghij");
  ASSERT_EQ(movetext(3, 2, 10, 2, 1, 2), 1);  // left, overlapping
  EXPECT_EQ(row_text(2, 1, 10), "cdefghijij");
  // Rows down, overlapping.
  gotoxy(1, 20);
  cprintf("r20");
  gotoxy(1, 21);
  cprintf("r21");
  // Four rows moved to row 22 end exactly on row 25; from row 23 they would need a row 26.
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
  // Declaring s constexpr forces the conversion to happen during compilation.
  constexpr const char* s = "Divide    ÷ ░▒█▐▄▀│┬─┌↑↓"_cp;
  const unsigned char expect[] = {'D', 'i', 'v', 'i', 'd', 'e', ' ', ' ', ' ', ' ', 0xF6, ' ', 0xB0, 0xB1,
                                  0xDB, 0xDE, 0xDC, 0xDF, 0xB3, 0xC2, 0xC4, 0xDA, 0x18, 0x19, 0};
  // The expected bytes include the closing zero, so the loop checks the end of the string too. The
  // cast matters where plain char is signed: 0xF6 would otherwise compare as a negative number.
  for (std::size_t i = 0; i < sizeof expect; ++i) EXPECT_EQ(static_cast<unsigned char>(s[i]), expect[i]) << i;
}

}  // namespace
