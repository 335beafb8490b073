// SPDX-License-Identifier: GPL-3.0-or-later
// Each game the page suggests, checked against the game's own dealer: a
// whole game of 20 cards played with the suggested settings (operation,
// range, lock) through the real set-up panel, dealing and answer entry, in
// the headless host. The cards must hold the lock, and a game that drills a
// carry or a borrow must ask that step's cells on most of its cards. The
// same game checks the slow rule's count of cells against the cells the
// entry really asked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "game/game.h"
#include "practice/advice.h"
#include "practice/figures.h"
#include "practice/log_file.h"
#include "practice/log_reader.h"
#include "state/lock_bounds.h"
#include "tests/game/player.h"
#include "tests/practice/log_text.h"
#include "tests/support/fixture.h"

namespace {

using test::CardCell;
using test::Player;

// A game to play: what the page said to play.
struct Suggested {
  Operation op;
  int range, lock;  // lock -1: none
};

class SuggestedGameTest : public test::ProgramTest {
 protected:
  // Plays 20 cards with the settings, typing every answer right; returns the cards as the player saw them.
  std::vector<Player::Card> play(const Suggested& s) {
    new_run();
    host.set_wall_base(1800000000);
    test::WatchingHost watch(host);
    Player player(g, watch);
    test::SetupChoice choice;
    choice.op = s.op == Operation::add ? 0 : 1;
    choice.range = s.range == 10 ? 0 : s.range == 20 ? 1 : 2;
    choice.problems = 3;  // 20 problems
    if (s.lock >= 0) choice.lock = s.lock - lock_start(s.range);
    test::script_setup(host, choice);
    const test::RunResult result = test::run([&] { play_games(g); });
    EXPECT_EQ(result.end, test::RunResult::End::navigated);
    return player.cards;
  }

