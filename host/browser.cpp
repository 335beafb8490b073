// The page's host.
#include "host/browser.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "host/browser_keys.h"
#include "host/vga_render.h"
#include "platform/conio.h"

// ---- The JavaScript side (web/host.js defines Module.sw) ----

// Shows pixel rows y0 to y1 - 1 of rgba (720x400 RGBA bytes) on the canvas;
// phase_only when only a blink phase has changed there. The phases and the
// model's version are kept with the frame for the page's tests.
// The JavaScript inside EM_JS is not C++: clang-format would break its operators.
// clang-format off
EM_JS(void, sw_js_blit, (const void* rgba, int y0, int y1, double version, int text_on, int cursor_on, int phase_only),
      { Module.sw.blit(rgba, y0, y1, version, text_on, cursor_on, phase_only); });

// Whether blinking text is to be shown steadily (the reader asked the
// browser for less motion).
EM_JS(int, sw_js_steady_text, (), { return Module.sw.steadyText(); });

// Suspends the program until a key arrives or ms have passed (ms < 0: no
// limit); exact when the time is a pause's deadline rather than a blink phase.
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

// Whether the picture changes with the blink phases: blinking cells, or a
// shown cursor (cursor_matters).
bool BrowserHost::phases_matter(const con::ScreenModel& screen, bool& cursor_matters) {
  if (blink_version_ != screen.version) {
    blink_version_ = screen.version;
    blink_cells_ = false;
    blink_first_row_ = con::kRows + 1;
    blink_last_row_ = 0;
    for (int row = 1; row <= con::kRows; ++row)
      for (const con::Cell& cell : screen.cells[row - 1])
        if ((cell.attr & 0x80) != 0) {
          blink_cells_ = true;
          blink_first_row_ = std::min(blink_first_row_, row);
          blink_last_row_ = std::max(blink_last_row_, row);
        }
  }
  cursor_matters = screen.cursor != con::CursorShape::hidden;
  return (blink_cells_ && !steady_text_) || cursor_matters;
}

// Renders and blits the screen when it or a phase it shows has changed.
void BrowserHost::draw(const con::ScreenModel& screen, std::int64_t t_us) {
  steady_text_ = sw_js_steady_text() != 0;
  const bool text_on = steady_text_ || vga::text_visible(t_us);
  const bool cursor_on = vga::cursor_visible(t_us);
  bool cursor_matters = false;
  const bool phased = phases_matter(screen, cursor_matters);
  if (screen.version != drawn_version_) {
    blit(screen, text_on, cursor_on, 1, con::kRows, false);
    return;
  }
  // Only a phase has changed: redraw the rows it shows in.
  int first = con::kRows + 1, last = 0;
  if (blink_cells_ && text_on != drawn_text_on_) first = blink_first_row_, last = blink_last_row_;
  if (cursor_matters && cursor_on != drawn_cursor_on_) {
    first = std::min(first, screen.cursor_row);
    last = std::max(last, screen.cursor_row);
  }
  if (phased && first <= last) blit(screen, text_on, cursor_on, first, last, true);
}

// Renders screen rows first to last of the model in the given phases and
// puts them on the canvas (phase_only: the model is the one drawn last).
void BrowserHost::blit(const con::ScreenModel& screen, bool text_on, bool cursor_on, int first, int last,
                       bool phase_only) {
  for (int row = first; row <= last; ++row)
    for (int col = 1; col <= con::kCols; ++col)
      vga::render_cell(screen, glyph_sheet(), col, row, text_on, cursor_on,
                       pixels_.data() + static_cast<std::ptrdiff_t>(row - 1) * vga::kCellHeight * vga::kWidth +
                           (col - 1) * vga::kCellWidth,
                       vga::kWidth);
  // 0xRRGGBB to the canvas's R, G, B, A bytes (little-endian words).
  const std::size_t begin = static_cast<std::size_t>(first - 1) * vga::kCellHeight * vga::kWidth;
  const std::size_t end = static_cast<std::size_t>(last) * vga::kCellHeight * vga::kWidth;
  for (std::size_t i = begin; i < end; ++i) {
    const std::uint32_t p = pixels_[i];
    pixels_[i] = 0xFF000000u | (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF);
  }
  sw_js_blit(pixels_.data(), (first - 1) * vga::kCellHeight, last * vga::kCellHeight,
             static_cast<double>(screen.version), text_on ? 1 : 0, cursor_on ? 1 : 0, phase_only ? 1 : 0);
  drawn_version_ = screen.version;
  drawn_text_on_ = text_on;
  drawn_cursor_on_ = cursor_on;
}

void BrowserHost::draw_last_frame() { blit(con::screen(), true, false, 1, con::kRows, false); }

// Moves the page's keydowns into the console's key queue, in order.
void BrowserHost::take_keys() {
  char code[32];
  int ch = 0, mods = 0;
  while (sw_js_take_key(code, sizeof code, &ch, &mods) != 0) {
    const DomKey key{code,           static_cast<char32_t>(ch), (mods & 1) != 0, (mods & 2) != 0, (mods & 4) != 0,
                     (mods & 8) != 0};
    const std::uint16_t word = bios_word_of(key);
    sw_js_key_word(word, static_cast<double>(waits_));
    if (word != 0) con::push_key(word);
  }
}

// Sleeps until the deadline, the next key (with wake_on_key) or the next
// blink phase change, whichever comes first; the page is idle meanwhile.
void BrowserHost::wait_until(std::int64_t deadline_us, bool wake_on_key) {
  ++waits_;
  for (;;) {
    take_keys();
    if (wake_on_key && con::buffered_keys() > 0) return;
    const std::int64_t t = now_us();
    if (t >= deadline_us) return;
    const con::ScreenModel& screen = con::screen();
    draw(screen, t);
    std::int64_t until = deadline_us;
    bool cursor_matters = false;
    if (phases_matter(screen, cursor_matters)) until = std::min(until, vga::next_phase_change_us(t, cursor_matters));
    sw_js_sleep(until == con::kForever ? -1.0 : static_cast<double>(until - t) / 1000.0, until == deadline_us ? 1 : 0);
  }
}

std::int64_t BrowserHost::now_us() { return static_cast<std::int64_t>(std::floor(emscripten_get_now() * 1000.0)); }

std::int64_t BrowserHost::wall_seconds() { return static_cast<std::int64_t>(sw_js_wall_seconds()); }

void BrowserHost::tone(double tone_hz) { sw_js_tone(tone_hz); }

}  // namespace host
