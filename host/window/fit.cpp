// SPDX-License-Identifier: GPL-3.0-or-later
// The picture's place in the window and the window's first size.
#include "host/window/fit.h"

#include <algorithm>

#include "host/vga/render.h"

namespace host {

PicturePlace place_picture(int width, int height) {
  PicturePlace p;
  // The largest rectangle of the picture's proportions that fits.
  int w = width, h = width * vga::kHeight / vga::kWidth;
  if (h > height) {
    h = height;
    w = height * vga::kWidth / vga::kHeight;
  }
  const int scale = std::min(width / vga::kWidth, height / vga::kHeight);
  if (scale >= 1 && vga::kWidth * scale * kWholeScaleSlackDivisor >= w * (kWholeScaleSlackDivisor - 1)) {
    p.scale = scale;
    w = vga::kWidth * scale;
    h = vga::kHeight * scale;
  }
  p.width = std::max(w, 1);
  p.height = std::max(h, 1);
  p.x = (width - p.width) / 2;
  p.y = (height - p.height) / 2;
  return p;
}

void first_window_size(int usable_width, int usable_height, int& width, int& height) {
  constexpr int kDecorations = 48;  // the title bar and borders, in height
  const int room_width = usable_width, room_height = usable_height - kDecorations;
  const int scale = std::min(room_width / vga::kWidth, room_height / vga::kHeight);
  if (scale >= 2) {
    width = vga::kWidth * scale;
    height = vga::kHeight * scale;
    return;
  }
  // Steps of 9x5 pixels, the picture's proportions, in nine tenths of the room.
  const int steps = std::min(room_width * 9 / 10 / 9, room_height * 9 / 10 / 5);
  const int min_steps = vga::kWidth / 9;
  width = 9 * std::max(steps, min_steps);
  height = 5 * std::max(steps, min_steps);
}

}  // namespace host
