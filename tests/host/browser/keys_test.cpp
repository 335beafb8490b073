// SPDX-License-Identifier: GPL-3.0-or-later
// The page's keys: every keydown a child can make gives the key word the
// terminal and the window give for the same key; a name typed with accents
// on the page's keys reaches the honor roll's editor as the child meant it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/browser/keys.h"
#include "platform/conio.h"
#include "platform/keywords.h"
#include "services/editor.h"
#include "tests/support/fixture.h"

namespace {

// The key words of a keydown.
std::vector<std::uint16_t> words_of(const host::DomKey& key) {
  // Two slots fit the longest answer the cases expect, the two letters of a ligature such as œ.
  // The array starts out unset, and the returned count says how much of it was filled.
  std::uint16_t out[2];
  const int n = host::bios_words_of(key, out);
  // Pointers do not convert to key words, so the braces choose the vector's range constructor, not
  // a list of two elements; a count of 0 gives an empty list.
  return {out, out + n};
}

// The one key word a case expects, as the list bios_words_of gives.
std::vector<std::uint16_t> one(std::uint16_t word) {
  // A 0 in a table stands for no word at all, so it must match an empty list; a keydown that gave
  // one word of value 0 would fail.
  return word == 0 ? std::vector<std::uint16_t>{} : std::vector<std::uint16_t>{word};
}

struct Case {
  // Printed when the row fails, since the compared lists show bare numbers.
  const char* what;
  host::DomKey key;
  std::uint16_t want;
};

// Passes its values on by position, so their order must stay that of DomKey. A ch of 0 is a key
// that types no character. The flags are easy to mix up: down("Digit0", U'@', false, true, true)
// holds Ctrl and Alt without Shift.
constexpr host::DomKey down(const char* code, char32_t ch = 0, bool shift = false, bool ctrl = false, bool alt = false,
                            bool num_lock = false) {
  return {code, ch, shift, ctrl, alt, num_lock};
}

// On the keypad the character settles the outcome: Numpad2 with '2' gives the digit though
// num_lock is false, while Numpad2 without a character gives the down arrow.
TEST(BrowserKeysTest, EachKeydownGivesTheBiosKeyWordOfTheOtherHosts) {
  // kw::word takes the scan code first and the character second. Ctrl+C is thus 0x2E with control
  // character 3, Alt+X is 0x2D with 0, and é is 0 with 0x82, its place in code page 437. Alt with
  // the digit row counts up from 0x78 for the 1 key, so 0, the tenth key, gets 0x78 + 9 = 0x81.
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
  // EXPECT goes on after a mismatch, so one run names each failing row. Comparing whole lists also
  // catches a second word where one is due.
  for (const Case& c : cases) EXPECT_EQ(words_of(c.key), one(c.want)) << c.what;
}

// A French or German layout: the character is what the layout types (the
// browser's `key`), in code page 437 where it has it; the keys that do not
// type keep their scan codes.
TEST(BrowserKeysTest, OtherLayoutsGiveTheCharactersTheyType) {
  // The code names the key's place and ch what the layout types there, so KeyQ with 'a' must give
  // 'a'. Ctrl and Alt held together are AltGr and leave the character as typed, whereas in the
  // first table Ctrl alone with a digit gives nothing and Alt alone gives a scan code with
  // character 0.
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
  for (const Case& c : cases) EXPECT_EQ(words_of(c.key), one(c.want)) << c.what;
}

// Latin letters code page 437 lacks give the plain letters they are written
// with, as keys of their own; letters of other scripts and signs give none.
TEST(BrowserKeysTest, LatinLettersCodePage437LacksGiveTheirPlainLetters) {
  // Case has room for one word only, while œ must give 'o' and then 'e'.
  struct Many {
    const char* what;
    host::DomKey key;
    // The words in the order they must come; no word is written as an empty list here, not as 0.
    std::vector<std::uint16_t> want;
  };
  // Modifiers can outweigh the character: ł with Ctrl and Alt gives 'l', but with Alt alone it
  // gives the Alt word of the L key, scan code 0x26 with character 0.
  const Many cases[] = {
      {"pl: l with a stroke", down("KeyL", U'\u0142', false, true, true), {kw::ch('l')}},
      {"pl: capital L with a stroke", down("KeyL", U'\u0141', true), {kw::ch('L')}},
      {"cs: s caron", down("Digit3", U'\u0161'), {kw::ch('s')}},
      {"da: o with a stroke", down("Semicolon", U'\u00f8'), {kw::ch('o')}},
      {"pt: a tilde", down("Quote", U'\u00e3'), {kw::ch('a')}},
      {"fr: the oe ligature, two letters", down("KeyO", U'\u0153', false, true, true), {kw::ch('o'), kw::ch('e')}},
      {"ro: s comma", down("Semicolon", U'\u0219'), {kw::ch('s')}},
      {"vi: a with a dot below", down("KeyA", U'\u1ea1'), {kw::ch('a')}},
      {"tr: dotless i", down("Quote", U'\u0131'), {kw::ch('i')}},
      {"capital sharp s", down("Minus", U'\u1e9e', true), {kw::ch('S'), kw::ch('S')}},
      {"a Greek letter is none", down("KeyL", U'\u03bb'), {}},
      {"a combining accent alone is none", down("Equal", U'\u0301'), {}},
      {"Alt with a letter stays Alt", down("KeyL", U'\u0142', false, false, true), {kw::word(0x26, 0)}},
  };
  for (const Many& c : cases) EXPECT_EQ(words_of(c.key), c.want) << c.what;
}

// Names typed on the page's keys (as a French, German, Polish or Danish
// layout types them) through the honor roll's line editor: each letter as
// the child meant it, without its marks, twelve letters at most.
class PageNameTest : public test::ProgramTest {};

// Keydowns become key words, the words go to the host, and read_line takes them from there. Marks
// are lost at two stages: ø and Ł leave words_of already as 'o' and 'L', while é, ü and ß have a
// place in code page 437, arrive as words such as 0x82, and turn plain only in the editor.
TEST_F(PageNameTest, AccentedNamesReachTheEditorAsTheChildMeantThem) {
  struct Name {
    const char* what;
    std::vector<host::DomKey> keys;
    // Can be longer than the keys: the four keydowns of Weiß must store the five letters of Weiss.
    const char* stored;
  };
  const Name names[] = {
      {"fr: Zo\u00e9", {down("KeyW", U'Z', true), down("KeyO", U'o'), down("Digit2", U'\u00e9')}, "Zoe"},
      {"de: J\u00fcrgen",
       {down("KeyJ", U'J', true), down("BracketLeft", U'\u00fc'), down("KeyR", U'r'), down("KeyG", U'g'),
        down("KeyE", U'e'), down("KeyN", U'n')},
       "Jurgen"},
      {"de: Wei\u00df",
       {down("KeyW", U'W', true), down("KeyE", U'e'), down("KeyI", U'i'), down("Minus", U'\u00df')},
       "Weiss"},
      {"pl: \u0141ukasz",
       {down("KeyL", U'\u0141', true, true, true), down("KeyU", U'u'), down("KeyK", U'k'), down("KeyA", U'a'),
        down("KeyS", U's'), down("KeyZ", U'z')},
       "Lukasz"},
      {"da: S\u00f8ren",
       {down("KeyS", U'S', true), down("Semicolon", U'\u00f8'), down("KeyR", U'r'), down("KeyE", U'e'),
        down("KeyN", U'n')},
       "Soren"},
  };
  for (const Name& n : names) {
    SCOPED_TRACE(n.what);
    // The window is set first so that clrscr wipes the full 80 by 25 screen, and the echo read
    // below comes from this name alone.
    con::window(1, 1, 80, 25);
    con::clrscr();
    // The name is typed ahead in full, before read_line starts. A name before :: is looked up
    // among namespaces and types only, so host::DomKey and the object in host.key do not clash.
    for (const host::DomKey& k : n.keys)
      for (const std::uint16_t w : words_of(k)) host.key(w);
    host.key(kw::enter);
    char buffer[22];
    // Filling with 'X' exposes a missing end of string: the name would run on into the filler and
    // fail the compare.
    std::memset(buffer, 'X', sizeof buffer);
    // An ASSERT, because the buffer means nothing unless read_line returned normally; a failure
    // here also skips the names that follow.
    ASSERT_EQ(test::run([&] { read_line(buffer, 12, 34, 21, 0); }).end, test::RunResult::End::returned);
    EXPECT_STREQ(buffer, n.stored);
    // Both ends of the column range count, hence the - 1: Zoe is read from columns 35 to 37. Row
    // 22 and column 35 are one more than the 21 and 34 given to read_line.
    EXPECT_EQ(host::row_text(22, 35, 35 + static_cast<int>(std::strlen(n.stored)) - 1), n.stored) << "the echo";
  }
}

}  // namespace
