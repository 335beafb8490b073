// SPDX-License-Identifier: GPL-3.0-or-later
// How large the 720x400 picture is shown in a window of any size, and how
// large the window opens.
//
// The picture is as large as the window allows with its proportions kept,
// centred on black: at a whole scale (every pixel a square of the same
// size, pixel-exact) where the window is that size or a hair larger, else
// at the exact size that fits, drawn sharp (sharp.h), or smoothed down in a
// window smaller than 720x400.
#pragma once

namespace host {

// Where the picture stands in a window: its rectangle and the whole scale
// it is drawn at (0: a size that is not a whole scale).
struct PicturePlace {
  int x = 0, y = 0, width = 0, height = 0;
  int scale = 0;
};

// A whole scale is kept while the largest picture of its proportions would
// be at most this share larger (1/50): the picture stays pixel-exact in a
// window a window manager made a few pixels larger than asked.
inline constexpr int kWholeScaleSlackDivisor = 50;

// The picture's place in a window of width x height pixels.
PicturePlace place_picture(int width, int height);

// The size the window opens at on a desktop whose usable area (panels left
// out) is usable_width x usable_height: the largest whole scale that leaves
// 48 pixels of height for the title bar and borders; where that is only 1,
// the largest picture of the screen's proportions that fills at most nine
// tenths of that room, drawn sharp (1161x645 on a 1366x768 laptop), and
// never smaller than 720x400.
void first_window_size(int usable_width, int usable_height, int& width, int& height);

}  // namespace host
