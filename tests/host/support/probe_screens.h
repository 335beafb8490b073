// SPDX-License-Identifier: GPL-3.0-or-later
// Known screens for the terminal host's tests, drawn with the console
// services: the test program shows them in a real terminal and the tests
// draw them again on the headless host to know what the terminal must show.
#pragma once

namespace probe {

// Screens: 0 every code page 437 glyph, 1 every attribute (colours and
// blink) with a block cursor, 2 text in windows with an underline cursor,
// 3 a blinking row with the cursor hidden.
inline constexpr int kScreens = 4;

// Draws screen n over the whole screen.
void draw(int n);

// The four changes the output benchmark measures, each drawn over the last:
// 0 a 12x9 card, 1 an 80-cell row, 2 a full screen; draw_base() first.
void draw_base();
void draw_change(int n);

}  // namespace probe
