// The window host: SDL2 loaded at run time, the VGA picture drawn cell by
// cell and scaled into the window's surface (only the changed cells are
// drawn and sent to the display), the event loop that is also the wait for
// keys and time, and the exit signals.
#include "host/window.h"

#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <type_traits>

#include "host/clock.h"
#include "host/speaker.h"
#include "host/vga_font.h"
#include "host/vga_render.h"
#include "host/window_icon.h"
#include "host/window_keys.h"
#include "host/window_sharp.h"
#include "host/window_x11.h"
#include "platform/conio.h"

namespace host {
namespace {

// The SDL functions the window uses, loaded with dlopen: linking SDL would
// make every start, in the terminal too, wait for the libraries it pulls in.
// clang-format off
#define SW_SDL_FUNCTIONS(X)                                                                                \
  X(SDL_SetHint)                                                                                           \
  X(SDL_InitSubSystem) X(SDL_QuitSubSystem) X(SDL_WasInit) X(SDL_Quit) X(SDL_GetError) X(SDL_TLSCleanup)   \
  X(SDL_LogSetOutputFunction) X(SDL_GetDisplayUsableBounds) X(SDL_CreateWindow) X(SDL_DestroyWindow)      \
  X(SDL_SetWindowMinimumSize) X(SDL_SetWindowSize) X(SDL_GetWindowSize) X(SDL_SetWindowFullscreen)       \
  X(SDL_GetWindowFlags) X(SDL_SetWindowIcon) X(SDL_ShowWindow) X(SDL_GetWindowSurface)                   \
  X(SDL_UpdateWindowSurface) X(SDL_UpdateWindowSurfaceRects) X(SDL_FillRect) X(SDL_UpperBlitScaled)      \
  X(SDL_SoftStretchLinear) X(SDL_ConvertPixels) X(SDL_CreateRGBSurfaceWithFormatFrom) X(SDL_FreeSurface)   \
  X(SDL_WaitEventTimeout) X(SDL_PollEvent) X(SDL_PushEvent) X(SDL_PumpEvents) X(SDL_StartTextInput)
// clang-format on

struct Sdl {
  void* lib = nullptr;
#define SW_SDL_MEMBER(name) decltype(&::name) name = nullptr;
  SW_SDL_FUNCTIONS(SW_SDL_MEMBER)
#undef SW_SDL_MEMBER

  // Loads the library and every function; false when any is missing.
  bool load() {
    if (lib != nullptr) return true;
    void* l = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (l == nullptr) return false;
    bool all = true;
    const auto get = [&](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(l, name));
      all = all && fn != nullptr;
    };
#define SW_SDL_GET(name) get(name, #name);
    SW_SDL_FUNCTIONS(SW_SDL_GET)
#undef SW_SDL_GET
    if (!all) {
      dlclose(l);
      return false;
    }
    lib = l;
    return true;
  }
};
Sdl sdl;

// Swallows SDL's log messages; a desktop game has no one to read them.
void quiet_log(void*, int, SDL_LogPriority, const char*) {}

// ---- Exit signals ----
//
// SIGINT, SIGTERM, SIGHUP and SIGQUIT are blocked in every thread and taken
// by a watcher thread, which notes the signal and wakes the event wait with
// an SDL event (SDL_PushEvent may be called from any thread, not from a
// signal handler). A second signal before the program has acted on the
// first ends it at once.

constexpr int kExitSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
std::atomic<int> g_exit_signal{0};
std::atomic<bool> g_watcher_stopping{false};
Uint32 g_wake_event = 0;  // SDL_USEREVENT, pushed to wake the wait

sigset_t exit_signal_set() {
  sigset_t set;
  sigemptyset(&set);
  for (const int s : kExitSignals) sigaddset(&set, s);
  return set;
}

// The watcher thread's loop.
void watch_signals() {
  const sigset_t set = exit_signal_set();
  for (;;) {
    int signo = 0;
    if (sigwait(&set, &signo) != 0) continue;
    if (g_watcher_stopping) return;
    if (g_exit_signal.exchange(signo) != 0) _exit(128 + signo);
    SDL_Event ev{};
    ev.type = g_wake_event;
    sdl.SDL_PushEvent(&ev);
  }
}

// The whole scale of 720x400 that fits w x h (0 when even 1 does not).
int whole_scale(int w, int h) { return std::min(w / vga::kWidth, h / vga::kHeight); }

}  // namespace

