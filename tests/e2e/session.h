// SPDX-License-Identifier: GPL-3.0-or-later
// One run of a real executable in a pseudo-terminal of 80x25 under
// TERM=xterm-256color, read through libvterm: what the end-to-end tests see of
// the screen in DOS terms (1-based columns and rows, DOS colours), the keys a
// child types, and waits on screen conditions.
#pragma once

#include <termios.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/host/support/pty_terminal.h"

namespace e2e {

// The two deliverables, and the path of each.
enum class Binary { shirewise, shirewise_evt };
std::string binary_path(Binary b);
// The name a test shows for a deliverable.
const char* binary_name(Binary b);
inline void PrintTo(Binary b, std::ostream* os) { *os << binary_name(b); }

// Key bytes as xterm sends them with the application keypad on.
inline constexpr std::string_view kUp = "\x1bOA";
inline constexpr std::string_view kDown = "\x1bOB";
inline constexpr std::string_view kEnter = "\r";
inline constexpr std::string_view kBackspace = "\x7f";
inline constexpr std::string_view kCtrlC = "\x03";

// Generous bounds: the suite also runs under the sanitizers on a busy machine.
inline constexpr int kScreenMs = 20000;  // for a screen to come up
inline constexpr int kQuietMs = 500;     // no output for this long: an animation is over
inline constexpr int kDrawnMs = 200;     // no output for this long: a still screen is drawn whole
inline constexpr int kExitMs = 10000;    // for the program to end

// The DOS colour 0-15 that a 256-colour palette index shows; -1 for none.
int dos_colour(int palette_index);

// Everything the emulator shows in one cell, for comparing whole screens.
struct CellShot {
  char32_t ch;
  int fg, bg;
  bool blink, bold, reverse;
  bool operator==(const CellShot&) const = default;
};

// A whole terminal picture and the cursor.
struct ScreenShot {
  int cols = 0, rows = 0;
  std::vector<CellShot> cells;  // row by row
  ptytest::ShownCursor cursor;
};

class Session {
 public:
  // A terminal of 80x25; the program is started by start().
  explicit Session(Binary b);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Starts the program in the current directory, under TERM=term.
  void start(const std::string& term = "xterm-256color");
  ptytest::PtyTerminal& term() { return t_; }
  const ptytest::PtyTerminal& term() const { return t_; }
  Binary binary() const { return binary_; }

  // Text of screen row `row` (1-based) from column `col` for n cells (all to the right edge when n < 0).
  std::string text(int col, int row, int n = -1) const;
  // True when the text (UTF-8) stands at (col, row).
  bool at(int col, int row, std::string_view s) const;
  // True when the screen shows the text anywhere.
  bool shows(std::string_view s) const;
  // DOS colours of a cell (1-based); -1 when the terminal's default.
  int fg(int col, int row) const;
  int bg(int col, int row) const;
  bool blink(int col, int row) const;
  char32_t ch(int col, int row) const;
  // The cursor, 1-based, and whether it is shown.
  int cursor_col() const { return t_.cursor().col + 1; }
  int cursor_row() const { return t_.cursor().row + 1; }
  bool cursor_shown() const { return t_.cursor().visible; }

  // The screen as text with the cursor, for failure messages.
  std::string dump() const;
  // Everything the emulator shows now.
  ScreenShot shot() const;

  // Reads output until pred holds; false after timeout_ms.
  bool wait(const std::function<bool()>& pred, int timeout_ms = kScreenMs);
  // Reads output until pred holds and the program has written nothing for
  // quiet_ms: the screen is drawn and the program waits for a key.
  bool settle(const std::function<bool()>& pred, int quiet_ms = kQuietMs, int timeout_ms = kScreenMs);
  // Types key bytes.
  void keys(std::string_view bytes) { t_.send(bytes); }
  // Waits for the end; the wait status, or -1 on timeout.
  int finish(int timeout_ms = kExitMs) { return t_.wait_exit(timeout_ms); }

 private:
  Binary binary_;
  ptytest::PtyTerminal t_;
};

// Checks that the terminal's modes are as they were before the run.
void expect_same_modes(const Session& s, const termios& before);
// Checks that the terminal is as it was before the run: modes of the terminal
// side, the normal screen, the cursor shown.
void expect_terminal_restored(const Session& s, const termios& before);

// Bytes of a file in the current directory.
std::vector<unsigned char> file_bytes(const std::string& name);
// Signed 16-bit value, low byte first, at `offset`.
int le16(const std::vector<unsigned char>& bytes, std::size_t offset);

}  // namespace e2e
