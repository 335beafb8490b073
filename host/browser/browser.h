// SPDX-License-Identifier: GPL-3.0-or-later
// The page's host: the screen drawn with the VGA font into a canvas, keys
// from the browser, time from its clock and tones through Web Audio.
//
// Built only with emscripten. Waits suspend the program (Asyncify) until the
// deadline or a key, so the page sleeps in between and the screens keep their
// plain blocking code; the page shows the blink and cursor phases of each
// screen from looks the host hands it once per screen. The JavaScript side (web/host.js)
// owns the canvas, the key events, the audio and the record storage.
#pragma once

#include <cstdint>
#include <vector>

#include "host/vga/font.h"
#include "platform/host.h"

namespace host {

// The glyph sheet compiled into the page (generated at build time from the
// VGA font of fonts-pc).
const vga::Font& glyph_sheet();

class BrowserHost final : public con::Host {
 public:
  // Attaches itself to the console; the destructor detaches it.
  BrowserHost();
  ~BrowserHost() override;
  BrowserHost(const BrowserHost&) = delete;
  BrowserHost& operator=(const BrowserHost&) = delete;

  void present(const con::ScreenModel& screen) override;
  void wait_until(std::int64_t deadline_us, bool wake_on_key) override;
  std::int64_t now_us() override;
  std::int64_t wall_seconds() override;
  void tone(double tone_hz) override;
  // The page's value for this start (drawn by the page, or a test's),
  // asked at the first call and kept for the run.
  std::uint32_t start_mix() override;

  // Draws the model once more with the cursor in its dark phase: the picture
  // that stays on the page after the game has ended, when nothing blinks any
  // more.
  void draw_last_frame();

 private:
  void draw(const con::ScreenModel& screen, std::int64_t t_us);
  void render_rows(const con::ScreenModel& screen, bool text_on, bool cursor_on, int first, int last);
  void find_blink_rows(const con::ScreenModel& screen);
  void take_keys();

  std::vector<std::uint32_t> pixels_;
  bool mix_asked_ = false;
  std::uint32_t mix_ = 0;
  std::uint64_t drawn_version_ = ~0ULL;
  std::uint64_t blink_version_ = ~0ULL;  // the version the blinking rows were found for
  int blink_first_row_ = 0;              // the rows that hold blinking cells (none: first > last)
  int blink_last_row_ = 0;
  std::uint64_t waits_ = 0;  // waits so far: a replay of the keys types each in the same wait
};

}  // namespace host