bool display_available() {
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  return (x != nullptr && *x != 0) || (wl != nullptr && *wl != 0);
}

struct WindowHost::Impl {
  bool open = false;
  SDL_Window* window = nullptr;
  vga::Font font{};
  // The VGA picture, 720x400 of 0xRRGGBB, and a surface over it for blitting.
  std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(vga::kWidth * vga::kHeight);
  SDL_Surface* frame = nullptr;
  // The stretch of a scale that is not whole, for the picture's size now.
  std::unique_ptr<SharpScale> sharp;

  // What the picture shows, so that a present draws only the cells that changed.
  const con::ScreenModel* model = nullptr;
  con::Cell front[con::kRows][con::kCols] = {};
  int front_cursor_col = 0, front_cursor_row = 0;
  con::CursorShape front_cursor = con::CursorShape::hidden;
  bool front_valid = false;  // the picture holds a model at all
  bool drawn_text_on = true, drawn_cursor_on = true;
  bool needs_full = true;  // the window needs all of its picture again (size, exposure)
  bool blinks = false;     // a cell of the drawn model blinks
  // What the layout's text that follows a key press stands for: the scan
  // code of the typing key pressed (0: not known), or kTextTaken when the
  // press has given its key word already (the keypad, Alt with a key).
  static constexpr int kTextTaken = -1;
  int text_scan = 0;
  std::uint64_t frames = 0;

  sigset_t old_mask{};
  std::thread watcher;
  std::unique_ptr<Speaker> speaker;
  int saved_stderr = -1;  // the real stderr while ours goes to /dev/null

  void quiet_stderr();
  void restore_stderr();
  void open_window(const char* font_path);
  void start_watcher();
  void stop_watcher();
  void set_icon();
  bool cursor_shown() const { return model != nullptr && model->cursor != con::CursorShape::hidden; }
  int mark_dirty(bool text_on, bool cursor_on, bool (&dirty)[con::kRows][con::kCols]);
  void update(bool force_present, const bool* forced_text_on = nullptr, const bool* forced_cursor_on = nullptr);
  void blit(SDL_Surface* surface, const bool (&dirty)[con::kRows][con::kCols], bool full);
  void place(int w, int h, SDL_Rect& dest, int& scale_out) const;
  bool fills_screen() const;
  SDL_Rect draw_sharp(SDL_Surface* surface, const SDL_Rect& dest, int col0, int col1, int row0, int row1);
  void handle(const SDL_Event& ev);
  void toggle_fullscreen();
  void check_exit();
};

// ---- Opening and closing ----

