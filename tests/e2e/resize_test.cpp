// SPDX-License-Identifier: GPL-3.0-or-later
// Resizes in the middle of a game: a terminal smaller than 80x25 shows the
// notice asking for a larger window and holds the game; a large enough one
// shows the whole screen again exactly as it was, centred, and the game goes
// on where it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <string>

#include "tests/e2e/journey.h"
#include "tests/support/fixture.h"

namespace e2e {
namespace {

// True when the terminal shows the notice asking for a window of 80x25.
bool shows_notice(const Session& s, int cols, int rows) {
  return s.shows("Please make this window larger:") && s.shows("the game needs 80 x 25.") &&
         s.shows("(now " + std::to_string(cols) + " x " + std::to_string(rows) + ")");
}

// Shrinks the terminal and waits for the notice.
void shrink(Session& s, int cols, int rows) {
  s.term().resize(cols, rows);
  ASSERT_TRUE(s.settle([&] { return shows_notice(s, cols, rows); }, kDrawnMs))
      << "the notice in " << cols << "x" << rows << s.dump();
  EXPECT_FALSE(s.cursor_shown()) << "no cursor over the notice";
  // Centred, and nothing else on the terminal.
  int texts = 0;
  for (int row = 1; row <= rows; ++row)
    if (s.text(1, row) != std::string(static_cast<std::size_t>(cols), ' ')) ++texts;
  EXPECT_EQ(texts, 3) << s.dump();
  EXPECT_TRUE(s.text(1, (rows - 3) / 2 + 1).find("Please make") != std::string::npos) << s.dump();
}

// Expects the terminal to show `before` (an 80x25 picture) with its top-left
// corner at (left, top), 0-based, and its cursor, and black around it.
void expect_shows(const Session& s, const ScreenShot& before, int left, int top) {
  const ScreenShot now = s.shot();
  int faults = 0;
  for (int r = 0; r < now.rows; ++r)
    for (int c = 0; c < now.cols; ++c) {
      const CellShot& got = now.cells[static_cast<std::size_t>(r * now.cols + c)];
      const bool inside = r >= top && r < top + 25 && c >= left && c < left + 80;
      if (inside) {
        const CellShot& want = before.cells[static_cast<std::size_t>((r - top) * 80 + (c - left))];
        if (got == want) continue;
        if (faults++ < 5)
          ADD_FAILURE() << "column " << c - left + 1 << " row " << r - top + 1 << ": U+" << std::hex
                        << std::uint32_t(got.ch) << " fg " << std::dec << got.fg << " bg " << got.bg << ", was U+"
                        << std::hex << std::uint32_t(want.ch) << " fg " << std::dec << want.fg << " bg " << want.bg;
      } else if ((got.ch != U' ' || dos_colour(got.bg) != 0) && faults++ < 5) {
        ADD_FAILURE() << "terminal column " << c + 1 << " row " << r + 1 << " outside the screen is not black";
      }
    }
  EXPECT_EQ(faults, 0) << s.dump();
  EXPECT_EQ(now.cursor.visible, before.cursor.visible);
  EXPECT_EQ(now.cursor.row, before.cursor.row + top);
  EXPECT_EQ(now.cursor.col, before.cursor.col + left);
}

class Resize : public ::testing::TestWithParam<Binary> {};

TEST_P(Resize, AtTheAnswerTheNoticeHoldsTheGameAndTheScreenComesBackCellForCell) {
  test::TempDir dir;
  Session s(GetParam());
  const termios before_modes = s.term().modes();
  s.start();
  ASSERT_NO_FATAL_FAILURE(open_game(s));
  const SetupChoice choice;
  ASSERT_NO_FATAL_FAILURE(run_setup_panel(s, choice));
  Card card;
  ASSERT_NO_FATAL_FAILURE(find_card(s, card));
  const ScreenShot before = s.shot();

  // Too small, then larger than needed: the screen centred; then 80x25 again.
  ASSERT_NO_FATAL_FAILURE(shrink(s, 60, 20));
  s.term().resize(100, 30);
  ASSERT_TRUE(s.settle([&] { return !s.shows("Please make this window larger:"); }, kDrawnMs)) << s.dump();
  {
    SCOPED_TRACE("100x30");
    expect_shows(s, before, 10, 2);
  }
  s.term().resize(80, 25);
  ASSERT_TRUE(s.settle([&] { return !s.shows("Please make this window larger:"); }, kDrawnMs)) << s.dump();
  {
    SCOPED_TRACE("80x25 again");
    expect_shows(s, before, 0, 0);
  }

  // One row short: the ones digit typed while the game is held waits for the
  // terminal to grow, then lands on the same card.
  ASSERT_NO_FATAL_FAILURE(shrink(s, 80, 24));
  const ScreenShot notice = s.shot();
  const char ones = static_cast<char>('0' + card.total() % 10);
  s.keys(std::string(1, ones));
  ASSERT_TRUE(s.settle([&] { return shows_notice(s, 80, 24); }, kDrawnMs)) << "held" << s.dump();
  EXPECT_TRUE(s.shot().cells == notice.cells) << "the key changed the held screen" << s.dump();
  s.term().resize(80, 25);
  ASSERT_TRUE(s.settle([&] { return s.text(card.l + 6, card.t + 4, 1) == std::string(1, ones); }, kDrawnMs))
      << "the ones digit on the card" << s.dump();
  // All as before but the digit (in the card's text colour, checked with the
  // answer) and the cursor, which has gone on to the next place.
  ScreenShot want = before;
  const ScreenShot now = s.shot();
  const std::size_t ones_cell = static_cast<std::size_t>((card.t + 3) * 80 + card.l + 5);
  want.cells[ones_cell].ch = static_cast<char32_t>(ones);
  want.cells[ones_cell].fg = now.cells[ones_cell].fg;
  want.cursor = now.cursor;
  expect_shows(s, want, 0, 0);
  Tally tally;
  tally.left = 5;
  ASSERT_NO_FATAL_FAILURE(answer_card(s, card, Answer::right, choice.bonus + 1, tally, true));

  s.term().kill(SIGTERM);
  const int status = s.finish();
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
  expect_terminal_restored(s, before_modes);
}

TEST_P(Resize, WhileACardGrowsTheGameWaitsForTheTerminalToGrow) {
  test::TempDir dir;
  Session s(GetParam());
  const termios before_modes = s.term().modes();
  s.start();
  ASSERT_NO_FATAL_FAILURE(open_game(s));
  const SetupChoice choice;
  ASSERT_NO_FATAL_FAILURE(run_setup_panel(s, choice));
  // The first scoreboard comes with the card's first growth step.
  ASSERT_TRUE(s.wait([&] { return s.text(9, 25, 10) == "Left to Go" && !s.cursor_shown(); }))
      << "the first card growing" << s.dump();
  ASSERT_NO_FATAL_FAILURE(shrink(s, 70, 20));
  // Held: nothing more is drawn however long the growth would take.
  const std::uint64_t written = s.term().bytes_out();
  s.term().pump(1000);
  EXPECT_EQ(s.term().bytes_out(), written) << "the game went on while held" << s.dump();
  EXPECT_TRUE(shows_notice(s, 70, 20));
  s.term().resize(80, 25);
  // The card grows on and waits for its answer; the game goes on.
  Card card;
  ASSERT_NO_FATAL_FAILURE(find_card(s, card));
  Tally tally;
  tally.left = 5;
  ASSERT_NO_FATAL_FAILURE(answer_card(s, card, Answer::right, choice.bonus + 1, tally));

  s.keys(kCtrlC);
  const int status = s.finish();
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGINT);
  expect_terminal_restored(s, before_modes);
}

TEST_P(Resize, AtTheNameEntryTheNameGoesOnWhereItWasAndIsStored) {
  test::TempDir dir;
  Session s(GetParam());
  const termios before_modes = s.term().modes();
  s.start();
  ASSERT_NO_FATAL_FAILURE(open_game(s));
  Tally tally;
  ASSERT_NO_FATAL_FAILURE(play_five_card_game(s, SetupChoice{}, tally));
  ASSERT_NO_FATAL_FAILURE(reach_name_entry(s, 0));
  s.keys("BO");
  ASSERT_TRUE(s.settle([&] { return s.at(35, 22, "BO") && s.cursor_col() == 37; }, kDrawnMs)) << s.dump();
  const ScreenShot before = s.shot();
  ASSERT_NO_FATAL_FAILURE(shrink(s, 79, 24));
  s.term().resize(80, 25);
  ASSERT_TRUE(s.settle([&] { return !s.shows("Please make this window larger:"); }, kDrawnMs)) << s.dump();
  expect_shows(s, before, 0, 0);
  EXPECT_EQ(s.term().cursor().shape, 1) << "the block cursor of the name field again";
  s.keys("B");
  s.keys(kEnter);
  ASSERT_TRUE(s.wait([&] { return s.at(33, 21, "CONGRATULATIONS!") && s.text(38, 6, 3) == "BOB"; })) << s.dump();
  ASSERT_TRUE(s.settle([&] { return s.bg(5, 3) == 2 && s.bg(76, 23) == 2; })) << "the FAME letters" << s.dump();
  s.keys(kEnter);
  ASSERT_NO_FATAL_FAILURE(choose_on_end_of_game(s, 3));
  ASSERT_NO_FATAL_FAILURE(pass_closing(s));
  const int status = s.finish();
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  expect_terminal_restored(s, before_modes);
  const std::vector<unsigned char> fame = file_bytes("hallfame.a99");
  ASSERT_EQ(fame.size(), 270u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&fame[60])), "BOB");
  EXPECT_EQ(le16(fame, 0), tally.score);
}

INSTANTIATE_TEST_SUITE_P(Executables, Resize, ::testing::Values(Binary::shirewise, Binary::shirewise_evt),
                         [](const auto& param_info) { return std::string(binary_name(param_info.param)); });

}  // namespace
}  // namespace e2e
