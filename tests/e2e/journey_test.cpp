// SPDX-License-Identifier: GPL-3.0-or-later
// A child's whole way through each executable in a real terminal: notice,
// title, main menu, set-up panel, a game of five problems read from the
// screen, final score, honor roll, end-of-game menu, closing screen, exit 0;
// then the records on disk and the terminal as it was before.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>

#include "tests/e2e/journey.h"
#include "tests/support/fixture.h"

namespace e2e {
namespace {

class Journey : public ::testing::TestWithParam<Binary> {};

TEST_P(Journey, FromTheNoticeToTheClosingScreenWithAGameOfFive) {
  test::TempDir dir;
  Session s(GetParam());
  const termios before = s.term().modes();
  s.start();
  ASSERT_NO_FATAL_FAILURE(open_game(s));
  Tally tally;
  ASSERT_NO_FATAL_FAILURE(play_five_card_game(s, SetupChoice{}, tally));
  ASSERT_NO_FATAL_FAILURE(run_honor_roll(s, tally, 0, "ALICE"));
  ASSERT_NO_FATAL_FAILURE(choose_on_end_of_game(s, 3));
  ASSERT_NO_FATAL_FAILURE(pass_closing(s));
  const int status = s.finish();
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  expect_terminal_restored(s, before);

  // The hall of fame of addition 10-99: the game on the first place, nine fresh places.
  const std::vector<unsigned char> fame = file_bytes("hallfame.a99");
  ASSERT_EQ(fame.size(), 270u);
  EXPECT_EQ(le16(fame, 0), tally.score);
  EXPECT_EQ(le16(fame, 20), 4) << "right answers";
  EXPECT_EQ(le16(fame, 40), 5) << "problems";
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&fame[60])), "ALICE");
  for (int place = 1; place < 10; ++place) {
    EXPECT_EQ(le16(fame, 2 * place), 0);
    EXPECT_EQ(le16(fame, 20 + 2 * place), 0);
    EXPECT_EQ(le16(fame, 40 + 2 * place), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&fame[60 + 21 * place])), "  ");
  }
  EXPECT_EQ(file_bytes("setup.dat"), std::vector<unsigned char>{1});
  // The practice log holds its header and the five cards; no other file was made.
  const std::vector<unsigned char> log = file_bytes("practice.csv");
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 6);
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++files;
  EXPECT_EQ(files, 3);
}

INSTANTIATE_TEST_SUITE_P(Executables, Journey, ::testing::Values(Binary::shirewise, Binary::shirewise_evt),
                         [](const auto& param_info) { return std::string(binary_name(param_info.param)); });

}  // namespace
}  // namespace e2e
