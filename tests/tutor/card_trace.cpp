// SPDX-License-Identifier: GPL-3.0-or-later
// The card recorder of the demonstration tests.
#include "tests/tutor/card_trace.h"

#include "host/posix/utf8.h"
#include "platform/cp437.h"

namespace tutor_test {

namespace {

// Turns changes on the tutorial card into a line of text that tests can compare. Construction
// copies the card's cells and hooks the host's on_frame; each frame is then compared with that
// copy, which is brought up to date, and stored with its time. The text is built from the stored
// frames, with the time between them turned into step pauses. The card must be open before
// recording starts, or clearing it could be recorded as a change.
constexpr int kLeft = 35;
constexpr int kTop = 2;

// One CP437 byte as UTF-8, blanks as "_".
std::string glyph(std::uint8_t ch) {
  if (ch == ' ') return "_";
  return utf8::of(cp437::to_unicode[ch]);
}

}  // namespace

void open_card(int rows, int card, int tc) {
  con::window(kLeft, kTop, kLeft + 11, kTop + rows - 1);
  con::textbackground(card);
  con::textcolor(tc);
  con::clrscr();
}

std::uint32_t seed_for_reverse(bool low) {
  for (std::uint32_t seed = 1;; ++seed) {
    // The trial draw moves the generator on, so a caller must seed it again with the result before
    // the real draw.
    con::srnd(seed);
    if ((con::rnd() % 100 < 50) == low) return seed;
  }
}

CardTrace::CardTrace(host::HeadlessHost& host, int rows, int card, int tc, int carry_color, std::int64_t step_us)
    : host_(host), rows_(rows), card_(card), tc_(tc), tcC_(carry_color), step_us_(step_us), start_us_(host.now_us()) {
  // prev_ holds 9 rows of 12, so rows_ must not exceed 9; screen cells are indexed from 0, hence
  // the minus 1.
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < 12; ++c) prev_[r][c] = con::screen().cells[kTop - 1 + r][kLeft - 1 + c];
  host_.on_frame = [this] { frame(); };
}

CardTrace::~CardTrace() { host_.on_frame = nullptr; }

void CardTrace::frame() {
  const auto& s = con::screen();
  if (s.cursor != con::CursorShape::underline) cursor_on_ = false;
  std::string out;
  int last_col = 0, last_row = 0;
  for (int r = 0; r < rows_; ++r) {
    // Starts at -2 because -1 would make column 0 look like the continuation of a run.
    int run_end = -2;
    std::string run_mark;
    for (int c = 0; c < 12; ++c) {
      const con::Cell cell = s.cells[kTop - 1 + r][kLeft - 1 + c];
      if (cell == prev_[r][c]) continue;
      prev_[r][c] = cell;
      const int fg = cell.attr & 0x0F;
      const int bg = (cell.attr >> 4) & 0x07;
      std::string mark = fg == tcC_ && cell.ch != ' ' ? "*" : "";
      if (bg != card_ || (fg != tc_ && fg != tcC_)) mark = "!" + std::to_string(cell.attr) + ":";
      if (c != run_end + 1 || mark != run_mark) {
        if (!out.empty()) out += ' ';
        out += mark;
        out += "\x01";  // position placeholder, filled below
        out += std::to_string(c + 1) + "," + std::to_string(r + 1);
        run_mark = mark;
      }
      // Insert the glyph before the position placeholder of the current run.
      const auto at = out.rfind('\x01');
      // For 85 written from column 6 of row 2, the run begins as the placeholder and 6,2; the 8
      // and then the 5 go in before it, giving 85@6,2.
      out.insert(at, glyph(cell.ch));
      run_end = c;
      last_col = c + 1;
      last_row = r + 1;
    }
  }
  for (auto& ch : out)
    if (ch == '\x01') ch = '@';
  const int cur_col = s.cursor_col - kLeft + 1;
  const int cur_row = s.cursor_row - kTop + 1;
  // With no cell written both last values are 0, so a frame that only moves the cursor on the card
  // still shows it.
  if (cur_col != last_col || cur_row != last_row) {
    if (!out.empty()) out += ' ';
    out += "^" + std::to_string(cur_col) + "," + std::to_string(cur_row);
  }
  frames_.push_back(out);
  times_.push_back(host_.now_us());
}

std::string CardTrace::text() const {
  std::string out;
  if (!times_.empty() && times_.front() != start_us_) out += "(first frame late) ";
  for (std::size_t i = 0; i < frames_.size(); ++i) {
    if (i > 0) out += " | ";
    out += frames_[i];
    const std::int64_t until = i + 1 < frames_.size() ? times_[i + 1] : host_.now_us();
    const std::int64_t gap = until - times_[i];
    // With a step of 500000, a gap of 1000000 gives PP and one of 750000 gives ~750000us.
    if (gap % step_us_ != 0) {
      out += " ~" + std::to_string(gap) + "us";
      continue;
    }
    if (gap > 0) out += ' ';
    for (std::int64_t k = 0; k < gap / step_us_; ++k) out += 'P';
  }
  return out;
}

}  // namespace tutor_test
