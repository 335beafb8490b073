// SPDX-License-Identifier: GPL-3.0-or-later
// The VGA renderer shared by the window and the page: the font read from
// fonts-pc, the palette, blink and cursor phases, and the read-back check.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "host/vga/font.h"
#include "host/vga/render.h"

namespace {

// The real VGA font, loaded once; tests that need it skip where fonts-pc is missing.
const vga::Font* real_font() {
  static std::unique_ptr<vga::Font> font = [] {
    auto f = std::make_unique<vga::Font>();
    std::string error;
    if (!vga::load_font(vga::kFontPath, *f, error)) f.reset();
    return f;
  }();
  return font.get();
}

#define NEED_FONT()                    \
  const vga::Font* font = real_font(); \
  if (font == nullptr) GTEST_SKIP() << "no " << vga::kFontPath << " (install fonts-pc)"

// How many pixels of a glyph are lit.
int lit_count(const vga::Glyph& g) {
  int n = 0;
  for (int y = 0; y < vga::kCellHeight; ++y)
    for (int x = 0; x < vga::kCellWidth; ++x) n += vga::lit(g, x, y);
  return n;
}

// Whether column x of a glyph has any pixel lit.
bool column_used(const vga::Glyph& g, int x) {
  for (int y = 0; y < vga::kCellHeight; ++y)
    if (vga::lit(g, x, y)) return true;
  return false;
}

TEST(VgaFont, EveryGlyphHasTheVgaShape) {
  NEED_FONT();
  // Blanks stay blank, everything else draws something.
  for (int b = 0; b < 256; ++b) {
    const bool blank = b == 0x00 || b == 0x20 || b == 0xFF;
    EXPECT_EQ(lit_count(font->glyphs[b]) == 0, blank) << "byte " << b;
  }
  // The full block fills the cell; the upper and lower half blocks (rows 0-6
  // and 7-15 on the VGA) tile it without overlap.
  EXPECT_EQ(lit_count(font->glyphs[0xDB]), vga::kCellWidth * vga::kCellHeight);
  EXPECT_EQ(lit_count(font->glyphs[0xDF]), vga::kCellWidth * 7);
  for (int y = 0; y < vga::kCellHeight; ++y)
    EXPECT_EQ(font->glyphs[0xDC].rows[y] ^ font->glyphs[0xDF].rows[y], 0x1FF) << "row " << y;
  // The line glyphs C0-DF reach into the 9th column; letters and shades do not.
  for (int b : {0xC4, 0xC2, 0xDA, 0xDB}) EXPECT_TRUE(column_used(font->glyphs[b], 8)) << "byte " << b;
  for (int b : {int{'A'}, int{'W'}, int{'0'}, 0x01, 0xF6, 0xB0, 0xB1})
    EXPECT_FALSE(column_used(font->glyphs[b], 8)) << "byte " << b;
  // Letters stand in rows 2-11 of the cell, the underscore on row 13.
  EXPECT_EQ(font->glyphs['A'].rows[1], 0);
  EXPECT_NE(font->glyphs['A'].rows[2], 0);
  EXPECT_NE(font->glyphs['A'].rows[11], 0);
  EXPECT_EQ(font->glyphs['A'].rows[12], 0);
  EXPECT_EQ(font->glyphs['_'].rows[13], 0x1FE);
}

TEST(VgaFont, AMissingOrBrokenFontSaysWhy) {
  vga::Font font;
  std::string error;
  EXPECT_FALSE(vga::load_font("/nonexistent/Px_IBM_VGA9.ttf", font, error));
  EXPECT_NE(error.find("/nonexistent/Px_IBM_VGA9.ttf"), std::string::npos) << error;
  EXPECT_NE(error.find("fonts-pc"), std::string::npos) << error;

  const auto junk = std::filesystem::temp_directory_path() / "sw_vga_junk.ttf";
  std::FILE* f = std::fopen(junk.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("not a font at all", f);
  std::fclose(f);
  EXPECT_FALSE(vga::load_font(junk.c_str(), font, error));
  std::filesystem::remove(junk);
}

TEST(VgaPhases, TextAndCursorBlinkInTheVgaRhythm) {
  // 16 frames of 70.086 Hz = 228.29 ms; the cursor flips every 8 frames.
  struct Case {
    std::int64_t t_us;
    bool text, cursor;
  };
  const Case cases[] = {
      {0, true, true},        {114'000, true, true},   {114'200, true, false}, {228'200, true, false},
      {228'300, false, true}, {456'500, false, false}, {456'600, true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vga::text_visible(c.t_us), c.text) << c.t_us;
    EXPECT_EQ(vga::cursor_visible(c.t_us), c.cursor) << c.t_us;
  }
  // The next change is the first microsecond of the new phase.
  for (std::int64_t t : {0LL, 1LL, 100'000LL, 228'286LL, 5'000'000'000LL}) {
    const std::int64_t text = vga::next_phase_change_us(t, false);
    EXPECT_GT(text, t);
    EXPECT_NE(vga::text_visible(text), vga::text_visible(text - 1)) << t;
    EXPECT_EQ(vga::text_visible(text - 1), vga::text_visible(t)) << t;
    const std::int64_t cursor = vga::next_phase_change_us(t, true);
    EXPECT_NE(vga::cursor_visible(cursor), vga::cursor_visible(cursor - 1)) << t;
    EXPECT_LE(cursor, text);
  }
}

// A model with one cell set and the cursor placed.
con::ScreenModel model_with(int col, int row, con::Cell cell, con::CursorShape cursor) {
  con::ScreenModel m;
  m.cells[row - 1][col - 1] = cell;
  m.cursor_col = col;
  m.cursor_row = row;
  m.cursor = cursor;
  return m;
}

TEST(VgaRender, ColoursBlinkAndCursorShapes) {
  vga::Font font{};
  font.glyphs['X'].rows[0] = 0x100;  // one lit pixel, top left
  const std::uint32_t blue = 0x0000AA, brown = 0xAA5500, yellow = 0xFFFF55;
  struct Case {
    const char* what;
    con::Cell cell;
    con::CursorShape cursor;
    bool text_on, cursor_on;
    std::uint32_t top_left, row13, row15;
  };
  const Case cases[] = {
      {"glyph in its colours", {'X', 0x6E}, con::CursorShape::hidden, true, true, yellow, brown, brown},
      {"blink shown", {'X', 0xEE}, con::CursorShape::hidden, true, true, yellow, brown, brown},
      {"blink hidden", {'X', 0xEE}, con::CursorShape::hidden, false, true, brown, brown, brown},
      {"underline cursor", {'X', 0x1E}, con::CursorShape::underline, true, true, yellow, yellow, blue},
      {"cursor in its off phase", {'X', 0x1E}, con::CursorShape::underline, true, false, yellow, blue, blue},
      {"block cursor", {' ', 0x1E}, con::CursorShape::block, true, true, yellow, yellow, yellow},
  };
  std::vector<std::uint32_t> pixels(vga::kWidth * vga::kHeight);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const con::ScreenModel m = model_with(80, 25, c.cell, c.cursor);
    vga::render(m, font, c.text_on, c.cursor_on, pixels.data());
    const int x = 79 * vga::kCellWidth, y = 24 * vga::kCellHeight;
    auto at = [&](int dx, int dy) { return pixels[static_cast<std::size_t>((y + dy) * vga::kWidth + x + dx)]; };
    EXPECT_EQ(at(0, 0), c.top_left);
    EXPECT_EQ(at(8, 13), c.row13);
    EXPECT_EQ(at(8, 15), c.row15);
    EXPECT_EQ(pixels[0], 0x000000u);  // a default cell: blank on black
  }
}

TEST(VgaRender, ReadBackMatchesEveryGlyphAndColourAtEachScale) {
  NEED_FONT();
  con::ScreenModel m;
  for (int i = 0; i < con::kRows * con::kCols; ++i)
    m.cells[i / con::kCols][i % con::kCols] = {static_cast<std::uint8_t>(i),
                                               static_cast<std::uint8_t>(i * 7 + i / 256)};
  m.cursor_col = 40;
  m.cursor_row = 12;
  std::vector<std::uint32_t> pixels(vga::kWidth * vga::kHeight);
  for (bool text_on : {true, false}) {
    vga::render(m, *font, text_on, true, pixels.data());
    for (int scale : {1, 2}) {
      // The image scaled up, with a border around it, as a window shows it.
      const int border = 5, stride = vga::kWidth * scale + 2 * border;
      std::vector<std::uint32_t> image(static_cast<std::size_t>(stride) * (vga::kHeight * scale + 2 * border),
                                       0xFF000000);
      for (int y = 0; y < vga::kHeight * scale; ++y)
        for (int x = 0; x < vga::kWidth * scale; ++x)
          image[static_cast<std::size_t>((y + border) * stride + x + border)] =
              0xFF000000 | pixels[static_cast<std::size_t>(y / scale * vga::kWidth + x / scale)];
      int mismatched = 0;
      for (int row = 1; row <= con::kRows; ++row)
        for (int col = 1; col <= con::kCols; ++col)
          mismatched +=
              !vga::cell_matches(image.data(), stride, border, border, scale, col, row, m, *font, text_on, true);
      EXPECT_EQ(mismatched, 0) << "scale " << scale << " text_on " << text_on;
      // One pixel changed is caught in its cell, and only there.
      image[static_cast<std::size_t>((border + 3) * stride + border + 9 * scale + 1)] ^= 0x000001;
      EXPECT_FALSE(vga::cell_matches(image.data(), stride, border, border, scale, 2, 1, m, *font, text_on, true));
      EXPECT_TRUE(vga::cell_matches(image.data(), stride, border, border, scale, 1, 1, m, *font, text_on, true));
    }
  }
}

}  // namespace
