// SPDX-License-Identifier: GPL-3.0-or-later
// weston nested in the tests' X server.
#include "tests/host/window/weston.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "tests/host/window/xvfb.h"

namespace wintest {
namespace {

// The top-level X window of class "Weston Compositor", or 0.
unsigned long find_output_window() {
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) return 0;
  Window root = DefaultRootWindow(d), parent = 0, *children = nullptr;
  unsigned n = 0;
  unsigned long found = 0;
  if (XQueryTree(d, root, &root, &parent, &children, &n) != 0) {
    for (unsigned i = 0; i < n && found == 0; ++i) {
      // XGetClassHint allocates both strings anew for each window, so they are freed in every
      // round, the one that matches included. What is kept in found is a window id, which stays
      // good after the frees.
      XClassHint hint{};
      if (XGetClassHint(d, children[i], &hint) == 0) continue;
      if (hint.res_class != nullptr && std::strcmp(hint.res_class, "Weston Compositor") == 0) found = children[i];
      if (hint.res_name != nullptr) XFree(hint.res_name);
      if (hint.res_class != nullptr) XFree(hint.res_class);
    }
    if (children != nullptr) XFree(children);
  }
  XCloseDisplay(d);
  return found;
}

// The compositor's settings: the background plain, no panel, no animation,
// no screen lock, no on-screen keyboard.
void write_settings(const std::filesystem::path& path) {
  std::ofstream out(path);
  char colour[16];
  // The colour goes in with an opaque alpha byte before it: 0x204060 becomes "0xff204060", ten
  // characters and the terminating zero in a buffer of 16.
  std::snprintf(colour, sizeof colour, "0xff%06x", static_cast<unsigned>(kWestonBackground));
  out << "[core]\nidle-time=0\n"
      << "[shell]\nbackground-color=" << colour << "\npanel-position=none\nlocking=false\n"
      << "animation=none\nclose-animation=none\nstartup-animation=none\nfocus-animation=none\n"
      << "[input-method]\npath=/bin/true\n";
}

}  // namespace

void move_pointer_away() {
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) return;
  const int screen = DefaultScreen(d);
  XWarpPointer(d, None, DefaultRootWindow(d), 0, 0, 0, 0, DisplayWidth(d, screen) - 1, DisplayHeight(d, screen) - 1);
  // XSync returns once the server has carried out the warp, so the pointer has moved before the
  // connection closes.
  XSync(d, False);
  XCloseDisplay(d);
}

