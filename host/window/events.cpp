// SPDX-License-Identifier: GPL-3.0-or-later
// The window host's events: keys, the window's own keys, the double click
// and its closing, and the event loop that is also the wait for keys and time.
#include <time.h>

#include <algorithm>

#include "host/posix/clock.h"
#include "host/window/impl.h"
#include "host/window/keys.h"
#include "platform/conio.h"

namespace host {

// Whether the window is full screen: by SDL (F11, Alt+Enter, a double
// click), or by the window manager (its menu, a key of its own), which SDL's
// flags do not know of: the window then covers its display exactly, and is
// not maximised (a maximised window without a title bar may cover it too).
bool WindowHost::Impl::full_screen() const {
  const Uint32 flags = sdl().SDL_GetWindowFlags(window);
  if ((flags & SDL_WINDOW_FULLSCREEN) != 0) return true;
  if ((flags & SDL_WINDOW_MAXIMIZED) != 0) return false;
  SDL_Rect display{};
  if (sdl().SDL_GetDisplayBounds(sdl().SDL_GetWindowDisplayIndex(window), &display) != 0) return false;
  int x = 0, y = 0, w = 0, h = 0;
  sdl().SDL_GetWindowPosition(window, &x, &y);
  sdl().SDL_GetWindowSize(window, &w, &h);
  return x == display.x && y == display.y && w == display.w && h == display.h;
}

// Full screen on or off: F11, Alt+Enter, a double click.
void WindowHost::Impl::toggle_fullscreen() {
  if (!full_screen()) {
    sdl().SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    // Full screen by the window manager: SDL is told so first, or it would
    // take the way back for no change.
    if ((sdl().SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) == 0)
      sdl().SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    sdl().SDL_SetWindowFullscreen(window, 0);
  }
  needs_full = true;
}

// Ends the program from this wait when the window was closed or an exit
// signal came, as a hang-up does in the terminal.
void WindowHost::Impl::check_exit() {
  if (const int s = window_exit_signal(); s != 0) throw ExitProgram{128 + s};
}

void WindowHost::Impl::handle(const SDL_Event& ev) {
  switch (ev.type) {
    case SDL_QUIT:
      note_window_exit(SIGHUP);
      break;
    case SDL_WINDOWEVENT:
      if (ev.window.event == SDL_WINDOWEVENT_CLOSE) note_window_exit(SIGHUP);
      if (ev.window.event == SDL_WINDOWEVENT_EXPOSED || ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          ev.window.event == SDL_WINDOWEVENT_RESTORED || ev.window.event == SDL_WINDOWEVENT_SHOWN ||
          ev.window.event == SDL_WINDOWEVENT_MAXIMIZED)
        needs_full = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
      // A double click (or a double tap) toggles full screen, as on the page;
      // SDL counts on through quick clicks, so a second double click soon
      // after the first is its fourth click.
      if (ev.button.button == SDL_BUTTON_LEFT && ev.button.clicks >= 2 && ev.button.clicks % 2 == 0)
        toggle_fullscreen();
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
          note_window_exit(SIGHUP);
          break;
        case WindowKey::Kind::interrupt:
          note_window_exit(SIGINT);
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
    while (sdl().SDL_PollEvent(&ev) != 0) d.handle(ev);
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
    if (sdl().SDL_WaitEventTimeout(&ev, ms) != 0) d.handle(ev);
  }
}

}  // namespace host
