// SPDX-License-Identifier: GPL-3.0-or-later
// BIOS key words: scan code in the high byte, character in the low byte.
// Extended keys (arrows, F-keys, Home ...) have character 0.
#pragma once

#include <cstdint>

namespace kw {

constexpr std::uint16_t word(int scan, int ch) {
  return static_cast<std::uint16_t>(((scan & 0xFF) << 8) | (ch & 0xFF));
}

inline constexpr std::uint16_t esc = word(0x01, 27);
inline constexpr std::uint16_t enter = word(0x1C, 13);
inline constexpr std::uint16_t backspace = word(0x0E, 8);
inline constexpr std::uint16_t tab = word(0x0F, 9);
inline constexpr std::uint16_t space = word(0x39, ' ');
inline constexpr std::uint16_t up = word(72, 0);
inline constexpr std::uint16_t down = word(80, 0);
inline constexpr std::uint16_t left = word(75, 0);
inline constexpr std::uint16_t right = word(77, 0);
inline constexpr std::uint16_t home = word(71, 0);
inline constexpr std::uint16_t end = word(79, 0);
inline constexpr std::uint16_t pgup = word(73, 0);
inline constexpr std::uint16_t pgdn = word(81, 0);
inline constexpr std::uint16_t ins = word(82, 0);
inline constexpr std::uint16_t del = word(83, 0);

// The scan code of a key word (high byte) and its character (low byte).
constexpr int scan_code(std::uint16_t key) { return key >> 8; }
constexpr char character(std::uint16_t key) { return static_cast<char>(key & 0xFF); }

// F1-F12.
constexpr std::uint16_t f(int n) { return n <= 10 ? word(58 + n, 0) : word(133 + (n - 11), 0); }

// The PC scan code of the key that types printable or control character c
// on a US keyboard (0 when there is none).
constexpr int scan_of(char c) {
  constexpr const char* rows[] = {"1234567890-=", "qwertyuiop[]", "asdfghjkl;'`", "zxcvbnm,./"};
  constexpr const char* shifted[] = {"!@#$%^&*()_+", "QWERTYUIOP{}", "ASDFGHJKL:\"~", "ZXCVBNM<>?"};
  constexpr int first_scan[] = {0x02, 0x10, 0x1E, 0x2C};
  if (c == ' ') return 0x39;
  if (c == '\\' || c == '|') return 0x2B;
  if (c == 27) return 0x01;
  if (c == 13) return 0x1C;
  if (c == 8) return 0x0E;
  if (c == 9) return 0x0F;
  if (c >= 1 && c <= 26) c = static_cast<char>('a' + c - 1);  // Ctrl+letter
  for (int r = 0; r < 4; ++r)
    for (int i = 0; rows[r][i] != 0; ++i)
      if (rows[r][i] == c || shifted[r][i] == c) return first_scan[r] + i;
  return 0;
}

// The key word of an ordinary key typing c.
constexpr std::uint16_t ch(char c) { return word(scan_of(c), static_cast<unsigned char>(c)); }

// A numeric-keypad key with Num Lock on: its digit with the keypad's scan code.
constexpr std::uint16_t keypad(char digit) {
  constexpr int scans[] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};
  return word(scans[digit - '0'], digit);
}

}  // namespace kw
