// SPDX-License-Identifier: GPL-3.0-or-later
// Whole Weak Ones games through the set-up panel with a practice log in the
// folder: the facts the log shows weak dealt often and never twice running,
// the cards, scoreboard and final score of any game of the operation and
// range, the log's lines telling how each card was chosen, and the next
// ordinary game as ever.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/game.h"
#include "platform/conio.h"
#include "practice/log_reader.h"
#include "state/record.h"
#include "tests/game/player.h"
#include "tests/practice/log_text.h"
#include "tests/support/fixture.h"

using test::Play;
using test::Player;
using test::RunResult;
using test::SetupChoice;

namespace {

// 1800000000 is 2027-01-15: the log's games a few days before.
constexpr std::int64_t kWall = 1800000000;

// The lines of a text, without their line ends.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
    at = end + 1;
  }
  return out;
}

std::string file_text(const char* name) {
  const auto bytes = test::read_file(name);
  return {bytes.begin(), bytes.end()};
}

class WeakOnesGameTest : public test::ProgramTest {
 protected:
  struct Game {
    RunResult result;
    std::vector<Player::Card> cards;
    std::string final_board;
  };

  // Plays one game from the set-up panel, the lock question answered by
  // `lock_downs` Down presses; `wrong` says which cards are answered wrong.
  Game play(const SetupChoice& choice, int lock_downs, const std::function<bool(const Player::Card&)>& wrong,
            std::int64_t wall = kWall) {
    new_run();
    host.set_wall_base(wall);
    test::WatchingHost watch(host);
    Player player(g, watch);
    player.on_card = [&](Player::Card& c) { c.play = wrong(c) ? Play::wrong : Play::right; };
    auto menu = [&](int downs) {
      for (int i = 0; i < downs; ++i) host.key(kw::down);
      host.key(kw::enter);
    };
    menu(choice.op);
    menu(choice.range);
    menu(choice.problems);
    menu(choice.bonus);
    menu(lock_downs);
    menu(choice.tablecloth);
    host.key(kw::enter);
    Game game;
    game.result = test::run([&] { play_games(g); });
    game.cards = player.cards;
    game.final_board = player.final_board;
    return game;
  }
};

