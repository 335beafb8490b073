// SPDX-License-Identifier: GPL-3.0-or-later
// The VGA text mode drawn into pixels: the one renderer of the window and the page.
//
// A screen model becomes 720x400 pixels of 0xRRGGBB: cells of 9x16 from the
// VGA font, the sixteen VGA colours, blinking text and the cursor in the
// VGA's phases. Hosts only blit the result, so every host that draws pixels
// shows the same screen, pixel for pixel.
#pragma once

#include <cstdint>

#include "host/vga/font.h"
#include "host/vga/palette.h"
#include "platform/conio.h"

namespace vga {

// Pixel rows of the underline cursor (the VGA's default cursor).
inline constexpr int kUnderlineFirstRow = 13;
inline constexpr int kUnderlineLastRow = 14;

// Blinking text is shown while this is true: 16 frames on, 16 off at the
// VGA's 70.086 Hz (about 228 ms each), counted from monotonic time t_us.
bool text_visible(std::int64_t t_us);
// The cursor is drawn while this is true: it blinks at twice the text's rate.
bool cursor_visible(std::int64_t t_us);
// The first moment after t_us at which the text's phase (or, with
// cursor_matters, the cursor's) flips.
std::int64_t next_phase_change_us(std::int64_t t_us, bool cursor_matters);

// Draws cell (col, row) (1-based) of the model into a 9x16 block of out,
// whose rows are `stride` pixels apart. text_on and cursor_on are the phases.
void render_cell(const con::ScreenModel& screen, const Font& font, int col, int row, bool text_on, bool cursor_on,
                 std::uint32_t* out, int stride);

// Draws the whole model into pixels[kWidth * kHeight], top row first.
void render(const con::ScreenModel& screen, const Font& font, bool text_on, bool cursor_on, std::uint32_t* pixels);

// Whether cell (col, row) of a captured image shows the model's cell as
// render() draws it. The image is `stride` pixels wide, the screen's top-left
// pixel at (x0, y0), every VGA pixel a scale x scale square. Pixels are
// compared as 0xRRGGBB (the top byte is ignored). For read-back tests.
bool cell_matches(const std::uint32_t* image, int stride, int x0, int y0, int scale, int col, int row,
                  const con::ScreenModel& expected, const Font& font, bool text_on, bool cursor_on);

}  // namespace vga
