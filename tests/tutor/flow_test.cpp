// SPDX-License-Identifier: GPL-3.0-or-later
// The tutorial and the instruction pages among the other screens, run by the
// dispatcher's table: where each way out leads, and a stack that stays flat.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "platform/keywords.h"
#include "screens/screens.h"
#include "screens/trace.h"
#include "state/record.h"
#include "tests/support/fixture.h"

namespace {

class TutorFlowTest : public test::ProgramTest {
 protected:
  // Runs screens from `first` as the dispatcher does until the script is used
  // up; returns the screens in the order they ran.
  std::vector<Screen> run_from(Screen first) {
    std::vector<Screen> visited;
    Screen next = first;
    for (;;) {
      visited.push_back(next);
      try {
        run_screen(g, next);
      } catch (const Navigate& to) {
        next = to.to;
      } catch (const host::ScriptExhausted&) {
        return visited;
      }
    }
  }
  // The keys of one tutorial run: addition, 0-9, 5 problems, fast, no lock.
  void one_run() { host.keys({kw::enter, kw::enter, kw::enter, kw::enter, kw::enter}); }
};

// Main menu -> instructions to the end -> tutorial -> two runs -> main menu
// -> tutorial again from the main menu.
TEST_F(TutorFlowTest, InstructionsLeadToTheTutorialAndBack) {
  host.key(kw::enter);                           // "Yes, Please!"
  host.keys({kw::enter, kw::enter, kw::enter});  // pages 1-3
  host.keys({kw::enter, kw::enter});             // padlock, page 4
  host.keys({kw::enter, kw::enter});             // bonus colour, page 5
  host.keys({kw::enter, kw::enter});             // tablecloth, page 6
  host.keys({kw::enter});                        // page 7
  host.keys({kw::enter});                        // "       Tutorial      "
  host.key(kw::enter);                           // "     Run Tutorial    "
  one_run();
  host.key(kw::enter);  // run again
  one_run();
  host.keys({kw::down, kw::enter});  // " Return to Main Menu "
  host.keys({kw::down, kw::enter});  // "No, Let's Go"
  host.keys({kw::down, kw::enter});  // "  Tutorial   "
  const std::vector<Screen> visited = run_from(Screen::main_menu);
  const std::vector<Screen> expected = {Screen::main_menu, Screen::instructions, Screen::tutorial, Screen::main_menu,
                                        Screen::tutorial};
  EXPECT_EQ(visited, expected);
  EXPECT_EQ(host.script_left(), 0u);
  EXPECT_EQ(g.modes.showing_instructions, 0);
  EXPECT_EQ(lowest_screen_frame(), highest_screen_frame());
}

// Runs one after another loop inside the tutorial: the stack is as deep at the
// menu after the fifth run as after the first.
TEST_F(TutorFlowTest, RunsInARowDoNotDeepenTheStack) {
  std::map<std::size_t, std::uintptr_t> depth_at;
  host.on_frame = [&] {
    int here = 0;
    depth_at[host.script_left()] = reinterpret_cast<std::uintptr_t>(&here);
  };
  host.key(kw::enter);
  for (int run = 0; run < 5; ++run) {
    one_run();
    host.key(kw::enter);
  }
  // 1 + 5 x 6 keys: the menu after run k waits with 31 - 6k keys still to come.
  test::run([&] { run_screen(g, Screen::tutorial); });
  EXPECT_EQ(host.script_left(), 0u);
  ASSERT_TRUE(depth_at.count(25) && depth_at.count(1));
  EXPECT_EQ(depth_at[25], depth_at[1]);
}

}  // namespace
