// SPDX-License-Identifier: GPL-3.0-or-later
// Code page 437: the character set of every screen cell.
//
// Program texts are CP437 byte strings. The literal suffix _cp turns a UTF-8
// source literal such as "Divide    ÷"_cp into its CP437 bytes at compile time,
// so drawing code can be read as the screen shows it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace cp437 {

// Unicode code point of each of the 256 CP437 glyphs (0x00 shows as a blank).
extern const std::array<char32_t, 256> to_unicode;

// The CP437 byte of a code point; -1 when CP437 has no such glyph.
constexpr int from_unicode(char32_t u);

namespace detail {
// The same table as to_unicode, available to constant evaluation.
constexpr std::array<char32_t, 256> table = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022', U'\u25D8', U'\u25CB',
    U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C', U'\u25BA', U'\u25C4', U'\u2195', U'\u203C',
    U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8', U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194',
    U'\u25B2', U'\u25BC', U' ',      U'!',      U'"',      U'#',      U'$',      U'%',      U'&',      U'\'',
    U'(',      U')',      U'*',      U'+',      U',',      U'-',      U'.',      U'/',      U'0',      U'1',
    U'2',      U'3',      U'4',      U'5',      U'6',      U'7',      U'8',      U'9',      U':',      U';',
    U'<',      U'=',      U'>',      U'?',      U'@',      U'A',      U'B',      U'C',      U'D',      U'E',
    U'F',      U'G',      U'H',      U'I',      U'J',      U'K',      U'L',      U'M',      U'N',      U'O',
    U'P',      U'Q',      U'R',      U'S',      U'T',      U'U',      U'V',      U'W',      U'X',      U'Y',
    U'Z',      U'[',      U'\\',     U']',      U'^',      U'_',      U'`',      U'a',      U'b',      U'c',
    U'd',      U'e',      U'f',      U'g',      U'h',      U'i',      U'j',      U'k',      U'l',      U'm',
    U'n',      U'o',      U'p',      U'q',      U'r',      U's',      U't',      U'u',      U'v',      U'w',
    U'x',      U'y',      U'z',      U'{',      U'|',      U'}',      U'~',      U'\u2302', U'\u00C7', U'\u00FC',
    U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7', U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF',
    U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5', U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2',
    U'\u00FB', U'\u00F9', U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA', U'\u00BF', U'\u2310',
    U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB', U'\u2591', U'\u2592', U'\u2593', U'\u2502',
    U'\u2524', U'\u2561', U'\u2562', U'\u2556', U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C',
    U'\u255B', U'\u2510', U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567', U'\u2568', U'\u2564',
    U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B', U'\u256A', U'\u2518', U'\u250C', U'\u2588',
    U'\u2584', U'\u258C', U'\u2590', U'\u2580', U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3',
    U'\u00B5', U'\u03C4', U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248', U'\u00B0', U'\u2219',
    U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',
};

// A string literal usable as a template argument.
template <std::size_t N>
struct Utf8Literal {
  char bytes[N]{};
  consteval Utf8Literal(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) bytes[i] = s[i];
  }
};

// Number of code points of a UTF-8 literal (without its terminator).
template <std::size_t N>
consteval std::size_t code_points(const Utf8Literal<N>& s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i + 1 < N; ++i)
    if ((static_cast<unsigned char>(s.bytes[i]) & 0xC0) != 0x80) ++n;
  return n;
}

// Called by convert() for a character CP437 has no glyph for: not constexpr,
// so the literal fails to compile, naming it (with or without exceptions).
void character_has_no_code_page_437_glyph();

// The literal converted to CP437, zero-terminated; an unknown glyph fails to compile.
template <Utf8Literal S>
consteval auto convert() {
  std::array<char, code_points(S) + 1> out{};
  std::size_t o = 0;
  for (std::size_t i = 0; i + 1 < sizeof(S.bytes);) {
    const auto b = static_cast<unsigned char>(S.bytes[i]);
    char32_t u = 0;
    std::size_t len = 1;
    if (b < 0x80) {
      u = b;
    } else if ((b & 0xE0) == 0xC0) {
      u = b & 0x1F;
      len = 2;
    } else if ((b & 0xF0) == 0xE0) {
      u = b & 0x0F;
      len = 3;
    } else {
      u = b & 0x07;
      len = 4;
    }
    for (std::size_t k = 1; k < len; ++k) u = (u << 6) | (static_cast<unsigned char>(S.bytes[i + k]) & 0x3F);
    i += len;
    const int c = u < 0x80 ? static_cast<int>(u) : from_unicode(u);
    if (c < 0) character_has_no_code_page_437_glyph();
    out[o++] = static_cast<char>(c);
  }
  out[o] = 0;
  return out;
}

template <Utf8Literal S>
inline constexpr auto converted = convert<S>();
}  // namespace detail

constexpr int from_unicode(char32_t u) {
  for (int i = 0x80; i < 256; ++i)
    if (detail::table[static_cast<std::size_t>(i)] == u) return i;
  for (int i = 1; i < 0x20; ++i)
    if (detail::table[static_cast<std::size_t>(i)] == u) return i;
  if (u == U'\u2302') return 0x7F;
  return -1;
}

}  // namespace cp437

// "÷"_cp: the CP437 bytes of a UTF-8 literal, as a zero-terminated string.
template <cp437::detail::Utf8Literal S>
consteval const char* operator""_cp() {
  return cp437::detail::converted<S>.data();
}
