// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps every presented screen with its virtual time and the number of script
// entries not yet delivered, so a test can look at the screen as it stood
// at any moment of a run.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/headless/headless.h"
#include "platform/conio.h"
#include "tests/support/fixture.h"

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

// A key script in labelled steps, each step the keys one wait receives; after
// the run, the screen as it stood at each labelled wait.
class Walk {
 public:
  explicit Walk(host::HeadlessHost& host) : host_(host), log_(host) {}

  // Adds a step: the wait labelled `label` gets `keys`.
  void step(const std::string& label, std::vector<std::uint16_t> keys) { steps_.push_back({label, std::move(keys)}); }
  // Scripts every step and runs body.
  test::RunResult run(const std::function<void()>& body) {
    std::size_t total = 0;
    for (const auto& s : steps_) total += s.second.size();
    std::size_t before = 0;
    for (const auto& s : steps_) {
      left_at_[s.first] = total - before;
      for (const auto k : s.second) host_.key(k);
      before += s.second.size();
    }
    return test::run(body);
  }
  // The screen while the step `label` waited for its first key.
  const con::ScreenModel& at(const std::string& label) const {
    const con::ScreenModel* s = log_.waiting_with(left_at_.at(label));
    if (s == nullptr) throw std::runtime_error("no screen at " + label);
    return *s;
  }
  const ScreenLog& log() const { return log_; }

 private:
  host::HeadlessHost& host_;
  ScreenLog log_;
  std::vector<std::pair<std::string, std::vector<std::uint16_t>>> steps_;
  std::map<std::string, std::size_t> left_at_;
};

// n characters of a recorded screen from (col, row).
inline std::string text_of(const con::ScreenModel& s, int col, int row, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out.push_back(static_cast<char>(s.cells[row - 1][col - 1 + i].ch));
  return out;
}

// Background colour of a cell of a screen.
inline int bg_of(const con::ScreenModel& s, int col, int row) { return (s.cells[row - 1][col - 1].attr >> 4) & 7; }

// Where two screens differ (cells and cursor), or "" when they are the same.
inline std::string screen_diff(const con::ScreenModel& a, const con::ScreenModel& b) {
  std::string out;
  int shown = 0;
  for (int r = 0; r < con::kRows; ++r)
    for (int c = 0; c < con::kCols; ++c)
      if (!(a.cells[r][c] == b.cells[r][c]) && shown++ < 12)
        out += "(" + std::to_string(c + 1) + "," + std::to_string(r + 1) + ": " + std::to_string(a.cells[r][c].ch) +
               "/" + std::to_string(a.cells[r][c].attr) + " vs " + std::to_string(b.cells[r][c].ch) + "/" +
               std::to_string(b.cells[r][c].attr) + ") ";
  if (a.cursor != b.cursor || a.cursor_col != b.cursor_col || a.cursor_row != b.cursor_row)
    out += "cursor " + std::to_string(static_cast<int>(a.cursor)) + "@" + std::to_string(a.cursor_col) + "," +
           std::to_string(a.cursor_row) + " vs " + std::to_string(static_cast<int>(b.cursor)) + "@" +
           std::to_string(b.cursor_col) + "," + std::to_string(b.cursor_row);
  return out;
}

}  // namespace tutor_test
