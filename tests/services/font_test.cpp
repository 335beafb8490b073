// SPDX-License-Identifier: GPL-3.0-or-later
// The block-letter font: every glyph cell by cell, unwritten cells, and the
// characters the font does not know.
#include "services/font.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/conio.h"
#include "tests/screens/support.h"
#include "tests/support/fixture.h"

using namespace con;
using host::attr_at;
using host::char_at;

namespace {

using screens_test::Glyph;

constexpr std::uint8_t kPattern = 0x2A;  // light green on green
constexpr std::uint8_t kPatternChar = '%';

class FontTest : public test::ProgramTest {
 protected:
  // Fills the whole screen with a pattern that no stroke writes.
  void paint_pattern() {
    window(1, 1, 80, 25);
    textattr(kPattern);
    clrscr();
    for (int row = 1; row <= 25; ++row) {
      gotoxy(1, row);
      for (int col = 1; col <= (row == 25 ? 79 : 80); ++col) putch(kPatternChar);
    }
  }
};

TEST_F(FontTest, EveryGlyphMatchesItsPictureAndLeavesItsGapsAndSurroundingsAlone) {
  for (const Glyph& glyph : screens_test::glyphs()) {
    SCOPED_TRACE(std::string("letter ") + glyph.ltr);
    paint_pattern();
    const int width = static_cast<int>(glyph.rows[0].size());
    // A box exactly as wide as the glyph and ten rows tall: the widest strokes
    // reach its last column and the last row must neither wrap nor scroll.
    const int l = 20, t = 8;
    draw_letter(glyph.ltr, l, t, l + width - 1, t + 9, 1, 14);
    for (int row = 1; row <= 25; ++row)
      for (int col = 1; col <= 80; ++col) {
        const int gy = row - t, gx = col - l;
        char want = '.';
        if (gy >= 0 && gy < static_cast<int>(glyph.rows.size()) && gx >= 0 && gx < width) want = glyph.rows[gy][gx];
        const std::uint8_t ch = char_at(col, row);
        if (want == '.') {
          if (row == 25 && col == 80) continue;  // the pattern leaves that cell blank
          ASSERT_EQ(ch, kPatternChar) << "col " << col << " row " << row;
          ASSERT_EQ(attr_at(col, row), kPattern) << "col " << col << " row " << row;
        } else {
          ASSERT_EQ(ch, want == 'R' ? 222 : 219) << "col " << col << " row " << row;
          ASSERT_EQ(attr_at(col, row), 0x1E) << "col " << col << " row " << row;
        }
      }
    text_info info{};
    gettextinfo(&info);
    EXPECT_EQ(info.winleft, l);
    EXPECT_EQ(info.wintop, t);
    EXPECT_EQ(info.winright, l + width - 1);
    EXPECT_EQ(info.winbottom, t + 9);
    EXPECT_EQ(info.attribute, 0x1E);
  }
}

TEST_F(FontTest, BowlOfAnAShowsThePatternBehind) {
  paint_pattern();
  draw_letter('a', 30, 5, 36, 15, 4, 15);
  // Row 3 of the a: two strokes with three untouched cells between them.
  for (int col = 32; col <= 34; ++col) {
    EXPECT_EQ(char_at(col, 7), kPatternChar);
    EXPECT_EQ(attr_at(col, 7), kPattern);
  }
  EXPECT_EQ(char_at(31, 7), 219);
  EXPECT_EQ(attr_at(31, 7), 0x4F);
  EXPECT_EQ(char_at(35, 7), 222);
}

TEST_F(FontTest, UnknownCharactersChangeNothing) {
  for (char ltr : {'b', 'A', 'S', ' ', '\0', '1'}) {
    SCOPED_TRACE(std::string("character code ") + std::to_string(static_cast<int>(ltr)));
    paint_pattern();
    window(5, 6, 30, 20);
    textattr(0x34);
    gotoxy(3, 4);
    const ScreenModel before = screen();
    text_info info_before{};
    gettextinfo(&info_before);
    draw_letter(ltr, 40, 5, 50, 15, 1, 14);
    text_info info_after{};
    gettextinfo(&info_after);
    EXPECT_EQ(std::memcmp(&info_before, &info_after, sizeof info_before), 0);
    for (int row = 0; row < kRows; ++row)
      for (int col = 0; col < kCols; ++col) ASSERT_EQ(screen().cells[row][col], before.cells[row][col]);
  }
}

}  // namespace
