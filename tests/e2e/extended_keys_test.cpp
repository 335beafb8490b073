// SPDX-License-Identifier: GPL-3.0-or-later
// An arrow or an F-key at a plain "any key" wait that a menu follows (the end
// of the title, the last story page, the score review) leads on, and the menu
// after it answers keys: getch owes the key's scan code, and the menu's key
// read must sleep until a new key rather than count the owed one as waiting.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>
#include <string_view>

#include "tests/e2e/journey.h"
#include "tests/support/fixture.h"

namespace e2e {
namespace {

constexpr std::string_view kF1 = "\x1bOP";  // xterm's F1
constexpr std::string_view kEsc = "\x1b";

// The main menu stands and answers: ↓ moves its highlight within a second, ↑ moves it back.
void expect_menu_answers(Session& s, const char* after) {
  SCOPED_TRACE(after);
  ASSERT_NO_FATAL_FAILURE(reach_main_menu(s));
  const auto on = [&](int row, const char* entry) { return s.at(52, row, entry) && s.bg(52, row) == 0; };
  ASSERT_TRUE(s.wait([&] { return on(10, "Yes, Please!"); }, 1000)) << s.dump();
  s.keys(kDown);
  ASSERT_TRUE(s.wait([&] { return on(11, "No, Let's Go"); }, 1000)) << "the menu did not answer ↓" << s.dump();
  s.keys(kUp);
  ASSERT_TRUE(s.wait([&] { return on(10, "Yes, Please!"); }, 1000)) << "the menu did not answer ↑" << s.dump();
}

// Reads the story from the main menu, Enter on each page and `last` on the
// fourth. A scan code still owed from an earlier extended key is read by the
// first page's key read, so that page may go by without a key.
void read_story(Session& s, std::string_view last) {
  ASSERT_NO_FATAL_FAILURE(choose_in_main_menu(s, 4));
  for (int page = 0; page < 4; ++page) {
    ASSERT_TRUE(s.settle([&] { return s.shows("Hit Enter"); }, 300)) << "a story page" << s.dump();
    if (s.at(32, 19, "born to satisfy all of us.")) {
      s.keys(last);
      return;
    }
    s.keys(kEnter);
  }
  FAIL() << "the last story page did not come" << s.dump();
}

// Opens the score review from the main menu and answers its key wait with `key`.
void review_scores(Session& s, std::string_view key) {
  ASSERT_NO_FATAL_FAILURE(choose_in_main_menu(s, 2));
  ASSERT_TRUE(
      s.settle([&] { return s.at(15, 25, "Hit 'D' for menu to start fresh records, else hit Enter"); }, kDrawnMs))
      << "the score review" << s.dump();
  s.keys(key);
}

struct Case {
  const char* name;
  Binary binary;
  std::string_view title_key, story_key, review_key;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ExtendedKeyAtAKeyWait : public ::testing::TestWithParam<Case> {};

TEST_P(ExtendedKeyAtAKeyWait, LeadsOnAndTheNextMenuAnswers) {
  const Case& c = GetParam();
  test::TempDir dir;
  Session s(c.binary);
  const termios before = s.term().modes();
  s.start();
  ASSERT_NO_FATAL_FAILURE(pass_notice(s));
  ASSERT_NO_FATAL_FAILURE(pass_title(s, c.title_key));
  ASSERT_NO_FATAL_FAILURE(expect_menu_answers(s, "after the title"));

  ASSERT_NO_FATAL_FAILURE(read_story(s, c.story_key));
  ASSERT_NO_FATAL_FAILURE(expect_menu_answers(s, "after the story"));
  // Once more with Enter: the owed scan code is read on the way.
  ASSERT_NO_FATAL_FAILURE(read_story(s, kEnter));

  ASSERT_NO_FATAL_FAILURE(review_scores(s, c.review_key));
  ASSERT_NO_FATAL_FAILURE(expect_menu_answers(s, "after the score review"));

  // Esc in the menu, " Whew! Quit! ", and the closing screen (which the owed
  // scan code may pass at once).
  s.keys(kEsc);
  ASSERT_NO_FATAL_FAILURE(choose_on_end_of_game(s, 3));
  int status = -1;
  for (int tries = 0; tries < 20 && status == -1; ++tries) {
    status = s.finish(1000);
    if (status == -1 && s.shows(" Thanks for Trying:")) s.keys(kEnter);
  }
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status << s.dump();
  EXPECT_EQ(WEXITSTATUS(status), 0);
  expect_terminal_restored(s, before);
}

INSTANTIATE_TEST_SUITE_P(Keys, ExtendedKeyAtAKeyWait,
                         ::testing::Values(Case{"ArrowsAndF1_shirewise", Binary::shirewise, kDown, kF1, kUp},
                                           Case{"F1AndArrows_shirewise", Binary::shirewise, kF1, kUp, kF1},
                                           Case{"ArrowsAndF1_shirewise_evt", Binary::shirewise_evt, kDown, kF1, kUp},
                                           Case{"F1AndArrows_shirewise_evt", Binary::shirewise_evt, kF1, kDown, kF1}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace e2e