TEST_F(WeakOnesGameTest, AFactAlwaysMissedIsDealtOftenNeverTwiceRunningAndTheLogSaysHowEachCardWasChosen) {
  // 7 + 8 wrong five times, eleven other facts right and quick.
  LogText log;
  for (int i = 0; i < 5; ++i) log.add("2027-01-10", '+', "0-9", 7, 8, 14, 2.0);
  for (int i = 0; i < 11; ++i) log.right("2027-01-12", '+', "0-9", i % 6, 2 + i % 4, 1, 2.0);
  test::write_file("practice.csv", {log.text.begin(), log.text.end()});
  const int kLogLines = 1 + 16;

  const Game game =
      play({0, 0, 3, 2, 0, std::nullopt}, 2, [](const Player::Card& c) { return c.upper == 7 && c.lower == 8; });
  ASSERT_EQ(game.result.end, RunResult::End::navigated);
  EXPECT_EQ(game.result.navigated_to, Screen::end_of_game);
  EXPECT_EQ(g.settings.weak_ones, 1);
  EXPECT_EQ(g.settings.lock_on, 0);
  ASSERT_EQ(game.cards.size(), 20u);

  // Every card a card of addition 0-9; 7 + 8 often, never on two cards in a row.
  int seven_eight = 0, wrong = 0, bonus_total = 0, bonus_points = 3;
  for (std::size_t i = 0; i < game.cards.size(); ++i) {
    const Player::Card& c = game.cards[i];
    EXPECT_EQ(c.sign, '+');
    EXPECT_GE(c.upper, 0);
    EXPECT_LE(c.upper, 9);
    EXPECT_GE(c.lower, 0);
    EXPECT_LE(c.lower, 9);
    const bool is_78 = c.upper == 7 && c.lower == 8;
    seven_eight += is_78 ? 1 : 0;
    if (i > 0) {
      EXPECT_FALSE(is_78 && game.cards[i - 1].upper == 7 && game.cards[i - 1].lower == 8) << "card " << i;
      EXPECT_NE(c.color, game.cards[i - 1].color) << "two cards in a row share a colour";
    }
    // The score as in any game: 5 a card, the bonus on cards of the bonus colour (cyan).
    EXPECT_EQ(c.score, 5 * (c.right - c.wrong) + c.bonus_total);
    EXPECT_EQ(c.bonus_points, bonus_points);
    EXPECT_EQ(c.bonus_total, bonus_total);
    EXPECT_EQ(c.bonus, c.color == 3);
    if (c.bonus) {
      bonus_total += is_78 ? -bonus_points : bonus_points;
      bonus_points += 3;
    }
    wrong += is_78 ? 1 : 0;
  }
  EXPECT_GE(seven_eight, 5);
  EXPECT_EQ(g.score.wrong_answers, wrong);
  EXPECT_EQ(g.score.right_answers, 20 - wrong);
  EXPECT_EQ(game.final_board.substr(0, 19), " Your Final Score: ");
  EXPECT_EQ(g.score.points, 5 * (20 - 2 * wrong) + bonus_total);

  // The log: the lines it held, then one a card with how it was chosen.
  const std::vector<std::string> lines = lines_of(file_text("practice.csv"));
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kLogLines + 20));
  std::map<std::string, int> chosen;
  for (std::size_t i = 0; i < 20; ++i) {
    const std::string& line = lines[static_cast<std::size_t>(kLogLines) + i];
    const std::string word = line.substr(line.rfind(',') + 1);
    ++chosen[word];
    const Player::Card& c = game.cards[i];
    if (c.upper == 7 && c.lower == 8) {
      EXPECT_EQ(word, "weak") << line;
    }
    EXPECT_EQ(std::count(line.begin(), line.end(), ','), 15) << line;
  }
  EXPECT_EQ(chosen["weak"], seven_eight);
  EXPECT_EQ(chosen["weak"] + chosen["new"] + chosen["review"] + chosen["rest"], 20);
  EXPECT_GE(chosen["new"], 1);
  // Read back, with the old lines (an ordinary game's, no such column).
  const practice::PracticeLog read = practice::read_practice_log(file_text("practice.csv"));
  EXPECT_EQ(read.unreadable, 0);
  ASSERT_EQ(read.cards.size(), 36u);
  for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(read.cards[i].chosen, Chosen::ordinary);
  int weak_read = 0;
  for (std::size_t i = 16; i < 36; ++i) {
    EXPECT_NE(read.cards[i].chosen, Chosen::ordinary);
    weak_read += read.cards[i].chosen == Chosen::weak ? 1 : 0;
  }
  EXPECT_EQ(weak_read, seven_eight);

  // The next game, "No, Thanks": an ordinary game again, its lines without the column.
  const Game next = play(
      {0, 0, 0, 2, 0, std::nullopt}, 0, [](const Player::Card&) { return false; }, kWall + 600);
  ASSERT_EQ(next.cards.size(), 5u);
  EXPECT_EQ(g.settings.weak_ones, 0);
  const std::vector<std::string> after = lines_of(file_text("practice.csv"));
  ASSERT_EQ(after.size(), lines.size() + 5);
  for (std::size_t i = lines.size(); i < after.size(); ++i)
    EXPECT_EQ(std::count(after[i].begin(), after[i].end(), ','), 14) << after[i];
}

