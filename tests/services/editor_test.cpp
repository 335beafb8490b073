// The line editor that takes the player's name.
#include <cstring>
#include <vector>

#include "platform/conio.h"
#include "services/editor.h"
#include "tests/support/fixture.h"

using host::attr_at;
using host::row_text;

namespace {

// Drives the line editor with scripted keys and checks the text it returns, the cells it leaves
// and the final cursor position. A test queues its keys first, with Enter last, then calls edit(),
// which runs read_line to its end; the screen checks follow. All start from blank cells in 0x07
// with 0x50 as the current attribute, so a cell the echo wrote can be told from one it left alone.
class EditorTest : public test::ProgramTest {
 protected:
  EditorTest() {
    con::window(1, 1, 80, 25);
    con::textattr(0x07);
    con::clrscr();
    con::textattr(0x50);  // the echo shows in whatever attribute is current: black on magenta
  }
  // Runs the editor at 0-based column 34, row 21 (screen column 35, row 22).
  std::string edit(std::uint8_t max_length) {
    // With no zero byte in the buffer beforehand, even the empty text expected for a lone Enter
    // has to come from a terminator that read_line stored.
    std::memset(buffer, 'X', sizeof buffer);
    EXPECT_EQ(test::run([&] { read_line(buffer, max_length, 34, 21, 0); }).end, test::RunResult::End::returned);
    return buffer;
  }
  char buffer[32];
};

struct EditCase {
  const char* what;
  std::vector<std::uint16_t> keys;  // Enter is added at the end
  std::uint8_t max_length;
  const char* text;
  // Two cells more than the longest max_length, 12, so an echo running past the limit would show
  // in columns 47 and 48.
  const char* screen;  // screen row 22 from column 35, 14 cells
};

// In the full-line case M is dropped, so Backspace removes L and z takes its cell: ABCDEFGHIJKz.
// Had M been counted, L would still be there.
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
    {"characters outside 32-126 are refused",
     {kw::word(0, 0x82), kw::word(0, 0xB0), kw::word(0x0E, 127), kw::word(0, 31), kw::ch('r')},
     12,
     "r",
     "r             "},
    {"the ends of the printable range", {kw::space, kw::ch('~'), kw::ch('!')}, 12, " ~!", " ~!           "},
    {"a length of 0 takes nothing", {kw::ch('a')}, 0, "", "              "},
};

TEST_F(EditorTest, Cases) {
  for (const EditCase& c : edit_cases) {
    SCOPED_TRACE(c.what);
    // The constructor ran once for the whole table, so each case clears the previous echo itself.
    // clrscr fills with the current attribute, hence 0x07 before it and 0x50 only after.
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
    EXPECT_EQ(con::screen().cursor_col, 35 + static_cast<int>(len));
    EXPECT_EQ(con::screen().cursor_row, 22);
    // Ignored keys must be consumed too; a leftover one would be typed into the next case.
    EXPECT_EQ(host.script_left(), 0u);
  }
}

TEST_F(EditorTest, EchoUsesTheCurrentAttributeAndErasedCellsAreBlank) {
  // Here a and b go to columns 35 and 36, Backspace frees 36 for c, and d goes to 37 and is
  // erased. Column 38 is never written.
  host.keys({kw::ch('a'), kw::ch('b'), kw::backspace, kw::ch('c'), kw::ch('d'), kw::backspace, kw::enter});
  EXPECT_EQ(edit(12), "ac");
  EXPECT_EQ(row_text(22, 35, 37), "ac ");
  EXPECT_EQ(attr_at(35, 22), 0x50);
  EXPECT_EQ(attr_at(36, 22), 0x50);
  EXPECT_EQ(attr_at(37, 22), 0x50) << "the blank written over the erased character";
  EXPECT_EQ(attr_at(38, 22), 0x07);
}

TEST_F(EditorTest, TheCursorStandsOnTheNextFreeCell) {
  std::vector<int> cursor_cols;
  host.key(kw::ch('a'));
  // The condition is asked while the editor waits for its next key, and accepting at once records
  // one column per key: 36 after a, 37 after b, 36 again after Backspace.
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
  EXPECT_EQ(cursor_cols, (std::vector<int>{36, 37, 36}));
}

TEST_F(EditorTest, KeysAlreadyWaitingAreTakenAsTyped) {
  host.key_now(kw::ch('H'));
  host.key_now(kw::ch('i'));
  host.key_now(kw::enter);
  EXPECT_EQ(edit(12), "Hi");
  EXPECT_EQ(row_text(22, 35, 37), "Hi ");
}

TEST_F(EditorTest, KeyCodesComeStraightFromTheKeyboard) {
  host.key(kw::f(2));
  std::uint8_t ch = 1;
  std::uint8_t scan = 1;
  ASSERT_EQ(test::run([&] { read_key_codes(&ch, &scan); }).end, test::RunResult::End::returned);
  EXPECT_EQ(ch, 0);
  EXPECT_EQ(scan, 60);
  host.key(kw::ch('K'));
  ASSERT_EQ(test::run([&] { read_key_codes(&ch, &scan); }).end, test::RunResult::End::returned);
  EXPECT_EQ(ch, 'K');
  EXPECT_EQ(scan, 0x25);

  // Row comes before column here, the reverse of read_line, and both count from 0.
  set_cursor_position(0, 21, 34);
  EXPECT_EQ(con::screen().cursor_col, 35);
  EXPECT_EQ(con::screen().cursor_row, 22);
}

}  // namespace
