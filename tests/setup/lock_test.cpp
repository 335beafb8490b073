// SPDX-License-Identifier: GPL-3.0-or-later
// The lock question and the padlock: the bounds of the value per range and
// operation, the drawing, the shackle dropping one row, the pause and the
// screen put back; Esc.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/conio.h"
#include "screens/screens.h"
#include "services/keys.h"
#include "services/pause.h"
#include "setup/setup.h"
#include "state/record.h"
#include "tests/game/player.h"
#include "tests/support/fixture.h"

using namespace con;
using host::attr_at;
using host::char_at;
using host::row_text;
using test::RunResult;

namespace {

// The tests run a lock routine on scripted keys and use watch to copy the screen at the moments it
// waits, because the padlock and the question are gone again once the call returns.
class LockTest : public test::ProgramTest {
 protected:
  // A screen where every cell differs, so that anything not put back shows.
  void busy_screen() {
    window(1, 1, 80, 25);
    for (int row = 1; row <= 25; ++row)
      for (int col = 1; col <= 80; ++col) {
        // Writing the bottom right cell would scroll the window and shift the whole pattern up one
        // row.
        if (row == 25 && col == 80) break;
        gotoxy(col, row);
        // The mask keeps the attribute below 0x80, so no cell of the pattern blinks.
        textattr((row * 5 + col) & 0x7F);
        putch(33 + (row * 80 + col) % 90);
      }
    window(1, 1, 80, 25);
    textattr(0x1E);
  }
  // Built around the fixture's host. Its on_wait is called when the program waits, with kForever
  // as the deadline of a blocking key read; a callback that returns nullopt only looks on and
  // leaves the scripted keys to answer.
  test::WatchingHost watch{host};
};

void expect_same_cells(const ScreenModel& a, const ScreenModel& b) {
  for (int row = 0; row < kRows; ++row)
    for (int col = 0; col < kCols; ++col)
      ASSERT_EQ(a.cells[row][col], b.cells[row][col]) << "column " << col + 1 << " row " << row + 1;
}

TEST_F(LockTest, TheValueStaysWithinTheBoundsOfTheRangeAndOperation) {
  // The start is half the range and the highest value is the range less one. The lowest is 0,
  // except that it is 1 for '-' with the ranges 10 and 20, and 10 for the range 100, where the
  // value can thus fall from 50 by 40.
  struct Case {
    int size;
    char type;
    int start, highest, lowest;
  } cases[] = {
      {10, '+', 5, 9, 0},     {10, '-', 5, 9, 1},     {20, '+', 10, 19, 0}, {20, '-', 10, 19, 1},
      {100, '+', 50, 99, 10}, {100, '-', 50, 99, 10}, {20, 'x', 10, 19, 0}, {10, '/', 5, 9, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.size) + " " + c.type);
    struct Keys {
      std::uint16_t key;
      int presses;
      int expected;
    } runs[] = {{kw::enter, 0, c.start},
                {kw::up, 120, c.highest},
                {kw::down, 120, c.lowest},
                {kw::up, 1, c.start + 1},
                {kw::down, 1, c.start - 1}};
    // 120 presses are more than the longest way to a bound, from 50 to 99, so the surplus shows
    // that the value stops there and does not wrap.
    for (const auto& run : runs) {
      new_run();
      con::attach(&watch);
      g.settings.range = static_cast<std::int16_t>(c.size);
      g.settings.operation = operation_of_sign(c.type);
      std::vector<std::string> shown;
      watch.on_wait = [&](std::int64_t deadline, bool) -> std::optional<std::uint16_t> {
        // For a padlock at (34, 15) the value stands in its row 8, columns 6 and 7, which is
        // screen row 22, columns 39 and 40.
        if (deadline == kForever) shown.push_back(row_text(22, 39, 40));
        return std::nullopt;
      };
      for (int i = 0; i < run.presses; ++i) host.key(run.key);
      host.key(kw::enter);
      ASSERT_EQ(test::run([&] { set_lock_value(g, 34, 15); }).end, RunResult::End::returned);
      EXPECT_EQ(g.settings.lock_value, run.expected);
      EXPECT_EQ(g.settings.lock_on, 1);
      // The value shown before each key: the start, then after each key.
      ASSERT_EQ(shown.size(), static_cast<std::size_t>(run.presses + 1));
      // Room for two places and the terminating zero; a one-digit value is shown with a leading
      // blank, as in " 5".
      char start[3];
      std::snprintf(start, sizeof start, "%2d", c.start);
      EXPECT_EQ(shown.front(), start);
      char last[3];
      std::snprintf(last, sizeof last, "%2d", run.expected);
      EXPECT_EQ(shown.back(), last);
    }
  }
}

