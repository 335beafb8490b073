// SPDX-License-Identifier: GPL-3.0-or-later
// The window host's set-up and shut-down: the font, SDL's video, the window
// and its icon, the exit signals' watcher, stderr muted and the speaker;
// and the host's clock and tones. Drawing, events, the signal watcher and
// the test hooks have files of their own (impl.h is what they share).
#include "host/window/window.h"

#include <cstdlib>
#include <ctime>
#include <string>

#include "host/posix/clock.h"
#include "host/window/fit.h"
#include "host/window/icon.h"
#include "host/window/impl.h"
#include "platform/conio.h"

namespace host {
namespace {

// Swallows SDL's log messages; a desktop game has no one to read them.
void quiet_log(void*, int, SDL_LogPriority, const char*) {}

// The display the environment names in `var` (DISPLAY, WAYLAND_DISPLAY), or
// nullptr when it names none.
const char* named_display(const char* var) {
  const char* name = std::getenv(var);
  return name != nullptr && *name != 0 ? name : nullptr;
}

}  // namespace

bool display_available() { return named_display("DISPLAY") != nullptr || named_display("WAYLAND_DISPLAY") != nullptr; }

// ---- Opening and closing ----

void WindowHost::Impl::open_window(const char* font_path) {
  if (font_path == nullptr) font_path = std::getenv("SHIREWISE_FONT");
  if (font_path == nullptr || *font_path == 0) font_path = vga::kFontPath;
  std::string error;
  if (!vga::load_font(font_path, font, error)) throw WindowUnavailable("shirewise: cannot open its window: " + error);
  if (!sdl().video)
    throw WindowUnavailable("shirewise: cannot open a window: the SDL2 library (libsdl2-2.0-0) is not installed");
  sdl().SDL_LogSetOutputFunction(quiet_log, nullptr);
  sdl().SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  sdl().SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  sdl().SDL_SetHint(SDL_HINT_APP_NAME, "SHIRE WISE");
  sdl().SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // Only the display the environment names: when it cannot be reached, SDL
  // would go on to try the console's graphics devices, which can hang.
  const char* x = named_display("DISPLAY");
  const char* wl = named_display("WAYLAND_DISPLAY");
  const bool have_x = x != nullptr, have_wl = wl != nullptr;
  sdl().SDL_SetHint(SDL_HINT_VIDEODRIVER, have_x && have_wl ? "x11,wayland" : have_wl ? "wayland" : "x11");
  if (sdl().SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    const std::string why = have_x    ? std::string("the display ") + x + " cannot be reached"
                            : have_wl ? std::string("the Wayland display ") + wl + " cannot be reached"
                                      : std::string("no display is named (DISPLAY is not set)");
    throw WindowUnavailable("shirewise: cannot open a window: " + why + " (" + sdl().SDL_GetError() + ")");
  }
  open = true;
  const char* driver = sdl().SDL_GetCurrentVideoDriver();
  const bool on_x11 = driver != nullptr && std::string(driver) == "x11";
  const std::string where = on_x11 ? std::string("on the display ") + (have_x ? x : "")
                                   : std::string("on the Wayland display ") + (have_wl ? wl : "");
  // On X11 the picture goes into the window's own surface (shared memory):
  // a few small updates a second of a 720x400 picture need no graphics
  // driver, and loading one (OpenGL with its shader compiler) would cost
  // 50-100 MB and a slower start. Wayland has no such surface: SDL makes
  // the window's surface a texture of its 2D renderer (OpenGL ES or OpenGL),
  // which this hint must then leave alone.
  if (on_x11) sdl().SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

  int width = vga::kWidth, height = vga::kHeight;
  SDL_Rect usable{};
  if (sdl().SDL_GetDisplayUsableBounds(0, &usable) == 0) first_window_size(usable.w, usable.h, width, height);
  window = sdl().SDL_CreateWindow("SHIRE WISE", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  frame = sdl().SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), vga::kWidth, vga::kHeight, 32, vga::kWidth * 4,
                                                   SDL_PIXELFORMAT_RGB888);
  if (window == nullptr || frame == nullptr)
    throw WindowUnavailable("shirewise: cannot open a window " + where + " (" + sdl().SDL_GetError() + ")");
  // A window that cannot be drawn in would stay empty, or never show at all
  // (Wayland maps a window at its first picture): said, as a window that
  // cannot open is. Asked before the window shows, so that a renderer SDL
  // makes for it does not make it again once shown.
  if (sdl().SDL_GetWindowSurface(window) == nullptr) {
    const std::string why = *sdl().SDL_GetError() != 0 ? sdl().SDL_GetError() : "SDL gives it no surface to draw on";
    throw WindowUnavailable("shirewise: cannot draw in a window " + where + " (" + why + ")");
  }
  sdl().SDL_SetWindowMinimumSize(window, vga::kWidth / 4, vga::kHeight / 4);
  set_icon();
  sdl().SDL_ShowWindow(window);
  // The characters of the keyboard's layout come as text events.
  sdl().SDL_StartTextInput();
}

// Gives the window the game's icon, at 48x48 (each pixel of the picture a
// 2x2 square), the size of the launcher's.
void WindowHost::Impl::set_icon() {
  constexpr int kSide = 2 * kIconSize;
  static std::uint32_t icon[kSide * kSide];
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) icon[y * kSide + x] = icon_colour(kIconRows[y / 2][x / 2]);
  SDL_Surface* s =
      sdl().SDL_CreateRGBSurfaceWithFormatFrom(icon, kSide, kSide, 32, kSide * 4, SDL_PIXELFORMAT_ARGB8888);
  if (s == nullptr) return;
  sdl().SDL_SetWindowIcon(window, s);
  sdl().SDL_FreeSurface(s);
}

WindowHost::WindowHost(const char* font_path) : impl_(std::make_unique<Impl>()) {
  Impl& d = *impl_;
  // Muted from the start: the window's libraries print as they open (the
  // Wayland decorations' about their plug-ins). A window that cannot open
  // gives stderr back before its sentence is written.
  d.quiet_stderr.mute();
  try {
    d.open_window(font_path);
  } catch (...) {
    shut_down();
    throw;
  }
  d.start_watcher();
  // The speaker opens its audio device after the video is up: SDL's set-up
  // must not run on two threads at once.
  d.speaker = std::make_unique<Speaker>();
  con::attach(this);
}

WindowHost::~WindowHost() { shut_down(); }

void WindowHost::shut_down() {
  if (con::host() == this) con::attach(nullptr);
  Impl& d = *impl_;
  d.speaker.reset();
  d.stop_watcher();
  if (d.frame != nullptr) sdl().SDL_FreeSurface(d.frame);
  if (d.window != nullptr) sdl().SDL_DestroyWindow(d.window);
  d.frame = nullptr;
  d.sharp.reset();
  d.window = nullptr;
  if (d.open) {
    sdl().SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (sdl().SDL_WasInit(0) == 0) sdl().SDL_Quit();
    sdl().SDL_TLSCleanup();
  }
  d.open = false;
  d.quiet_stderr.unmute();
}

std::int64_t WindowHost::now_us() { return monotonic_us(); }

std::int64_t WindowHost::wall_seconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

void WindowHost::tone(double tone_hz) {
  if (impl_->speaker) impl_->speaker->tone(monotonic_us(), tone_hz);
}

}  // namespace host

#if defined(__SANITIZE_ADDRESS__)
// D-Bus, which SDL opens for the desktop's input methods, keeps a buffer to
// the end of the process: not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif
