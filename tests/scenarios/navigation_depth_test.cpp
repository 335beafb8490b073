// SPDX-License-Identifier: GPL-3.0-or-later
// Ten thousand screen changes through the dispatcher leave the stack as deep
// as the first one did: navigation unwinds instead of nesting calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "platform/conio.h"
#include "screens/screens.h"
#include "screens/trace.h"
#include "state/nav.h"
#include "tests/support/fixture.h"

namespace {

class NavigationDepthTest : public test::ProgramTest {};

// A small bound: one screen's own frames, never a growing chain of them.
constexpr std::uintptr_t kFlat = 4096;

TEST_F(NavigationDepthTest, TenThousandScreenChangesKeepTheStackFlat) {
  constexpr int kChanges = 10000;
  // Every key wait on the way records how deep the stack is there and answers
  // Esc: in a menu that is the way to the end-of-game screen, which itself
  // shows that screen again.
  std::uintptr_t wait_low = UINTPTR_MAX, wait_high = 0;
  int waits = 0;
  for (int i = 0; i < kChanges; ++i)
    host.key_when(
        [&] {
          const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
          wait_low = std::min(wait_low, here);
          wait_high = std::max(wait_high, here);
          ++waits;
          return true;
        },
        kw::esc);

  Screen next = Screen::end_of_game;
  int navigations = 0, exits = 0;
  for (int i = 0; i < kChanges; ++i) {
    const test::RunResult r = test::run([&] { run_screen(g, next); });
    ASSERT_NE(r.end, test::RunResult::End::script_exhausted) << "change " << i;
    ASSERT_NE(r.end, test::RunResult::End::returned) << "change " << i;
    if (r.end == test::RunResult::End::navigated) {
      ++navigations;
      next = r.navigated_to;
    } else {
      ++exits;  // the exit path: start at the end-of-game screen again
      next = Screen::end_of_game;
    }
  }
  EXPECT_EQ(navigations + exits, kChanges);
  ASSERT_NE(lowest_screen_frame(), UINTPTR_MAX);
  EXPECT_LT(highest_screen_frame() - lowest_screen_frame(), kFlat);
  if (waits > 0) {
    EXPECT_LT(wait_high - wait_low, kFlat) << waits << " key waits";
  }
}

}  // namespace
