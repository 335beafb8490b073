// SDL2 keyboard events to BIOS key words.
#include "host/window_keys.h"

#include <SDL_keyboard.h>

#include "platform/keywords.h"

namespace host {
namespace {

WindowKey key(std::uint16_t word) { return {WindowKey::Kind::key, word}; }

// The US keyboard's shifted character of an unshifted one.
char shifted(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  constexpr const char* plain = "1234567890-=[];'`\\,./";
  constexpr const char* shift = "!@#$%^&*()_+{}:\"~|<>?";
  for (int i = 0; plain[i] != 0; ++i)
    if (plain[i] == c) return shift[i];
  return c;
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
  const bool caps = (mod & KMOD_CAPS) != 0;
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

  // Keys that type a character: the layout's key, shifted the US way;
  // letters follow Caps Lock, Ctrl makes a control character, Alt gives the
  // key's scan code alone as the BIOS does.
  if (sym < 0x20 || sym > 0x7E) return {};
  char c = static_cast<char>(sym);
  const bool letter = c >= 'a' && c <= 'z';
  if (alt) {
    const int scan = kw::scan_of(c);
    return scan == 0 ? WindowKey{} : key(kw::word(scan, 0));
  }
  if (ctrl) return letter ? key(kw::word(kw::scan_of(c), c - 'a' + 1)) : WindowKey{};
  if (letter ? shift != caps : shift) c = shifted(c);
  return key(kw::word(kw::scan_of(c), static_cast<unsigned char>(c)));
}

}  // namespace host
