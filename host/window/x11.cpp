// SPDX-License-Identifier: GPL-3.0-or-later
// The X11 id of an SDL window.
#include "host/window/x11.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include "host/posix/runtime_library.h"

namespace host {

// Asks SDL, through two functions looked up at run time, for the window's native handle, giving 0
// whenever a step fails.
unsigned long x11_window_of(const RuntimeLibrary& sdl, SDL_Window* window) {
  decltype(SDL_GetVersion)* get_version = nullptr;
  decltype(SDL_GetWindowWMInfo)* get_info = nullptr;
  if (!sdl.find(get_version, "SDL_GetVersion") || !sdl.find(get_info, "SDL_GetWindowWMInfo")) return 0;
  SDL_SysWMinfo info{};
  // SDL_GetWindowWMInfo checks this version before it fills the struct, so it must be set first.
  get_version(&info.version);
  if (get_info(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return 0;
  return static_cast<unsigned long>(info.info.x11.window);
}

}  // namespace host
