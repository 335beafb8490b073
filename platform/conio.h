// SPDX-License-Identifier: GPL-3.0-or-later
// The text screen and the conio-style services every screen routine uses.
//
// One in-memory 80x25 screen of (CP437 byte, attribute byte) cells with an
// active text window, a cursor, a current attribute and a cursor shape; the
// key queue; the speaker state; the clock and the random generator. Pure C++:
// a Host (platform/host.h) shows the model and supplies keys and time.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <type_traits>

#include "platform/host.h"

namespace con {

inline constexpr int kCols = 80;
inline constexpr int kRows = 25;

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

enum class CursorShape : std::uint8_t { hidden = 0, block = 1, underline = 2 };

// The whole screen state a host presents.
struct ScreenModel {
  Cell cells[kRows][kCols];  // [row - 1][column - 1]
  int cursor_col = 1;        // screen column 1-80 of the cursor
  int cursor_row = 1;        // screen row 1-25
  CursorShape cursor = CursorShape::underline;
  std::uint64_t version = 0;  // bumped on every change, so a host can skip idle presents
};

// The text-information record (eleven unsigned bytes, in this order).
struct text_info {
  std::uint8_t winleft, wintop, winright, winbottom;
  std::uint8_t attribute, normattr;
  std::uint8_t currmode;
  std::uint8_t screenheight, screenwidth;
  std::uint8_t curx, cury;  // window-relative, 1-based
};

// ---- Host binding and reset ----

// Binds the console to a host; nullptr detaches it.
void attach(Host* host);
// The host the console is bound to (nullptr when none).
Host* host();
// Puts screen, window, attribute, cursor, key queue, speaker and generator back to start values.
void reset();
// The screen as the host presents it.
const ScreenModel& screen();
// Shows the model now (the waits do this themselves).
void present();

// ---- Windows, cursor and output ----

// Makes (l, t)-(r, b) the active window and puts the cursor at its (1,1);
// a rectangle outside the screen or with reversed corners is refused.
void window(int left, int top, int right, int bottom);
// Cursor to window column x, row y; a position outside the window is ignored.
void gotoxy(int x, int y);
// Window-relative cursor column and row.
int wherex();
// Window-relative cursor row.
int wherey();
// Fills the window with blanks in the current attribute; cursor to (1,1).
void clrscr();
// Foreground 0-15 for later output; 128 added makes it blink.
void textcolor(int color);
// Background 0-7 for later output and for clrscr.
void textbackground(int color);
// Sets the whole attribute byte.
void textattr(int attr);
// Fills the text-information record: window, attributes, mode, size, cursor.
void gettextinfo(text_info* info);
// Writes one byte as conio does: \r, \n, \b and \a act, every other byte is a glyph.
void putch(int ch);
// Writes a zero-terminated byte string through putch.
void cputs(const char* text);

// One argument of cprintf: an integer or a string.
struct PrintArg {
  long long num = 0;
  const char* str = nullptr;
  template <class T>
  requires std::is_integral_v<T> || std::is_enum_v<T> PrintArg(T v) : num(static_cast<long long>(v)) {}
  PrintArg(const char* s) : str(s) {}
  PrintArg(char* s) : str(s) {}
};
// Formatted output with %d, %Nd, %s, %Ns, %c and %% (N a field width).
void vcprintf(const char* format, std::initializer_list<PrintArg> args);
template <class... A>
void cprintf(const char* format, const A&... args) {
  vcprintf(format, {PrintArg(args)...});
}

// Rectangle copies in screen coordinates; buffers hold (character, attribute)
// pairs row by row. A rectangle outside the screen is refused (result 0).
int gettext(int left, int top, int right, int bottom, void* buffer);
int puttext(int left, int top, int right, int bottom, const void* buffer);
int movetext(int left, int top, int right, int bottom, int new_left, int new_top);

// 0 hides the cursor, 1 solid block, 2 normal underline.
void setcursortype(int type);
// Places the cursor at a 0-based row and column (the BIOS service; page ignored).
void bios_set_cursor(int page, int row, int col);

// ---- Keyboard ----

// Queues a BIOS key word (scan code high byte, character low byte).
void push_key(std::uint16_t key_word);
// Key words queued and not yet read, counting the scan code getch still owes.
int queued_keys();
// Key words in the type-ahead buffer (what bioskey0 and a host's key wait look at).
int buffered_keys();
// Non-zero when a key is waiting.
bool kbhit();
// Waits for a key; an extended key gives 0, then its scan code at the next call.
int getch();
// getch with echo of the character at the cursor.
int getche();
// Waits for a key and returns its whole key word.
std::uint16_t bioskey0();

// ---- Speaker, time, generator ----

// Starts a tone at the PIT-quantised frequency; 18 Hz or less changes nothing.
void sound(unsigned hz);
// Stops the tone.
void nosound();
// The frequency now sounding (0 when silent).
double sounding_hz();
// Waits ms milliseconds; keys pressed meanwhile stay queued.
void delay(unsigned ms);
// Monotonic microseconds of the host.
std::int64_t now_us();
// Waits until deadline_us; keys stay queued. Presents first.
void sleep_until(std::int64_t deadline_us);
// Waits until deadline_us or until a key is waiting. Presents first.
void wait_key_until(std::int64_t deadline_us);
// Wall-clock seconds, as time() gives them.
std::int64_t time_now();
// The bound host's value for this start (Host::start_mix), asked once after
// each attach and kept.
std::uint32_t start_mix();
// The generator: 0-32767, seeded with srand.
int rnd();
// Seeds the generator.
void srnd(std::uint32_t seed);

}  // namespace con
