// The page's keys: every keydown a child can make gives the key word the
// terminal and the window give for the same key.
#include <gtest/gtest.h>

#include "host/browser/keys.h"
#include "platform/keywords.h"

namespace {

struct Case {
  const char* what;
  host::DomKey key;
  std::uint16_t want;
};

constexpr host::DomKey down(const char* code, char32_t ch = 0, bool shift = false, bool ctrl = false, bool alt = false,
                            bool num_lock = false) {
  return {code, ch, shift, ctrl, alt, num_lock};
}

TEST(BrowserKeysTest, EachKeydownGivesTheBiosKeyWordOfTheOtherHosts) {
  const Case cases[] = {
      {"a letter", down("KeyA", U'a'), kw::ch('a')},
      {"a capital", down("KeyA", U'A', true), kw::ch('A')},
      {"a digit of the top row", down("Digit7", U'7'), kw::ch('7')},
      {"a shifted digit", down("Digit1", U'!', true), kw::ch('!')},
      {"the space bar", down("Space", U' '), kw::space},
      {"Enter", down("Enter"), kw::enter},
      {"the keypad's Enter", down("NumpadEnter"), kw::enter},
      {"Esc", down("Escape"), kw::esc},
      {"Backspace", down("Backspace"), kw::backspace},
      {"Tab", down("Tab"), kw::tab},
      {"Shift+Tab", down("Tab", 0, true), kw::word(0x0F, 0)},
      {"up", down("ArrowUp"), kw::up},
      {"down", down("ArrowDown"), kw::down},
      {"left", down("ArrowLeft"), kw::left},
      {"right", down("ArrowRight"), kw::right},
      {"Home", down("Home"), kw::home},
      {"End", down("End"), kw::end},
      {"Page Up", down("PageUp"), kw::pgup},
      {"Page Down", down("PageDown"), kw::pgdn},
      {"Insert", down("Insert"), kw::ins},
      {"Delete", down("Delete"), kw::del},
      {"F1", down("F1"), kw::f(1)},
      {"F10", down("F10"), kw::f(10)},
      {"F12", down("F12"), kw::f(12)},
      {"keypad 8, Num Lock on", down("Numpad8", U'8', false, false, false, true), kw::keypad('8')},
      {"keypad 0, Num Lock on", down("Numpad0", U'0', false, false, false, true), kw::keypad('0')},
      {"keypad 2 typing a digit, no Num Lock state", down("Numpad2", U'2'), kw::keypad('2')},
      {"keypad 8, Num Lock off", down("Numpad8"), kw::up},
      {"keypad 2, Num Lock off", down("Numpad2"), kw::down},
      {"keypad 4, Num Lock off", down("Numpad4"), kw::left},
      {"keypad 6, Num Lock off", down("Numpad6"), kw::right},
      {"keypad 7, Num Lock off", down("Numpad7"), kw::home},
      {"keypad 1, Num Lock off", down("Numpad1"), kw::end},
      {"keypad 9, Num Lock off", down("Numpad9"), kw::pgup},
      {"keypad 3, Num Lock off", down("Numpad3"), kw::pgdn},
      {"keypad 0, Num Lock off", down("Numpad0"), kw::ins},
      {"keypad 5, Num Lock off", down("Numpad5"), 0},
      {"keypad point, Num Lock on", down("NumpadDecimal", U'.', false, false, false, true), kw::word(0x53, '.')},
      {"keypad point, Num Lock off", down("NumpadDecimal"), kw::del},
      {"keypad +", down("NumpadAdd", U'+'), kw::word(0x4E, '+')},
      {"keypad -", down("NumpadSubtract", U'-'), kw::word(0x4A, '-')},
      {"keypad *", down("NumpadMultiply", U'*'), kw::word(0x37, '*')},
      {"keypad /", down("NumpadDivide", U'/'), kw::word(0x35, '/')},
      {"Ctrl+C", down("KeyC", U'c', false, true), kw::word(0x2E, 3)},
      {"Alt+X", down("KeyX", U'x', false, false, true), kw::word(0x2D, 0)},
      {"Alt+1", down("Digit1", U'1', false, false, true), kw::word(0x78, 0)},
      {"Alt+0", down("Digit0", U'0', false, false, true), kw::word(0x81, 0)},
      {"a letter code page 437 has", down("Semicolon", U'é'), kw::word(0, 0x82)},
      {"the pound sign", down("Digit3", U'£', true), kw::word(0, 0x9C)},
      {"a character code page 437 lacks", down("KeyE", U'€'), 0},
      {"Shift alone", down("ShiftLeft"), 0},
      {"Caps Lock", down("CapsLock"), 0},
      {"Ctrl with a digit (the browser's zoom and tabs)", down("Digit1", U'1', false, true), 0},
      {"an unknown key", down("LaunchMail"), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(host::bios_word_of(c.key), c.want) << c.what;
}

// A French or German layout: the character is what the layout types (the
// browser's `key`), in code page 437 where it has it; the keys that do not
// type keep their scan codes.
TEST(BrowserKeysTest, OtherLayoutsGiveTheCharactersTheyType) {
  const Case cases[] = {
      {"fr: a digit typed with Shift on the main row", down("Digit1", U'1', true), kw::ch('1')},
      {"fr: the same key unshifted types &, not a digit", down("Digit1", U'&'), kw::ch('&')},
      {"fr: Digit2 unshifted types e acute", down("Digit2", U'\u00e9'), kw::word(0, 0x82)},
      {"fr: Digit7 unshifted types e grave", down("Digit7", U'\u00e8'), kw::word(0, 0x8A)},
      {"fr: Digit9 unshifted types c cedilla", down("Digit9", U'\u00e7'), kw::word(0, 0x87)},
      {"fr: Digit0 unshifted types a grave", down("Digit0", U'\u00e0'), kw::word(0, 0x85)},
      {"fr: the A key where US has Q", down("KeyQ", U'a'), kw::ch('a')},
      {"fr: AltGr+0 types @ (Ctrl and Alt held)", down("Digit0", U'@', false, true, true), kw::ch('@')},
      {"fr: the keypad's digits with Num Lock", down("Numpad3", U'3', false, false, false, true), kw::keypad('3')},
      {"fr: the keypad's digits without Num Lock move", down("Numpad3"), kw::pgdn},
      {"de: Z where US has Y", down("KeyY", U'z'), kw::ch('z')},
      {"de: Y where US has Z", down("KeyZ", U'y'), kw::ch('y')},
      {"de: sharp s", down("Minus", U'\u00df'), kw::word(0, 0xE1)},
      {"de: a umlaut", down("Quote", U'\u00e4'), kw::word(0, 0x84)},
      {"de: capital O umlaut", down("Semicolon", U'\u00d6', true), kw::word(0, 0x99)},
      {"de: u umlaut", down("BracketLeft", U'\u00fc'), kw::word(0, 0x81)},
      {"de: AltGr+Q types @", down("KeyQ", U'@', false, true, true), kw::ch('@')},
      {"de: AltGr+E types the euro sign, which code page 437 lacks", down("KeyE", U'\u20ac', false, true, true), 0},
      {"de: a shifted digit types a quote", down("Digit2", U'"', true), kw::ch('"')},
      {"de: the degree sign", down("Backquote", U'\u00b0', true), kw::word(0, 0xF8)},
      {"de: a dead key alone types nothing", down("Equal", 0), 0},
      {"fr: arrows keep their scan codes", down("ArrowUp"), kw::up},
      {"fr: Enter", down("Enter"), kw::enter},
      {"de: Backspace", down("Backspace"), kw::backspace},
      {"de: Esc", down("Escape"), kw::esc},
      {"de: F1", down("F1"), kw::f(1)},
  };
  for (const Case& c : cases) EXPECT_EQ(host::bios_word_of(c.key), c.want) << c.what;
}

}  // namespace
