// Keeps every presented screen with its virtual time and the number of script
// entries not yet delivered, so a test can look at the screen as it stood
// at any moment of a run.
#pragma once

#include <cstdint>
#include <vector>

#include "console/conio.h"
#include "host/headless.h"

namespace tutor_test {

struct Shot {
  std::int64_t t_us;
  std::size_t script_left;
  con::ScreenModel screen;
};

class ScreenLog {
 public:
  explicit ScreenLog(host::HeadlessHost& host) : host_(host) {
    host_.on_frame = [this] { shots.push_back({host_.now_us(), host_.script_left(), con::screen()}); };
  }
  ~ScreenLog() { host_.on_frame = nullptr; }
  ScreenLog(const ScreenLog&) = delete;
  ScreenLog& operator=(const ScreenLog&) = delete;

  // The last screen presented while `left` script entries were still to come:
  // the screen that waited for the next scripted key.
  const con::ScreenModel* waiting_with(std::size_t left) const {
    for (auto it = shots.rbegin(); it != shots.rend(); ++it)
      if (it->script_left == left) return &it->screen;
    return nullptr;
  }

  std::vector<Shot> shots;

 private:
  host::HeadlessHost& host_;
};

// Background colour of a cell of a screen.
inline int bg_of(const con::ScreenModel& s, int col, int row) { return (s.cells[row - 1][col - 1].attr >> 4) & 7; }

// True when two screens show the same cells and the same cursor.
inline bool same_screen(const con::ScreenModel& a, const con::ScreenModel& b) {
  for (int r = 0; r < con::kRows; ++r)
    for (int c = 0; c < con::kCols; ++c)
      if (!(a.cells[r][c] == b.cells[r][c])) return false;
  return a.cursor == b.cursor && a.cursor_col == b.cursor_col && a.cursor_row == b.cursor_row;
}

}  // namespace tutor_test