void WindowHost::Impl::open_window(const char* font_path) {
  if (font_path == nullptr) font_path = std::getenv("SHIREWISE_FONT");
  if (font_path == nullptr || *font_path == 0) font_path = vga::kFontPath;
  std::string error;
  if (!vga::load_font(font_path, font, error)) throw WindowUnavailable("shirewise: cannot open its window: " + error);
  if (!sdl.load())
    throw WindowUnavailable("shirewise: cannot open a window: the SDL2 library (libsdl2-2.0-0) is not installed");
  sdl.SDL_LogSetOutputFunction(quiet_log, nullptr);
  sdl.SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  sdl.SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  sdl.SDL_SetHint(SDL_HINT_APP_NAME, "SHIRE WISE");
  sdl.SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // The picture goes into the window's own surface (shared memory on X11):
  // a few small updates a second of a 720x400 picture need no graphics
  // driver, and loading one (OpenGL with its shader compiler) would cost
  // 50-100 MB and a slower start.
  sdl.SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Only the display the environment names: when it cannot be reached, SDL
  // would go on to try the console's graphics devices, which can hang.
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  const bool have_x = x != nullptr && *x != 0, have_wl = wl != nullptr && *wl != 0;
  sdl.SDL_SetHint(SDL_HINT_VIDEODRIVER, have_x && have_wl ? "x11,wayland" : have_wl ? "wayland" : "x11");
  if (sdl.SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    const std::string why = have_x    ? std::string("the display ") + x + " cannot be reached"
                            : have_wl ? std::string("the Wayland display ") + wl + " cannot be reached"
                                      : std::string("no display is named (DISPLAY is not set)");
    throw WindowUnavailable("shirewise: cannot open a window: " + why + " (" + sdl.SDL_GetError() + ")");
  }
  open = true;

  // The largest whole scale that fits the desktop, borders included.
  int scale = 1;
  SDL_Rect usable{};
  if (sdl.SDL_GetDisplayUsableBounds(0, &usable) == 0) scale = std::max(1, whole_scale(usable.w, usable.h - 48));
  window = sdl.SDL_CreateWindow("SHIRE WISE", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, vga::kWidth * scale,
                                vga::kHeight * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  frame = sdl.SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), vga::kWidth, vga::kHeight, 32, vga::kWidth * 4,
                                                 SDL_PIXELFORMAT_RGB888);
  if (window == nullptr || frame == nullptr)
    throw WindowUnavailable(std::string("shirewise: cannot open a window on this display: ") + sdl.SDL_GetError());
  sdl.SDL_SetWindowMinimumSize(window, vga::kWidth / 4, vga::kHeight / 4);
  set_icon();
  sdl.SDL_ShowWindow(window);
  // The characters of the keyboard's layout come as text events.
  sdl.SDL_StartTextInput();
}

// Gives the window the game's icon, at 48x48 (each pixel of the picture a
// 2x2 square), the size of the launcher's.
void WindowHost::Impl::set_icon() {
  constexpr int kSide = 2 * kIconSize;
  static std::uint32_t icon[kSide * kSide];
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) icon[y * kSide + x] = icon_colour(kIconRows[y / 2][x / 2]);
  SDL_Surface* s = sdl.SDL_CreateRGBSurfaceWithFormatFrom(icon, kSide, kSide, 32, kSide * 4, SDL_PIXELFORMAT_ARGB8888);
  if (s == nullptr) return;
  sdl.SDL_SetWindowIcon(window, s);
  sdl.SDL_FreeSurface(s);
}

// Sends stderr to /dev/null while the window is open: the sound system's
// libraries print about missing devices, which is no news to a player.
void WindowHost::Impl::quiet_stderr() {
  saved_stderr = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (const int null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC); null_fd >= 0) {
    dup2(null_fd, STDERR_FILENO);
    ::close(null_fd);
  }
}

void WindowHost::Impl::restore_stderr() {
  if (saved_stderr < 0) return;
  dup2(saved_stderr, STDERR_FILENO);
  ::close(saved_stderr);
  saved_stderr = -1;
}

void WindowHost::Impl::start_watcher() {
  g_wake_event = SDL_USEREVENT;
  g_exit_signal = 0;
  g_watcher_stopping = false;
  const sigset_t set = exit_signal_set();
  pthread_sigmask(SIG_BLOCK, &set, &old_mask);
  watcher = std::thread(watch_signals);
}

void WindowHost::Impl::stop_watcher() {
  if (!watcher.joinable()) return;
  g_watcher_stopping = true;
  pthread_kill(watcher.native_handle(), SIGQUIT);
  watcher.join();
  // A signal that came meanwhile is dropped rather than killing the
  // program on its way out: the exit is under way already.
  const sigset_t set = exit_signal_set();
  const timespec zero{};
  while (sigtimedwait(&set, nullptr, &zero) > 0) {
  }
  pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
}

