// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal host's state, shared by its files: set-up and shut-down
// (setup.cpp), presenting (present.cpp) and waiting (wait.cpp).
#pragma once

#include <termios.h>
#include <unistd.h>

#include <cstdint>
#include <memory>

#include "host/posix/stderr_mute.h"
#include "host/sdl/speaker.h"
#include "host/terminal/colors.h"
#include "host/terminal/curses.h"
#include "host/terminal/keydecode.h"
#include "host/terminal/signals.h"
#include "host/terminal/terminal.h"
#include "platform/conio.h"

namespace host {

struct TerminalHost::Impl {
  SCREEN* screen = nullptr;
  bool active = false;
  int tty_fd = STDOUT_FILENO;  // the terminal we draw on
  int in_fd = STDIN_FILENO;
  int timer_fd = -1;          // absolute monotonic deadlines of the waits
  std::int64_t armed_ns = 0;  // the deadline the timer is set to (0: none)
  TerminalSignals signals;
  StderrMute quiet_stderr;
  termios found_termios{};  // the terminal modes as found
  bool have_termios = false;

  TerminalColors colors;

  // What has been pushed to ncurses.
  con::Cell front[con::kRows][con::kCols] = {};
  const con::ScreenModel* model = nullptr;
  std::uint64_t shown_version = 0;
  bool full_redraw = true;
  bool cursor_visible = true;  // as the terminal was found
  con::CursorShape shown_shape = con::CursorShape::hidden;
  const char* set_shape = nullptr;    // DECSCUSR (terminfo Ss)
  const char* reset_shape = nullptr;  // terminfo Se
  bool shape_changed = false;

  // Layout: the 80x25 screen centred; held while the terminal is too small.
  int lines = 0, cols = 0;
  int top = 0, left = 0;
  bool held = false;

  KeyDecoder keys;
  std::unique_ptr<Speaker> speaker;

  // Set-up (setup.cpp).
  void start_curses();

  // Presenting (present.cpp).
  void put_cell(int y, int x, std::uint8_t ch, std::uint8_t attr);
  void layout();
  void paint_surround();
  void show_notice();
  void draw(const con::ScreenModel& m);
  void place_cursor(const con::ScreenModel& m);
  void handle_resize();

  // Waiting (wait.cpp).
  void check_signals();
  void read_input();
  void deliver_keys();
  void arm_timer(std::int64_t until_ns);
  void poll_once(std::int64_t until_us);
};

}  // namespace host
