// SPDX-License-Identifier: GPL-3.0-or-later
// The menu runner: moving the highlight with wrap-around, choosing with an
// ordinary key, ignoring other extended keys, Esc leaving for the end-of-game
// screen; and the menu tables.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/conio.h"
#include "records/records.h"
#include "services/keys.h"
#include "services/menu.h"
#include "state/record.h"
#include "tests/support/fixture.h"

using namespace con;
using host::attr_at;
using host::row_text;
using test::RunResult;

namespace {

constexpr int kLeft = 20, kTop = 5;  // the menu window's corner on the screen
constexpr int kBg = 4, kText = 7;    // red box, light grey entries

// draw_menu paints the entries in the plain colours, run_menu recolours one of them, and
// highlighted reads the bar back from the screen, so the tests do not rest on the returned index
// alone.
class MenuTest : public test::ProgramTest {
 protected:
  // Draws a menu of the first n entries of end_of_game_menu_entries the way an owner does.
  void draw_menu(int n, int x = 2) {
    // The box is 17 columns wide and n + 2 rows tall: with four entries it covers rows 5 to 10,
    // and the entries stand in rows 6 to 9 with an empty row above and below.
    window(kLeft, kTop, kLeft + 16, kTop + n + 1);
    textbackground(kBg);
    textcolor(kText);
    clrscr();
    for (int i = 0; i < n; ++i) {
      gotoxy(x, 2 + i);
      cprintf("%s", end_of_game_menu_entries[i]);
    }
  }
  // The texts of the entries, as run_menu takes them.
  static constexpr const char* entries[4] = {end_of_game_menu_entries[0], end_of_game_menu_entries[1],
                                             end_of_game_menu_entries[2], end_of_game_menu_entries[3]};
  // Which entries show highlighted (text colour as background).
  std::vector<int> highlighted(int n, int x = 2) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) {
      // Window column x lies at screen column kLeft + x - 1, so x = 2 gives column 21.
      const int col = kLeft + x - 1, row = kTop + 1 + i;
      // With red 4 and light grey 7 a plain cell is 0x47 and a highlighted one 0x74, the same two
      // colours swapped.
      const std::uint8_t plain = (kBg << 4) | kText, lit = (kText << 4) | kBg;
      // The entries are 13 characters wide. A cell in a third colour fails here; after that the
      // first cell decides whether the entry counts as highlighted.
      for (int c = col; c < col + 13; ++c) {
        const std::uint8_t a = attr_at(c, row);
        EXPECT_TRUE(a == plain || a == lit) << "entry " << i << " column " << c << " attr " << int(a);
      }
      if (attr_at(col, row) == lit) out.push_back(i);
      EXPECT_EQ(row_text(row, col, col + 12), end_of_game_menu_entries[i]);
    }
    return out;
  }
};

TEST_F(MenuTest, ArrowsMoveTheHighlightAndWrapAtBothEnds) {
  const struct {
    int entries;
    std::vector<std::uint16_t> moves;
    int result;
  } cases[] = {
      {4, {}, 0},
      {4, {kw::down}, 1},
      {4, {kw::down, kw::down, kw::down}, 3},
      {4, {kw::down, kw::down, kw::down, kw::down}, 0},  // past the last: the first
      {4, {kw::up}, 3},                                  // before the first: the last
      {4, {kw::up, kw::up}, 2},
      {4, {kw::up, kw::down}, 0},
      {4, {kw::down, kw::up, kw::up, kw::up}, 2},
      {2, {kw::up}, 1},
      {2, {kw::down}, 1},
      {2, {kw::up, kw::up}, 0},
      {2, {kw::down, kw::down}, 0},
      {2, {kw::up, kw::down, kw::down}, 1},
      {1, {kw::up, kw::down}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.entries << " entries, " << c.moves.size() << " moves, expect " << c.result);
    draw_menu(c.entries);
    for (auto k : c.moves) host.key(k);
    host.key(kw::enter);
    // The fourth argument is the index of the last entry, not a count: four entries pass 3, and a
    // single entry passes 0, so both arrows wrap back onto it.
    EXPECT_EQ(run_menu(entries, 2, 2, c.entries - 1, kBg, kText), c.result);
    EXPECT_EQ(highlighted(c.entries), std::vector<int>{c.result});
    // The colours are the highlight's and the cursor stands just after the entry.
    text_info info{};
    gettextinfo(&info);
    EXPECT_EQ(info.attribute, (kText << 4) | kBg);
    EXPECT_EQ(wherex(), 2 + 13);
    EXPECT_EQ(wherey(), 2 + c.result);
  }
}