WindowHost::WindowHost(const char* font_path) : impl_(std::make_unique<Impl>()) {
  Impl& d = *impl_;
  try {
    d.open_window(font_path);
  } catch (...) {
    close();
    throw;
  }
  d.start_watcher();
  d.quiet_stderr();
  // The speaker opens its audio device after the video is up: SDL's set-up
  // must not run on two threads at once.
  d.speaker = std::make_unique<Speaker>();
  con::attach(this);
}

WindowHost::~WindowHost() { close(); }

void WindowHost::close() {
  if (con::host() == this) con::attach(nullptr);
  Impl& d = *impl_;
  d.speaker.reset();
  d.stop_watcher();
  if (d.frame != nullptr) sdl.SDL_FreeSurface(d.frame);
  if (d.window != nullptr) sdl.SDL_DestroyWindow(d.window);
  d.frame = nullptr;
  d.sharp.reset();
  d.window = nullptr;
  if (d.open) {
    sdl.SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (sdl.SDL_WasInit(0) == 0) sdl.SDL_Quit();
    sdl.SDL_TLSCleanup();
  }
  d.open = false;
  d.restore_stderr();
}

// ---- Drawing ----

// Whether the window fills the screen (full screen or maximised): then the
// picture fills it too, its proportions kept, at any scale.
bool WindowHost::Impl::fills_screen() const {
  return window != nullptr && (sdl.SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) != 0;
}

// Where the 720x400 picture goes in a w x h surface, centred: the largest
// whole scale that fits; when the window fills the screen and no whole scale
// fills it, or the surface is smaller than the picture, the largest size of
// the picture's proportions that fits (scale 0).
void WindowHost::Impl::place(int w, int h, SDL_Rect& dest, int& scale_out) const {
  const int scale = whole_scale(w, h);
  // A whole scale fills the screen when it meets the surface's width or height.
  const bool whole_fills = scale >= 1 && (vga::kWidth * scale == w || vga::kHeight * scale == h);
  if (scale >= 1 && (whole_fills || !fills_screen())) {
    scale_out = scale;
    dest = {(w - vga::kWidth * scale) / 2, (h - vga::kHeight * scale) / 2, vga::kWidth * scale, vga::kHeight * scale};
    return;
  }
  scale_out = 0;
  int dw = w, dh = w * vga::kHeight / vga::kWidth;
  if (dh > h) {
    dh = h;
    dw = h * vga::kWidth / vga::kHeight;
  }
  dest = {(w - dw) / 2, (h - dh) / 2, std::max(dw, 1), std::max(dh, 1)};
}

// Draws the picture's pixel columns [col0, col1) and rows [row0, row1) into
// `dest` at a scale that is not whole, sharp (see SharpScale); returns the
// rectangle of the surface drawn.
SDL_Rect WindowHost::Impl::draw_sharp(SDL_Surface* surface, const SDL_Rect& dest, int col0, int col1, int row0,
                                      int row1) {
  if (!sharp || sharp->width() != dest.w || sharp->height() != dest.h)
    sharp = std::make_unique<SharpScale>(dest.w, dest.h);
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  sharp->columns_of(col0, col1, x0, x1);
  sharp->rows_of(row0, row1, y0, y1);
  const int pitch = surface->pitch / 4;
  auto* out = static_cast<std::uint32_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(dest.y) * pitch + dest.x;
  sharp->draw(pixels.data(), out, pitch, x0, x1, y0, y1);
  return {dest.x + x0, dest.y + y0, x1 - x0, y1 - y0};
}

