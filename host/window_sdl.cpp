// The SDL functions of the window host, found in the library opened at run time.
#include "host/window_impl.h"

namespace host {

WindowSdl& sdl() {
  static WindowSdl table;
  return table;
}

bool WindowSdl::load() {
  if (lib != nullptr) return true;
  static const RuntimeLibrary library("libSDL2-2.0.so.0");
  if (!library.opened()) return false;
  bool all = true;
#define SW_SDL_FIND(name) all = library.find(name, #name) && all;
  SW_SDL_FUNCTIONS(SW_SDL_FIND)
#undef SW_SDL_FIND
  if (all) lib = &library;
  return all;
}

}  // namespace host
