// SPDX-License-Identifier: GPL-3.0-or-later
// The page's host.
#include "host/browser/browser.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>

#include "host/browser/keys.h"
#include "host/vga/render.h"
#include "platform/conio.h"

// ---- The JavaScript side (web/host.js defines Module.sw) ----

// Shows the picture of a new screen: pixel rows y0 to y1 - 1 of rgba
// (720x400 RGBA bytes), drawn in the given phases; text_phases and
// cursor_phases say whether the page is to show the picture's blink and
// cursor phases from now on (with the rows and the cell handed to it just
// before). The version and phases are kept with the frame for the page's tests.
// The JavaScript inside EM_JS is not C++: clang-format would break its operators.
// clang-format off
EM_JS(void, sw_js_blit, (const void* rgba, int y0, int y1, double version, int text_on, int cursor_on,
                         int text_phases, int cursor_phases),
      { Module.sw.blit(rgba, y0, y1, version, text_on, cursor_on, text_phases, cursor_phases); });

// Hands the page pixel rows y0 to y1 - 1 of rgba as they look with the
// blinking text shown (text_on) or hidden, the cursor not drawn.
EM_JS(void, sw_js_phase_rows, (const void* rgba, int y0, int y1, int text_on),
      { Module.sw.phaseRows(rgba, y0, y1, text_on); });

// Hands the page the cursor's cell at pixel (x, y) in its four looks: four
// 9x16 RGBA pictures, text hidden and shown without the cursor, then with it.
EM_JS(void, sw_js_phase_cursor, (const void* rgba, int x, int y), { Module.sw.phaseCursor(rgba, x, y); });

// Whether blinking text is to be shown steadily (the reader asked the
// browser for less motion).
EM_JS(int, sw_js_steady_text, (), { return Module.sw.steadyText(); });

// Suspends the program until a key arrives or ms have passed (ms < 0: no
// limit); exact when the time is a pause's deadline.
EM_ASYNC_JS(void, sw_js_sleep, (double ms, int exact), { await Module.sw.sleep(ms, exact !== 0); });

// Takes the oldest keydown the page holds: its code into code (a buffer of
// code_size bytes), its character, its modifiers (1 Shift, 2 Ctrl, 4 Alt,
// 8 Num Lock). 0 when there is none.
EM_JS(int, sw_js_take_key, (char* code, int code_size, int* ch, int* mods),
      { return Module.sw.takeKey(code, code_size, ch, mods); });

// Tells the page which key word a key taken in the wait-th wait became (for its tests).
EM_JS(void, sw_js_key_word, (int word, double wait), { Module.sw.keyWord(word, wait); });

// Wall-clock seconds.
EM_JS(double, sw_js_wall_seconds, (), { return Module.sw.wallSeconds(); });

// The page's start value for the deal (0 to 2^32 - 1).
EM_JS(double, sw_js_start_mix, (), { return Module.sw.startMix(); });

// Sounds tone_hz (0 = silence).
EM_JS(void, sw_js_tone, (double tone_hz), { Module.sw.tone(tone_hz); });

// Tells the page where the screen model lies, for its tests.
EM_JS(void, sw_js_model, (const void* model, int cells, int cursor_col, int cursor_row, int cursor_shape,
                          int version),
      { Module.sw.model(model, cells, cursor_col, cursor_row, cursor_shape, version); });
// clang-format on

namespace host {

BrowserHost::BrowserHost() : pixels_(static_cast<std::size_t>(vga::kWidth) * vga::kHeight) {
  con::attach(this);
  const con::ScreenModel& m = con::screen();
  sw_js_model(
      &m, static_cast<int>(offsetof(con::ScreenModel, cells)), static_cast<int>(offsetof(con::ScreenModel, cursor_col)),
      static_cast<int>(offsetof(con::ScreenModel, cursor_row)), static_cast<int>(offsetof(con::ScreenModel, cursor)),
      static_cast<int>(offsetof(con::ScreenModel, version)));
}

BrowserHost::~BrowserHost() {
  sw_js_tone(0);
  if (con::host() == this) con::attach(nullptr);
}

void BrowserHost::present(const con::ScreenModel& screen) { draw(screen, now_us()); }

// Finds the rows that hold blinking cells of the model (once per version).
void BrowserHost::find_blink_rows(const con::ScreenModel& screen) {
  if (blink_version_ == screen.version) return;
  blink_version_ = screen.version;
  blink_first_row_ = con::kRows + 1;
  blink_last_row_ = 0;
  for (int row = 1; row <= con::kRows; ++row)
    for (const con::Cell& cell : screen.cells[row - 1])
      if ((cell.attr & 0x80) != 0) {
        blink_first_row_ = std::min(blink_first_row_, row);
        blink_last_row_ = std::max(blink_last_row_, row);
      }
}

namespace {

// 0xRRGGBB to the canvas's R, G, B, A bytes (little-endian words).
void to_canvas_bytes(std::uint32_t* pixels, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t p = pixels[i];
    pixels[i] = 0xFF000000u | (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF);
  }
}

}  // namespace

// Renders rows first to last of the model into the picture (0xRRGGBB).
void BrowserHost::render_rows(const con::ScreenModel& screen, bool text_on, bool cursor_on, int first, int last) {
  for (int row = first; row <= last; ++row)
    for (int col = 1; col <= con::kCols; ++col)
      vga::render_cell(screen, glyph_sheet(), col, row, text_on, cursor_on,
                       pixels_.data() + static_cast<std::ptrdiff_t>(row - 1) * vga::kCellHeight * vga::kWidth +
                           (col - 1) * vga::kCellWidth,
                       vga::kWidth);
}

