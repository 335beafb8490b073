// Helpers shared by the screen tests: recording frames and reading boxes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console/conio.h"
#include "host/headless.h"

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

// True when two pictures hold the same cells.
inline bool same_cells(const con::ScreenModel& a, const con::ScreenModel& b) {
  for (int row = 0; row < con::kRows; ++row)
    for (int col = 0; col < con::kCols; ++col)
      if (!(a.cells[row][col] == b.cells[row][col])) return false;
  return true;
}

}  // namespace screens_test
