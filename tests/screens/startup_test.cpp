// SPDX-License-Identifier: GPL-3.0-or-later
// Program start-up: the screen's text information saved before anything is
// drawn, the screen cleared, the cursor hidden and the generator seeded from
// the clock. Each run is stopped at its first wait (or runs to its end).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/conio.h"
#include "screens/screens.h"
#include "services/keys.h"
#include "tests/support/fixture.h"

using namespace con;

namespace {

// Thrown from the host at the program's first wait, to look at start-up.
struct FirstWait {};

class StartupTest : public test::ProgramTest {
 protected:
  // Runs the program until its first wait of any kind, or to its end.
  void run_to_first_wait(host::HeadlessHost& h) {
    h.key_when([&]() -> bool { throw FirstWait{}; }, kw::enter);
    try {
      run_program(g);
    } catch (const FirstWait&) {
    } catch (const host::ScriptExhausted&) {
    }
  }
};

TEST_F(StartupTest, TheTextInformationIsTakenBeforeAnythingIsDrawn) {
  window(5, 6, 60, 20);
  textattr(0x1E);
  gotoxy(3, 4);
  run_to_first_wait(host);
  const std::uint8_t expect[11] = {5, 6, 60, 20, 0x1E, 0x07, 3, 25, 80, 3, 4};
  EXPECT_EQ(std::memcmp(&g.startup_text, expect, sizeof expect), 0);
}

TEST_F(StartupTest, TheScreenIsClearedAndTheCursorHidden) {
  textattr(0x4E);
  for (int i = 0; i < kCols * kRows - 1; ++i) putch('X');
  show_cursor(g);
  run_to_first_wait(host);
  for (int row = 1; row <= kRows; ++row)
    for (int col = 1; col <= kCols; ++col)
      ASSERT_FALSE(host::char_at(col, row) == 'X' && host::attr_at(col, row) == 0x4E) << col << "," << row;
  EXPECT_EQ(g.modes.cursor_on, 0);
  EXPECT_EQ(screen().cursor, CursorShape::hidden);
}

TEST_F(StartupTest, TheGeneratorIsSeededFromTheWallClock) {
  // Three values drawn after start-up, for a run started at wall time base_s.
  auto next_values = [&](std::int64_t base_s) {
    new_run();
    host::HeadlessHost h;
    h.set_wall_base(base_s);
    run_to_first_wait(h);
    return std::vector<int>{rnd(), rnd(), rnd()};
  };
  const std::int64_t base = 1800000123;
  const auto a = next_values(base);
  EXPECT_EQ(next_values(base), a);
  EXPECT_NE(next_values(base + 1), a);
  // The values continue the sequence that the wall time seeds.
  srnd(static_cast<std::uint32_t>(base));
  std::vector<int> seq;
  for (int i = 0; i < 20000; ++i) seq.push_back(rnd());
  bool found = false;
  for (std::size_t i = 0; i + 2 < seq.size() && !found; ++i)
    found = seq[i] == a[0] && seq[i + 1] == a[1] && seq[i + 2] == a[2];
  EXPECT_TRUE(found);
}

}  // namespace
