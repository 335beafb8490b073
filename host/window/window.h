// SPDX-License-Identifier: GPL-3.0-or-later
// The window host: the screen model drawn as the VGA text mode in a desktop
// window (SDL2), keys from the window's keyboard events, monotonic time and
// the speaker.
//
// SDL2 is loaded at run time, only when the window is used, so that the
// terminal's start-up does not wait for it. Whatever size the window has (as
// it opens, resized by hand, maximised, full screen by F11, Alt+Enter, a
// double click or the window manager's own menu) the picture is as large as
// fits with its proportions kept, centred on black: pixel-exact at a whole
// scale, sharp at any other (fit.h), smoothed down in a window smaller than
// 720x400. On X11 the picture goes into the window's own surface; on
// Wayland, which has none, into a texture of SDL's renderer. A present draws
// and sends to the display only the cells whose picture changed. Closing
// the window, or an exit signal, ends the program from the next wait as a
// hang-up does in the terminal: ExitProgram{128 + signal}, so nothing is
// left half-written.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/host.h"

namespace host {

// Thrown by the constructor when the window cannot be opened: no SDL2, no
// display, the font missing, or a window that cannot be drawn in. what() is the one line to show the user.
struct WindowUnavailable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class WindowHost final : public con::Host {
 public:
  // Reads the VGA font (font_path, or $SHIREWISE_FONT, or the fonts-pc one),
  // opens the window and attaches itself to the console.
  explicit WindowHost(const char* font_path = nullptr);
  // Shuts the host down (shut_down()).
  ~WindowHost() override;
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  // Closes the window, gives stderr back and detaches from the console;
  // safe to call twice.
  void shut_down();

  void present(const con::ScreenModel& screen) override;
  void wait_until(std::int64_t deadline_us, bool wake_on_key) override;
  std::int64_t now_us() override;
  std::int64_t wall_seconds() override;
  void tone(double tone_hz) override;

  // ---- For tests and benchmarks ----

  // The window's picture of the last presented model, drawn again in the
  // given blink phases and read back from the window's surface (0xAARRGGBB,
  // row by row). x0, y0 and scale say where the screen stands (scale 0:
  // not a whole scale), picture_width and picture_height how large it is.
  struct Capture {
    int width = 0, height = 0;
    int x0 = 0, y0 = 0, scale = 0;
    int picture_width = 0, picture_height = 0;
    std::vector<std::uint32_t> pixels;
  };
  Capture capture(bool text_on, bool cursor_on);
  // Resizes the window (as the user would by dragging its border) and
  // handles the events that follow.
  void resize(int width, int height);
  // The whole scale the screen is shown at (0 when its size is not a whole scale).
  int scale() const;
  // The X11 window id (0 when not on X11), for tools that type into it.
  unsigned long x11_window() const;
  // Frames sent to the display so far: one is sent only when a cell, a
  // visible blink phase or the window's size changed.
  std::uint64_t frames_drawn() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// Whether a display to open a window on is named in the environment
// (DISPLAY or WAYLAND_DISPLAY).
bool display_available();

}  // namespace host
