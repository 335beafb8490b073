// An X server in memory (Xvfb) for the window tests, started on a free
// display for this test process and stopped with it; DISPLAY points at it.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace wintest {

class Xvfb {
 public:
  // Starts Xvfb with a screen of width x height; false when it is not
  // installed or does not start (the caller skips).
  bool start(int width = 1920, int height = 1080);
  ~Xvfb();
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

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

// Asks the window to close as a desktop's close button does (WM_DELETE_WINDOW).
bool close_window(unsigned long window);

}  // namespace wintest
