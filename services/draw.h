// SPDX-License-Identifier: GPL-3.0-or-later
// Small drawing steps that many screens share.
#pragma once

#include <span>

#include "state/record.h"

// Opens (l, t)-(r, b) as the window in background bg and text colour text, and clears it.
void draw_box(int l, int t, int r, int b, int bg, int text);
// Opens (l, t)-(r, b) as the window and clears it in background bg.
void clear_window(int l, int t, int r, int b, int bg);
// Opens (l, t)-(r, b) as the window and clears it to black (the drop shadow of a box).
void draw_shadow(int l, int t, int r, int b);
// Writes 80 copies of `shade` at column 1 of rows from..to of the current
// window, in the current colours (the full-screen backgrounds).
void fill_rows(unsigned char shade, int from, int to);
// Fills every cell of the screen rectangle (l, t)-(r, b) with ch in attribute
// attr, the last cell included (writing there with cprintf would scroll).
void cover_rect(int l, int t, int r, int b, unsigned char ch, int attr);

// A text at a place of the current window.
struct PlacedText {
  int col, row;
  const char* text;
};
// Writes each text at its place of the current window, in the current colours.
void write_texts(std::span<const PlacedText> texts);

// Starts a tone while the speaker switch is on.
void play_tone(GameRecord& g, unsigned hz);
// Stops the tone while the speaker switch is on.
void stop_tone(GameRecord& g);