// Marks the cells whose picture differs from what is shown: changed cells,
// blinking cells when the text's phase flipped, the cursor's old and new
// cell when it moved, changed shape or blinked. Returns how many.
int WindowHost::Impl::mark_dirty(bool text_on, bool cursor_on, bool (&dirty)[con::kRows][con::kCols]) {
  int count = 0;
  const bool all = !front_valid;
  const bool text_flipped = text_on != drawn_text_on;
  for (int r = 0; r < con::kRows; ++r)
    for (int c = 0; c < con::kCols; ++c) {
      const con::Cell& cell = model->cells[r][c];
      dirty[r][c] = all || !(cell == front[r][c]) || (text_flipped && (cell.attr & 0x80) != 0);
      count += dirty[r][c] ? 1 : 0;
    }
  const bool was_drawn = front_cursor != con::CursorShape::hidden && drawn_cursor_on;
  const bool is_drawn = model->cursor != con::CursorShape::hidden && cursor_on;
  const bool moved = model->cursor_col != front_cursor_col || model->cursor_row != front_cursor_row;
  if (was_drawn != is_drawn || (is_drawn && (moved || model->cursor != front_cursor))) {
    const auto mark = [&](int col, int row) {
      if (col < 1 || col > con::kCols || row < 1 || row > con::kRows || dirty[row - 1][col - 1]) return;
      dirty[row - 1][col - 1] = true;
      ++count;
    };
    if (was_drawn) mark(front_cursor_col, front_cursor_row);
    if (is_drawn) mark(model->cursor_col, model->cursor_row);
  }
  return count;
}

// Scales the picture into the window's surface and sends it to the display:
// all of it on black (full), or the changed cells, one span per row.
void WindowHost::Impl::blit(SDL_Surface* surface, const bool (&dirty)[con::kRows][con::kCols], bool full) {
  SDL_Rect dest{};
  int scale = 0;
  place(surface->w, surface->h, dest, scale);
  // Larger than the picture at a scale that is not whole: drawn sharp, cell
  // by cell as a whole scale is; smaller: smoothed over cell edges, all of it.
  const bool same_format = surface->format->format == frame->format->format && !SDL_MUSTLOCK(surface);
  const bool sharp_up = scale == 0 && dest.w > vga::kWidth && same_format;
  if (scale == 0 && !sharp_up) full = true;
  if (full) {
    sdl.SDL_FillRect(surface, nullptr, 0);
    if (sharp_up) {
      draw_sharp(surface, dest, 0, vga::kWidth, 0, vga::kHeight);
    } else if (scale == 0 && same_format) {
      sdl.SDL_SoftStretchLinear(frame, nullptr, surface, &dest);
    } else {
      SDL_Rect src{0, 0, vga::kWidth, vga::kHeight};
      sdl.SDL_UpperBlitScaled(frame, &src, surface, &dest);
    }
    sdl.SDL_UpdateWindowSurface(window);
    return;
  }
  SDL_Rect rects[con::kRows];
  int n = 0;
  for (int r = 0; r < con::kRows; ++r) {
    int first = -1, last = -1;
    for (int c = 0; c < con::kCols; ++c)
      if (dirty[r][c]) {
        if (first < 0) first = c;
        last = c;
      }
    if (first < 0) continue;
    SDL_Rect src{first * vga::kCellWidth, r * vga::kCellHeight, (last - first + 1) * vga::kCellWidth, vga::kCellHeight};
    if (sharp_up) {
      rects[n++] = draw_sharp(surface, dest, src.x, src.x + src.w, src.y, src.y + src.h);
      continue;
    }
    SDL_Rect dst{dest.x + src.x * scale, dest.y + src.y * scale, src.w * scale, src.h * scale};
    rects[n++] = dst;
    sdl.SDL_UpperBlitScaled(frame, &src, surface, &dst);
  }
  if (n > 0) sdl.SDL_UpdateWindowSurfaceRects(window, rects, n);
}