  // The advice of a log written by the test.
  static practice::Advice advice_of(const LogText& log) {
    const practice::PracticeLog read = practice::read_practice_log(log.text);
    return practice::work_out(read).advice;
  }
};

bool asks(const Player::Card& c, CardCell cell) {
  return std::find(c.places.begin(), c.places.end(), cell) != c.places.end();
}

TEST_F(SuggestedGameTest, AGameSuggestedForAStepAsksThatStepsCellsOnMostOfItsCards) {
  struct Case {
    const char* what;
    std::function<void(LogText&)> play;
    practice::Mistake step;
    int at_least;  // of the 20 cards, asking the step's cells (worked out: carry 18 of 20 or 81 of 90, borrow 36 of 51
                   // or more)
  };
  const char* day = "2027-03-01";
  const Case cases[] = {
      {"a carry forgotten in 0-19",
       [&](LogText& log) {
         log.add(day, '+', "0-19", 17, 5, 12).add(day, '+', "0-19", 18, 6, 14);
         log.right(day, '+', "0-19", 12, 3, 8);
       },
       practice::Mistake::carry_forgotten, 12},
      {"a carry forgotten in 10-99",
       [&](LogText& log) {
         log.add(day, '+', "10-99", 47, 38, 75).add(day, '+', "10-99", 36, 29, 55);
         log.right(day, '+', "10-99", 12, 31, 8);
       },
       practice::Mistake::carry_forgotten, 12},
      {"a borrow forgotten in 10-99, the last on a card in the teens (lock 50, not 10: no borrow cells)",
       [&](LogText& log) {
         log.add(day, '-', "10-99", 52, 17, 45).add(day, '-', "10-99", 13, 8, 15, 3.0, 13);
         log.right(day, '-', "10-99", 68, 25, 8);
       },
       practice::Mistake::borrow_forgotten, 10},
      {"the smaller ones digit taken from the larger in 10-99",
       [&](LogText& log) {
         log.add(day, '-', "10-99", 53, 17, 44).add(day, '-', "10-99", 71, 35, 44);
         log.right(day, '-', "10-99", 68, 25, 8);
       },
       practice::Mistake::smaller_from_larger, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogText log;
    c.play(log);
    const practice::Advice advice = advice_of(log);
    ASSERT_EQ(advice.steps.size(), 1u);
    const practice::StepItem& step = advice.steps[0];
    EXPECT_EQ(step.mistake, c.step);
    ASSERT_TRUE(lock_settable(step.op, step.range, step.lock)) << step.lock;
    const std::vector<Player::Card> cards = play({step.op, step.range, step.lock});
    ASSERT_EQ(cards.size(), 20u);
    int asked = 0;
    for (const Player::Card& card : cards) {
      EXPECT_EQ(card.upper, step.lock) << "the lock holds the upper number";
      const bool cell = step.op == Operation::add ? asks(card, {6, 1}) : asks(card, {5, 1}) && asks(card, {8, 1});
      EXPECT_TRUE(!cell || ones_regroup(step.op, card.upper, card.lower)) << "a cell asked only where the step is";
      asked += cell ? 1 : 0;
    }
    EXPECT_GE(asked, c.at_least) << "cards asking the step's cells, of 20";
  }
}

TEST_F(SuggestedGameTest, AGameSuggestedForAFactOrASharedNumberDealsItsNumberOnTop) {
  LogText log;
  const char* day = "2027-03-01";
  // 9 + 6 slow (4.0 s, 3.5 s allowed) five times: drilled in 0-9 with lock 9. 15 - 8 wrong twice in 0-19:
  // lock 15. Single slips 6 + 7, 0 + 7, 7 + 2: the 7, lock 7.
  log.right(day, '+', "0-9", 9, 6, 5, 4.0);
  log.add(day, '-', "0-19", 15, 8, 6).add(day, '-', "0-19", 15, 8, 8).add(day, '-', "0-19", 15, 8, 9);
  log.add(day, '+', "0-9", 6, 7, 12).add(day, '+', "0-9", 0, 7, 8).add(day, '+', "0-9", 7, 2, 8);
  const practice::Advice advice = advice_of(log);
  std::vector<Suggested> games;
  for (const practice::PracticeItem& item : advice.facts) games.push_back({item.op, item.range, item.lock});
  ASSERT_EQ(games.size(), 2u);
  EXPECT_EQ(games[0].lock, 15);
  EXPECT_EQ(games[1].lock, 9);
  ASSERT_EQ(advice.shared.number, 7);
  games.push_back({advice.shared.op, advice.shared.range, advice.shared.lock});
  for (const Suggested& s : games) {
    SCOPED_TRACE(std::to_string(s.lock));
    const std::vector<Player::Card> cards = play(s);
    ASSERT_EQ(cards.size(), 20u);
    for (const Player::Card& card : cards) EXPECT_EQ(card.upper, s.lock);
  }
}

TEST_F(SuggestedGameTest, TheSlowRuleCountsTheCellsTheGameAsksOfEveryCard) {
  // Unlocked games of every operation and range: the log the game writes, read back, against the cells asked.
  for (const Suggested s : {Suggested{Operation::add, 10, -1}, Suggested{Operation::add, 20, -1},
                            Suggested{Operation::add, 100, -1}, Suggested{Operation::subtract, 10, -1},
                            Suggested{Operation::subtract, 20, -1}, Suggested{Operation::subtract, 100, -1},
                            Suggested{Operation::add, 20, 7}, Suggested{Operation::subtract, 100, 50}}) {
    SCOPED_TRACE(std::string(name_of(s.op)) + " " + std::to_string(s.range) + " lock " + std::to_string(s.lock));
    std::remove(practice::kLogName);
    const std::vector<Player::Card> cards = play(s);
    practice::PracticeLog log;
    ASSERT_EQ(practice::read_log_file(practice::kLogName, &log), practice::LogFile::read);
    ASSERT_EQ(log.cards.size(), cards.size());
    for (std::size_t k = 0; k < cards.size(); ++k) {
      EXPECT_EQ(log.cards[k].upper, cards[k].upper);
      EXPECT_EQ(practice::cells_typed(log.cards[k]), static_cast<int>(cards[k].places.size()))
          << cards[k].upper << cards[k].sign << cards[k].lower << " asked " << test::to_string(cards[k].places);
    }
  }
}

}  // namespace
