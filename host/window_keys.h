// Turns the window's keyboard events (SDL2 scan codes, key codes and
// modifiers) into BIOS key words, the same words the terminal host makes.
#pragma once

#include <cstdint>

namespace host {

// What a key press means to the window host.
struct WindowKey {
  enum class Kind { none, key, toggle_fullscreen, close, interrupt };
  Kind kind = Kind::none;
  std::uint16_t word = 0;  // the BIOS key word when kind == key
};

// The meaning of a key press: scancode is an SDL_Scancode, sym an SDL_Keycode
// (the layout's unshifted key), mod the SDL_Keymod at the press. The keypad
// follows Num Lock (KMOD_NUM) exactly, Shift inverting it as on the PC.
WindowKey window_key(int scancode, int sym, unsigned mod);

}  // namespace host