TEST_F(WeakOnesGameTest, TheDeckKeepsTheRangesBoundsAndItsCardsNeedWhatTheyDrill) {
  struct Case {
    const char* why;
    SetupChoice choice;
    char op;
    const char* range;
    int upper, lower, typed;  // a card of the log, answered so three times
    int upper_lo, upper_hi, lower_lo, lower_hi;
    const char* kind;                                    // what the deck deals for it ("weak", "step")
    std::function<bool(const Player::Card&)> drills_it;  // what a card of that kind must be
  } cases[] = {
      {"addition 0-19: 17 + 8 weak",
       {0, 1, 1, 0, 0, std::nullopt},
       '+',
       "0-19",
       17,
       8,
       24,
       10,
       19,
       0,
       19,
       "weak",
       [](const Player::Card& c) { return c.upper == 17 && c.lower == 8; }},
      {"subtraction 0-19: 15 - 7 weak",
       {1, 1, 1, 0, 0, std::nullopt},
       '-',
       "0-19",
       15,
       7,
       9,
       10,
       19,
       0,
       19,
       "weak",
       [](const Player::Card& c) { return c.upper == 15 && c.lower == 7; }},
      {"addition 10-99: the ones 7 + 8 wrong",
       {0, 2, 1, 0, 0, std::nullopt},
       '+',
       "10-99",
       47,
       38,
       84,
       10,
       99,
       10,
       99,
       "weak",
       [](const Player::Card& c) { return c.upper % 10 == 7 && c.lower % 10 == 8; }},
      {"addition 10-99: the carry forgotten",
       {0, 2, 1, 0, 0, std::nullopt},
       '+',
       "10-99",
       47,
       38,
       75,
       10,
       99,
       10,
       99,
       "step",
       [](const Player::Card& c) { return c.upper % 10 + c.lower % 10 >= 10; }},
      {"subtraction 10-99: the borrow forgotten",
       {1, 2, 1, 0, 0, std::nullopt},
       '-',
       "10-99",
       52,
       17,
       45,
       10,
       99,
       10,
       99,
       "step",
       [](const Player::Card& c) { return c.upper % 10 < c.lower % 10 && c.upper / 10 > c.lower / 10; }},
      {"addition 0-19: the carry forgotten",
       {0, 1, 1, 0, 0, std::nullopt},
       '+',
       "0-19",
       17,
       8,
       15,
       10,
       19,
       0,
       19,
       "step",
       [](const Player::Card& c) { return c.upper % 10 + c.lower % 10 >= 10; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    new_run();
    std::remove("practice.csv");
    LogText log;
    for (int i = 0; i < 10; ++i) log.right("2027-01-10", c.op, c.range, c.upper, c.lower - 1 - i % 4, 1, 3.0);
    for (int i = 0; i < 3; ++i) log.add("2027-01-12", c.op, c.range, c.upper, c.lower, c.typed, 4.0);
    test::write_file("practice.csv", {log.text.begin(), log.text.end()});
    const std::size_t log_lines = lines_of(log.text).size();
    const Game game = play(c.choice, 2, [](const Player::Card&) { return false; });
    ASSERT_EQ(game.result.end, RunResult::End::navigated);
    EXPECT_EQ(g.settings.weak_ones, 1);
    ASSERT_EQ(game.cards.size(), 10u);
    const std::vector<std::string> lines = lines_of(file_text("practice.csv"));
    ASSERT_EQ(lines.size(), log_lines + 10);
    int of_kind = 0;
    for (std::size_t i = 0; i < game.cards.size(); ++i) {
      const Player::Card& card = game.cards[i];
      EXPECT_GE(card.upper, c.upper_lo);
      EXPECT_LE(card.upper, c.upper_hi);
      EXPECT_GE(card.lower, c.lower_lo);
      EXPECT_LE(card.lower, c.lower_hi);
      if (c.op == '-') {
        EXPECT_GE(card.upper, card.lower);
      }
      const std::string& line = lines[log_lines + i];
      if (line.substr(line.rfind(',') + 1) != c.kind) continue;
      ++of_kind;
      EXPECT_TRUE(c.drills_it(card)) << card.upper << c.op << card.lower << ": " << line;
    }
    EXPECT_GE(of_kind, 2) << "the deck dealt too few " << c.kind << " cards";
  }
}

}  // namespace
