// SPDX-License-Identifier: GPL-3.0-or-later
// Unicode code points written as UTF-8.
#pragma once

#include <string>

namespace utf8 {

// U+FFFD, written in place of a code point that UTF-8 cannot carry.
inline constexpr char32_t kReplacement = 0xFFFD;

// Appends the UTF-8 bytes of code point u to out: 1 byte up to U+007F, 2 up
// to U+07FF, 3 up to U+FFFF, 4 up to U+10FFFF. A surrogate half
// (U+D800-U+DFFF) or a number past U+10FFFF is no character: it is written as
// U+FFFD, so that the text stays valid UTF-8.
inline void append(std::string& out, char32_t u) {
  if ((u >= 0xD800 && u <= 0xDFFF) || u > 0x10FFFF) u = kReplacement;
  if (u < 0x80) {
    out.push_back(static_cast<char>(u));
  } else if (u < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (u >> 6)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  } else if (u < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (u >> 12)));
    out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (u >> 18)));
    out.push_back(static_cast<char>(0x80 | ((u >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  }
}

// The UTF-8 bytes of one code point, as append() writes them.
inline std::string of(char32_t u) {
  std::string out;
  append(out, u);
  return out;
}

}  // namespace utf8