// Draws the cells whose picture changed (the model, a blink phase that shows
// on it) and sends them to the display; with force_present (or after a
// resize or exposure) the whole picture. Tests may force the phases.
void WindowHost::Impl::update(bool force_present, const bool* forced_text_on, const bool* forced_cursor_on) {
  if (model == nullptr || window == nullptr) return;
  const std::int64_t t = monotonic_us();
  const bool text_on = forced_text_on != nullptr ? *forced_text_on : vga::text_visible(t);
  const bool cursor_on = forced_cursor_on != nullptr ? *forced_cursor_on : vga::cursor_visible(t);
  bool dirty[con::kRows][con::kCols];
  const int count = mark_dirty(text_on, cursor_on, dirty);
  const bool full = needs_full || force_present;
  if (count == 0 && !full) return;
  SDL_Surface* surface = sdl.SDL_GetWindowSurface(window);
  if (surface == nullptr) return;
  blinks = false;
  for (int r = 0; r < con::kRows; ++r)
    for (int c = 0; c < con::kCols; ++c) {
      const con::Cell& cell = model->cells[r][c];
      blinks = blinks || (cell.attr & 0x80) != 0;
      if (!dirty[r][c]) continue;
      vga::render_cell(*model, font, c + 1, r + 1, text_on, cursor_on,
                       &pixels[static_cast<std::size_t>(r) * vga::kCellHeight * vga::kWidth + c * vga::kCellWidth],
                       vga::kWidth);
      front[r][c] = cell;
    }
  front_valid = true;
  front_cursor_col = model->cursor_col;
  front_cursor_row = model->cursor_row;
  front_cursor = model->cursor;
  drawn_text_on = text_on;
  drawn_cursor_on = cursor_on;
  blit(surface, dirty, full || count > con::kRows * con::kCols / 2);
  needs_full = false;
  ++frames;
}

void WindowHost::present(const con::ScreenModel& screen) {
  Impl& d = *impl_;
  d.model = &screen;
  d.update(false);
}

// ---- Events and waiting ----

void WindowHost::Impl::toggle_fullscreen() {
  const bool full = (sdl.SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
  sdl.SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  needs_full = true;
}

// Ends the program from this wait when the window was closed or an exit
// signal came, as a hang-up does in the terminal.
void WindowHost::Impl::check_exit() {
  if (const int s = g_exit_signal.load(); s != 0) throw ExitProgram{128 + s};
}

void WindowHost::Impl::handle(const SDL_Event& ev) {
  switch (ev.type) {
    case SDL_QUIT:
      g_exit_signal = SIGHUP;
      break;
    case SDL_WINDOWEVENT:
      if (ev.window.event == SDL_WINDOWEVENT_CLOSE) g_exit_signal = SIGHUP;
      if (ev.window.event == SDL_WINDOWEVENT_EXPOSED || ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          ev.window.event == SDL_WINDOWEVENT_RESTORED || ev.window.event == SDL_WINDOWEVENT_SHOWN ||
          ev.window.event == SDL_WINDOWEVENT_MAXIMIZED)
        needs_full = true;
      break;
    case SDL_TEXTINPUT: {
      std::uint16_t words[sizeof ev.text.text];
      const int n = text_scan == kTextTaken ? 0 : text_keys(ev.text.text, text_scan, words, sizeof ev.text.text);
      for (int i = 0; i < n; ++i) con::push_key(words[i]);
      text_scan = 0;
      break;
    }
    case SDL_KEYDOWN: {
      const WindowKey k = window_key(ev.key.keysym.scancode, ev.key.keysym.sym, ev.key.keysym.mod);
      if (k.kind != WindowKey::Kind::none) text_scan = kTextTaken;
      switch (k.kind) {
        case WindowKey::Kind::key:
          con::push_key(k.word);
          break;
        case WindowKey::Kind::text:
          text_scan = k.word >> 8;
          break;
        case WindowKey::Kind::toggle_fullscreen:
          if (ev.key.repeat == 0) toggle_fullscreen();
          break;
        case WindowKey::Kind::close:
          g_exit_signal = SIGHUP;
          break;
        case WindowKey::Kind::interrupt:
          g_exit_signal = SIGINT;
          break;
        case WindowKey::Kind::none:
          break;
      }
      break;
    }
    default:
      break;
  }
}

void WindowHost::wait_until(std::int64_t deadline_us, bool wake_on_key) {
  Impl& d = *impl_;
  if (!d.open) return;
  bool looked = false;  // the window's events have been taken at least once
  for (;;) {
    SDL_Event ev;
    while (sdl.SDL_PollEvent(&ev) != 0) d.handle(ev);
    d.check_exit();
    d.update(false);
    // Only the type-ahead buffer counts: a scan code getch still owes is
    // not a new key.
    if (wake_on_key && con::buffered_keys() > 0) return;
    const std::int64_t now = monotonic_us();
    if (looked && now >= deadline_us) return;
    // Sleep until the deadline or the next blink that shows, whichever is first.
    std::int64_t until = deadline_us;
    if (d.blinks || d.cursor_shown()) until = std::min(until, vga::next_phase_change_us(now, d.cursor_shown()));
    looked = true;
    if (until <= now) continue;
    const std::int64_t wait_us = until - now;
    if (wait_us < 1000) {
      // Under a millisecond: the event wait cannot time that; sleep to the
      // exact moment.
      const std::int64_t until_ns = until * 1000;
      const timespec ts{static_cast<time_t>(until_ns / 1000000000), static_cast<long>(until_ns % 1000000000)};
      clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr);
      continue;
    }
    // Whole milliseconds short of the moment; the rest is slept above.
    const int ms = static_cast<int>(std::min<std::int64_t>(wait_us / 1000, 1 << 30));
    if (sdl.SDL_WaitEventTimeout(&ev, ms) != 0) d.handle(ev);
  }
}

