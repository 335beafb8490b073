// SPDX-License-Identifier: GPL-3.0-or-later
// The ordinary game's deal, held: whole games played through the set-up panel
// from fixed clocks and keys, every card's numbers, colour and places written
// down and compared with tests/game/deals.txt. The same games are played again
// with a practice log beside them that offers the "Weak Ones" game: a child who
// answers "No, Thanks" or locks a value is dealt exactly the same cards, and
// the log gets the lines it always got.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/game.h"
#include "platform/conio.h"
#include "state/record.h"
#include "tests/game/player.h"
#include "tests/practice/log_text.h"
#include "tests/support/fixture.h"

using test::Play;
using test::Player;
using test::RunResult;
using test::SetupChoice;

namespace {

// One game of the golden file: its name, the set-up keys, the answers, the clock.
struct GoldenGame {
  const char* name;
  SetupChoice choice;
  std::vector<Play> plan;
  std::int64_t wall;
};

const std::vector<Play> kMixed = {Play::right, Play::wrong, Play::corrected, Play::right, Play::wrong,
                                  Play::right, Play::right, Play::corrected, Play::wrong, Play::right};

// Every operation and range, locks, bonus colours (blue among them, for the
// first-card rule), cloths, the four problem counts, wrong and corrected answers.
const std::vector<GoldenGame>& golden_games() {
  static const std::vector<GoldenGame> games = {
      {"add 0-9, 5 problems, blue bonus", {0, 0, 0, 0, 0, std::nullopt}, {}, 1800000000},
      {"add 0-19, 10 problems, mixed answers", {0, 1, 1, 2, 1, std::nullopt}, kMixed, 1800003000},
      {"add 10-99, 20 problems", {0, 2, 3, 4, 2, std::nullopt}, kMixed, 1800007000},
      {"subtract 0-9, 15 problems, lock 3", {1, 0, 2, 3, 3, -2}, kMixed, 1800011000},
      {"subtract 0-19, 10 problems", {1, 1, 1, 6, 4, std::nullopt}, kMixed, 1800013000},
      {"subtract 10-99, 20 problems, lock 62", {1, 2, 3, 5, 5, 12}, {}, 1800017000},
      {"add 0-19, 5 problems, lock 13", {0, 1, 0, 1, 0, 3}, {Play::wrong, Play::wrong}, 1800019000},
  };
  return games;
}

// The golden file's section `name`, or (with SW_WRITE_DEALS=1) writes `seen` into it.
void expect_golden(const std::string& name, const std::string& seen) {
  const std::string path = std::string(SW_TEST_SOURCE_DIR) + "/tests/game/deals.txt";
  std::map<std::string, std::string> sections;
  {
    std::ifstream in(path, std::ios::binary);
    std::string line, at;
    while (std::getline(in, line)) {
      if (line.rfind("[", 0) == 0)
        at = line;
      else
        sections[at] += line + "\n";
    }
  }
  const std::string key = "[" + name + "]";
  if (std::getenv("SW_WRITE_DEALS") != nullptr) {
    sections[key] = seen;
    std::ofstream out(path, std::ios::binary);
    for (const auto& [k, text] : sections) out << k << "\n" << text;
    return;
  }
  ASSERT_TRUE(sections.count(key)) << "no section " << key << " in " << path;
  EXPECT_EQ(seen, sections[key]);
}

class OrdinaryDealTest : public test::ProgramTest {
 protected:
  // Plays one game to the end-of-game screen; returns its cards, one line each.
  // With `log`, the practice log holds it before the game.
  std::string play(const GoldenGame& game, const std::string& log = "") {
    new_run();
    std::remove("practice.csv");
    if (!log.empty()) test::write_file("practice.csv", {log.begin(), log.end()});
    host.set_wall_base(game.wall);
    test::WatchingHost watch(host);
    Player player(g, watch);
    // Whether the lock question offered the Weak Ones game.
    offered = false;
    auto answer = watch.on_wait;
    watch.on_wait = [&, answer](std::int64_t deadline, bool wake) {
      if (host::row_text(19, 35, 44) == "Set  Lock?" && host::row_text(23, 35, 44) == "Weak Ones ") offered = true;
      return answer(deadline, wake);
    };
    player.plan = game.plan;
    test::script_setup(host, game.choice);
    const RunResult result = test::run([&] { play_games(g); });
    EXPECT_EQ(result.end, RunResult::End::navigated);
    std::string lines;
    for (const Player::Card& c : player.cards) {
      char line[200];
      std::snprintf(line, sizeof line, "card %d colour %d at %d,%d flights %d,%d %d,%d %d,%d shows %d %c %d%s\n",
                    c.index + 1, c.color, c.l[0], c.t[0], c.l[1], c.t[1], c.l[2], c.t[2], c.l[3], c.t[3], c.upper,
                    c.sign, c.lower, c.bonus ? " bonus" : "");
      lines += line;
    }
    return lines;
  }
  bool offered = false;
};

// A log of twenty cards of the game's operation and range, 7 + 8 (or its
// like) among them wrong three times: the Weak Ones game is offered.
std::string log_for(const SetupChoice& c) {
  const char op = c.op == 0 ? '+' : '-';
  const char* range = c.range == 0 ? "0-9" : c.range == 1 ? "0-19" : "10-99";
  const int upper = c.range == 0 ? 8 : c.range == 1 ? 17 : 47;
  const int lower = c.range == 2 ? 38 : 7;
  const int answer = op == '+' ? upper + lower : upper - lower;
  LogText log;
  for (int i = 0; i < 3; ++i) log.add("2027-01-10", op, range, upper, lower, answer + 1, 2.0);
  for (int i = 0; i < 17; ++i) log.right("2027-01-12", op, range, upper, lower - 1 - i % 5, 1, 2.0);
  return log.text;
}

TEST_F(OrdinaryDealTest, WholeGamesDealTheCardsTheyAlwaysDealt) {
  for (const GoldenGame& game : golden_games()) {
    SCOPED_TRACE(game.name);
    const std::string cards = play(game);
    expect_golden(std::string("whole game: ") + game.name, cards);
  }
}

TEST_F(OrdinaryDealTest, ALogThatOffersTheWeakOnesGameChangesNoCardOfAnOrdinaryGame) {
  for (const GoldenGame& game : golden_games()) {
    SCOPED_TRACE(game.name);
    const std::string log = log_for(game.choice);
    const std::string cards = play(game, log);
    EXPECT_TRUE(offered) << "the test would not show a fault";
    expect_golden(std::string("whole game: ") + game.name, cards);
    // The game's lines follow the log's, as every ordinary game writes them: no `chosen` column.
    const auto bytes = test::read_file("practice.csv");
    const std::string text(bytes.begin(), bytes.end());
    ASSERT_EQ(text.substr(0, log.size()), log);
    std::size_t lines = 0;
    for (std::size_t at = log.size(); at < text.size(); at = text.find('\n', at) + 1) {
      const std::string line = text.substr(at, text.find('\r', at) - at);
      ++lines;
      EXPECT_EQ(std::count(line.begin(), line.end(), ','), 14) << line;
    }
    EXPECT_EQ(lines, game.choice.problems * 5u + 5u);
  }
}

}  // namespace
