// SPDX-License-Identifier: GPL-3.0-or-later
// The escape prompt "SURE ?": its box, Continue restoring everything it
// touched, Quit and Esc leaving for the end-of-game screen.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/conio.h"
#include "services/keys.h"
#include "state/record.h"
#include "tests/support/fixture.h"

using namespace con;
using host::attr_at;
using host::row_text;
using test::RunResult;

namespace {

// Everything the prompt could disturb.
struct Snapshot {
  ScreenModel model;
  text_info info;
  // The program's own note of whether the cursor is on, kept apart from the shape the screen
  // shows.
  char cursor_flag;
};

Snapshot snapshot(const GameRecord& g) {
  Snapshot s{screen(), {}, g.modes.cursor_on};
  gettextinfo(&s.info);
  return s;
}

// A differing cell ends the comparison at once, since ASSERT_EQ returns from this function; the
// checks after the loop all run even when one of them fails.
void expect_same(const Snapshot& before, const Snapshot& after) {
  for (int row = 0; row < kRows; ++row)
    for (int col = 0; col < kCols; ++col)
      ASSERT_EQ(before.model.cells[row][col], after.model.cells[row][col])
          << "column " << col + 1 << " row " << row + 1;
  EXPECT_EQ(std::memcmp(&before.info, &after.info, sizeof before.info), 0);
  EXPECT_EQ(before.model.cursor_col, after.model.cursor_col);
  EXPECT_EQ(before.model.cursor_row, after.model.cursor_row);
  EXPECT_EQ(before.model.cursor, after.model.cursor);
  EXPECT_EQ(before.cursor_flag, after.cursor_flag);
}

class PromptTest : public test::ProgramTest {
 protected:
  // A screen where every cell differs from its neighbours, and a window,
  // attribute and cursor that are nothing like the prompt's.
  void busy_screen() {
    window(1, 1, 80, 25);
    for (int row = 1; row <= kRows; ++row)
      for (int col = 1; col <= kCols; ++col) {
        // Attributes step by 3 from column to column and by 7 from row to row, and the characters
        // run through codes 33 to 122, so a cell put back in the wrong place or colour shows up.
        textattr((row * 7 + col * 3) & 0xFF);
        gotoxy(col, row);
        if (row == kRows && col == kCols) break;  // the last cell would scroll
        putch(33 + (row * 80 + col) % 90);
      }
    window(28, 8, 60, 22);
    textattr(0x5A);
    // Window position (9, 5) is screen position (36, 12), inside the area where the prompt's box
    // will stand.
    gotoxy(9, 5);
  }

