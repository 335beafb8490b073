// SPDX-License-Identifier: GPL-3.0-or-later
// The VGA text mode's 9x16 glyphs, read from a TrueType font at run time.
//
// Px_IBM_VGA9 (Debian's fonts-pc) rendered without anti-aliasing at 16 pixels
// gives the VGA's own bitmaps, the 9th column of the line-drawing glyphs
// included. The window host loads it at start-up; the page's build turns it
// into a glyph sheet compiled into the page.
#pragma once

#include <cstdint>
#include <string>

namespace vga {

inline constexpr int kCellWidth = 9;
inline constexpr int kCellHeight = 16;
inline constexpr int kWidth = 80 * kCellWidth;    // 720
inline constexpr int kHeight = 25 * kCellHeight;  // 400
inline constexpr const char* kFontPath = "/usr/share/fonts/pc/Px_IBM_VGA9.ttf";

// One glyph: row y is rows[y]; bit (8 - x) is lit where pixel column x (0 = left) is.
struct Glyph {
  std::uint16_t rows[kCellHeight];
};

// The 256 glyphs of code page 437, indexed by byte.
struct Font {
  Glyph glyphs[256];
};

// Whether pixel (x, y) of a glyph is lit.
constexpr bool lit(const Glyph& g, int x, int y) { return (g.rows[y] >> (kCellWidth - 1 - x)) & 1u; }

// Reads the font at path and renders every CP437 glyph (1-31 and 127 as
// their pictures). False, with a one-line reason in error, when the file is
// missing, not a font, or lacks a glyph.
bool load_font(const char* path, Font& font, std::string& error);

}  // namespace vga
