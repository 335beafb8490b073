// SPDX-License-Identifier: GPL-3.0-or-later
// The X11 id of an SDL window, in a file of its own: the X11 headers that
// SDL_syswm.h brings define names (Screen, CursorShape) the console uses.
#pragma once

struct SDL_Window;

namespace host {

class RuntimeLibrary;

// The X11 window id of `window` (0 when it is not an X11 window); sdl is
// the SDL2 library opened at run time.
unsigned long x11_window_of(const RuntimeLibrary& sdl, SDL_Window* window);

}  // namespace host
