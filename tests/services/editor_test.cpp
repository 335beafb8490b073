// SPDX-License-Identifier: GPL-3.0-or-later
// The line editor that takes the player's name.
#include <cstring>
#include <vector>

#include "platform/conio.h"
#include "services/editor.h"
#include "tests/support/fixture.h"

using host::attr_at;
using host::row_text;

namespace {

// Runs the line editor on scripted keys and checks three results: the text it stores, the cells it
// echoes and where it leaves the cursor. A test queues its keys on host first, Enter last, and
// then calls edit(), which returns only when read_line has ended. The screen is set up before
// that, because the echo takes the attribute in force at the time. The stored text stays in buffer
// until the next edit().
class EditorTest : public test::ProgramTest {
 protected:
  EditorTest() {
    con::window(1, 1, 80, 25);
    con::textattr(0x07);
    // Clearing under 0x07 before switching to 0x50 lets a test tell cells the editor wrote from
    // cells it never touched.
    con::clrscr();
    con::textattr(0x50);  // the echo shows in whatever attribute is current: black on magenta
  }
  // Runs the editor at 0-based column 34, row 21 (screen column 35, row 22).
  std::string edit(std::uint8_t max_length) {
    // With no zero byte left in the buffer, the terminator that ends the returned string has to
    // come from read_line, even for an empty text.
    std::memset(buffer, 'X', sizeof buffer);
    // EXPECT rather than ASSERT, since gtest's fatal checks return without a value and can't stand
    // in a function returning a string.
    EXPECT_EQ(test::run([&] { read_line(buffer, max_length, 34, 21, 0); }).end, test::RunResult::End::returned);
    return buffer;
  }
  // max_length counts letters without the terminator, so 12 needs 13 bytes; a case may ask for 31
  // at most.
  char buffer[32];
};

struct EditCase {
  const char* what;
  std::vector<std::uint16_t> keys;  // Enter is added at the end
  std::uint8_t max_length;
  const char* text;
  // Two cells more than the longest text of 12, so an echo running past the limit would show.
  const char* screen;  // screen row 22 from column 35, 14 cells
};

// In kw::word the second value is the code page 437 byte. One key can yield two letters, and the
// limit counts letters, not keys: after the eleven of "Maximilian-", 0xE1 puts one s in place
// twelve, and its second s and the z are dropped.
const EditCase edit_cases[] = {
    {"Enter at once gives an empty text", {}, 12, "", "              "},
    {"typing and correcting", {kw::ch('a'), kw::ch('b'), kw::backspace, kw::ch('c')}, 12, "ac", "ac            "},
    {"Backspace on an empty line does nothing", {kw::backspace, kw::backspace, kw::ch('z')}, 12, "z", "z             "},
    {"erasing everything", {kw::ch('a'), kw::ch('b'), kw::backspace, kw::backspace}, 12, "", "              "},
    {"a thirteenth key is ignored",
     {kw::ch('A'), kw::ch('B'), kw::ch('C'), kw::ch('D'), kw::ch('E'), kw::ch('F'), kw::ch('G'), kw::ch('H'),
      kw::ch('I'), kw::ch('J'), kw::ch('K'), kw::ch('L'), kw::ch('M')},
     12,
     "ABCDEFGHIJKL",
     "ABCDEFGHIJKL  "},
    {"Backspace still works on a full line",
     {kw::ch('A'), kw::ch('B'), kw::ch('C'), kw::ch('D'), kw::ch('E'), kw::ch('F'), kw::ch('G'), kw::ch('H'),
      kw::ch('I'), kw::ch('J'), kw::ch('K'), kw::ch('L'), kw::ch('M'), kw::backspace, kw::ch('z')},
     12,
     "ABCDEFGHIJKz",
     "ABCDEFGHIJKz  "},
    {"Esc, Tab, arrows, function keys and Del do nothing",
     {kw::esc, kw::tab, kw::up, kw::left, kw::f(1), kw::del, kw::home, kw::ch('q')},
     12,
     "q",
     "q             "},
    {"characters outside 32-126 that are no letters are refused",
     {kw::word(0, 0x9C), kw::word(0, 0xB0), kw::word(0, 0xE3), kw::word(0, 0xFB), kw::word(0x0E, 127), kw::word(0, 31),
      kw::ch('r')},
     12,
     "r",
     "r             "},
    // Letters with marks give the plain letter, each echoed as if typed.
    {"Zo\u00e9 (French) is Zoe", {kw::ch('Z'), kw::ch('o'), kw::word(0x03, 0x82)}, 12, "Zoe", "Zoe           "},
    {"J\u00fcrgen (German) is Jurgen",
     {kw::ch('J'), kw::word(0x1A, 0x81), kw::ch('r'), kw::ch('g'), kw::ch('e'), kw::ch('n')},
     12,
     "Jurgen",
     "Jurgen        "},
    {"\u00df is two letters, ss",
     {kw::ch('W'), kw::ch('e'), kw::ch('i'), kw::word(0x0C, 0xE1)},
     12,
     "Weiss",
     "Weiss         "},
    {"Backspace after \u00df takes one of its two letters",
     {kw::ch('W'), kw::ch('e'), kw::ch('i'), kw::word(0x0C, 0xE1), kw::backspace},
     12,
     "Weis",
     "Weis          "},
    {"\u00df at the twelfth place: the one letter that fits",
     {kw::ch('M'), kw::ch('a'), kw::ch('x'), kw::ch('i'), kw::ch('m'), kw::ch('i'), kw::ch('l'), kw::ch('i'),
      kw::ch('a'), kw::ch('n'), kw::ch('-'), kw::word(0x0C, 0xE1), kw::ch('z')},
     12,
     "Maximilian-s",
     "Maximilian-s  "},
    {"\u00df at the thirteenth place: nothing",
     {kw::ch('A'), kw::ch('B'), kw::ch('C'), kw::ch('D'), kw::ch('E'), kw::ch('F'), kw::ch('G'), kw::ch('H'),
      kw::ch('I'), kw::ch('J'), kw::ch('K'), kw::ch('L'), kw::word(0x0C, 0xE1)},
     12,
     "ABCDEFGHIJKL",
     "ABCDEFGHIJKL  "},
    {"capitals keep their case, \u00c6 is Ae",
     {kw::word(0, 0x90), kw::word(0, 0x8E), kw::word(0, 0x99), kw::word(0, 0x9A), kw::word(0, 0xA5), kw::word(0, 0x92)},
     12,
     "EAOUNAe",
     "EAOUNAe       "},
    {"the ends of the printable range", {kw::space, kw::ch('~'), kw::ch('!')}, 12, " ~!", " ~!           "},
    {"a length of 0 takes nothing", {kw::ch('a')}, 0, "", "              "},
};

TEST_F(EditorTest, Cases) {
  for (const EditCase& c : edit_cases) {
    SCOPED_TRACE(c.what);
    // All cases share one fixture, so the constructor's setup is repeated here; otherwise the
    // previous case's echo would still stand on row 22.
    con::window(1, 1, 80, 25);
    con::textattr(0x07);
    con::clrscr();
    con::textattr(0x50);
    for (auto k : c.keys) host.key(k);
    host.key(kw::enter);
    EXPECT_EQ(edit(c.max_length), c.text);
    EXPECT_EQ(row_text(22, 35, 48), c.screen);
    EXPECT_EQ(row_text(22, 1, 34), std::string(34, ' ')) << "nothing left of the line";
    EXPECT_FALSE(host::screen_contains("SURE ?")) << "Esc is an ordinary key here";
    const std::size_t len = std::strlen(c.text);
    // The cursor ends one cell past the text: column 35 when empty, 37 after "ac", 47 after twelve
    // letters.
    EXPECT_EQ(con::screen().cursor_col, 35 + static_cast<int>(len));
    EXPECT_EQ(con::screen().cursor_row, 22);
    // Refused keys must be consumed too; one left over would be typed into the next case.
    EXPECT_EQ(host.script_left(), 0u);
  }
}

// Every letter of code page 437 with a mark, or of its own, gives the plain
// letters it is written with; no other byte above 127 gives anything.
TEST_F(EditorTest, EveryLetterOfCodePage437AboveTheAsciiRangeGivesItsPlainLetters) {
  struct Letter {
    unsigned char byte;
    const char* plain;
  };
  const Letter letters[] = {
      {0x80, "C"}, {0x81, "u"}, {0x82, "e"}, {0x83, "a"},  {0x84, "a"},  {0x85, "a"},  {0x86, "a"},
      {0x87, "c"}, {0x88, "e"}, {0x89, "e"}, {0x8A, "e"},  {0x8B, "i"},  {0x8C, "i"},  {0x8D, "i"},
      {0x8E, "A"}, {0x8F, "A"}, {0x90, "E"}, {0x91, "ae"}, {0x92, "Ae"}, {0x93, "o"},  {0x94, "o"},
      {0x95, "o"}, {0x96, "u"}, {0x97, "u"}, {0x98, "y"},  {0x99, "O"},  {0x9A, "U"},  {0xA0, "a"},
      {0xA1, "i"}, {0xA2, "o"}, {0xA3, "u"}, {0xA4, "n"},  {0xA5, "N"},  {0xE1, "ss"},
  };
  // Mismatches are collected so that one run names them all: a lone s for 0xE1 would add " 225:s".
  std::string others;
  // An int counter, because an unsigned char could never pass 0xFF and the loop would not end.
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    // Bytes missing from the table keep the empty text, meaning the editor must refuse them.
    const char* want = "";
    for (const Letter& l : letters)
      if (l.byte == byte) want = l.plain;
    con::window(1, 1, 80, 25);
    con::clrscr();
    host.key(kw::word(0, static_cast<std::uint8_t>(byte)));
    host.key(kw::enter);
    if (edit(12) != want) others += " " + std::to_string(byte) + ":" + buffer;
  }
  EXPECT_EQ(others, "") << "bytes that gave other than their plain letters";
}

