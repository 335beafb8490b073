// SPDX-License-Identifier: GPL-3.0-or-later
// The VGA picture at a scale that is not whole, kept sharp: each pixel of
// the screen takes the picture's pixel under it, and only where an edge
// between two of the picture's pixels passes through a screen pixel are the
// two blended, by where the edge passes. Columns and rows are computed
// apart, so any rectangle of the screen can be drawn again alone and comes
// out as it does in the whole picture.
#pragma once

#include <cstdint>
#include <vector>

namespace host {

class SharpScale {
 public:
  // The stretch of a 720x400 picture to width x height pixels.
  SharpScale(int width, int height);
  int width() const { return static_cast<int>(cols_.size()); }
  int height() const { return static_cast<int>(rows_.size()); }

  // Draws the screen pixels [x0, x1) x [y0, y1) of the stretched picture
  // (0xRRGGBB, 720 wide) into out, whose pixel (0, 0) is the picture's top
  // left and whose rows are `pitch` pixels apart.
  void draw(const std::uint32_t* picture, std::uint32_t* out, int pitch, int x0, int x1, int y0, int y1) const;
  // The screen columns [first, last) that show the picture's columns
  // [from, to), blends included; the same for rows.
  void columns_of(int from, int to, int& first, int& last) const;
  void rows_of(int from, int to, int& first, int& last) const;

 private:
  // For each screen column (row): the picture's column (row) under it and
  // the weight 0-256 of the next one, non-zero only across an edge.
  struct Tap {
    int at;
    int next_weight;
  };
  static std::vector<Tap> taps(int screen, int picture);
  static void span_of(const std::vector<Tap>& taps, int from, int to, int& first, int& last);
  std::vector<Tap> cols_, rows_;
  // The two stretched rows draw() works with, kept between calls: a present
  // draws each changed row of cells by itself.
  mutable std::vector<std::uint32_t> upper_, lower_;
};

}  // namespace host