  // Records what the prompt shows when its menu first waits for a key.
  struct PromptView {
    // Tells a prompt that never appeared from one whose texts were read as empty.
    bool seen = false;
    std::string title, entry0, entry1, box_row4;
    std::uint8_t title_attr = 0, entry0_attr = 0, entry1_attr = 0, box_attr = 0;
    CursorShape cursor = CursorShape::underline;
  };
  // The returned condition holds its key back until the prompt is on the screen, then fills v and
  // lets the key go. It keeps a reference to v, which must therefore outlive the key.
  std::function<bool()> watch_prompt(PromptView& v) {
    return [&v] {
      if (!host::screen_contains("SURE ?")) return false;
      v.seen = true;
      v.title = row_text(10, 38, 43);
      v.title_attr = attr_at(38, 10);
      v.entry0 = row_text(11, 36, 45);
      v.entry0_attr = attr_at(36, 11);
      v.entry1 = row_text(12, 36, 45);
      v.entry1_attr = attr_at(36, 12);
      v.box_row4 = row_text(13, 35, 46);
      v.box_attr = attr_at(35, 13);
      v.cursor = screen().cursor;
      return true;
    };
  }
};

TEST_F(PromptTest, TheBoxShowsSureAndTwoEntriesWithContinueHighlighted) {
  busy_screen();
  show_cursor(g);
  PromptView view;
  host.key(kw::esc);
  // Enter is released only after the view has been recorded; it chooses Continue, and read_key
  // then returns the 27 of the Esc that opened the prompt.
  host.key_when(watch_prompt(view), kw::enter);
  EXPECT_EQ(read_key(g), 27);
  ASSERT_TRUE(view.seen);
  EXPECT_EQ(view.title, "SURE ?");
  EXPECT_EQ(view.title_attr, 0x9F);  // blinking white on blue
  EXPECT_EQ(view.entry0, " Continue ");
  EXPECT_EQ(view.entry0_attr, 0x71);  // highlighted: blue on white
  EXPECT_EQ(view.entry1, "   Quit   ");
  EXPECT_EQ(view.entry1_attr, 0x1F);  // white on blue
  EXPECT_EQ(view.box_row4, std::string(12, ' '));
  EXPECT_EQ(view.box_attr, 0x1F);
  EXPECT_EQ(view.cursor, CursorShape::hidden);
}

TEST_F(PromptTest, ContinueRestoresScreenWindowAttributeAndCursor) {
  const struct {
    const char* name;
    bool cursor_on;
    std::initializer_list<std::uint16_t> keys;  // after Esc
  } cases[] = {
      {"cursor on, Enter", true, {kw::enter}},
      {"cursor off, Enter", false, {kw::enter}},
      {"cursor on, Down Up Enter", true, {kw::down, kw::up, kw::enter}},
      {"cursor off, Down Down space", false, {kw::down, kw::down, kw::space}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    busy_screen();
    if (c.cursor_on)
      show_cursor(g);
    else
      hide_cursor(g);
    const Snapshot before = snapshot(g);
    PromptView view;
    host.key(kw::esc);
    // The watcher goes with the first key, so the view is taken before the highlight moves, and
    // each list needs at least one key. With two entries, Down Down wraps back to Continue.
    host.key_when(watch_prompt(view), *c.keys.begin());
    for (auto k = c.keys.begin() + 1; k != c.keys.end(); ++k) host.key(*k);
    EXPECT_EQ(read_key(g), 27);
    EXPECT_TRUE(view.seen);
    EXPECT_EQ(view.cursor, CursorShape::hidden);
    expect_same(before, snapshot(g));
    // Output goes on where it would have gone.
    cprintf("Z");
    EXPECT_EQ(host::char_at(36, 12), 'Z');
    EXPECT_EQ(attr_at(36, 12), 0x5A);
  }
}

// Window coordinates cannot name this place, as row 3 lies above the window's top row 8; the
// prompt must put the cursor back by its screen position.
TEST_F(PromptTest, ContinueRestoresACursorPlacedOutsideTheWindow) {
  busy_screen();
  bios_set_cursor(0, 2, 4);  // row 3, column 5: outside the window (28,8)-(60,22)
  const Snapshot before = snapshot(g);
  host.keys({kw::esc, kw::enter});
  EXPECT_EQ(read_key(g), 27);
  expect_same(before, snapshot(g));
}

TEST_F(PromptTest, OrdinaryKeysPassThroughReadKey) {
  host.keys({kw::ch('d'), kw::ch('D'), kw::enter, kw::space});
  EXPECT_EQ(read_key(g), 'd');
  EXPECT_EQ(read_key(g), 'D');
  EXPECT_EQ(read_key(g), 13);
  EXPECT_EQ(read_key(g), ' ');
  EXPECT_FALSE(host::screen_contains("SURE ?"));
}

TEST_F(PromptTest, QuitClearsTheModesAndGoesToTheEndOfGameScreen) {
  for (const bool cursor_on : {true, false}) {
    SCOPED_TRACE(cursor_on ? "cursor on" : "cursor off");
    g.settings.lock_on = 1;
    // Quit clears lock_on but must leave the value, so 7 is set here to be found again afterwards.
    g.settings.lock_value = 7;
    busy_screen();
    cursor_on ? show_cursor(g) : hide_cursor(g);
    host.keys({kw::esc, kw::down, kw::enter});
    const RunResult r = test::run([&] { read_key(g); });
    ASSERT_EQ(r.end, RunResult::End::navigated);
    EXPECT_EQ(r.navigated_to, Screen::end_of_game);
    EXPECT_EQ(g.settings.lock_on, 0);
    EXPECT_EQ(g.settings.lock_value, 7);
    // The cursor is shown again before leaving when it was on.
    EXPECT_EQ(g.modes.cursor_on, cursor_on ? 1 : 0);
    EXPECT_EQ(host.script_left(), 0u);
  }
}

// Esc in the prompt's own menu leaves straight from there. The steps that follow a chosen Quit,
// clearing the lock and showing the cursor again, do not run, so cursor_on is 0 even in the case
// that began with the cursor on.
TEST_F(PromptTest, EscInsideThePromptKeepsTheLockAndTheHiddenCursor) {
  for (const bool cursor_on : {true, false}) {
    SCOPED_TRACE(cursor_on ? "cursor on" : "cursor off");
    g.settings.lock_on = 1;
    busy_screen();
    cursor_on ? show_cursor(g) : hide_cursor(g);
    host.keys({kw::esc, kw::down, kw::esc});
    const RunResult r = test::run([&] { read_key(g); });
    ASSERT_EQ(r.end, RunResult::End::navigated);
    EXPECT_EQ(r.navigated_to, Screen::end_of_game);
    EXPECT_EQ(g.settings.lock_on, 1);
    EXPECT_EQ(g.modes.cursor_on, 0);
    EXPECT_EQ(screen().cursor, CursorShape::hidden);
  }
}

TEST_F(PromptTest, TheSurePromptAloneLeavesItsBoxUp) {
  // ask_sure_to_quit itself restores nothing: that is read_key's work.
  host.key(kw::enter);
  ask_sure_to_quit(g);
  EXPECT_EQ(row_text(10, 38, 43), "SURE ?");
  text_info info{};
  gettextinfo(&info);
  // The current window is still the box itself: 12 columns and 4 rows, for the title, the two
  // entries and an empty row.
  EXPECT_EQ(info.winleft, 35);
  EXPECT_EQ(info.wintop, 10);
  EXPECT_EQ(info.winright, 46);
  EXPECT_EQ(info.winbottom, 13);
}

}  // namespace
