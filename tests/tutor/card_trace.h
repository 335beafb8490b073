// SPDX-License-Identifier: GPL-3.0-or-later
// Records what a demonstration writes on its card, frame by frame, with the
// step pauses between frames, as one readable line.
//
// Each frame (one present of a changed screen) becomes the runs of card cells
// it changed, "85@6,2" = "85" written from card column 6 of row 2; "*" marks
// the carry colour, "_" a blank; "^c,r" gives the cursor when it is not on the
// last cell written; then one "P" for each step pause until the next frame.
// Frames are joined by " | ".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/headless/headless.h"
#include "platform/conio.h"

namespace tutor_test {

class CardTrace {
 public:
  // Starts recording the card window (35, 2)-(46, 1 + rows) with text colours tc and carry_color.
  CardTrace(host::HeadlessHost& host, int rows, int card, int tc, int carry_color, std::int64_t step_us);
  ~CardTrace();
  CardTrace(const CardTrace&) = delete;
  CardTrace& operator=(const CardTrace&) = delete;

  // The trace up to now.
  std::string text() const;
  // True when the cursor was on (underline) at every frame.
  bool cursor_on_throughout() const { return cursor_on_; }

 private:
  void frame();

  host::HeadlessHost& host_;
  int rows_, card_, tc_, tcC_;
  std::int64_t step_us_;
  std::int64_t start_us_;
  con::Cell prev_[9][12];
  std::vector<std::string> frames_;
  std::vector<std::int64_t> times_;
  bool cursor_on_ = true;
};

// Opens the tutorial card (35, 2)-(46, 1 + rows) cleared in colour card with text colour tc.
void open_card(int rows, int card, int tc);

// A seed after which the generator's next value mod 100 is below 50 (low) or not.
std::uint32_t seed_for_reverse(bool low);

}  // namespace tutor_test
