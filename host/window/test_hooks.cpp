// SPDX-License-Identifier: GPL-3.0-or-later
// What the window host offers tests and benchmarks: its picture read back,
// a resize as the user's, its scale, its X11 id and its frame count.
#include <unistd.h>

#include "host/window/fit.h"
#include "host/window/impl.h"
#include "host/window/x11.h"

namespace host {

WindowHost::Capture WindowHost::capture(bool text_on, bool cursor_on) {
  Impl& d = *impl_;
  Capture c;
  if (d.window == nullptr) return c;
  SDL_Event ev;
  while (sdl().SDL_PollEvent(&ev) != 0) d.handle(ev);
  d.front_valid = false;  // every cell drawn again in the asked phases
  d.update(true, &text_on, &cursor_on);
  SDL_Surface* surface = sdl().SDL_GetWindowSurface(d.window);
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
  if (sdl().SDL_ConvertPixels(c.width, c.height, surface->format->format, surface->pixels, surface->pitch,
                              SDL_PIXELFORMAT_ARGB8888, c.pixels.data(), c.width * 4) != 0)
    c.pixels.clear();
  d.front_valid = false;  // the next present shows the real phases again
  return c;
}

void WindowHost::resize(int width, int height) {
  Impl& d = *impl_;
  if (d.window == nullptr) return;
  sdl().SDL_SetWindowSize(d.window, width, height);
  // Let the window system answer before the next picture.
  for (int i = 0; i < 50; ++i) {
    sdl().SDL_PumpEvents();
    int w = 0, h = 0;
    sdl().SDL_GetWindowSize(d.window, &w, &h);
    if (w == width && h == height) break;
    usleep(2000);
  }
  SDL_Event ev;
  while (sdl().SDL_PollEvent(&ev) != 0) d.handle(ev);
  d.update(true);
}

int WindowHost::scale() const {
  const Impl& d = *impl_;
  if (d.window == nullptr) return 0;
  int w = 0, h = 0;
  sdl().SDL_GetWindowSize(d.window, &w, &h);
  return place_picture(w, h).scale;
}

unsigned long WindowHost::x11_window() const {
  const Impl& d = *impl_;
  return d.window == nullptr ? 0 : x11_window_of(*sdl().lib, d.window);
}

std::uint64_t WindowHost::frames_drawn() const { return impl_->frames; }

}  // namespace host