TEST_F(MenuTest, OrdinaryKeysChooseTheHighlightedEntry) {
  // 'H' and 'P' have the character codes 72 and 80, which are also the scan codes of Up and Down,
  // and the keypad digits share their keys with the arrows; as ordinary keys they must choose and
  // not move.
  const std::uint16_t keys[] = {kw::enter,       kw::space,       kw::ch('a'), kw::ch('Q'),   kw::ch('1'), kw::ch('0'),
                                kw::keypad('8'), kw::keypad('2'), kw::tab,     kw::backspace, kw::ch('H'), kw::ch('P')};
  for (auto k : keys) {
    SCOPED_TRACE(testing::Message() << std::hex << k);
    draw_menu(4);
    host.keys({kw::down, k});
    EXPECT_EQ(run_menu(entries, 2, 2, 3, kBg, kText), 1);
    EXPECT_EQ(host.script_left(), 0u);  // the choosing key is taken, nothing more
  }
}

TEST_F(MenuTest, OtherExtendedKeysKeepTheHighlight) {
  const std::uint16_t keys[] = {kw::left, kw::right, kw::home, kw::end,   kw::pgup,  kw::pgdn,
                                kw::ins,  kw::del,   kw::f(1), kw::f(10), kw::f(11), kw::f(12)};
  for (auto k : keys) {
    SCOPED_TRACE(testing::Message() << std::hex << k);
    draw_menu(4);
    // The key is pressed twice from entry 2. Had it moved the bar one step each time, up or down,
    // the menu would end at entry 0.
    host.keys({kw::down, kw::down, k, k, kw::enter});
    EXPECT_EQ(run_menu(entries, 2, 2, 3, kBg, kText), 2);
    EXPECT_EQ(highlighted(4), std::vector<int>{2});
  }
}

TEST_F(MenuTest, TheFirstEntryOpensHighlightedAtTheGivenColumn) {
  // Column 5 is the rightmost that fits: the 13 characters then fill screen columns 24 to 36, and
  // 36 is the window's last column.
  draw_menu(3, 5);
  std::vector<int> lit;
  host.key_when(
      [&] {
        // The condition is evaluated while the menu waits for its key, so lit holds the bar as it
        // opened, before Enter ends the menu.
        lit = highlighted(3, 5);
        return true;
      },
      kw::enter);
  EXPECT_EQ(run_menu(entries, 5, 2, 2, kBg, kText), 0);
  EXPECT_EQ(lit, std::vector<int>{0});
}

TEST_F(MenuTest, EscLeavesForTheEndOfGameScreen) {
  const std::vector<std::uint16_t> before_esc[] = {{}, {kw::down}, {kw::up, kw::left}};
  for (const auto& moves : before_esc) {
    g.settings.lock_on = 1;
    draw_menu(4);
    for (auto k : moves) host.key(k);
    host.key(kw::esc);
    // Esc makes run_menu leave by navigation instead of returning an index, so test::run is needed
    // to catch where it went.
    const RunResult r = test::run([&] { run_menu(entries, 2, 2, 3, kBg, kText); });
    ASSERT_EQ(r.end, RunResult::End::navigated);
    EXPECT_EQ(r.navigated_to, Screen::end_of_game);
    // Esc in a menu leaves the lock as it was, whereas Quit in the escape prompt clears it.
    EXPECT_EQ(g.settings.lock_on, 1);
  }
}

TEST_F(MenuTest, TablesHoldTheirEntriesAtTheirWidths) {
  // The sizes include the terminating zero: 12 bytes for the 11 characters of the Divide entry.
  EXPECT_EQ(sizeof operation_menu_entries[0], 12u);
  EXPECT_STREQ(operation_menu_entries[3], "Divide    \xF6");
  EXPECT_EQ(sizeof escape_prompt_entries[0], 11u);
  EXPECT_STREQ(escape_prompt_entries[0], " Continue ");
  EXPECT_STREQ(escape_prompt_entries[1], "   Quit   ");
  EXPECT_EQ(sizeof main_menu_entries_speaker_off[0], 14u);
  EXPECT_STREQ(main_menu_entries_speaker_off[3], "Speaker's OFF");
  EXPECT_STREQ(main_menu_entries_speaker_on[3], "Speaker is ON");
  for (int i : {0, 1, 2, 4}) EXPECT_STREQ(main_menu_entries_speaker_off[i], main_menu_entries_speaker_on[i]);
  EXPECT_EQ(sizeof instruction_page_menu_entries[0], 24u);
  EXPECT_STREQ(tutorial_menu_entries[0], "     Run Tutorial    ");
  EXPECT_EQ(sizeof reset_confirm_menu_entries[0], 12u);
  EXPECT_STREQ(reset_confirm_menu_entries[1], "  Yes   ");
  EXPECT_STREQ(division_fame_files[2], "hallfame.d99");
  // Entries of one menu print to one width, so the highlight is an even bar.
  for (const auto* t : {end_of_game_menu_entries[0], end_of_game_menu_entries[1], end_of_game_menu_entries[2],
                        end_of_game_menu_entries[3]})
    EXPECT_EQ(std::strlen(t), 13u);
  for (const auto& e : bonus_color_menu_entries) EXPECT_EQ(std::strlen(e), 7u);
  for (const auto& e : reset_multiplication_menu_entries) EXPECT_EQ(std::strlen(e), 10u);
}

}  // namespace
