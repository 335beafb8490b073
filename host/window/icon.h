// SPDX-License-Identifier: GPL-3.0-or-later
// The game's icon: a card with a sum on a green tablecloth, 24x24 pixels.
// The window shows it as its icon; desktop/make_icon.py draws the desktop
// launcher's SVG and its PNGs at every size (16 to 256 pixels) from the same
// picture.
#pragma once

#include <cstdint>

namespace host {

inline constexpr int kIconSize = 24;

// One character per pixel; see icon_colour() for the legend.
// clang-format off
inline constexpr const char* kIconRows[kIconSize] = {
    "..gggggggggggggggggggg..",
    ".ggggbbbbbbbbbbbbbbbggg.",
    "gggggbcccccccccccccbgggg",
    "gggggbcccccccdddcccbgggg",
    "gggggbcccccccccdcccbgggg",
    "gggggbcccccccdddcccbgggg",
    "gggggbcccccccdcccccbgggg",
    "gggggbcccccccdddcccbgggg",
    "gggggbcccccccccccccbgggg",
    "gggggbccccdccdddcccbgggg",
    "gggggbcccdddcccdcccbgggg",
    "gggggbccccdccdddcccbgggg",
    "gggggbcccccccccdcccbgggg",
    "gggggbcccccccdddcccbgggg",
    "gggggbcccccccccccccbgggg",
    "gggggbcckkkkkkkkkccbgggg",
    "gggggbcccccccccccccbgggg",
    "gggggbcccccccrrrcccbgggg",
    "gggggbcccccccrcccccbgggg",
    "gggggbcccccccrrrcccbgggg",
    "gggggbcccccccccrcccbgggg",
    "gggggbcccccccrrrcccbgggg",
    ".ggggbbbbbbbbbbbbbbbggg.",
    "..gggggggggggggggggggg..",
};
// clang-format on

// The colour of an icon pixel as 0xAARRGGBB (VGA colours; '.' transparent).
constexpr std::uint32_t icon_colour(char c) {
  // clang-format off
  switch (c) {
    case 'g': return 0xFF00AA00;  // green tablecloth
    case 'b': return 0xFF0000AA;  // the card's blue edge
    case 'c': return 0xFFFFFFFF;  // the card
    case 'd': return 0xFF0000AA;  // the sum's digits
    case 'k': return 0xFF000000;  // the line under the sum
    case 'r': return 0xFFAA0000;  // the answer
    default: return 0x00000000;
  }
  // clang-format on
}

}  // namespace host