TEST_F(LockTest, OtherExtendedKeysChangeNothing) {
  g.settings.range = 20;
  g.settings.operation = Operation::add;
  // The single Up is the only key that counts: the start of 10 becomes 11, and Home, End and PgUp
  // do not jump to a bound.
  host.keys({kw::left, kw::right, kw::home, kw::pgup, kw::f(1), kw::up, kw::end, kw::enter});
  ASSERT_EQ(test::run([&] { set_lock_value(g, 54, 8); }).end, RunResult::End::returned);
  EXPECT_EQ(g.settings.lock_value, 11);
}

TEST_F(LockTest, ThePadlockIsDrawnThenItsShackleDropsAndItVanishes) {
  busy_screen();
  const ScreenModel before = screen();
  g.settings.range = 100;
  g.settings.operation = Operation::add;
  ScreenModel open{}, shut{};
  bool seen_open = false;
  std::int64_t pause_us = 0;
  watch.on_wait = [&](std::int64_t deadline, bool) -> std::optional<std::uint16_t> {
    // Only the first key wait is copied: at the second one, after Up, the value would read 51 and
    // not the opening 50.
    if (deadline == kForever && !seen_open) {
      open = screen();
      seen_open = true;
    }
    // The 0.6 s pause: a plain sleep (calibrated delay) or a key wait with a deadline (event wait).
    if (deadline != kForever && deadline > host.now_us() && pause_us == 0) {
      shut = screen();
      pause_us = deadline - host.now_us();
    }
    return std::nullopt;
  };
  host.keys({kw::up, kw::enter});
  const int left = 34, top = 15;
  ASSERT_EQ(test::run([&] { set_lock_value(g, 34, 15); }).end, RunResult::End::returned);
  // The open padlock, cell by cell: '#' full block, '|' right half block, '.' not drawn.
  const char* picture[9] = {
      "..|#######...", ".|#......|#..", ".|#......|#..", ".........|#..", "|###########.",
      "|###YALL####.", "|###########.", "|####..#####.", "|###########.",
  };
  for (int row = 0; row < 9; ++row)
    for (int col = 0; col < 13; ++col) {
      const Cell got = open.cells[top - 1 + row][left - 1 + col];
      const Cell was = before.cells[top - 1 + row][left - 1 + col];
      const char p = picture[row][col];
      SCOPED_TRACE("padlock column " + std::to_string(col + 1) + " row " + std::to_string(row + 1));
      // The two value cells have their own colour, 0x0E, and hold 50, half the range of 100.
      if (row == 7 && (col == 5 || col == 6)) {
        EXPECT_EQ(got.ch, col == 5 ? '5' : '0');
        EXPECT_EQ(got.attr, 0x0E);
      } else if (p == '.') {
        // Cells marked '.' keep the pattern, also inside the shackle, so the padlock is drawn
        // without clearing its rectangle.
        EXPECT_EQ(got, was);
      } else {
        EXPECT_EQ(got.ch, p == '#' ? 0xDB : p == '|' ? 0xDE : static_cast<std::uint8_t>(p));
        EXPECT_EQ(got.attr, 0x78);
      }
    }
  EXPECT_EQ(open.cells[top - 2][left - 1], before.cells[top - 2][left - 1]);
  // The shackle dropped one row: rows 1-4 now show the row above and rows 1-3 as they were.
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 13; ++col)
      EXPECT_EQ(shut.cells[top - 1 + row][left - 1 + col], open.cells[top - 2 + row][left - 1 + col])
          << "column " << col + 1 << " row " << row + 1;
  EXPECT_EQ(shut.cells[top - 2][left - 1], before.cells[top - 2][left - 1]);
  // The value keeps its place while the shackle drops, and reads 51 after the one Up.
  EXPECT_EQ(shut.cells[top + 6][left + 4].ch, '5');
  EXPECT_EQ(shut.cells[top + 6][left + 5].ch, '1');
  EXPECT_EQ(pause_us, 600000);
  // Then the padlock has vanished.
  expect_same_cells(before, screen());
  EXPECT_EQ(g.settings.lock_value, 51);
}

