// SPDX-License-Identifier: GPL-3.0-or-later
// The start value the deal mixes into the clock's seconds: two devices started
// in the same second deal different games, while one run deals exactly as a
// run of the clock alone would (the same draws in the same order, only the
// seed moved), and the value stays the same for the whole run.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "game/game.h"
#include "platform/conio.h"
#include "state/record.h"
#include "tests/game/player.h"
#include "tests/support/fixture.h"

using test::Player;
using test::RunResult;

namespace {

class StartMixTest : public test::ProgramTest {
 protected:
  // A whole game of ten of addition 0-19, started at wall-clock second
  // `wall` with start value `mix`: its cards, one line each.
  std::string whole_game(std::int64_t wall, std::uint32_t mix) {
    new_run();
    host.wait_until((host.now_us() / 1000000 + 1) * 1000000, false);  // each game starts on a whole second
    host.set_wall_base(wall - host.now_us() / 1000000);
    host.set_start_mix(mix);
    test::WatchingHost watch(host);
    Player player(g, watch);
    test::script_setup(host, {0, 1, 1, 2, 1, std::nullopt});
    const RunResult result = test::run([&] { play_games(g); });
    EXPECT_EQ(result.end, RunResult::End::navigated);
    std::string lines;
    for (const Player::Card& c : player.cards) {
      char line[120];
      std::snprintf(line, sizeof line, "colour %d at %d,%d shows %d %c %d\n", c.color, c.l[0], c.t[0], c.upper, c.sign,
                    c.lower);
      lines += line;
    }
    EXPECT_EQ(player.cards.size(), 10u);
    return lines;
  }

  // One later card of a game (no card before it) dealt at the start of the
  // wall-clock second `wall` with start value `mix`: its places, colour,
  // growth and numbers as one line.
  std::string one_card(std::uint32_t wall, std::uint32_t mix) {
    new_run();
    host.wait_until((host.now_us() / 1000000 + 1) * 1000000, false);  // the deal begins on a whole second
    host.set_wall_base(static_cast<std::int64_t>(wall) - host.now_us() / 1000000);
    host.set_start_mix(mix);
    g.settings.operation = Operation::add;
    g.settings.range = 100;
    g.settings.problem_count = 10;
    g.score.problems_left = 9;
    g.settings.bonus_color = 3;
    std::size_t steps = 0;  // the growth's pauses
    test::WatchingHost watch(host);
    watch.on_wait = [&](std::int64_t, bool wake_on_key) -> std::optional<std::uint16_t> {
      if (!wake_on_key) ++steps;
      return std::nullopt;
    };
    test::run([&] { deal_card(g); });
    EXPECT_EQ(host.wall_seconds(), static_cast<std::int64_t>(wall)) << "the card was dealt within its second";
    char line[200];
    std::snprintf(line, sizeof line, "at %d,%d flights %d,%d %d,%d %d,%d colour %d numbers %d %d grew in %zu steps",
                  g.card.left, g.card.top, g.card.flight[0].left, g.card.flight[0].top, g.card.flight[1].left,
                  g.card.flight[1].top, g.card.flight[2].left, g.card.flight[2].top, g.card.color, g.card.first,
                  g.card.second, steps);
    return line;
  }
};

// Two tablets told "start now" start in the same second: with their own
// start values they deal different games; each value deals its game again
// exactly, and the value 0 deals the game of the clock alone.
TEST_F(StartMixTest, TwoStartsInTheSameSecondDealDifferentGames) {
  const std::int64_t wall = 1800003000;
  const std::string plain = whole_game(wall, 0);
  const std::string first = whole_game(wall, 0x9E3779B9u);
  const std::string second = whole_game(wall, 0x7F4A7C15u);
  EXPECT_NE(first, second) << "neighbours got the same game";
  EXPECT_NE(first, plain);
  EXPECT_NE(second, plain);
  EXPECT_EQ(whole_game(wall, 0x9E3779B9u), first) << "a start value deals its game again";
  EXPECT_EQ(whole_game(wall, 0), plain);
}

// The value only moves the seed: a card dealt in second t with value m is the
// card the clock alone deals in second t ^ m, place for place, colour,
// growth and numbers (so every draw of the deal comes as it always came).
TEST_F(StartMixTest, TheValueMovesOnlyTheSeedOfEachReseed) {
  struct Case {
    std::uint32_t wall, mix;
  } cases[] = {{1800000000u, 1u}, {1800000123u, 0x00FF00FFu}, {1800004567u, 0x9E3779B9u}, {1800009999u, 0xFFFFFFFFu}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.wall) + " ^ " + std::to_string(c.mix));
    const std::string mixed = one_card(c.wall, c.mix);
    EXPECT_EQ(mixed, one_card(c.wall ^ c.mix, 0));
    EXPECT_NE(mixed, one_card(c.wall, 0)) << "the value changed nothing";
  }
}

// The console asks the host once after each attach and keeps the value for
// the run, so a host that changed its mind mid-run would not split a game.
TEST_F(StartMixTest, TheConsoleKeepsTheValueForTheRun) {
  host.set_start_mix(42);
  con::attach(&host);
  EXPECT_EQ(con::start_mix(), 42u);
  host.set_start_mix(7);
  EXPECT_EQ(con::start_mix(), 42u) << "the run's value changed";
  con::attach(&host);  // a new run
  EXPECT_EQ(con::start_mix(), 7u);
}

}  // namespace
