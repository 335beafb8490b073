// SPDX-License-Identifier: GPL-3.0-or-later
// Xvfb for the window tests, and the X server tools they use.
#include "tests/host/window/xvfb.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace wintest {
namespace {

// The display DISPLAY names.
std::string display_of_env() {
  const char* d = std::getenv("DISPLAY");
  return d != nullptr ? d : "";
}

XErrorHandler earlier_error_handler = nullptr;

// Takes an X error: a window that went away between two of the tests' own
// requests (a message box closed as its picture was read) is no error to
// end the process over, as Xlib's default handler would; any other goes on
// to the handler there was before.
int tolerate_vanished_window(Display* d, XErrorEvent* e) {
  if (e->error_code == BadWindow || e->error_code == BadDrawable) return 0;
  return earlier_error_handler != nullptr ? earlier_error_handler(d, e) : 0;
}

}  // namespace

void display_range(int& first, int& last) {
  first = kFirstDisplay;
  last = kLastDisplay;
  const char* text = std::getenv("SW_XVFB_DISPLAYS");
  if (text == nullptr || *text == 0) return;
  // A display number: digits only, at most 65535.
  const auto number = [](const std::string& digits, int& out) {
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
      return false;
    out = std::stoi(digits);
    return out <= 65535;
  };
  const std::string range = text;
  const std::size_t dash = range.find('-');
  const bool ok = dash == std::string::npos
                      ? number(range, first) && number(range, last)
                      : number(range.substr(0, dash), first) && number(range.substr(dash + 1), last) && first <= last;
  if (!ok)
    throw std::invalid_argument("SW_XVFB_DISPLAYS=" + range +
                                " is not a range of X displays: give one number or two joined by '-', such as 200-299");
}

namespace {

enum class Started { ready, failed, missing };

// Starts Xvfb on display n with the screen given; ready (pid set) once the
// server says it listens, failed when it ends first (the display is taken)
// or stays silent for 10 s, missing when there is no Xvfb to run.
Started start_on(int n, const std::string& screen, pid_t& pid) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return Started::failed;
  const std::string fd = std::to_string(fds[1]);
  const std::string display = ":" + std::to_string(n);
  const pid_t parent = getpid();
  pid = fork();
  if (pid == 0) {
    // The server dies with the test process, however that ends; if the
    // process has ended already, it does not start.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(1);
    fcntl(fds[1], F_SETFD, 0);  // the server writes its display here
    const int null_fd = open("/dev/null", O_WRONLY);
    dup2(null_fd, STDOUT_FILENO);
    dup2(null_fd, STDERR_FILENO);
    execlp("Xvfb", "Xvfb", display.c_str(), "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
           "tcp", "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    return Started::failed;
  }
  // Xvfb writes the display number once it is ready.
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  while (poll(&p, 1, 10000) > 0) {
    char c = 0;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (":" + number == display) return Started::ready;
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  pid = -1;
  return WIFEXITED(status) && WEXITSTATUS(status) == 127 ? Started::missing : Started::failed;
}

}  // namespace

bool Xvfb::start(int width, int height) {
  int first = 0, last = 0;
  display_range(first, last);
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  const int count = last - first + 1;
  const int offset = static_cast<int>(getpid() % count);
  for (int i = 0; i < count; ++i) {
    const int n = first + (offset + i) % count;
    const Started started = start_on(n, screen, pid_);
    if (started == Started::missing) return false;
    if (started == Started::failed) continue;
    owner_ = getpid();
    display_ = ":" + std::to_string(n);
    setenv("DISPLAY", display_.c_str(), 1);
    static const bool handler_set = [] {
      earlier_error_handler = XSetErrorHandler(tolerate_vanished_window);
      return true;
    }();
    (void)handler_set;
    unsetenv("WAYLAND_DISPLAY");
    return true;
  }
  throw std::runtime_error("no X server could start on a display of :" + std::to_string(first) +
                           "-:" + std::to_string(last) + " (SW_XVFB_DISPLAYS): each is taken, or Xvfb fails");
}

Xvfb::~Xvfb() {
  if (pid_ <= 0 || getpid() != owner_) return;
  kill(pid_, SIGTERM);
  // A server that does not end when asked is killed.
  for (int waited_ms = 0; waited_ms < 2000; waited_ms += 10) {
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
    usleep(10000);
  }
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

bool set_layout(const std::string& layout) {
  if (run_tool("setxkbmap -display " + display_of_env() + " " + layout + " >/dev/null 2>&1") != 0) return false;
  FILE* p = popen(("xkbcomp -xkb " + display_of_env() + " - 2>/dev/null").c_str(), "r");
  if (p == nullptr) return false;
  std::string dump;
  char buf[4096];
  std::size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) dump.append(buf, n);
  pclose(p);
  return dump.find("xkb_symbols \"pc+" + layout + "+") != std::string::npos;
}

int run_tool(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace {

// XTest's key function, from libXtst loaded at run time (its headers are not needed).
using FakeKeyEvent = int (*)(Display*, unsigned int, int, unsigned long);

FakeKeyEvent fake_key_event() {
  static void* const lib = dlopen("libXtst.so.6", RTLD_NOW);
  return lib == nullptr ? nullptr : reinterpret_cast<FakeKeyEvent>(dlsym(lib, "XTestFakeKeyEvent"));
}

}  // namespace

bool press_keys(const std::vector<std::string>& keys) {
  const FakeKeyEvent fake = fake_key_event();
  if (fake == nullptr) return false;
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) return false;
  bool ok = true;
  const KeyCode shift = XKeysymToKeycode(d, XK_Shift_L);
  for (std::string name : keys) {
    const bool shifted = name.rfind("shift+", 0) == 0;
    if (shifted) name = name.substr(6);
    KeyCode code = 0;
    if (name.size() > 1 && name[0] == '#') {
      code = static_cast<KeyCode>(std::atoi(name.c_str() + 1));
    } else {
      const KeySym sym = XStringToKeysym(name.c_str());
      code = sym == NoSymbol ? 0 : XKeysymToKeycode(d, sym);
    }
    if (code == 0) {
      ok = false;
      continue;
    }
    if (shifted) fake(d, shift, True, CurrentTime);
    fake(d, code, True, CurrentTime);
    fake(d, code, False, CurrentTime);
    if (shifted) fake(d, shift, False, CurrentTime);
    XSync(d, False);
  }
  XCloseDisplay(d);
  return ok;
}

bool focus_window(unsigned long window) {
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) return false;
  XSetInputFocus(d, window, RevertToParent, CurrentTime);
  XSync(d, False);
  XCloseDisplay(d);
  return true;
}

