// SPDX-License-Identifier: GPL-3.0-or-later
// The VGA colours in the terminal's palette, and the colour pairs that show them.
#include "host/terminal/colors.h"

#include <array>
#include <cstddef>

#include "host/vga/palette.h"

namespace host {
namespace {

// The xterm colour-cube entry (16-231) nearest to an RGB colour.
constexpr int nearest_cube(std::uint32_t rgb) {
  constexpr int levels[6] = {0, 95, 135, 175, 215, 255};
  const int want[3] = {static_cast<int>(rgb >> 16), static_cast<int>((rgb >> 8) & 0xFF), static_cast<int>(rgb & 0xFF)};
  int best = 16;
  long best_d = -1;
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) {
        const long dr = levels[r] - want[0], dg = levels[g] - want[1], db = levels[b] - want[2];
        const long d = dr * dr + dg * dg + db * db;
        if (best_d < 0 || d < best_d) {
          best_d = d;
          best = 16 + 36 * r + 6 * g + b;
        }
      }
  return best;
}

// The cube entry of each VGA colour.
constexpr std::array<short, 16> kCube = [] {
  std::array<short, 16> a{};
  for (std::size_t i = 0; i < a.size(); ++i) a[i] = static_cast<short>(nearest_cube(vga::kPalette[i]));
  return a;
}();
static_assert(kCube[1] == 19 && kCube[6] == 130 && kCube[7] == 145 && kCube[8] == 59);

// ANSI colour of each DOS colour 0-7 (DOS 1 blue is ANSI 4, DOS 6 brown is ANSI 3 ...).
constexpr short kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

void TerminalColors::choose() {
  palette_ = Palette::mono;
  for (auto& row : pairs_)
    for (auto& p : row) p = -1;
  if (!has_colors() || start_color() != OK) return;
  if (COLORS >= 256 && COLOR_PAIRS >= 129) {
    palette_ = Palette::cube256;
  } else if (COLORS >= 16 && COLOR_PAIRS >= 129) {
    palette_ = Palette::ansi16;
  } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
    // All 64 pairs are needed (a bright colour on its own dark one is bold
    // on the same pair), and pair 0 is one of them: light grey on black.
    palette_ = Palette::ansi8;
    if (assume_default_colors(kAnsi[7], kAnsi[0]) == OK) pairs_[7][0] = 0;
  }
}

short TerminalColors::pair_for(int fg, int bg) {
  short& p = pairs_[fg][bg];
  if (p >= 0) return p;
  if (next_pair_ >= COLOR_PAIRS) return 0;  // no pair left: the terminal's own colours
  short f = 0, b = 0;
  switch (palette_) {
    case Palette::cube256:
      f = kCube[fg];
      b = kCube[bg];
      break;
    case Palette::ansi16:
      f = static_cast<short>(kAnsi[fg & 7] + (fg & 8));
      b = kAnsi[bg];
      break;
    default:
      f = kAnsi[fg & 7];
      b = kAnsi[bg];
      break;
  }
  if (init_pair(static_cast<short>(next_pair_), f, b) != OK) return 0;
  p = static_cast<short>(next_pair_++);
  return p;
}

void TerminalColors::style_of(std::uint8_t attr, attr_t& a, short& pair) {
  const int fg = attr & 0x0F;
  const int bg = (attr >> 4) & 0x07;
  a = (attr & 0x80) != 0 ? A_BLINK : A_NORMAL;
  pair = 0;
  switch (palette_) {
    case Palette::cube256:
    case Palette::ansi16:
      pair = pair_for(fg, bg);
      break;
    case Palette::ansi8:
      // Bold gives the bright foregrounds.
      if ((fg & 8) != 0) a |= A_BOLD;
      pair = pair_for(fg & 7, bg);
      break;
    case Palette::mono:
      if ((fg & 8) != 0) a |= A_BOLD;
      if (bg != 0) a |= A_REVERSE;
      break;
  }
}

}  // namespace host
