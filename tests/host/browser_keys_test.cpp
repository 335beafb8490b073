// The page's keys: every keydown a child can make gives the key word the
// terminal and the window give for the same key.
#include <gtest/gtest.h>

#include "host/browser_keys.h"
#include "platform/keywords.h"

namespace {

struct Case {
  const char* what;
  host::DomKey key;
  // 0 means the keydown gives no key, as for Shift alone. It is compared as it stands, since
  // bios_word_of returns a single word.
  std::uint16_t want;
};

// Arguments go to DomKey by position, so the two orders must stay the same. Flags left out count
// as not held, and a row that needs num_lock has to write out the three false values before it.
// With ch left at 0 the key types no character.
constexpr host::DomKey down(const char* code, char32_t ch = 0, bool shift = false, bool ctrl = false, bool alt = false,
                            bool num_lock = false) {
  return {code, ch, shift, ctrl, alt, num_lock};
}

// Several rows differ only in the character or a flag, and these pin down which one decides.
// Numpad2 with '2' is a digit even without num_lock, but the down arrow when no character comes
// with it; Digit1 gives '!' with Shift, nothing with Ctrl, and scan code 0x78 with Alt.
TEST(BrowserKeysTest, EachKeydownGivesTheBiosKeyWordOfTheOtherHosts) {
  // Expected words are built from a scan code and a character. Keys with Alt have character 0,
  // Ctrl+C has control character 3, and é and £ have scan code 0 with their code page 437 values,
  // 0x82 and 0x9C. The euro sign is not in that code page, so its row expects 0.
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
  // A mismatch does not stop the loop, so one run reports each wrong row by its text.
  for (const Case& c : cases) EXPECT_EQ(host::bios_word_of(c.key), c.want) << c.what;
}

}  // namespace