std::vector<std::uint32_t> window_image(unsigned long window, int& width, int& height) {
  std::vector<std::uint32_t> out;
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) return out;
  XWindowAttributes a{};
  if (XGetWindowAttributes(d, window, &a) != 0) {
    XImage* img =
        XGetImage(d, window, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
    if (img != nullptr) {
      width = a.width;
      height = a.height;
      out.resize(static_cast<std::size_t>(width) * height);
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
          out[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint32_t>(XGetPixel(img, x, y)) & 0xFFFFFF;
      XDestroyImage(img);
    }
  }
  XCloseDisplay(d);
  return out;
}

namespace {

// The top-level window titled `title`, or 0.
Window find_window(Display* d, const char* title) {
  Window root = DefaultRootWindow(d), parent = 0, *children = nullptr;
  unsigned n = 0;
  Window found = 0;
  if (XQueryTree(d, root, &root, &parent, &children, &n) == 0) return 0;
  for (unsigned i = 0; i < n && found == 0; ++i) {
    char* name = nullptr;
    if (XFetchName(d, children[i], &name) != 0 && name != nullptr) {
      if (std::strcmp(name, title) == 0) found = children[i];
      XFree(name);
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

// Whether the window is mapped and shows more than black.
bool shows_picture(Display* d, Window w) {
  XWindowAttributes a{};
  if (XGetWindowAttributes(d, w, &a) == 0 || a.map_state != IsViewable) return false;
  XImage* img =
      XGetImage(d, w, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
  if (img == nullptr) return false;
  bool lit = false;
  for (int y = 0; y < a.height && !lit; y += 7)
    for (int x = 0; x < a.width && !lit; x += 7) lit = (XGetPixel(img, x, y) & 0xFFFFFF) != 0;
  XDestroyImage(img);
  return lit;
}

}  // namespace

unsigned long wait_for_window(const char* title, int timeout_ms) {
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) return 0;
  Window w = 0;
  for (int waited = 0; waited < timeout_ms; ++waited) {
    if (w == 0) w = find_window(d, title);
    if (w != 0 && shows_picture(d, w)) break;
    usleep(1000);
  }
  const bool shown = w != 0 && shows_picture(d, w);
  XCloseDisplay(d);
  return shown ? w : 0;
}

bool close_window(unsigned long window) {
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) return false;
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = window;
  ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  ev.xclient.data.l[1] = CurrentTime;
  const bool sent = XSendEvent(d, window, False, NoEventMask, &ev) != 0;
  XCloseDisplay(d);
  return sent;
}

}  // namespace wintest
