// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers shared by the screen tests: recording frames and reading boxes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "host/headless/headless.h"
#include "platform/conio.h"

namespace screens_test {

// One presented picture and the virtual time it was shown at.
struct Frame {
  std::int64_t t_us;
  con::ScreenModel model;
  // True when `text` (CP437 bytes) stands anywhere on this picture.
  bool contains(const std::string& text) const {
    for (const auto& row : model.cells) {
      std::string line;
      for (const auto& cell : row) line.push_back(static_cast<char>(cell.ch));
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
  std::uint8_t ch(int col, int row) const { return model.cells[row - 1][col - 1].ch; }
  std::uint8_t attr(int col, int row) const { return model.cells[row - 1][col - 1].attr; }
};

// Records every changed picture the host presents.
inline void record_frames(host::HeadlessHost& h, std::vector<Frame>& frames) {
  h.on_frame = [&h, &frames] { frames.push_back({h.now_us(), con::screen()}); };
}

// The first frame shown at virtual time t_us (nullptr when none was).
inline const Frame* frame_at(const std::vector<Frame>& frames, std::int64_t t_us) {
  for (const Frame& f : frames)
    if (f.t_us == t_us) return &f;
  return nullptr;
}

// True when every cell of column `col` from row `top` to `bottom` is a blank:
// texts that stay clear of a box's last column never wrap inside it.
inline bool column_blank(int col, int top, int bottom) {
  for (int row = top; row <= bottom; ++row)
    if (host::char_at(col, row) != ' ') return false;
  return true;
}

// The last frame shown at virtual time t_us (nullptr when none was): at a time
// where a key wait and a pause meet, the pause's picture.
inline const Frame* last_frame_at(const std::vector<Frame>& frames, std::int64_t t_us) {
  const Frame* found = nullptr;
  for (const Frame& f : frames)
    if (f.t_us == t_us) found = &f;
  return found;
}

// Glyph pictures of the block font: R is a right half block (222), # a full
// block (219), . a cell the letter leaves alone.
struct Glyph {
  char ltr;
  std::vector<std::string> rows;
};

inline const std::vector<Glyph>& glyphs() {
  static const std::vector<Glyph> table = {
      {'a', {"..R##..", ".R####.", "R#...R#", "R#...R#", "R#...R#", "R######", "R#...R#", "R#...R#", "R#...R#"}},
      {'e', {"R######", "R#.....", "R#.....", "R#.....", "R######", "R#.....", "R#.....", "R#.....", "R######"}},
      {'f',
       {"R######", "R#.....", "R#.....", "R#.....", "R####..", "R#.....", "R#.....", "R#.....", "R#.....", "R#....."}},
      {'h', {"R#...R#", "R#...R#", "R#...R#", "R#...R#", "R#...R#", "R######", "R#...R#", "R#...R#", "R#...R#"}},
      {'i', {"R#", "R#", "R#", "R#", "R#", "R#", "R#", "R#", "R#"}},
      {'l', {"R#.....", "R#.....", "R#.....", "R#.....", "R#.....", "R#.....", "R#.....", "R#.....", "R######"}},
      {'r', {"R#####.", "R#...R#", "R#...R#", "R#...R#", "R#####.", "R#..R#.", "R#..R#.", "R#...R#", "R#...R#"}},
      {'s', {".R####.", "R#...R#", "R#.....", "R#.....", "R######", ".....R#", ".....R#", "R#...R#", ".R####."}},
      {'t',
       {"R#######", "...R#...", "...R#...", "...R#...", "...R#...", "...R#...", "...R#...", "...R#...", "...R#..."}},
      {'m',
       {"R#.......R#", "R##.....R##", "R####.R####", "R#.R####.R#", "R#..R##..R#", "R#.......R#", "R#.......R#",
        "R#.......R#", "R#.......R#"}},
      {'w',
       {"R#.......R#", "R#.......R#", "R#.......R#", "R#.......R#", "R#..R##..R#", "R#.R####.R#", "R####.R####",
        "R##.....R##", "R#.......R#"}},
  };
  return table;
}

// The picture of one letter (empty for a letter the font lacks).
inline const std::vector<std::string>& glyph_rows(char ltr) {
  static const std::vector<std::string> none;
  for (const Glyph& g : glyphs())
    if (g.ltr == ltr) return g.rows;
  return none;
}

// Where block letters should stand on the screen: the stroke character of
// every cell, 0 where no stroke is. Letters added later win where they overlap.
struct StrokeMap {
  std::uint8_t ch[con::kRows][con::kCols] = {};
  // Adds letter ltr with its top-left cell at screen column l, row t.
  void add(char ltr, int l, int t) {
    const auto& rows = glyph_rows(ltr);
    for (std::size_t y = 0; y < rows.size(); ++y)
      for (std::size_t x = 0; x < rows[y].size(); ++x)
        if (rows[y][x] != '.') ch[t - 1 + y][l - 1 + x] = rows[y][x] == 'R' ? 222 : 219;
  }
};

// Checks a picture against a stroke map over the whole screen: every stroke
// cell holds its block character in attribute attr, and no other cell holds
// a block character.
inline testing::AssertionResult strokes_match(const con::ScreenModel& model, const StrokeMap& map, std::uint8_t attr) {
  for (int row = 1; row <= con::kRows; ++row)
    for (int col = 1; col <= con::kCols; ++col) {
      const con::Cell& cell = model.cells[row - 1][col - 1];
      const std::uint8_t want = map.ch[row - 1][col - 1];
      if (want != 0 && (cell.ch != want || cell.attr != attr))
        return testing::AssertionFailure() << "stroke missing at col " << col << " row " << row << ": char "
                                           << int(cell.ch) << " attr " << int(cell.attr);
      if (want == 0 && (cell.ch == 219 || cell.ch == 222))
        return testing::AssertionFailure() << "stray block at col " << col << " row " << row;
    }
  return testing::AssertionSuccess();
}

// A rectangle of the screen in one background colour, or a black shadow.
struct Rect {
  int l, t, r, b;
  int bg;  // background colour 0-7
};

// Checks the screen region (l, t)-(r, b) against boxes painted in order over a
// shaded base: a cell of no box holds base_ch on background base_bg; a cell of
// a box holds anything but base_ch (boxes are cleared) on the background of the
// last box that covers it (a shadow is a box of background 0).
inline testing::AssertionResult layout_matches(const con::ScreenModel& model, int l, int t, int r, int b, int base_bg,
                                               std::uint8_t base_ch, std::initializer_list<Rect> boxes) {
  for (int row = t; row <= b; ++row)
    for (int col = l; col <= r; ++col) {
      const Rect* top = nullptr;
      for (const Rect& box : boxes)
        if (col >= box.l && col <= box.r && row >= box.t && row <= box.b) top = &box;
      const con::Cell& cell = model.cells[row - 1][col - 1];
      const int got = (cell.attr >> 4) & 7;
      const int want = top ? top->bg : base_bg;
      if (got != want)
        return testing::AssertionFailure()
               << "background " << got << " at col " << col << " row " << row << ", want " << want;
      if ((cell.ch == base_ch) != (top == nullptr))
        return testing::AssertionFailure() << "char " << int(cell.ch) << " at col " << col << " row " << row
                                           << (top ? " inside a box" : " outside every box");
    }
  return testing::AssertionSuccess();
}

// True when two pictures hold the same cells.
inline bool same_cells(const con::ScreenModel& a, const con::ScreenModel& b) {
  for (int row = 0; row < con::kRows; ++row)
    for (int col = 0; col < con::kCols; ++col)
      if (!(a.cells[row][col] == b.cells[row][col])) return false;
  return true;
}

}  // namespace screens_test
