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

// The BIOS key word of a keydown; 0 when the key gives none (a modifier alone,
// Caps Lock, a character code page 437 does not have).
std::uint16_t bios_word_of(const DomKey& key);

}  // namespace host
