// SPDX-License-Identifier: GPL-3.0-or-later
// An X server in memory (Xvfb) for the window tests, started on a free
// display of the range SW_XVFB_DISPLAYS names ("first-last" or one number;
// 100-199 when unset), so that test runs and desktops that share a machine
// can keep apart; DISPLAY points at it. The server ends on every way out of
// the test process: with the object, and with the process itself when that
// ends otherwise (exit, a signal, killed), as a child that dies with its
// parent.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace wintest {

// The displays the tests' X servers may take when SW_XVFB_DISPLAYS is unset.
inline constexpr int kFirstDisplay = 100;
inline constexpr int kLastDisplay = 199;

class Xvfb {
 public:
  Xvfb() = default;
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;
  // Starts Xvfb with a screen of width x height on the first free display of
  // the range, trying them from a place that depends on the process, so that
  // runners started together rarely try the same one. False when Xvfb is not
  // installed (the caller skips); throws std::runtime_error when
  // SW_XVFB_DISPLAYS is not a range or no display of it could be had. Call
  // it from the thread that lives as long as the server: the server dies
  // with that thread. From the first start on, an X error about a window
  // that went away (between two of the tests' requests) no longer ends the
  // process.
  bool start(int width = 1920, int height = 1080);
  // Ends the server: asks it to end, and kills it if it has not within 2 s.
  ~Xvfb();
  const std::string& display() const { return display_; }
  // The server's process (-1 when none was started).
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  pid_t owner_ = -1;  // the process that started it (a forked child leaves it alone)
  std::string display_;
};

// The displays SW_XVFB_DISPLAYS names, first to last; kFirstDisplay to
// kLastDisplay when it is unset or empty. Throws std::invalid_argument when
// it is neither one display number (0-65535) nor two joined by '-' in order.
void display_range(int& first, int& last);

// Why a window test is skipped where there is no Xvfb.
inline constexpr const char* kNoXvfb =
    "Xvfb is not installed (apt install xvfb): the window tests need an X server in memory";

// Runs a shell command line of fixed text (the tests' own tools, xdotool);
// its exit status.
int run_tool(const std::string& command);

// Sets the X server's keyboard layout ("fr", "de") with setxkbmap and
// checks in the server's keymap that it took; false when it did not.
bool set_layout(const std::string& layout);

// Presses and releases keys through the X server's test extension, as a
// keyboard would: each entry an X key name ("KP_Up", "Return", "a") or
// "#" and an X key code (the key at that place, "#10" the main row's first
// digit key, whatever the layout puts there); "shift+" before it holds Shift
// around it. The keys go to the window
// that has the input focus. False when a key or the extension is missing.
bool press_keys(const std::vector<std::string>& keys);
// Gives the window the input focus.
bool focus_window(unsigned long window);

// What the X server shows of a window: width x height pixels of 0xRRGGBB,
// row by row (empty when it cannot be read).
std::vector<std::uint32_t> window_image(unsigned long window, int& width, int& height);

// The top-level window with this title, waited for up to timeout_ms until it
// is mapped and shows more than black (its first frame); 0 when none came.
unsigned long wait_for_window(const char* title, int timeout_ms);

// Whether a window of width x height has the game's picture's proportions
// (9:5, to a pixel), which tells the game's window from a message box.
inline bool game_proportions(int width, int height) {
  const int off = width * 5 - height * 9;
  return height > 0 && off >= -9 && off <= 9;
}

// Asks the window to close as a desktop's close button does (WM_DELETE_WINDOW).
bool close_window(unsigned long window);

}  // namespace wintest