bool Weston::start(int width, int height) {
  // mkdtemp writes the final name over the X's, hence a writable array and not a pointer to a
  // literal.
  char dir[] = "/tmp/shirewise-weston-XXXXXX";
  if (mkdtemp(dir) == nullptr) throw std::runtime_error("no runtime folder for weston");
  runtime_dir_ = dir;
  socket_ = "wayland-shirewise-" + std::to_string(getpid());
  const std::filesystem::path ini = std::filesystem::path(runtime_dir_) / "weston.ini";
  write_settings(ini);
  const std::string size_w = "--width=" + std::to_string(width), size_h = "--height=" + std::to_string(height);
  const std::string config = "--config=" + ini.string(), sock = "--socket=" + socket_;
  // Kept out of the output, the pointer draws no cursor over the windows.
  move_pointer_away();
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);  // it goes with the test process
    // The death signal covers only a parent that ends after the prctl call. One that ended between
    // fork and prctl shows here as a changed parent id, and the child gives up.
    if (getppid() != parent) _exit(1);
    setenv("XDG_RUNTIME_DIR", runtime_dir_.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    const int null_fd = open("/dev/null", O_RDWR);
    const int log_fd = open((runtime_dir_ + "/weston.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(null_fd, STDIN_FILENO);
    dup2(log_fd, STDOUT_FILENO);
    dup2(log_fd, STDERR_FILENO);
    execlp("weston", "weston", "--backend=x11-backend.so", "--use-pixman", sock.c_str(), size_w.c_str(), size_h.c_str(),
           config.c_str(), "--idle-time=0", static_cast<char*>(nullptr));
    // Reached only when execlp fails. The waiting loop in the parent takes status 127 to mean that
    // there is no weston to run.
    _exit(127);
  }
  if (pid_ < 0) throw std::runtime_error("weston could not be started");
  owner_ = getpid();
  width_ = width;
  height_ = height;
  // Up once its output window shows the plain background (the cursor stands
  // at its top left corner until the pointer first moves).
  for (int waited_ms = 0; waited_ms < 10000; waited_ms += 20) {
    int status = 0;
    // This also reaps the child, so pid_ is cleared at once: the destructor must not signal a
    // process id the system may have given to another process.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      if (WIFEXITED(status) && WEXITSTATUS(status) == 127) return false;
      throw std::runtime_error("weston ended as it started");
    }
    if (output_ == 0) output_ = find_output_window();
    if (output_ != 0 && std::filesystem::exists(std::filesystem::path(runtime_dir_) / socket_)) {
      int w = 0, h = 0;
      const std::vector<std::uint32_t> image = output_image(w, h);
      // The two pixels tested are the bottom right one and the one at half the array, both away
      // from the top left corner. With 640x480 the latter is index 153600, which is row 240,
      // column 0.
      if (w == width && h == height && !image.empty() && image.back() == kWestonBackground &&
          image[image.size() / 2] == kWestonBackground) {
        park_pointer();
        // The test process gets these only now, so that a client started from it finds a
        // compositor that is already up.
        setenv("WAYLAND_DISPLAY", socket_.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", runtime_dir_.c_str(), 1);
        return true;
      }
    }
    usleep(20000);
  }
  int w = 0, h = 0;
  const std::vector<std::uint32_t> image = output_image(w, h);
  char what[200];
  std::snprintf(what, sizeof what,
                "weston did not show its output within 10 s (window %lu, %dx%d, middle %06x): ", output_, w, h,
                image.empty() ? 0u : static_cast<unsigned>(image[image.size() / 2]));
  std::ifstream log(runtime_dir_ + "/weston.log");
  throw std::runtime_error(what + std::string(std::istreambuf_iterator<char>(log), {}));
}

Weston::~Weston() {
  // A forked child holds a copy of this object and must not end its parent's compositor. An object
  // never started has owner_ -1 and returns here too.
  if (getpid() != owner_) return;
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    for (int waited_ms = 0; waited_ms < 2000 && waitpid(pid_, nullptr, WNOHANG) != pid_; waited_ms += 10) usleep(10000);
    // Signal 0 only asks whether the process exists. Once the loop has reaped it the call fails;
    // after 2 s without an end it succeeds, and the kill and the blocking wait follow.
    if (kill(pid_, 0) == 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  unsetenv("WAYLAND_DISPLAY");
  std::error_code ec;
  // Removed after the compositor has ended, as its socket and log are in there. The error_code
  // form keeps a failed removal from throwing out of the destructor.
  if (!runtime_dir_.empty()) std::filesystem::remove_all(runtime_dir_, ec);
}

void Weston::park_pointer() const {
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) return;
  XWarpPointer(d, None, static_cast<Window>(output_), 0, 0, 0, 0, width_ / 2, height_ / 2);
  XSync(d, False);
  // XSync waits for the X server, not for the compositor, which needs time of its own to take in
  // each move.
  usleep(30000);
  XWarpPointer(d, None, static_cast<Window>(output_), 0, 0, 0, 0, width_ - 1, height_ - 1);
  XSync(d, False);
  usleep(50000);
  XCloseDisplay(d);
  // Must come last: the corner has to be the last place inside the output that the compositor saw
  // the pointer.
  move_pointer_away();
}

Hole Weston::cursor_corner() const {
  constexpr int kCursor = 4;  // the arrow's tip, all of it that stays inside the output
  // For an output of 640x480 this is {636, 476, 4, 4}: columns 636 to 639 and rows 476 to 479.
  return {width_ - kCursor, height_ - kCursor, kCursor, kCursor};
}

std::vector<std::uint32_t> Weston::output_image(int& width, int& height) const {
  // Without an output window, width and height keep the values the caller gave them.
  return output_ == 0 ? std::vector<std::uint32_t>{} : window_image(output_, width, height);
}

bool find_picture(const std::vector<std::uint32_t>& image, int iw, int ih, const std::vector<std::uint32_t>& picture,
                  int pw, int ph, int& x, int& y, const Hole& hole) {
  if (pw > iw || ph > ih || picture.empty()) return false;
  // The hole is in image coordinates, so it covers a different part of the picture at each offset
  // tried. A pixel in it counts as equal.
  const auto at = [&](int px, int py, int ox, int oy) {
    return hole.holds(ox + px, oy + py) ||
           image[static_cast<std::size_t>(oy + py) * iw + ox + px] == picture[static_cast<std::size_t>(py) * pw + px];
  };
  // The last offset is included: a picture 600 wide in an image 640 wide is tried at 0 to 40. The
  // topmost match wins, and the leftmost within its row.
  for (int oy = 0; oy + ph <= ih; ++oy)
    for (int ox = 0; ox + pw <= iw; ++ox) {
      // A few pixels first, then all of them.
      if (!at(0, 0, ox, oy) || !at(pw - 1, ph - 1, ox, oy) || !at(pw / 2, ph / 2, ox, oy)) continue;
      bool all = true;
      for (int py = 0; py < ph && all; ++py)
        for (int px = 0; px < pw && all; ++px) all = at(px, py, ox, oy);
      if (!all) continue;
      x = ox;
      y = oy;
      return true;
    }
  return false;
}

bool bounds_apart_from(const std::vector<std::uint32_t>& image, int iw, int ih, std::uint32_t background, int& x,
                       int& y, int& w, int& h, const Hole& hole) {
  // The bounds start inside out, so the first pixel found sets all four; x1 still at -1 means
  // there was none, and the outputs stay untouched.
  int x0 = iw, y0 = ih, x1 = -1, y1 = -1;
  for (int py = 0; py < ih; ++py)
    for (int px = 0; px < iw; ++px)
      if (!hole.holds(px, py) && image[static_cast<std::size_t>(py) * iw + px] != background) {
        x0 = std::min(x0, px);
        y0 = std::min(y0, py);
        x1 = std::max(x1, px);
        y1 = std::max(y1, py);
      }
  if (x1 < 0) return false;
  x = x0;
  y = y0;
  // Both ends are inclusive: columns 10 to 19 give a width of 10.
  w = x1 - x0 + 1;
  h = y1 - y0 + 1;
  return true;
}

}  // namespace wintest
