// SPDX-License-Identifier: GPL-3.0-or-later
// A Wayland compositor for the window tests: weston with its X11 back end,
// its output a window of the tests' X server (Xvfb), which gives it an input
// seat (keys typed into that window reach its Wayland clients) and lets the
// tests read back what it shows. Its headless back end has no seat, and SDL
// fails on it. The compositor keeps a plain background and no panel, so a
// client's window stands out; it ends with the object and with the test
// process, as the X server does.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace wintest {

// The background the compositor shows around its windows (0xRRGGBB).
inline constexpr std::uint32_t kWestonBackground = 0x204060;

// Why a Wayland test is skipped where there is no weston.
inline constexpr const char* kNoWeston =
    "weston is not installed (apt install weston): the Wayland tests need a compositor";

// A rectangle of an image that a comparison leaves out.
struct Hole {
  int x = 0, y = 0, w = 0, h = 0;
  bool holds(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

class Weston {
 public:
  Weston() = default;
  Weston(const Weston&) = delete;
  Weston& operator=(const Weston&) = delete;
  // Starts weston on the X server DISPLAY names, with an output of width x
  // height (smaller than the X screen: see move_pointer_away), in a runtime folder of its own; once it shows its
  // background, WAYLAND_DISPLAY and XDG_RUNTIME_DIR name it. False when weston is not installed; throws
  // std::runtime_error when it does not come up in 10 s.
  bool start(int width, int height);
  // Ends weston and removes its runtime folder.
  ~Weston();
  const std::string& socket() const { return socket_; }
  // The compositor's process (-1 when none was started).
  pid_t pid() const { return pid_; }
  const std::string& runtime_dir() const { return runtime_dir_; }
  // The X window that shows the compositor's output.
  unsigned long output_window() const { return output_; }
  // What the compositor shows: width x height pixels of 0xRRGGBB.
  std::vector<std::uint32_t> output_image(int& width, int& height) const;
  // Moves the compositor's pointer into the bottom right corner of its
  // output, then the X server's out of it: the compositor keeps drawing its
  // cursor where the pointer last was, and there it hides next to nothing.
  void park_pointer() const;
  // The corner of the output the parked cursor may cover, which a test
  // comparing pixels leaves out.
  Hole cursor_corner() const;

 private:
  pid_t pid_ = -1;
  pid_t owner_ = -1;
  unsigned long output_ = 0;
  int width_ = 0, height_ = 0;
  std::string socket_, runtime_dir_;
};

// Moves the X server's pointer to the bottom right corner of its screen:
// outside the compositor's output (the X screen being larger), where the
// compositor draws no cursor over its windows.
void move_pointer_away();

// Where a picture of pw x ph pixels stands in an image of iw x ih, pixel for
// pixel (0xRRGGBB) but for the image's pixels in `hole`; false when it is
// nowhere.
bool find_picture(const std::vector<std::uint32_t>& image, int iw, int ih, const std::vector<std::uint32_t>& picture,
                  int pw, int ph, int& x, int& y, const Hole& hole = {});

// The bounding rectangle of the pixels of an image that are not
// `background`, those in `hole` left out; false when there is none.
bool bounds_apart_from(const std::vector<std::uint32_t>& image, int iw, int ih, std::uint32_t background, int& x,
                       int& y, int& w, int& h, const Hole& hole = {});

}  // namespace wintest
