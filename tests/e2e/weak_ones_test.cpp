// SPDX-License-Identifier: GPL-3.0-or-later
// A whole Weak Ones game in a real terminal: a practice
// log beside the program in which the ones 7 + 8 of 10-99 addition go wrong,
// the lock question's third entry chosen, five cards read from the screen and
// answered, the final score, the honor roll and the way out; the cards with
// the ones 7 and 8 among them, and the log's new lines telling how each
// card was chosen.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/journey.h"
#include "tests/practice/log_text.h"
#include "tests/support/fixture.h"

namespace e2e {
namespace {

class WeakOnesJourney : public ::testing::TestWithParam<Binary> {};

TEST_P(WeakOnesJourney, AWholeWeakOnesGameDealsTheWeakOnesAndLogsHowEachCardWasChosen) {
  test::TempDir dir;
  // 47 + 38 answered 84 four times (the ones 7 + 8 wrong), nine other cards right.
  LogText log;
  for (int i = 0; i < 9; ++i) log.right("2027-01-10", '+', "10-99", 21 + i, 12 + i % 3, 1, 4.0);
  for (int i = 0; i < 4; ++i) log.add("2027-01-11", '+', "10-99", 47, 38, 84, 5.0);
  test::write_file("practice.csv", {log.text.begin(), log.text.end()});

  Session s(GetParam());
  s.start();
  ASSERT_NO_FATAL_FAILURE(open_game(s));
  SetupChoice choice;  // addition 10-99, 5 problems, cyan
  choice.weak_ones = true;
  ASSERT_NO_FATAL_FAILURE(run_setup_panel(s, choice));
  Tally tally;
  tally.left = 5;
  int seven_eight = 0;
  std::vector<Card> cards;
  for (int i = 0; i < 5; ++i) {
    Card card;
    ASSERT_NO_FATAL_FAILURE(find_card(s, card));
    EXPECT_GE(card.first, 10);
    EXPECT_LE(card.first, 99);
    EXPECT_GE(card.second, 10);
    EXPECT_LE(card.second, 99);
    seven_eight += card.first % 10 == 7 && card.second % 10 == 8 ? 1 : 0;
    cards.push_back(card);
    ASSERT_NO_FATAL_FAILURE(answer_card(s, card, Answer::right, choice.bonus + 1, tally));
  }
  EXPECT_GE(seven_eight, 2) << "the weak ones came too seldom";
  ASSERT_NO_FATAL_FAILURE(pass_final_score(s, tally));
  ASSERT_NO_FATAL_FAILURE(run_honor_roll(s, tally, 0, "ANA"));
  ASSERT_NO_FATAL_FAILURE(choose_on_end_of_game(s, 3));
  ASSERT_NO_FATAL_FAILURE(pass_closing(s));
  const int status = s.finish();
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);

  // The log: its lines, then the game's five, each with the card's numbers and how it was chosen.
  const std::vector<unsigned char> bytes = file_bytes("practice.csv");
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line.substr(0, line.find('\r')));
  ASSERT_EQ(lines.size(), 14u + 5u);
  for (int i = 0; i < 5; ++i) {
    const std::string& line = lines[14 + static_cast<std::size_t>(i)];
    const std::string word = line.substr(line.rfind(',') + 1);
    const Card& c = cards[static_cast<std::size_t>(i)];
    EXPECT_NE(line.find(",+,10-99,," + std::to_string(c.first) + "," + std::to_string(c.second) + ","),
              std::string::npos)
        << line;
    if (c.first % 10 == 7 && c.second % 10 == 8) {
      EXPECT_EQ(word, "weak") << line;
    } else {
      EXPECT_TRUE(word == "new" || word == "review" || word == "rest" || word == "weak") << line;
    }
  }
}

// One executable: the deck is the same code in both, and a game takes half a
// minute in a real terminal.
INSTANTIATE_TEST_SUITE_P(Executables, WeakOnesJourney, ::testing::Values(Binary::shirewise),
                         [](const auto& param_info) { return std::string(binary_name(param_info.param)); });

}  // namespace
}  // namespace e2e
