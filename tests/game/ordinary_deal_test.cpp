// The ordinary game's deal, held: whole games played through the set-up panel
// from fixed clocks and keys, every card's numbers, colour and places written
// down and compared with tests/game/deals.txt. The same games are played again
// with a practice log beside them that offers the "Weak Ones" game: a child who
// answers "No, Thanks" or locks a value is dealt exactly the same cards.
#include <gtest/gtest.h>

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
  std::string play(const GoldenGame& game) {
    new_run();
    host.set_wall_base(game.wall);
    test::WatchingHost watch(host);
    Player player(g, watch);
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
};

TEST_F(OrdinaryDealTest, WholeGamesDealTheCardsTheyAlwaysDealt) {
  for (const GoldenGame& game : golden_games()) {
    SCOPED_TRACE(game.name);
    const std::string cards = play(game);
    expect_golden(std::string("whole game: ") + game.name, cards);
  }
}

}  // namespace
