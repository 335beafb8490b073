// SPDX-License-Identifier: GPL-3.0-or-later
// The screen model and the conio-style services over it.
#include "platform/conio.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace con {
namespace {

// The type-ahead buffer holds 15 key words, as the PC keyboard buffer does;
// further keys are dropped until the program reads some.
constexpr int kKeyCapacity = 15;

struct State {
  ScreenModel model;
  int win_l = 1, win_t = 1, win_r = kCols, win_b = kRows;
  std::uint8_t attr = 0x07;
  std::uint8_t normattr = 0x07;
  std::uint16_t keys[kKeyCapacity] = {};
  int key_head = 0;
  int key_count = 0;
  int pending_scan = -1;  // scan code getch owes after an extended key
  double tone_hz = 0;
  std::uint32_t seed = 1;
};

State st;
Host* bound_host = nullptr;
// The bound host's start value, asked at the first need after attach.
bool mix_known = false;
std::uint32_t mix = 0;

// The bound host; using the console without one is a programming error.
Host& need_host() {
  if (bound_host == nullptr) throw std::logic_error("console: no host attached");
  return *bound_host;
}

// Marks the model changed for the next present.
void touch() { ++st.model.version; }

// The cell at a 1-based screen column and row.
Cell& cell_at(int col, int row) { return st.model.cells[row - 1][col - 1]; }

// Whether a rectangle lies on the screen with its corners in order.
bool on_screen(int l, int t, int r, int b) { return l >= 1 && t >= 1 && r <= kCols && b <= kRows && l <= r && t <= b; }

// Moves the window's rows up by one and blanks its bottom row.
void scroll_window_up() {
  for (int row = st.win_t; row < st.win_b; ++row)
    for (int col = st.win_l; col <= st.win_r; ++col) cell_at(col, row) = cell_at(col, row + 1);
  for (int col = st.win_l; col <= st.win_r; ++col) cell_at(col, st.win_b) = Cell{' ', st.attr};
  touch();
}

// One row down from the cursor, scrolling the window at its bottom.
void line_feed() {
  auto& m = st.model;
  if (m.cursor_row >= st.win_b) {
    scroll_window_up();
    m.cursor_row = st.win_b;
  } else {
    ++m.cursor_row;
  }
}

// Writes the decimal text of v, padded to width with blanks (or with zeros after the sign).
void put_number(long long v, int width, bool left_align, bool zero_pad) {
  char digits[24];
  int n = 0;
  const bool negative = v < 0;
  unsigned long long u = negative ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  do {
    digits[n++] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  const int len = n + (negative ? 1 : 0);
  if (!left_align && !zero_pad)
    for (int pad = len; pad < width; ++pad) putch(' ');
  if (negative) putch('-');
  if (zero_pad)
    for (int pad = len; pad < width; ++pad) putch('0');
  while (n > 0) putch(digits[--n]);
  if (left_align)
    for (int pad = len; pad < width; ++pad) putch(' ');
}

// Writes s, padded with blanks to width.
void put_string(const char* s, int width, bool left_align) {
  if (s == nullptr) s = "";
  const int len = static_cast<int>(std::strlen(s));
  if (!left_align)
    for (int pad = len; pad < width; ++pad) putch(' ');
  cputs(s);
  if (left_align)
    for (int pad = len; pad < width; ++pad) putch(' ');
}

}  // namespace

// Binds the console to a host.
void attach(Host* h) {
  bound_host = h;
  mix_known = false;
}
// The bound host.
Host* host() { return bound_host; }

// Puts the whole console back to its start values.
void reset() {
  // The version keeps counting, so a host that presented before the reset
  // still sees the cleared screen as a change.
  const std::uint64_t version = st.model.version;
  st = State{};
  st.model.version = version;
  touch();
}

// The screen model.
const ScreenModel& screen() { return st.model; }

// Shows the model on the host.
void present() {
  if (bound_host != nullptr) bound_host->present(st.model);
}

// Sets the active window, refusing one that is off the screen or reversed.
void window(int left, int top, int right, int bottom) {
  if (!on_screen(left, top, right, bottom)) return;
  st.win_l = left;
  st.win_t = top;
  st.win_r = right;
  st.win_b = bottom;
  st.model.cursor_col = left;
  st.model.cursor_row = top;
  touch();
}

// Moves the cursor inside the window; outside positions are ignored.
void gotoxy(int x, int y) {
  if (x < 1 || y < 1 || x > st.win_r - st.win_l + 1 || y > st.win_b - st.win_t + 1) return;
  st.model.cursor_col = st.win_l + x - 1;
  st.model.cursor_row = st.win_t + y - 1;
  touch();
}

// Window-relative cursor column.
int wherex() { return st.model.cursor_col - st.win_l + 1; }
// Window-relative cursor row.
int wherey() { return st.model.cursor_row - st.win_t + 1; }

// Blanks the window in the current attribute and homes the cursor.
void clrscr() {
  for (int row = st.win_t; row <= st.win_b; ++row)
    for (int col = st.win_l; col <= st.win_r; ++col) cell_at(col, row) = Cell{' ', st.attr};
  st.model.cursor_col = st.win_l;
  st.model.cursor_row = st.win_t;
  touch();
}

// Sets the foreground and blink bits, keeping the background.
void textcolor(int color) { st.attr = static_cast<std::uint8_t>((st.attr & 0x70) | (color & 0x8F)); }
// Sets the background bits, keeping foreground and blink.
void textbackground(int color) { st.attr = static_cast<std::uint8_t>((st.attr & 0x8F) | ((color & 0x07) << 4)); }
// Sets the whole attribute.
void textattr(int attr) { st.attr = static_cast<std::uint8_t>(attr); }

// Fills the text-information record.
void gettextinfo(text_info* info) {
  info->winleft = static_cast<std::uint8_t>(st.win_l);
  info->wintop = static_cast<std::uint8_t>(st.win_t);
  info->winright = static_cast<std::uint8_t>(st.win_r);
  info->winbottom = static_cast<std::uint8_t>(st.win_b);
  info->attribute = st.attr;
  info->normattr = st.normattr;
  info->currmode = 3;  // 80-column colour text
  info->screenheight = kRows;
  info->screenwidth = kCols;
  info->curx = static_cast<std::uint8_t>(wherex());
  info->cury = static_cast<std::uint8_t>(wherey());
}

// Writes one byte at the cursor, acting on \a \b \n \r; wraps and scrolls in the window.
void putch(int ch) {
  auto& m = st.model;
  switch (ch & 0xFF) {
    case 7:  // bell: the console has no bell of its own
      return;
    case 8:
      if (m.cursor_col > st.win_l) --m.cursor_col;
      touch();
      return;
    case 10:
      line_feed();
      touch();
      return;
    case 13:
      m.cursor_col = st.win_l;
      touch();
      return;
    default:
      break;
  }
  if (m.cursor_col >= 1 && m.cursor_col <= kCols && m.cursor_row >= 1 && m.cursor_row <= kRows)
    cell_at(m.cursor_col, m.cursor_row) = Cell{static_cast<std::uint8_t>(ch), st.attr};
  if (++m.cursor_col > st.win_r) {
    m.cursor_col = st.win_l;
    line_feed();
  }
  touch();
}

// Writes a zero-terminated string.
void cputs(const char* text) {
  for (const char* p = text; *p != 0; ++p) putch(static_cast<unsigned char>(*p));
}

// Formats the arguments into the window as cprintf does.
void vcprintf(const char* format, std::initializer_list<PrintArg> args) {
  const PrintArg* arg = args.begin();
  auto next = [&]() -> const PrintArg* { return arg != args.end() ? arg++ : nullptr; };
  for (const char* p = format; *p != 0; ++p) {
    if (*p != '%') {
      putch(static_cast<unsigned char>(*p));
      continue;
    }
    ++p;
    bool left = false;
    bool zeros = false;
    for (; *p == '-' || *p == '0'; ++p) (*p == '-' ? left : zeros) = true;
    int width = 0;
    while (*p >= '0' && *p <= '9') width = width * 10 + (*p++ - '0');
    while (*p == 'l' || *p == 'h') ++p;  // length modifiers change nothing here
    const PrintArg* a = nullptr;
    switch (*p) {
      case 'd':
      case 'i':
      case 'u':
        a = next();
        put_number(a != nullptr ? a->num : 0, width, left, zeros && !left);
        break;
      case 's':
        a = next();
        put_string(a != nullptr ? a->str : "", width, left);
        break;
      case 'c':
        a = next();
        if (!left)
          for (int pad = 1; pad < width; ++pad) putch(' ');
        putch(a != nullptr ? static_cast<int>(a->num & 0xFF) : ' ');
        if (left)
          for (int pad = 1; pad < width; ++pad) putch(' ');
        break;
      case '%':
        putch('%');
        break;
      case 0:
        return;
      default:
        putch(static_cast<unsigned char>(*p));
        break;
    }
  }
}

// Copies a screen rectangle into a buffer of (character, attribute) pairs.
int gettext(int left, int top, int right, int bottom, void* buffer) {
  if (!on_screen(left, top, right, bottom)) return 0;
  auto* out = static_cast<std::uint8_t*>(buffer);
  for (int row = top; row <= bottom; ++row)
    for (int col = left; col <= right; ++col) {
      *out++ = cell_at(col, row).ch;
      *out++ = cell_at(col, row).attr;
    }
  return 1;
}

// Writes such a buffer back onto a screen rectangle.
int puttext(int left, int top, int right, int bottom, const void* buffer) {
  if (!on_screen(left, top, right, bottom)) return 0;
  const auto* in = static_cast<const std::uint8_t*>(buffer);
  for (int row = top; row <= bottom; ++row)
    for (int col = left; col <= right; ++col) {
      cell_at(col, row).ch = *in++;
      cell_at(col, row).attr = *in++;
    }
  touch();
  return 1;
}

// Copies a rectangle to another place, overlapping or not.
int movetext(int left, int top, int right, int bottom, int new_left, int new_top) {
  const int new_right = new_left + right - left;
  const int new_bottom = new_top + bottom - top;
  if (!on_screen(left, top, right, bottom) || !on_screen(new_left, new_top, new_right, new_bottom)) return 0;
  static Cell copy[kRows][kCols];
  for (int row = top; row <= bottom; ++row)
    for (int col = left; col <= right; ++col) copy[row - top][col - left] = cell_at(col, row);
  for (int row = top; row <= bottom; ++row)
    for (int col = left; col <= right; ++col)
      cell_at(new_left + col - left, new_top + row - top) = copy[row - top][col - left];
  touch();
  return 1;
}

// Sets the cursor shape: hidden, block or underline.
void setcursortype(int type) {
  switch (type) {
    case 0:
      st.model.cursor = CursorShape::hidden;
      break;
    case 1:
      st.model.cursor = CursorShape::block;
      break;
    default:
      st.model.cursor = CursorShape::underline;
      break;
  }
  touch();
}

// Places the cursor at a 0-based screen row and column.
void bios_set_cursor(int /*page*/, int row, int col) {
  if (row < 0 || row >= kRows || col < 0 || col >= kCols) return;
  st.model.cursor_row = row + 1;
  st.model.cursor_col = col + 1;
  touch();
}

// Puts a key word into the type-ahead buffer unless it is full.
void push_key(std::uint16_t key_word) {
  if (st.key_count == kKeyCapacity) return;
  st.keys[(st.key_head + st.key_count) % kKeyCapacity] = key_word;
  ++st.key_count;
}

// Keys waiting to be read, the owed scan code included.
int queued_keys() { return st.key_count + (st.pending_scan >= 0 ? 1 : 0); }

// Key words in the type-ahead buffer.
int buffered_keys() { return st.key_count; }

// Whether a key is waiting; lets the host type what is due first.
bool kbhit() {
  Host& h = need_host();
  h.present(st.model);
  if (st.pending_scan >= 0 || st.key_count > 0) return true;
  h.wait_until(h.now_us(), true);
  return st.key_count > 0;
}

// Waits for a key word in the buffer and takes it.
std::uint16_t bioskey0() {
  Host& h = need_host();
  h.present(st.model);
  while (st.key_count == 0) h.wait_until(kForever, true);
  const std::uint16_t w = st.keys[st.key_head];
  st.key_head = (st.key_head + 1) % kKeyCapacity;
  --st.key_count;
  return w;
}

// Reads a character; an extended key gives 0 now and its scan code next.
int getch() {
  if (st.pending_scan >= 0) {
    const int scan = st.pending_scan;
    st.pending_scan = -1;
    return scan;
  }
  const std::uint16_t w = bioskey0();
  const int ch = w & 0xFF;
  if (ch == 0) st.pending_scan = w >> 8;
  return ch;
}

// Reads a character and echoes it at the cursor.
int getche() {
  const int ch = getch();
  if (ch != 0) putch(ch);
  return ch;
}

// Starts a tone at the timer's nearest frequency; 18 Hz or less is ignored.
void sound(unsigned hz) {
  if (hz <= 18) return;
  constexpr double kPitHz = 1193182.0;
  // The timer's divisor is at least 1, however high the frequency asked.
  const double divisor = std::max(1.0, std::round(kPitHz / hz));
  st.tone_hz = kPitHz / divisor;
  if (bound_host != nullptr) bound_host->tone(st.tone_hz);
}

// Stops the tone.
void nosound() {
  st.tone_hz = 0;
  if (bound_host != nullptr) bound_host->tone(0);
}

// The frequency sounding now.
double sounding_hz() { return st.tone_hz; }

// Waits whole milliseconds.
void delay(unsigned ms) { sleep_until(now_us() + static_cast<std::int64_t>(ms) * 1000); }

// The host's monotonic time.
std::int64_t now_us() { return need_host().now_us(); }

// Shows the screen and waits until the deadline.
void sleep_until(std::int64_t deadline_us) {
  Host& h = need_host();
  h.present(st.model);
  h.wait_until(deadline_us, false);
}

// Shows the screen and waits until the deadline or a key.
void wait_key_until(std::int64_t deadline_us) {
  Host& h = need_host();
  h.present(st.model);
  if (st.key_count > 0 || st.pending_scan >= 0) return;
  h.wait_until(deadline_us, true);
}

// Wall-clock seconds.
std::int64_t time_now() { return need_host().wall_seconds(); }

std::uint32_t start_mix() {
  if (!mix_known) {
    mix = need_host().start_mix();
    mix_known = true;
  }
  return mix;
}

// Linear congruential generator with the classic PC compiler constants.
int rnd() {
  st.seed = st.seed * 22695477u + 1u;
  return static_cast<int>((st.seed >> 16) & 0x7FFF);
}

// Seeds the generator.
void srnd(std::uint32_t seed) { st.seed = seed; }

}  // namespace con
