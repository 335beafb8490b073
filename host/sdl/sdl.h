// SPDX-License-Identifier: GPL-3.0-or-later
// The SDL2 functions of the process, in one table: SDL2 is opened with
// dlopen when first needed (linking it would make every start, in the
// terminal too, wait for the dozens of libraries it pulls in), by the
// window, the speaker and the start-up error's message box alike.
#pragma once

#include <SDL.h>

#include "host/posix/runtime_library.h"

namespace host {

// What every user of SDL needs: start and stop, hints, quiet logs.
// clang-format off
#define SW_SDL_CORE(X)                                                                                     \
  X(SDL_SetHint) X(SDL_LogSetOutputFunction)                                                               \
  X(SDL_InitSubSystem) X(SDL_QuitSubSystem) X(SDL_WasInit) X(SDL_Quit) X(SDL_GetError) X(SDL_TLSCleanup)
// The speaker's.
#define SW_SDL_AUDIO(X) X(SDL_OpenAudioDevice) X(SDL_PauseAudioDevice) X(SDL_CloseAudioDevice)
// The window's.
#define SW_SDL_VIDEO(X)                                                                                    \
  X(SDL_GetCurrentVideoDriver) X(SDL_GetDisplayUsableBounds) X(SDL_GetDisplayBounds) X(SDL_CreateWindow) X(SDL_DestroyWindow)                                   \
  X(SDL_SetWindowMinimumSize) X(SDL_SetWindowSize) X(SDL_GetWindowSize) X(SDL_GetWindowPosition)          \
  X(SDL_GetWindowDisplayIndex) X(SDL_SetWindowFullscreen)       \
  X(SDL_GetWindowFlags) X(SDL_SetWindowIcon) X(SDL_ShowWindow) X(SDL_GetWindowSurface)                   \
  X(SDL_UpdateWindowSurface) X(SDL_UpdateWindowSurfaceRects) X(SDL_FillRect) X(SDL_UpperBlitScaled)      \
  X(SDL_SoftStretchLinear) X(SDL_ConvertPixels) X(SDL_CreateRGBSurfaceWithFormatFrom) X(SDL_FreeSurface)   \
  X(SDL_WaitEventTimeout) X(SDL_PollEvent) X(SDL_PushEvent) X(SDL_PumpEvents) X(SDL_StartTextInput)
// The start-up error's.
#define SW_SDL_MESSAGE_BOX(X) X(SDL_ShowSimpleMessageBox)
// clang-format on

struct Sdl {
  const RuntimeLibrary* lib = nullptr;  // the library, when it could be opened
#define SW_SDL_MEMBER(name) decltype(&::name) name = nullptr;
  SW_SDL_CORE(SW_SDL_MEMBER)
  SW_SDL_AUDIO(SW_SDL_MEMBER)
  SW_SDL_VIDEO(SW_SDL_MEMBER)
  SW_SDL_MESSAGE_BOX(SW_SDL_MEMBER)
#undef SW_SDL_MEMBER
  // Whether every function of the core and of each group was found: a
  // group with one missing is not used (an older SDL may lack the window's
  // newest function and still sound).
  bool audio = false;
  bool video = false;
  bool message_box = false;
};

// The table, filled at the first call from whichever thread makes it (the
// speaker's thread or the main one); never changed after.
const Sdl& sdl();

}  // namespace host