// Shows a screen the page has not shown yet. The page then shows the blink
// and cursor phases by itself from the looks handed to it here (the blinking
// rows with the text shown and hidden, the cursor's cell in its four looks),
// so the program sleeps through them: a blink costs the page one small draw.
void BrowserHost::draw(const con::ScreenModel& screen, std::int64_t t_us) {
  if (screen.version == drawn_version_) return;
  find_blink_rows(screen);
  const bool text_phases = blink_first_row_ <= blink_last_row_;
  const bool cursor_phases = screen.cursor != con::CursorShape::hidden && screen.cursor_col >= 1 &&
                             screen.cursor_col <= con::kCols && screen.cursor_row >= 1 &&
                             screen.cursor_row <= con::kRows;
  const auto row_pixels = [](int row) { return static_cast<std::size_t>(row - 1) * vga::kCellHeight * vga::kWidth; };
  if (text_phases) {
    const int y0 = (blink_first_row_ - 1) * vga::kCellHeight, y1 = blink_last_row_ * vga::kCellHeight;
    for (const bool text_on : {false, true}) {
      render_rows(screen, text_on, false, blink_first_row_, blink_last_row_);
      to_canvas_bytes(pixels_.data() + row_pixels(blink_first_row_),
                      row_pixels(blink_last_row_ + 1) - row_pixels(blink_first_row_));
      sw_js_phase_rows(pixels_.data(), y0, y1, text_on ? 1 : 0);
    }
  }
  if (cursor_phases) {
    std::uint32_t looks[4][vga::kCellHeight * vga::kCellWidth];
    for (int look = 0; look < 4; ++look) {
      vga::render_cell(screen, glyph_sheet(), screen.cursor_col, screen.cursor_row, (look & 1) != 0, (look & 2) != 0,
                       looks[look], vga::kCellWidth);
      to_canvas_bytes(looks[look], std::size(looks[look]));
    }
    sw_js_phase_cursor(looks, (screen.cursor_col - 1) * vga::kCellWidth, (screen.cursor_row - 1) * vga::kCellHeight);
  }
  const bool text_on = sw_js_steady_text() != 0 || vga::text_visible(t_us);
  const bool cursor_on = vga::cursor_visible(t_us);
  render_rows(screen, text_on, cursor_on, 1, con::kRows);
  to_canvas_bytes(pixels_.data(), pixels_.size());
  sw_js_blit(pixels_.data(), 0, vga::kHeight, static_cast<double>(screen.version), text_on ? 1 : 0, cursor_on ? 1 : 0,
             text_phases ? 1 : 0, cursor_phases ? 1 : 0);
  drawn_version_ = screen.version;
}

void BrowserHost::draw_last_frame() {
  render_rows(con::screen(), true, false, 1, con::kRows);
  to_canvas_bytes(pixels_.data(), pixels_.size());
  sw_js_blit(pixels_.data(), 0, vga::kHeight, static_cast<double>(con::screen().version), 1, 0, 0, 0);
}

// Moves the page's keydowns into the console's key queue, in order.
void BrowserHost::take_keys() {
  char code[32];
  int ch = 0, mods = 0;
  while (sw_js_take_key(code, sizeof code, &ch, &mods) != 0) {
    const DomKey key{code,           static_cast<char32_t>(ch), (mods & 1) != 0, (mods & 2) != 0, (mods & 4) != 0,
                     (mods & 8) != 0};
    std::uint16_t words[2];
    const int n = bios_words_of(key, words);
    for (int i = 0; i < n; ++i) {
      sw_js_key_word(words[i], static_cast<double>(waits_));
      con::push_key(words[i]);
    }
  }
}

// Sleeps until the deadline or the next key (with wake_on_key), whichever
// comes first; the page is idle meanwhile but for the blink phases it shows.
void BrowserHost::wait_until(std::int64_t deadline_us, bool wake_on_key) {
  ++waits_;
  for (;;) {
    take_keys();
    if (wake_on_key && con::buffered_keys() > 0) return;
    const std::int64_t t = now_us();
    if (t >= deadline_us) return;
    draw(con::screen(), t);
    sw_js_sleep(deadline_us == con::kForever ? -1.0 : static_cast<double>(deadline_us - t) / 1000.0, 1);
  }
}

std::int64_t BrowserHost::now_us() { return static_cast<std::int64_t>(std::floor(emscripten_get_now() * 1000.0)); }

std::int64_t BrowserHost::wall_seconds() { return static_cast<std::int64_t>(sw_js_wall_seconds()); }

std::uint32_t BrowserHost::start_mix() {
  if (!mix_asked_) {
    mix_ = static_cast<std::uint32_t>(sw_js_start_mix());
    mix_asked_ = true;
  }
  return mix_;
}

void BrowserHost::tone(double tone_hz) { sw_js_tone(tone_hz); }

}  // namespace host

// The phases the page shows, from the same clock as the program's time:
// called by the page while the program sleeps (they never wait themselves).
extern "C" {

// Bit 1: blinking text shown; bit 2: the cursor drawn, at now_ms of the page's clock.
EMSCRIPTEN_KEEPALIVE int sw_phases_at(double now_ms) {
  const auto t_us = static_cast<std::int64_t>(std::floor(now_ms * 1000.0));
  return (vga::text_visible(t_us) ? 1 : 0) | (vga::cursor_visible(t_us) ? 2 : 0);
}

// Milliseconds from now_ms to the next change of the text's phase (or,
// with cursor, of the cursor's, which changes twice as often).
EMSCRIPTEN_KEEPALIVE double sw_next_phase_change_ms(double now_ms, int cursor) {
  const auto t_us = static_cast<std::int64_t>(std::floor(now_ms * 1000.0));
  return static_cast<double>(vga::next_phase_change_us(t_us, cursor != 0) - t_us) / 1000.0;
}
}