TEST_F(EditorTest, EchoUsesTheCurrentAttributeAndErasedCellsAreBlank) {
  // b is erased from column 36 and c takes its place; d is erased from column 37, which leaves a
  // written blank there, while column 38 is never reached.
  host.keys({kw::ch('a'), kw::ch('b'), kw::backspace, kw::ch('c'), kw::ch('d'), kw::backspace, kw::enter});
  EXPECT_EQ(edit(12), "ac");
  EXPECT_EQ(row_text(22, 35, 37), "ac ");
  EXPECT_EQ(attr_at(35, 22), 0x50);
  EXPECT_EQ(attr_at(36, 22), 0x50);
  EXPECT_EQ(attr_at(37, 22), 0x50) << "the blank written over the erased character";
  EXPECT_EQ(attr_at(38, 22), 0x07);
}

TEST_F(EditorTest, TheCursorStandsOnTheNextFreeCell) {
  // Each condition below serves as a probe: it notes the cursor column before its key is
  // delivered, then returns true to let the key through.
  std::vector<int> cursor_cols;
  host.key(kw::ch('a'));
  host.key_when(
      [&] {
        cursor_cols.push_back(con::screen().cursor_col);
        return true;
      },
      kw::ch('b'));
  host.key_when(
      [&] {
        cursor_cols.push_back(con::screen().cursor_col);
        return true;
      },
      kw::backspace);
  host.key_when(
      [&] {
        cursor_cols.push_back(con::screen().cursor_col);
        return true;
      },
      kw::enter);
  EXPECT_EQ(edit(12), "a");
  // Column 36 after a, 37 after b, 36 again after Backspace. Exactly three entries also means each
  // condition ran once.
  EXPECT_EQ(cursor_cols, (std::vector<int>{36, 37, 36}));
}

