// SPDX-License-Identifier: GPL-3.0-or-later
// The window host's drawing: the VGA picture drawn cell by cell and scaled
// into the window's surface; only the changed cells are drawn and sent to
// the display.
#include <algorithm>

#include "host/posix/clock.h"
#include "host/window/fit.h"
#include "host/window/impl.h"

namespace host {

// Where the picture goes in a w x h surface (fit.h): dest, and its whole
// scale (0 when it is not a whole scale).
void WindowHost::Impl::place(int w, int h, SDL_Rect& dest, int& scale_out) const {
  const PicturePlace p = place_picture(w, h);
  dest = {p.x, p.y, p.width, p.height};
  scale_out = p.scale;
}

// Draws the picture's pixel columns [col0, col1) and rows [row0, row1) into
// `dest` at a scale that is not whole, sharp (see SharpScale); returns the
// rectangle of the surface drawn.
SDL_Rect WindowHost::Impl::draw_sharp(SDL_Surface* surface, const SDL_Rect& dest, int col0, int col1, int row0,
                                      int row1) {
  if (!sharp || sharp->width() != dest.w || sharp->height() != dest.h)
    sharp = std::make_unique<SharpScale>(dest.w, dest.h);
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  sharp->columns_of(col0, col1, x0, x1);
  sharp->rows_of(row0, row1, y0, y1);
  const int pitch = surface->pitch / 4;
  auto* out = static_cast<std::uint32_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(dest.y) * pitch + dest.x;
  sharp->draw(pixels.data(), out, pitch, x0, x1, y0, y1);
  return {dest.x + x0, dest.y + y0, x1 - x0, y1 - y0};
}

// Marks the cells whose picture differs from what is shown: changed cells,
// blinking cells when the text's phase flipped, the cursor's old and new
// cell when it moved, changed shape or blinked. Returns how many.
int WindowHost::Impl::mark_dirty(bool text_on, bool cursor_on, bool (&dirty)[con::kRows][con::kCols]) {
  int count = 0;
  const bool all = !front_valid;
  const bool text_flipped = text_on != drawn_text_on;
  for (int r = 0; r < con::kRows; ++r)
    for (int c = 0; c < con::kCols; ++c) {
      const con::Cell& cell = model->cells[r][c];
      dirty[r][c] = all || !(cell == front[r][c]) || (text_flipped && (cell.attr & 0x80) != 0);
      count += dirty[r][c] ? 1 : 0;
    }
  const bool was_drawn = front_cursor != con::CursorShape::hidden && drawn_cursor_on;
  const bool is_drawn = model->cursor != con::CursorShape::hidden && cursor_on;
  const bool moved = model->cursor_col != front_cursor_col || model->cursor_row != front_cursor_row;
  if (was_drawn != is_drawn || (is_drawn && (moved || model->cursor != front_cursor))) {
    const auto mark = [&](int col, int row) {
      if (col < 1 || col > con::kCols || row < 1 || row > con::kRows || dirty[row - 1][col - 1]) return;
      dirty[row - 1][col - 1] = true;
      ++count;
    };
    if (was_drawn) mark(front_cursor_col, front_cursor_row);
    if (is_drawn) mark(model->cursor_col, model->cursor_row);
  }
  return count;
}

// Scales the picture into the window's surface and sends it to the display:
// all of it on black (full), or the changed cells, one span per row.
void WindowHost::Impl::blit(SDL_Surface* surface, const bool (&dirty)[con::kRows][con::kCols], bool full) {
  SDL_Rect dest{};
  int scale = 0;
  place(surface->w, surface->h, dest, scale);
  // Larger than the picture at a scale that is not whole: drawn sharp, cell
  // by cell as a whole scale is; smaller: smoothed over cell edges, all of it.
  const bool same_format = surface->format->format == frame->format->format && !SDL_MUSTLOCK(surface);
  const bool sharp_up = scale == 0 && dest.w > vga::kWidth && same_format;
  if (scale == 0 && !sharp_up) full = true;
  if (full) {
    sdl().SDL_FillRect(surface, nullptr, 0);
    if (sharp_up) {
      draw_sharp(surface, dest, 0, vga::kWidth, 0, vga::kHeight);
    } else if (scale == 0 && same_format) {
      sdl().SDL_SoftStretchLinear(frame, nullptr, surface, &dest);
    } else {
      SDL_Rect src{0, 0, vga::kWidth, vga::kHeight};
      sdl().SDL_UpperBlitScaled(frame, &src, surface, &dest);
    }
    sdl().SDL_UpdateWindowSurface(window);
    return;
  }
  SDL_Rect rects[con::kRows];
  int n = 0;
  for (int r = 0; r < con::kRows; ++r) {
    int first = -1, last = -1;
    for (int c = 0; c < con::kCols; ++c)
      if (dirty[r][c]) {
        if (first < 0) first = c;
        last = c;
      }
    if (first < 0) continue;
    SDL_Rect src{first * vga::kCellWidth, r * vga::kCellHeight, (last - first + 1) * vga::kCellWidth, vga::kCellHeight};
    if (sharp_up) {
      rects[n++] = draw_sharp(surface, dest, src.x, src.x + src.w, src.y, src.y + src.h);
      continue;
    }
    SDL_Rect dst{dest.x + src.x * scale, dest.y + src.y * scale, src.w * scale, src.h * scale};
    rects[n++] = dst;
    sdl().SDL_UpperBlitScaled(frame, &src, surface, &dst);
  }
  if (n > 0) sdl().SDL_UpdateWindowSurfaceRects(window, rects, n);
}

// Draws the cells whose picture changed (the model, a blink phase that shows
// on it) and sends them to the display; with force_present (or after a
// resize or exposure) the whole picture. Tests may force the phases.
void WindowHost::Impl::update(bool force_present, const bool* forced_text_on, const bool* forced_cursor_on) {
  if (model == nullptr || window == nullptr) return;
  const std::int64_t t = monotonic_us();
  const bool text_on = forced_text_on != nullptr ? *forced_text_on : vga::text_visible(t);
  const bool cursor_on = forced_cursor_on != nullptr ? *forced_cursor_on : vga::cursor_visible(t);
  bool dirty[con::kRows][con::kCols];
  const int count = mark_dirty(text_on, cursor_on, dirty);
  const bool full = needs_full || force_present;
  if (count == 0 && !full) return;
  SDL_Surface* surface = sdl().SDL_GetWindowSurface(window);
  if (surface == nullptr) return;
  blinks = false;
  for (int r = 0; r < con::kRows; ++r)
    for (int c = 0; c < con::kCols; ++c) {
      const con::Cell& cell = model->cells[r][c];
      blinks = blinks || (cell.attr & 0x80) != 0;
      if (!dirty[r][c]) continue;
      vga::render_cell(*model, font, c + 1, r + 1, text_on, cursor_on,
                       &pixels[static_cast<std::size_t>(r) * vga::kCellHeight * vga::kWidth + c * vga::kCellWidth],
                       vga::kWidth);
      front[r][c] = cell;
    }
  front_valid = true;
  front_cursor_col = model->cursor_col;
  front_cursor_row = model->cursor_row;
  front_cursor = model->cursor;
  drawn_text_on = text_on;
  drawn_cursor_on = cursor_on;
  blit(surface, dirty, full || count > con::kRows * con::kCols / 2);
  needs_full = false;
  ++frames;
}

void WindowHost::present(const con::ScreenModel& screen) {
  Impl& d = *impl_;
  d.model = &screen;
  d.update(false);
}

}  // namespace host
