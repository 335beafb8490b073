// SPDX-License-Identifier: GPL-3.0-or-later
// The sixteen colours of the VGA text mode, the one palette of every host:
// the window's and the page's pixels, and the terminal's nearest colours.
#pragma once

#include <cstdint>

namespace vga {

// The sixteen VGA colours as 0xRRGGBB, in attribute order.
inline constexpr std::uint32_t kPalette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

}  // namespace vga