TEST_F(LockTest, TheQuestionAsksAndGoesAway) {
  busy_screen();
  const ScreenModel before = screen();
  ScreenModel asking{};
  watch.on_wait = [&](std::int64_t deadline, bool) -> std::optional<std::uint16_t> {
    if (deadline == kForever) asking = screen();
    return std::nullopt;
  };
  g.settings.lock_on = 0;
  host.key(kw::enter);
  ASSERT_EQ(test::run([&] { ask_lock(g, 34, 20, 0, 7); }).end, RunResult::End::returned);
  // Reads from the copy and not with row_text, since the live screen no longer shows the question
  // once ask_lock has returned.
  auto text = [&](int row, int from, int to) {
    std::string out;
    for (int col = from; col <= to; ++col) out.push_back(static_cast<char>(asking.cells[row - 1][col - 1].ch));
    return out;
  };
  // Called with row 20, the question covers rows 19 to 23: its title stands one row above the row
  // given.
  EXPECT_EQ(text(19, 34, 45), " Set  Lock? ");
  EXPECT_EQ(asking.cells[18][34].attr, 0x04);
  EXPECT_EQ(text(20, 34, 45), std::string(12, ' '));
  EXPECT_EQ(text(21, 34, 45), " No, Thanks ");
  // ask_lock was given the colours 0 and 7. The highlighted entry shows them as 0x70 and the plain
  // one as 0x07.
  EXPECT_EQ(asking.cells[20][34].attr, 0x70);
  EXPECT_EQ(text(22, 34, 45), " Lock Value ");
  EXPECT_EQ(asking.cells[21][34].attr, 0x07);
  EXPECT_EQ(text(23, 34, 45), std::string(12, ' '));
  EXPECT_EQ(asking.cells[22][44].attr, 0x07);
  EXPECT_EQ(asking.cells[23][34], before.cells[23][34]) << "the question reaches row 24";
  EXPECT_EQ(asking.cells[19][46], before.cells[19][46]);
  expect_same_cells(before, screen());
  EXPECT_EQ(g.settings.lock_on, 0);

  // "No, Thanks" leaves a lock the caller had set.
  g.settings.lock_on = 1;
  host.key(kw::enter);
  ASSERT_EQ(test::run([&] { ask_lock(g, 34, 20, 0, 7); }).end, RunResult::End::returned);
  EXPECT_EQ(g.settings.lock_on, 1);
}

TEST_F(LockTest, LockValueOpensThePadlockAboveTheQuestion) {
  // In the tutorial's place the padlock stands at (35, 2)-(47, 10).
  busy_screen();
  const ScreenModel before = screen();
  g.settings.range = 10;
  g.settings.operation = Operation::subtract;
  std::vector<ScreenModel> waits;
  watch.on_wait = [&](std::int64_t deadline, bool) -> std::optional<std::uint16_t> {
    if (deadline == kForever) waits.push_back(screen());
    return std::nullopt;
  };
  // Down and Enter pick Lock Value. For subtraction with the range 10 the value starts at 5, so
  // four of the six Downs reach the lowest value 1 and the last two change nothing.
  host.keys({kw::down, kw::enter, kw::down, kw::down, kw::down, kw::down, kw::down, kw::down, kw::enter});
  // The question at row 7 puts the padlock five rows higher, at row 2.
  ASSERT_EQ(test::run([&] { ask_lock(g, 35, 7, 0, 7); }).end, RunResult::End::returned);
  ASSERT_EQ(waits.size(), 9u);
  // Nine keys make nine waits. The first two belong to the question's menu, so index 2 is the
  // padlock before its first key.
  const ScreenModel& padlock = waits[2];
  EXPECT_EQ(padlock.cells[1][36].ch, 0xDE);  // (37, 2): the shackle's top starts in its column 3
  EXPECT_EQ(padlock.cells[1][35], before.cells[1][35]);
  EXPECT_EQ(padlock.cells[6][38].ch, 'Y');  // (39, 7): "YALL" in row 6
  EXPECT_EQ(padlock.cells[8][39].ch, ' ');  // (40, 9): " 5"
  EXPECT_EQ(padlock.cells[8][40].ch, '5');
  EXPECT_EQ(padlock.cells[4][34], before.cells[4][34]);    // (35, 5): not drawn on
  EXPECT_EQ(padlock.cells[10][35], before.cells[10][35]);  // the question's rectangle put back
  EXPECT_EQ(g.settings.lock_value, 1);
  EXPECT_EQ(g.settings.lock_on, 1);
  expect_same_cells(before, screen());
}

