// SPDX-License-Identifier: GPL-3.0-or-later
// Draws screen cells with the VGA font, palette, blink and cursor.
#include "host/vga/render.h"

namespace vga {

namespace {

// The VGA's vertical refresh, 70.086 Hz, as frames per 10^9 microseconds.
constexpr std::int64_t kFramesPerGigaMicro = 70086;
constexpr std::int64_t kGiga = 1'000'000'000;
constexpr std::int64_t kTextFrames = 16;   // frames per half period of blinking text
constexpr std::int64_t kCursorFrames = 8;  // frames per half period of the cursor

// The frame counter at monotonic time t_us.
std::int64_t frame_at(std::int64_t t_us) {
  if (t_us < 0) t_us = 0;
  return t_us / kGiga * kFramesPerGigaMicro + t_us % kGiga * kFramesPerGigaMicro / kGiga;
}

// The first microsecond at which the frame counter reaches frame.
std::int64_t time_of_frame(std::int64_t frame) {
  const std::int64_t whole = frame / kFramesPerGigaMicro;
  const std::int64_t rest = frame % kFramesPerGigaMicro;
  return whole * kGiga + (rest * kGiga + kFramesPerGigaMicro - 1) / kFramesPerGigaMicro;
}

// Whether the cursor of the model stands in this cell and is shown.
con::CursorShape cursor_in(const con::ScreenModel& screen, int col, int row, bool cursor_on) {
  if (!cursor_on || screen.cursor_col != col || screen.cursor_row != row) return con::CursorShape::hidden;
  return screen.cursor;
}

}  // namespace

bool text_visible(std::int64_t t_us) { return (frame_at(t_us) / kTextFrames) % 2 == 0; }

bool cursor_visible(std::int64_t t_us) { return (frame_at(t_us) / kCursorFrames) % 2 == 0; }

std::int64_t next_phase_change_us(std::int64_t t_us, bool cursor_matters) {
  const std::int64_t step = cursor_matters ? kCursorFrames : kTextFrames;
  return time_of_frame((frame_at(t_us) / step + 1) * step);
}

void render_cell(const con::ScreenModel& screen, const Font& font, int col, int row, bool text_on, bool cursor_on,
                 std::uint32_t* out, int stride) {
  const con::Cell& cell = screen.cells[row - 1][col - 1];
  const std::uint32_t fg = kPalette[cell.attr & 0x0F];
  const std::uint32_t bg = kPalette[(cell.attr >> 4) & 0x07];
  const bool glyph_shown = (cell.attr & 0x80) == 0 || text_on;
  const Glyph& glyph = font.glyphs[cell.ch];
  const con::CursorShape cursor = cursor_in(screen, col, row, cursor_on);
  for (int y = 0; y < kCellHeight; ++y) {
    const bool cursor_row = cursor == con::CursorShape::block || (cursor == con::CursorShape::underline &&
                                                                  y >= kUnderlineFirstRow && y <= kUnderlineLastRow);
    std::uint32_t* line = out + static_cast<std::ptrdiff_t>(y) * stride;
    for (int x = 0; x < kCellWidth; ++x) line[x] = cursor_row || (glyph_shown && lit(glyph, x, y)) ? fg : bg;
  }
}

void render(const con::ScreenModel& screen, const Font& font, bool text_on, bool cursor_on, std::uint32_t* pixels) {
  for (int row = 1; row <= con::kRows; ++row)
    for (int col = 1; col <= con::kCols; ++col)
      render_cell(screen, font, col, row, text_on, cursor_on,
                  pixels + static_cast<std::ptrdiff_t>(row - 1) * kCellHeight * kWidth + (col - 1) * kCellWidth,
                  kWidth);
}

bool cell_matches(const std::uint32_t* image, int stride, int x0, int y0, int scale, int col, int row,
                  const con::ScreenModel& expected, const Font& font, bool text_on, bool cursor_on) {
  std::uint32_t want[kCellHeight * kCellWidth];
  render_cell(expected, font, col, row, text_on, cursor_on, want, kCellWidth);
  const int left = x0 + (col - 1) * kCellWidth * scale;
  const int top = y0 + (row - 1) * kCellHeight * scale;
  for (int y = 0; y < kCellHeight * scale; ++y)
    for (int x = 0; x < kCellWidth * scale; ++x) {
      const std::uint32_t got = image[static_cast<std::ptrdiff_t>(top + y) * stride + left + x] & 0xFFFFFF;
      if (got != want[(y / scale) * kCellWidth + x / scale]) return false;
    }
  return true;
}

}  // namespace vga
