// SPDX-License-Identifier: GPL-3.0-or-later
// The practice log of a game cut short in a real terminal: two cards judged,
// the third on the table, then Ctrl+C or the window closed (SIGHUP). The
// executables end with the signal's status and the log keeps the two cards,
// whole, with the numbers the cards showed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/journey.h"
#include "tests/support/fixture.h"

namespace e2e {
namespace {

std::vector<std::vector<std::string>> csv_lines(const std::vector<unsigned char>& bytes) {
  std::vector<std::vector<std::string>> out;
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> fields;
    std::istringstream f(line);
    for (std::string field; std::getline(f, field, ',');) fields.push_back(field);
    out.push_back(fields);
  }
  return out;
}

struct CutCase {
  const char* name;
  Binary binary;
  bool typed;  // Ctrl+C typed, else the signal sent
  int signo;
};

class PracticeLogCut : public ::testing::TestWithParam<CutCase> {};

TEST_P(PracticeLogCut, AGameCutShortKeepsEveryCardItJudged) {
  const CutCase& c = GetParam();
  test::TempDir dir;
  Session s(c.binary);
  s.start();
  ASSERT_NO_FATAL_FAILURE(open_game(s));
  const SetupChoice choice;
  ASSERT_NO_FATAL_FAILURE(run_setup_panel(s, choice));
  Tally tally;
  tally.left = 5;
  Card cards[3];
  ASSERT_NO_FATAL_FAILURE(find_card(s, cards[0]));
  ASSERT_NO_FATAL_FAILURE(answer_card(s, cards[0], Answer::right, choice.bonus + 1, tally));
  ASSERT_NO_FATAL_FAILURE(find_card(s, cards[1]));
  ASSERT_NO_FATAL_FAILURE(answer_card(s, cards[1], Answer::wrong, choice.bonus + 1, tally));
  ASSERT_NO_FATAL_FAILURE(find_card(s, cards[2]));
  if (c.typed) {
    s.keys(kCtrlC);
  } else {
    s.term().kill(c.signo);
  }
  const int status = s.finish();
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 128 + c.signo);

  const auto lines = csv_lines(file_bytes("practice.csv"));
  ASSERT_EQ(lines.size(), 3u) << "the header and the two cards judged";
  EXPECT_EQ(lines[0].front(), "started");
  for (int i = 0; i < 2; ++i) {
    const auto& f = lines[static_cast<std::size_t>(i) + 1];
    ASSERT_GE(f.size(), 14u) << "card " << i + 1;
    EXPECT_EQ(f[0], lines[1][0]) << "one game";
    EXPECT_EQ(f[1], std::to_string(i + 1));
    EXPECT_EQ(f[2], "+");
    EXPECT_EQ(f[3], "10-99");
    EXPECT_EQ(f[5], std::to_string(cards[i].first));
    EXPECT_EQ(f[6], std::to_string(cards[i].second));
    EXPECT_EQ(f[7], std::to_string(cards[i].total()));
    EXPECT_EQ(f[9], i == 0 ? "1" : "0");
  }
}

// Each executable once, each way of cutting the game once (a game takes some
// ten seconds in a real terminal).
INSTANTIATE_TEST_SUITE_P(Cuts, PracticeLogCut,
                         ::testing::Values(CutCase{"shirewise_CtrlC", Binary::shirewise, true, SIGINT},
                                           CutCase{"shirewise_evt_WindowClosed", Binary::shirewise_evt, false, SIGHUP}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace e2e
