// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the CP437 glyphs of a TrueType font with FreeType's monochrome rasteriser.
#include "host/vga/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstring>

#include "host/posix/runtime_library.h"
#include "platform/cp437.h"

namespace vga {

namespace {

// The FreeType functions the loader uses, found when a font is first read:
// linking FreeType (and the image libraries it pulls in) would slow down
// every start of the game, in the terminal too.
struct FreeTypeApi {
  decltype(&::FT_Init_FreeType) FT_Init_FreeType = nullptr;
  decltype(&::FT_Done_FreeType) FT_Done_FreeType = nullptr;
  decltype(&::FT_New_Face) FT_New_Face = nullptr;
  decltype(&::FT_Done_Face) FT_Done_Face = nullptr;
  decltype(&::FT_Set_Pixel_Sizes) FT_Set_Pixel_Sizes = nullptr;
  decltype(&::FT_Get_Char_Index) FT_Get_Char_Index = nullptr;
  decltype(&::FT_Load_Glyph) FT_Load_Glyph = nullptr;

  // Opens the library once; false when it or a function is missing.
  bool load() {
    static const host::RuntimeLibrary lib("libfreetype.so.6");
    if (!lib.opened()) return false;
    bool all = true;
    all = lib.find(FT_Init_FreeType, "FT_Init_FreeType") && all;
    all = lib.find(FT_Done_FreeType, "FT_Done_FreeType") && all;
    all = lib.find(FT_New_Face, "FT_New_Face") && all;
    all = lib.find(FT_Done_Face, "FT_Done_Face") && all;
    all = lib.find(FT_Set_Pixel_Sizes, "FT_Set_Pixel_Sizes") && all;
    all = lib.find(FT_Get_Char_Index, "FT_Get_Char_Index") && all;
    all = lib.find(FT_Load_Glyph, "FT_Load_Glyph") && all;
    return all;
  }
};
FreeTypeApi ft_api;

// Closes the FreeType library and face on every way out.
struct FreeType {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  ~FreeType() {
    if (face != nullptr) ft_api.FT_Done_Face(face);
    if (lib != nullptr) ft_api.FT_Done_FreeType(lib);
  }
};

// Hex form of a code point for error messages.
std::string code_point(char32_t u) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(u));
  return text;
}

// Copies the rendered bitmap of the face's glyph slot into a 9x16 cell whose
// baseline lies `ascender` pixels below its top.
void place(const FT_GlyphSlot slot, int ascender, Glyph& out) {
  const FT_Bitmap& bm = slot->bitmap;
  for (unsigned r = 0; r < bm.rows; ++r) {
    const int y = ascender - slot->bitmap_top + static_cast<int>(r);
    if (y < 0 || y >= kCellHeight) continue;
    const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(r) * bm.pitch;
    for (unsigned c = 0; c < bm.width; ++c) {
      const int x = slot->bitmap_left + static_cast<int>(c);
      if (x < 0 || x >= kCellWidth) continue;
      if ((row[c >> 3] >> (7 - (c & 7))) & 1u) out.rows[y] |= static_cast<std::uint16_t>(1u << (kCellWidth - 1 - x));
    }
  }
}

}  // namespace

bool load_font(const char* path, Font& font, std::string& error) {
  if (!ft_api.load()) {
    error = "the font renderer FreeType (libfreetype6) is not installed";
    return false;
  }
  FreeType ft;
  if (ft_api.FT_Init_FreeType(&ft.lib) != 0) {
    error = "the font renderer (FreeType) could not start";
    return false;
  }
  if (ft_api.FT_New_Face(ft.lib, path, 0, &ft.face) != 0) {
    error = std::string("the VGA font ") + path + " is missing or not a font (install the package fonts-pc)";
    return false;
  }
  if (ft_api.FT_Set_Pixel_Sizes(ft.face, 0, kCellHeight) != 0) {
    error = std::string("the font ") + path + " cannot be drawn at 16 pixels";
    return false;
  }
  const int ascender = static_cast<int>((ft.face->size->metrics.ascender + 32) >> 6);
  std::memset(&font, 0, sizeof font);
  for (int b = 0; b < 256; ++b) {
    const char32_t u = cp437::to_unicode[static_cast<std::size_t>(b)];
    if (u == U' ' || u == U'\u00A0') continue;  // 0x00, 0x20 and 0xFF are blank
    const FT_UInt index = ft_api.FT_Get_Char_Index(ft.face, u);
    constexpr FT_Int32 kMono = FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME;
    if (index == 0 || ft_api.FT_Load_Glyph(ft.face, index, kMono) != 0 ||
        ft.face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_MONO) {
      error = std::string("the font ") + path + " has no glyph for " + code_point(u);
      return false;
    }
    place(ft.face->glyph, ascender, font.glyphs[b]);
  }
  return true;
}

}  // namespace vga
