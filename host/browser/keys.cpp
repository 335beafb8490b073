// SPDX-License-Identifier: GPL-3.0-or-later
// Browser keys to BIOS key words.
#include "host/browser/keys.h"

#include "platform/cp437.h"
#include "platform/keywords.h"
#include "platform/unaccented.h"

namespace host {
namespace {

struct Named {
  std::string_view code;
  std::uint16_t word;
};

// Keys that are the same whatever the modifiers and Num Lock.
constexpr Named kNamed[] = {
    {"Escape", kw::esc},
    {"Enter", kw::enter},
    {"NumpadEnter", kw::enter},
    {"Backspace", kw::backspace},
    {"ArrowUp", kw::up},
    {"ArrowDown", kw::down},
    {"ArrowLeft", kw::left},
    {"ArrowRight", kw::right},
    {"Home", kw::home},
    {"End", kw::end},
    {"PageUp", kw::pgup},
    {"PageDown", kw::pgdn},
    {"Insert", kw::ins},
    {"Delete", kw::del},
    {"NumpadAdd", kw::word(0x4E, '+')},
    {"NumpadSubtract", kw::word(0x4A, '-')},
    {"NumpadMultiply", kw::word(0x37, '*')},
    {"NumpadDivide", kw::word(0x35, '/')},
};

// What the keypad's digit keys do with Num Lock off (5 does nothing).
constexpr std::uint16_t kKeypadMoves[10] = {kw::ins, kw::end,   kw::down, kw::pgdn, kw::left,
                                            0,       kw::right, kw::home, kw::up,   kw::pgup};

// The number n of "F<n>", 0 when code is not a function key.
int function_key(std::string_view code) {
  if (code.size() < 2 || code.size() > 3 || code[0] != 'F') return 0;
  int n = 0;
  for (const char c : code.substr(1)) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n >= 1 && n <= 12 ? n : 0;
}

// Alt with a letter or digit: its scan code with character 0, as the BIOS gives it.
std::uint16_t alt_word(std::string_view code) {
  if (code.size() == 4 && code.substr(0, 3) == "Key")
    return kw::word(kw::scan_of(static_cast<char>(code[3] - 'A' + 'a')), 0);
  if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9')
    return code[5] == '0' ? kw::word(0x81, 0) : kw::word(0x78 + (code[5] - '1'), 0);
  return 0;
}

}  // namespace

namespace {

// The key word of a keydown that is a key of its own (not a character
// typed); 0 when it gives none. typed is set when the keydown types its
// character instead.
std::uint16_t command_word(const DomKey& key, bool& typed) {
  typed = false;
  for (const Named& n : kNamed)
    if (n.code == key.code) return n.word;
  if (key.code == "Tab") return key.shift ? kw::word(0x0F, 0) : kw::tab;
  if (const int n = function_key(key.code)) return kw::f(n);
  // The keypad's digits and point: a digit with Num Lock on (or when the
  // browser says the key typed a digit), a move with it off.
  if (key.code.size() == 7 && key.code.substr(0, 6) == "Numpad" && key.code[6] >= '0' && key.code[6] <= '9') {
    const char digit = key.code[6];
    if (key.num_lock || key.ch == static_cast<char32_t>(digit)) return kw::keypad(digit);
    return kKeypadMoves[digit - '0'];
  }
  if (key.code == "NumpadDecimal") return key.num_lock || key.ch == U'.' ? kw::word(0x53, '.') : kw::del;
  // AltGr, which some systems report as Ctrl and Alt together, types the
  // layout's third character of a key (@ on a German Q, on a French 0).
  const bool alt_graph = key.ctrl && key.alt && key.ch >= 0x20;
  if (key.alt && !alt_graph) return alt_word(key.code);
  // Ctrl with a letter: the control character with the letter's scan code.
  if (key.ctrl && !alt_graph && key.code.size() == 4 && key.code.substr(0, 3) == "Key" && key.code[3] >= 'A' &&
      key.code[3] <= 'Z')
    return kw::word(kw::scan_of(static_cast<char>(key.code[3] - 'A' + 'a')), key.code[3] - 'A' + 1);
  if (key.ctrl && !alt_graph) return 0;
  typed = true;
  return 0;
}

}  // namespace

int bios_words_of(const DomKey& key, std::uint16_t (&out)[2]) {
  bool typed = false;
  if (const std::uint16_t word = command_word(key, typed); word != 0 || !typed) {
    out[0] = word;
    return word != 0 ? 1 : 0;
  }
  if (key.ch == 0) return 0;
  if (key.ch < 0x80) {
    if (key.ch < 0x20) return 0;
    out[0] = kw::ch(static_cast<char>(key.ch));
    return 1;
  }
  // Its code page 437 byte, or a Latin letter's plain letters (ł l, œ o e).
  unsigned char bytes[2];
  const int n = cp437::typed_bytes(key.ch, bytes);
  for (int i = 0; i < n; ++i) out[i] = bytes[i] < 0x80 ? kw::ch(static_cast<char>(bytes[i])) : kw::word(0, bytes[i]);
  return n;
}

}  // namespace host
