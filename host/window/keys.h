// SPDX-License-Identifier: GPL-3.0-or-later
// Turns the window's keyboard events into BIOS key words, the same words the
// terminal host makes. Keys that move, edit or command (arrows, Enter,
// Backspace, Esc, Tab, F-keys, the keypad, Ctrl and Alt with a key) are read
// from the key press's scan code; a key that types a character takes it
// from the text the keyboard layout types for that press (SDL's text input
// event that follows it), so Shift, AltGr, Caps Lock and dead keys act as
// the layout says: a French keyboard's Shift+& is 1.
#pragma once

#include <cstdint>

namespace host {

// What a key press means to the window host.
struct WindowKey {
  // key: `word` is the key word; text: the character comes with the text
  // that follows, `word` holds the key's scan code with character 0.
  enum class Kind { none, key, text, toggle_fullscreen, close, interrupt };
  Kind kind = Kind::none;
  std::uint16_t word = 0;
};

// The meaning of a key press: scancode is an SDL_Scancode, sym an SDL_Keycode
// (the layout's unshifted key), mod the SDL_Keymod at the press. The keypad
// follows Num Lock (KMOD_NUM) exactly, Shift inverting it as on the PC.
WindowKey window_key(int scancode, int sym, unsigned mod);

// The key words of a character the layout typed (a Unicode code point) on
// the key of scan code `scan` (0 when not known): its code page 437 byte, or
// the plain letters of a Latin letter code page 437 lacks (ł l, œ o e:
// cp437::typed_bytes), each with the scan code of the US key that types it,
// or else the key's own. Returns how many (0-2) were written to out: none
// for a control character or one neither has.
int text_key_words(char32_t code_point, int scan, std::uint16_t (&out)[2]);

// Adds the key words of the UTF-8 text the layout typed to `out` (at most
// `max`); the first character gets the scan code `scan`, any further the
// scan code of their US key. Returns how many were added.
int text_keys(const char* utf8, int scan, std::uint16_t* out, int max);

}  // namespace host
