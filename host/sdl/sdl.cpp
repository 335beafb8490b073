// SPDX-License-Identifier: GPL-3.0-or-later
// The SDL2 functions of the process, found in the library opened at run time.
#include "host/sdl/sdl.h"

namespace host {

namespace {

Sdl load() {
  static const RuntimeLibrary library("libSDL2-2.0.so.0");
  Sdl t;
  if (!library.opened()) return t;
  t.lib = &library;
  bool ok = true;
#define SW_SDL_FIND(name) ok = library.find(t.name, #name) && ok;
  SW_SDL_CORE(SW_SDL_FIND)
  const bool core = ok;
  SW_SDL_AUDIO(SW_SDL_FIND)
  t.audio = ok;
  ok = core;
  SW_SDL_VIDEO(SW_SDL_FIND)
  t.video = ok;
  ok = core;
  SW_SDL_MESSAGE_BOX(SW_SDL_FIND)
  t.message_box = ok;
#undef SW_SDL_FIND
  return t;
}

}  // namespace

const Sdl& sdl() {
  static const Sdl table = load();  // (made once, safely from any thread)
  return table;
}

}  // namespace host