// The keys are waiting before read_line starts, so it must not empty the keyboard queue first.
TEST_F(EditorTest, KeysAlreadyWaitingAreTakenAsTyped) {
  host.key_now(kw::ch('H'));
  host.key_now(kw::ch('i'));
  host.key_now(kw::enter);
  EXPECT_EQ(edit(12), "Hi");
  EXPECT_EQ(row_text(22, 35, 37), "Hi ");
}

TEST_F(EditorTest, KeyCodesComeStraightFromTheKeyboard) {
  host.key(kw::f(2));
  // Starting from 1 shows that the 0 expected for a function key's character was really written.
  std::uint8_t ch = 1;
  std::uint8_t scan = 1;
  ASSERT_EQ(test::run([&] { read_key_codes(&ch, &scan); }).end, test::RunResult::End::returned);
  EXPECT_EQ(ch, 0);
  EXPECT_EQ(scan, 60);
  host.key(kw::ch('K'));
  ASSERT_EQ(test::run([&] { read_key_codes(&ch, &scan); }).end, test::RunResult::End::returned);
  EXPECT_EQ(ch, 'K');
  EXPECT_EQ(scan, 0x25);

  // Row comes before column here, the reverse of read_line's order, and both are 0-based: 21, 34
  // is screen row 22, column 35.
  set_cursor_position(0, 21, 34);
  EXPECT_EQ(con::screen().cursor_col, 35);
  EXPECT_EQ(con::screen().cursor_row, 22);
}

}  // namespace
