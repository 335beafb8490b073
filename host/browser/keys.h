// SPDX-License-Identifier: GPL-3.0-or-later
// Turns a browser's keydown into the BIOS key word the other hosts give for
// the same key. Pure C++: the page's host calls it, the native tests check it.
#pragma once

#include <cstdint>
#include <string_view>

namespace host {

// What a keydown says: KeyboardEvent.code (the physical key), the character
// it types (KeyboardEvent.key when that is one character, else 0) and the
// modifier state.
struct DomKey {
  std::string_view code;
  char32_t ch = 0;
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool num_lock = false;
};

// The BIOS key words of a keydown, written to out; how many (0-2): none for
// a key that gives none (a modifier alone, Caps Lock, a character that is
// neither in code page 437 nor a Latin letter), two for a Latin letter code
// page 437 lacks that is written with two (œ o e: cp437::typed_bytes).
int bios_words_of(const DomKey& key, std::uint16_t (&out)[2]);

}  // namespace host