TEST_F(LockTest, AKeyTypedAheadIsAnsweredByThePause) {
  // Enter ends the choice; the Esc typed after it brings up the prompt during the last pause.
  busy_screen();
  const ScreenModel before = screen();
  g.settings.range = 20;
  host.key_now(kw::enter);
  host.key_now(kw::esc);
  bool prompt = false;
  watch.on_wait = [&](std::int64_t deadline, bool) -> std::optional<std::uint16_t> {
    if (deadline == kForever && host::screen_contains("SURE ?")) prompt = true;
    return std::nullopt;
  };
  // key_now has put Enter and Esc in the type-ahead buffer before the call, while this Enter is
  // kept for a blocking read: it answers the prompt with Continue, and the padlock then finishes
  // as usual.
  host.key(kw::enter);
  ASSERT_EQ(test::run([&] { set_lock_value(g, 34, 15); }).end, RunResult::End::returned);
  EXPECT_TRUE(prompt);
  EXPECT_EQ(g.settings.lock_value, 10);
  expect_same_cells(before, screen());
}

// One Esc is enough to leave: no further key is scripted, so neither call stops at the "SURE ?"
// prompt.
TEST_F(LockTest, EscapeLeavesForTheEndOfGameScreen) {
  g.settings.range = 20;
  host.keys({kw::up, kw::esc});
  RunResult r = test::run([&] { set_lock_value(g, 34, 15); });
  EXPECT_EQ(r.end, RunResult::End::navigated);
  EXPECT_EQ(r.navigated_to, Screen::end_of_game);
  host.key(kw::esc);
  r = test::run([&] { ask_lock(g, 34, 20, 0, 7); });
  EXPECT_EQ(r.end, RunResult::End::navigated);
  EXPECT_EQ(r.navigated_to, Screen::end_of_game);
}

TEST_F(LockTest, TheSetUpPanelsLockIsHeldForTheGame) {
  // Add, 0-19, 5 problems, blue, Lock Value with three Ups, Smooth Felt.
  host.keys({kw::enter, kw::down, kw::enter, kw::enter, kw::enter, kw::down, kw::enter, kw::up, kw::up, kw::up,
             kw::enter, kw::enter, kw::enter});
  ScreenModel padlock{};
  int waits = 0;
  watch.on_wait = [&](std::int64_t deadline, bool) -> std::optional<std::uint16_t> {
    // The first seven waits take the keys up to Lock Value and the next three take the Ups; the
    // eleventh, before the Enter that ends the choice, therefore shows 10 + 3 = 13.
    if (deadline == kForever && ++waits == 11) padlock = screen();
    return std::nullopt;
  };
  ASSERT_EQ(test::run([&] { run_setup_panel(g); }).end, RunResult::End::returned);
  EXPECT_EQ(g.settings.lock_on, 1);
  EXPECT_EQ(g.settings.lock_value, 13);
  // The padlock stood at (34, 15)-(46, 23).
  EXPECT_EQ(padlock.cells[14][35].ch, 0xDE);
  EXPECT_EQ(padlock.cells[19][37].ch, 'Y');
  EXPECT_EQ(padlock.cells[22][33].ch, 0xDE);
  EXPECT_EQ(padlock.cells[22][44].ch, 0xDB);
  EXPECT_EQ(padlock.cells[21][38].ch, '1');
  EXPECT_EQ(padlock.cells[21][39].ch, '3');
}

}  // namespace