std::int64_t WindowHost::now_us() { return monotonic_us(); }

std::int64_t WindowHost::wall_seconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

void WindowHost::tone(double tone_hz) {
  if (impl_->speaker) impl_->speaker->tone(monotonic_us(), tone_hz);
}

// ---- For tests and benchmarks ----

WindowHost::Capture WindowHost::capture(bool text_on, bool cursor_on) {
  Impl& d = *impl_;
  Capture c;
  if (d.window == nullptr) return c;
  SDL_Event ev;
  while (sdl.SDL_PollEvent(&ev) != 0) d.handle(ev);
  d.front_valid = false;  // every cell drawn again in the asked phases
  d.update(true, &text_on, &cursor_on);
  SDL_Surface* surface = sdl.SDL_GetWindowSurface(d.window);
  if (surface == nullptr) return c;
  SDL_Rect dest{};
  d.place(surface->w, surface->h, dest, c.scale);
  c.width = surface->w;
  c.height = surface->h;
  c.x0 = dest.x;
  c.y0 = dest.y;
  c.picture_width = dest.w;
  c.picture_height = dest.h;
  c.pixels.resize(static_cast<std::size_t>(c.width) * c.height);
  if (sdl.SDL_ConvertPixels(c.width, c.height, surface->format->format, surface->pixels, surface->pitch,
                            SDL_PIXELFORMAT_ARGB8888, c.pixels.data(), c.width * 4) != 0)
    c.pixels.clear();
  d.front_valid = false;  // the next present shows the real phases again
  return c;
}

void WindowHost::resize(int width, int height) {
  Impl& d = *impl_;
  if (d.window == nullptr) return;
  sdl.SDL_SetWindowSize(d.window, width, height);
  // Let the window system answer before the next picture.
  for (int i = 0; i < 50; ++i) {
    sdl.SDL_PumpEvents();
    int w = 0, h = 0;
    sdl.SDL_GetWindowSize(d.window, &w, &h);
    if (w == width && h == height) break;
    usleep(2000);
  }
  SDL_Event ev;
  while (sdl.SDL_PollEvent(&ev) != 0) d.handle(ev);
  d.update(true);
}

int WindowHost::scale() const {
  const Impl& d = *impl_;
  if (d.window == nullptr) return 0;
  int w = 0, h = 0;
  sdl.SDL_GetWindowSize(d.window, &w, &h);
  return whole_scale(w, h);
}

unsigned long WindowHost::x11_window() const {
  const Impl& d = *impl_;
  return d.window == nullptr ? 0 : x11_window_of(sdl.lib, d.window);
}

std::uint64_t WindowHost::frames_drawn() const { return impl_->frames; }

}  // namespace host

#if defined(__SANITIZE_ADDRESS__)
// D-Bus, which SDL opens for the desktop's input methods, keeps a buffer to
// the end of the process: not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif
