// SPDX-License-Identifier: GPL-3.0-or-later
// SDL2 keyboard events to BIOS key words.
#include "host/window/keys.h"

#include <SDL_keyboard.h>

#include "platform/cp437.h"
#include "platform/keywords.h"
#include "platform/unaccented.h"

namespace host {
namespace {

WindowKey key(std::uint16_t word) { return {WindowKey::Kind::key, word}; }

// The PC scan code of a key of the main block that types a character, by
// its place on the keyboard (SDL's scan codes are places, not characters);
// 0 for any other key.
int typing_scan(int scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
    return kw::scan_of(static_cast<char>('a' + scancode - SDL_SCANCODE_A));
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) return 0x02 + scancode - SDL_SCANCODE_1;
  struct Place {
    int scancode;
    int scan;
  };
  static constexpr Place places[] = {
      {SDL_SCANCODE_SPACE, 0x39},       {SDL_SCANCODE_MINUS, 0x0C},          {SDL_SCANCODE_EQUALS, 0x0D},
      {SDL_SCANCODE_LEFTBRACKET, 0x1A}, {SDL_SCANCODE_RIGHTBRACKET, 0x1B},   {SDL_SCANCODE_BACKSLASH, 0x2B},
      {SDL_SCANCODE_NONUSHASH, 0x2B},   {SDL_SCANCODE_SEMICOLON, 0x27},      {SDL_SCANCODE_APOSTROPHE, 0x28},
      {SDL_SCANCODE_GRAVE, 0x29},       {SDL_SCANCODE_COMMA, 0x33},          {SDL_SCANCODE_PERIOD, 0x34},
      {SDL_SCANCODE_SLASH, 0x35},       {SDL_SCANCODE_NONUSBACKSLASH, 0x56},
  };
  for (const Place& p : places)
    if (p.scancode == scancode) return p.scan;
  return 0;
}

// A key of the numeric keypad: its digit word with Num Lock, its movement
// word without; 0 when the scan code is not a keypad digit key.
std::uint16_t keypad_key(int scancode, bool digits) {
  struct Pad {
    int scancode;
    char digit;
    std::uint16_t moves;
  };
  static constexpr Pad pads[] = {
      {SDL_SCANCODE_KP_0, '0', kw::ins},   {SDL_SCANCODE_KP_1, '1', kw::end},
      {SDL_SCANCODE_KP_2, '2', kw::down},  {SDL_SCANCODE_KP_3, '3', kw::pgdn},
      {SDL_SCANCODE_KP_4, '4', kw::left},  {SDL_SCANCODE_KP_5, '5', kw::word(0x4C, 0)},
      {SDL_SCANCODE_KP_6, '6', kw::right}, {SDL_SCANCODE_KP_7, '7', kw::home},
      {SDL_SCANCODE_KP_8, '8', kw::up},    {SDL_SCANCODE_KP_9, '9', kw::pgup},
  };
  for (const Pad& p : pads)
    if (p.scancode == scancode) return digits ? kw::keypad(p.digit) : p.moves;
  if (scancode == SDL_SCANCODE_KP_PERIOD) return digits ? kw::word(0x53, '.') : kw::del;
  return 0;
}

}  // namespace

WindowKey window_key(int scancode, int sym, unsigned mod) {
  const bool shift = (mod & KMOD_SHIFT) != 0;
  const bool ctrl = (mod & KMOD_CTRL) != 0;
  const bool alt = (mod & KMOD_ALT) != 0;
  const bool num = (mod & KMOD_NUM) != 0;

  // The window's own keys.
  if (scancode == SDL_SCANCODE_F11 || (alt && (scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER)))
    return {WindowKey::Kind::toggle_fullscreen, 0};
  if (alt && scancode == SDL_SCANCODE_F4) return {WindowKey::Kind::close, 0};
  if (ctrl && !alt && sym == SDLK_c) return {WindowKey::Kind::interrupt, 0};

  if (const std::uint16_t pad = keypad_key(scancode, num != shift); pad != 0) return key(pad);
  switch (scancode) {
    case SDL_SCANCODE_KP_ENTER:
    case SDL_SCANCODE_RETURN:
      return key(kw::enter);
    case SDL_SCANCODE_ESCAPE:
      return key(kw::esc);
    case SDL_SCANCODE_BACKSPACE:
      return key(kw::backspace);
    case SDL_SCANCODE_TAB:
      return key(shift ? kw::word(0x0F, 0) : kw::tab);
    case SDL_SCANCODE_KP_PLUS:
      return key(kw::word(0x4E, '+'));
    case SDL_SCANCODE_KP_MINUS:
      return key(kw::word(0x4A, '-'));
    case SDL_SCANCODE_KP_MULTIPLY:
      return key(kw::word(0x37, '*'));
    case SDL_SCANCODE_KP_DIVIDE:
      return key(kw::word(0x35, '/'));
    case SDL_SCANCODE_UP:
      return key(kw::up);
    case SDL_SCANCODE_DOWN:
      return key(kw::down);
    case SDL_SCANCODE_LEFT:
      return key(kw::left);
    case SDL_SCANCODE_RIGHT:
      return key(kw::right);
    case SDL_SCANCODE_HOME:
      return key(kw::home);
    case SDL_SCANCODE_END:
      return key(kw::end);
    case SDL_SCANCODE_PAGEUP:
      return key(kw::pgup);
    case SDL_SCANCODE_PAGEDOWN:
      return key(kw::pgdn);
    case SDL_SCANCODE_INSERT:
      return key(kw::ins);
    case SDL_SCANCODE_DELETE:
      return key(kw::del);
    default:
      break;
  }
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10) return key(kw::f(scancode - SDL_SCANCODE_F1 + 1));
  if (scancode == SDL_SCANCODE_F12) return key(kw::f(12));

  // Keys that type a character: Ctrl makes a control character of a
  // letter and Alt gives the key's scan code alone, as the BIOS does (the
  // letter is the layout's); else the character comes from the layout's text.
  const int scan = typing_scan(scancode);
  if (scan == 0) return {};
  // AltGr picks a character of the layout: X11 reports it as the right Alt,
  // Windows as Ctrl with the right Alt. Its character comes with the text.
  const bool altgr = (mod & KMOD_RALT) != 0 && (mod & KMOD_LALT) == 0;
  if (altgr) return {WindowKey::Kind::text, kw::word(scan, 0)};
  if (alt || ctrl) {
    if (sym < 0x20 || sym > 0x7E) return {};
    const char c = static_cast<char>(sym);
    if (alt) {
      const int alt_scan = kw::scan_of(c);
      return alt_scan == 0 ? WindowKey{} : key(kw::word(alt_scan, 0));
    }
    return c >= 'a' && c <= 'z' ? key(kw::word(kw::scan_of(c), c - 'a' + 1)) : WindowKey{};
  }
  return {WindowKey::Kind::text, kw::word(scan, 0)};
}

int text_key_words(char32_t code_point, int scan, std::uint16_t (&out)[2]) {
  unsigned char bytes[2];
  const int n = code_point >= 0x20 && code_point < 0x7F ? (bytes[0] = static_cast<unsigned char>(code_point), 1)
                : code_point >= 0xA0                    ? cp437::typed_bytes(code_point, bytes)
                                                        : 0;
  for (int i = 0; i < n; ++i) {
    const int us_scan = bytes[i] < 0x80 ? kw::scan_of(static_cast<char>(bytes[i])) : 0;
    out[i] = kw::word(us_scan != 0 ? us_scan : scan, bytes[i]);
  }
  return n;
}

int text_keys(const char* utf8, int scan, std::uint16_t* out, int max) {
  int n = 0;
  for (const auto* p = reinterpret_cast<const unsigned char*>(utf8); *p != 0 && n < max;) {
    char32_t u = *p;
    int len = 1;
    if (*p >= 0xF0) {
      u = *p & 0x07;
      len = 4;
    } else if (*p >= 0xE0) {
      u = *p & 0x0F;
      len = 3;
    } else if (*p >= 0xC0) {
      u = *p & 0x1F;
      len = 2;
    } else if (*p >= 0x80) {
      u = 0;  // a stray continuation byte: no character
    }
    int k = 1;
    for (; k < len && (p[k] & 0xC0) == 0x80; ++k) u = (u << 6) | (p[k] & 0x3F);
    p += k;
    if (k < len) continue;  // cut short: no character
    std::uint16_t words[2];
    const int count = text_key_words(u, scan, words);
    for (int i = 0; i < count && n < max; ++i) out[n++] = words[i];
    scan = 0;
  }
  return n;
}

}  // namespace host
