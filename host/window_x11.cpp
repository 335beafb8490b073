// The X11 id of an SDL window.
#include "host/window_x11.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

namespace host {

// Reads the window's X11 id through two SDL functions found with dlsym, or returns 0.
unsigned long x11_window_of(void* sdl_lib, SDL_Window* window) {
  // glibc's dlsym takes null as RTLD_DEFAULT and would search the whole process.
  if (sdl_lib == nullptr) return 0;
  const auto get_version = reinterpret_cast<decltype(&SDL_GetVersion)>(dlsym(sdl_lib, "SDL_GetVersion"));
  const auto get_info = reinterpret_cast<decltype(&SDL_GetWindowWMInfo)>(dlsym(sdl_lib, "SDL_GetWindowWMInfo"));
  if (get_version == nullptr || get_info == nullptr) return 0;
  SDL_SysWMinfo info{};
  get_version(&info.version);
  // The x11 member belongs to a union, meaningful only for this subsystem.
  if (get_info(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return 0;
  return static_cast<unsigned long>(info.info.x11.window);
}

}  // namespace host
