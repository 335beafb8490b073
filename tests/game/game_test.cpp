// SPDX-License-Identifier: GPL-3.0-or-later
// Whole practice games played through the set-up panel, every card answered
// from what it shows: the record and the scoreboard after every card, the
// bonus, the card colours and places, the final score.
#include "game/game.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "platform/conio.h"
#include "screens/screens.h"
#include "state/record.h"
#include "tests/game/player.h"
#include "tests/support/fixture.h"

using namespace con;
using test::Play;
using test::Player;
using test::RunResult;
using test::SetupChoice;

namespace {

// A text padded with blanks to a width.
std::string pad(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

std::string fmt(const char* format, int value) {
  char out[64];
  std::snprintf(out, sizeof out, format, value);
  return out;
}

// What the scoreboard row shows after a card.
std::string board_after(int left, int right, int wrong, int score, const std::string& bonus_message) {
  std::string score_panel = pad(fmt("   Score: %2d", score), 31);
  if (!bonus_message.empty()) score_panel.replace(15, bonus_message.size(), bonus_message);
  return pad(fmt("     %2d  Left to Go", left), 23) + " " +
         pad(fmt("  Right: %2d", right) + fmt("  Wrong: %2d", wrong), 24) + " " + score_panel;
}

// The running totals a game must show, worked out from the plays and colours alone.
struct Model {
  int right = 0, wrong = 0, score = 0, bonus_points = 3, bonus_total = 0;
  std::string bonus_message;
  void add(bool was_right, bool bonus) {
    bonus_message.clear();
    if (was_right) {
      ++right;
      score += 5;
    } else {
      ++wrong;
      score -= 5;
    }
    if (bonus) {
      bonus_message = was_right ? fmt("BONUS! of %d", bonus_points) : fmt("OW! Lost %d", bonus_points);
      score += was_right ? bonus_points : -bonus_points;
      bonus_total += was_right ? bonus_points : -bonus_points;
      bonus_points += 3;
    }
  }
};

// Whether the player's typing of a card gave the right answer.
bool typed_right(const Player::Card& c) {
  if (c.play == Play::right) return true;
  if (c.play == Play::wrong) return false;
  return c.places.size() > 1;  // a one-place answer is complete with the wrong first digit
}

class GameTest : public test::ProgramTest {
 protected:
  struct Game {
    RunResult result;
    std::vector<Player::Card> cards;
    GameRecord end;
    std::string final_board;
    std::string screen_after;
  };

  // Plays one game from the set-up panel to the end-of-game screen.
  Game play(const SetupChoice& choice, const std::vector<Play>& plan, std::int64_t wall_seconds) {
    new_run();
    host.set_wall_base(wall_seconds);
    test::WatchingHost watch(host);
    Player player(g, watch);
    player.plan = plan;
    test::script_setup(host, choice);
    Game game;
    game.result = test::run([&] { play_games(g); });
    game.cards = player.cards;
    game.end = g;
    game.final_board = player.final_board;
    game.screen_after = host::screen_utf8();
    return game;
  }

  // Checks the record and the scoreboard at every card and at the end against the model.
  void check_game(const Game& game, int problems) {
    ASSERT_EQ(game.result.end, RunResult::End::navigated);
    EXPECT_EQ(game.result.navigated_to, Screen::end_of_game);
    ASSERT_EQ(static_cast<int>(game.cards.size()), problems);
    Model m;
    for (std::size_t k = 0; k < game.cards.size(); ++k) {
      const auto& c = game.cards[k];
      SCOPED_TRACE("card " + std::to_string(k));
      EXPECT_EQ(c.right, m.right);
      EXPECT_EQ(c.wrong, m.wrong);
      EXPECT_EQ(c.score, m.score);
      EXPECT_EQ(c.bonus_total, m.bonus_total);
      EXPECT_EQ(c.bonus_points, m.bonus_points);
      EXPECT_EQ(c.score, 5 * (c.right - c.wrong) + c.bonus_total);
      if (k == 0) {
        EXPECT_EQ(c.board, pad(fmt("     %d  Left to Go", problems), 23) + " " + pad("   You Can DO It !!", 24) + " " +
                               pad("   Score:  0", 31));
      } else {
        EXPECT_EQ(c.board, board_after(problems - static_cast<int>(k), m.right, m.wrong, m.score, m.bonus_message));
        EXPECT_NE(c.color, game.cards[k - 1].color) << "two cards in a row share a colour";
      }
      EXPECT_GE(c.color, 1);
      EXPECT_LE(c.color, 7);
      for (int p = 0; p < 4; ++p) {
        EXPECT_GE(c.l[p], 1);
        EXPECT_LE(c.l[p] + 11, 80);
        EXPECT_GE(c.t[p], 1);
        EXPECT_LE(c.t[p] + 8, 23) << "a card place reaches the scoreboard";
      }
      if (k + 1 < game.cards.size() && game.cards[k + 1].right - c.right != (typed_right(c) ? 1 : 0))
        ADD_FAILURE() << c.upper << c.sign << c.lower << "=" << c.answer << " places " << test::to_string(c.places);
      m.add(typed_right(c), c.bonus);
    }
    EXPECT_EQ(game.end.score.right_answers, m.right);
    EXPECT_EQ(game.end.score.wrong_answers, m.wrong);
    EXPECT_EQ(game.end.score.points, m.score);
    EXPECT_EQ(game.end.score.bonus_total, m.bonus_total);
    EXPECT_EQ(game.end.score.problems_left, 0);
    EXPECT_EQ(game.final_board.substr(0, 23), pad(fmt(" Your Final Score: %d", m.score), 23));
    EXPECT_EQ(game.final_board.substr(24, 24), pad(fmt("  Right: %2d", m.right) + fmt("  Wrong: %2d", m.wrong), 24));
    EXPECT_EQ(game.final_board.substr(49, 31), pad(fmt("  including %d BONUS Points", m.bonus_total), 31));
    // The final score leaves a cleared black screen.
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(host::row_text(row), std::string(80, ' '));
    for (int col = 1; col <= 80; ++col) EXPECT_EQ(host::attr_at(col, 13) & 0x70, 0);
  }
};

TEST_F(GameTest, TwentyProblemsRightWrongAndCorrectedKeepTheScore) {
  const std::vector<Play> plan = {Play::right, Play::wrong,     Play::corrected, Play::right, Play::right,
                                  Play::wrong, Play::corrected, Play::right,     Play::wrong, Play::right,
                                  Play::right, Play::corrected, Play::wrong,     Play::right, Play::right,
                                  Play::wrong, Play::right,     Play::corrected, Play::right, Play::wrong};
  // Addition and subtraction in every range, with several bonus colours and cloths.
  const SetupChoice choices[] = {
      {0, 2, 3, 0, 0, std::nullopt}, {1, 2, 3, 2, 1, std::nullopt}, {0, 1, 3, 4, 2, std::nullopt},
      {1, 1, 3, 6, 3, std::nullopt}, {0, 0, 3, 1, 4, std::nullopt}, {1, 0, 3, 5, 5, std::nullopt},
  };
  std::int64_t wall = 1800000000;
  for (const auto& choice : choices) {
    SCOPED_TRACE("op " + std::to_string(choice.op) + " range " + std::to_string(choice.range));
    const Game game = play(choice, plan, wall);
    wall += 7919;
    check_game(game, 20);
    EXPECT_EQ(game.end.settings.operation, choice.op == 0 ? Operation::add : Operation::subtract);
    EXPECT_EQ(game.end.settings.bonus_color, choice.bonus + 1);
    EXPECT_EQ(game.end.settings.tablecloth, choice.tablecloth);
  }
}

TEST_F(GameTest, FiveRightAnswersWithoutBonusScoreTwentyFive) {
  // Bonus colour gray; find games whose five cards miss it.
  int found = 0;
  for (std::int64_t wall = 1800000000; wall < 1800000000 + 40 * 1000 && found < 2; wall += 1000) {
    const Game game = play({0, 1, 0, 6, 0, std::nullopt}, {}, wall);
    check_game(game, 5);
    bool any_bonus = false;
    for (const auto& c : game.cards) any_bonus |= c.bonus;
    if (any_bonus) continue;
    ++found;
    EXPECT_EQ(game.end.score.points, 25);
    EXPECT_EQ(game.end.score.right_answers, 5);
    EXPECT_EQ(game.end.score.wrong_answers, 0);
    EXPECT_EQ(game.end.score.bonus_total, 0);
    // The final score went into the hall of fame of addition 0-19.
    const auto bytes = test::read_file("hallfame.a19");
    ASSERT_GE(bytes.size(), 20u);
    bool ranked = false;
    for (int place = 0; place < 10; ++place)
      ranked |= bytes[static_cast<std::size_t>(2 * place)] == 25 && bytes[static_cast<std::size_t>(2 * place + 1)] == 0;
    EXPECT_TRUE(ranked);
  }
  EXPECT_EQ(found, 2);
}

TEST_F(GameTest, BonusCardsAreWorthThreeSixNineInTurn) {
  // Games of 20 on alternating right and wrong, until the scoreboards have shown bonuses of 3, 6 and 9.
  std::vector<Play> plan;
  for (int i = 0; i < 20; ++i) plan.push_back(i % 2 == 0 ? Play::right : Play::wrong);
  auto shown = [](const std::set<std::string>& messages, int stake) {
    const std::string n = std::to_string(stake);
    return messages.count("BONUS! of " + n + " ") + messages.count("OW! Lost " + n + "  ") > 0;
  };
  std::set<std::string> messages;
  bool three = false;
  int games = 0;
  for (std::int64_t wall = 1800000000;
       games < 40 && !(three && shown(messages, 3) && shown(messages, 6) && shown(messages, 9));
       wall += 4099, ++games) {
    const Game game = play({0, 2, 3, 2, 0, std::nullopt}, plan, wall);
    check_game(game, 20);
    std::vector<int> stakes;
    for (const auto& c : game.cards)
      if (c.bonus) stakes.push_back(c.bonus_points);
    for (std::size_t i = 0; i < stakes.size(); ++i) EXPECT_EQ(stakes[i], 3 + 3 * static_cast<int>(i));
    for (const auto& c : game.cards) messages.insert(c.board.substr(64, 12));
    three = three || stakes.size() >= 3;
  }
  EXPECT_TRUE(three);
  for (int stake : {3, 6, 9}) EXPECT_TRUE(shown(messages, stake)) << "no scoreboard showed a bonus of " << stake;
}

TEST_F(GameTest, TwoWrongAnswersFirstGiveMinusTen) {
  // The first two cards of a game with a bonus colour the first cards miss.
  for (std::int64_t wall = 1800000000; wall < 1800000000 + 50 * 1000; wall += 1000) {
    const Game game = play({0, 0, 0, 6, 0, std::nullopt}, {Play::wrong, Play::wrong, Play::wrong}, wall);
    check_game(game, 5);
    if (game.cards[0].bonus || game.cards[1].bonus) continue;
    EXPECT_EQ(game.cards[2].score, -10);
    EXPECT_EQ(game.cards[2].board.substr(49, 13), "   Score: -10");
    return;
  }
  FAIL() << "no game found whose first two cards miss the bonus colour";
}

TEST_F(GameTest, ANewGameStartsAfreshAfterTheLastOne) {
  // Two games in a row: the second starts with bonus 3, colour 0 and no lock.
  std::vector<Play> plan(20, Play::right);
  SetupChoice locked{0, 1, 3, 0, 0, 3};  // a lock of 13 in 0-19
  Game first = play(locked, plan, 1800000000);
  check_game(first, 20);
  EXPECT_EQ(first.end.settings.lock_on, 1);
  for (const auto& c : first.cards) EXPECT_EQ(c.upper, 13);
  // The next set-up panel clears the lock; the next game deals from the range again.
  new_run();
  g = first.end;
  host.set_wall_base(1800050000);
  test::WatchingHost watch(host);
  Player player(g, watch);
  // The clock's seconds when the first card is dealt: its first growth step.
  std::int64_t deal_seconds = -1;
  auto answer = watch.on_wait;
  watch.on_wait = [&, answer](std::int64_t deadline, bool wake) {
    if (!wake && deal_seconds < 0) deal_seconds = host.wall_seconds();
    return answer(deadline, wake);
  };
  test::script_setup(host, {0, 1, 0, 0, 0, std::nullopt});
  EXPECT_EQ(test::run([&] { play_games(g); }).end, RunResult::End::navigated);
  ASSERT_EQ(player.cards.size(), 5u);
  EXPECT_EQ(g.settings.lock_on, 0);
  EXPECT_EQ(player.cards[0].bonus_points, 3);
  EXPECT_EQ(player.cards[0].score, 0);
  // The first card's colour is drawn afresh (both colours back at 0), after the
  // eight draws of the card places; blue becomes green on the first card with blue bonus cards.
  srnd(static_cast<std::uint32_t>(deal_seconds));
  for (int i = 0; i < 8; ++i) rnd();
  int color = 0;
  while (color == 0) color = (rnd() % 70) % 7 + 1;
  if (color == 1) color = 2;
  ASSERT_NE(color, first.end.card.color) << "pick another start time: the fault would not show";
  EXPECT_EQ(player.cards[0].color, color);
  std::set<int> uppers;
  for (const auto& c : player.cards) uppers.insert(c.upper);
  EXPECT_GT(uppers.size(), 1u);
}

TEST_F(GameTest, NumbersStayInTheirRanges) {
  struct Case {
    SetupChoice choice;
    int upper_lo, upper_hi, lower_lo, lower_hi;
  } cases[] = {
      {{0, 0, 3, 0, 0, std::nullopt}, 0, 9, 0, 9},     {{0, 1, 3, 0, 0, std::nullopt}, 10, 19, 0, 19},
      {{0, 2, 3, 0, 0, std::nullopt}, 10, 99, 10, 99}, {{1, 0, 3, 0, 0, std::nullopt}, 0, 9, 0, 9},
      {{1, 1, 3, 0, 0, std::nullopt}, 0, 19, 0, 19},   {{1, 2, 3, 0, 0, std::nullopt}, 10, 99, 10, 99},
      {{0, 2, 3, 0, 0, -40}, 10, 10, 10, 99},          {{1, 1, 3, 0, 0, -3}, 7, 7, 0, 7},
      {{1, 2, 3, 0, 0, -43}, 10, 10, 0, 10},           {{0, 1, 3, 0, 0, -7}, 3, 3, 0, 19},
  };
  std::int64_t wall = 1800000000;
  for (const auto& c : cases) {
    wall += 3001;
    const Game game = play(c.choice, {}, wall);
    check_game(game, 20);
    std::set<int> lowers;
    for (const auto& card : game.cards) {
      EXPECT_GE(card.upper, c.upper_lo);
      EXPECT_LE(card.upper, c.upper_hi);
      EXPECT_GE(card.lower, c.lower_lo);
      EXPECT_LE(card.lower, c.lower_hi);
      if (card.sign == '-') {
        EXPECT_GE(card.upper, card.lower);
      }
      lowers.insert(card.lower);
    }
    EXPECT_GT(lowers.size(), 3u) << "the lower number does not vary";
  }
}

}  // namespace
