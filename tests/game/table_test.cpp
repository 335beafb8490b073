// SPDX-License-Identifier: GPL-3.0-or-later
// The deal as it is seen: card places, colours, the first-card rule, the growth,
// the first scoreboard, the numbers and the tutorial's fixed card. Cards dealt
// from fixed clocks and seeds are kept in tests/game/deals.txt.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/game.h"
#include "platform/conio.h"
#include "screens/screens.h"
#include "services/keys.h"
#include "state/record.h"
#include "tests/game/player.h"
#include "tests/support/fixture.h"
#include "tutor/tutor.h"

using namespace con;
using host::attr_at;
using host::char_at;
using host::row_text;
using test::RunResult;

namespace {

class TableTest : public test::ProgramTest {
 protected:
  // Building it attaches it to the console in front of `host`. Tests that watch waits after
  // new_run() attach it again, because a new run starts from the plain host.
  test::WatchingHost watch{host};

  // The first `count` wall-clock seconds whose card (a later card of a game,
  // bonus 3, after no card) comes out in `color`.
  std::vector<std::uint32_t> walls_dealing(int color, std::size_t count) {
    std::vector<std::uint32_t> walls;
    // The search stops only when `count` seconds are found, so `color` must be one that the deal
    // can give with these settings.
    for (std::uint32_t wall = 1800000000; walls.size() < count; ++wall) {
      new_run();
      // The seconds the host has already run are taken off the base, so that the wall clock reads
      // `wall` when the deal starts: 5 seconds in, the base is wall - 5.
      host.set_wall_base(wall - host.now_us() / 1000000);
      g.settings.operation = Operation::add;
      g.settings.range = 10;
      g.settings.problem_count = 10;
      // Nine of ten left makes this a later card, which keeps the first-card rule and the first
      // scoreboard out of the search.
      g.score.problems_left = 9;
      g.settings.bonus_color = 3;
      // No key is scripted, so the run ends at the wait for the first answer digit; by then the
      // record holds the finished card.
      test::run([&] { deal_card(g); });
      if (g.card.color == color) walls.push_back(wall);
    }
    return walls;
  }
};

// The growth steps of a card at (l, t) for each of the four ways: down, up, right, left.
std::vector<std::array<int, 4>> growth(int way, int l, int t) {
  std::vector<std::array<int, 4>> out;
  // A card covers 12 columns and 9 rows, both edges counted: one at (10, 3) ends at (21, 11).
  const int r = l + 11, b = t + 8;
  // Here k is the number of rows still missing. The top edge stays and the bottom one moves, so a
  // card at (10, 3) goes from {10, 3, 21, 3} to {10, 3, 21, 11} in nine steps.
  if (way == 0)
    for (int k = 8; k >= 0; --k) out.push_back({l, t, r, b - k});
  if (way == 1)
    for (int k = 8; k >= 0; --k) out.push_back({l, t + k, r, b});
  // Sideways growth goes column by column and so takes twelve steps, not nine.
  if (way == 2)
    for (int k = 11; k >= 0; --k) out.push_back({l, t, r - k, b});
  if (way == 3)
    for (int k = 11; k >= 0; --k) out.push_back({l + k, t, r, b});
  return out;
}

// Indexed by the `way` of growth(). The words go into the golden lines, so a new order or wording
// no longer matches deals.txt.
constexpr const char* kWays[4] = {"down", "up", "right", "left"};

// The golden deals, one line a card, from fixed wall-clock seconds; with
// SW_WRITE_DEALS=1 the tests write the file instead, for a deal meant to change.
std::string deals_path() { return std::string(SW_TEST_SOURCE_DIR) + "/tests/game/deals.txt"; }

// Compares the lines `seen` with the golden file's section `name`, or writes it.
void expect_golden(const std::string& name, const std::string& seen) {
  // The whole file is read even when one section is to be written, since writing replaces the file
  // and the other sections must be put back. The inner block closes the input before the same path
  // is opened for output.
  std::map<std::string, std::string> sections;
  {
    std::ifstream in(deals_path(), std::ios::binary);
    std::string line, at;
    while (std::getline(in, line)) {
      // A line that starts with "[" opens a section, so no golden line may start with that
      // character.
      if (line.rfind("[", 0) == 0) {
        at = line;
      } else {
        sections[at] += line + "\n";
      }
    }
  }
  const std::string key = "[" + name + "]";
  // Only the variable's presence counts: any value, even 0, makes the test write instead of
  // compare.
  if (std::getenv("SW_WRITE_DEALS") != nullptr) {
    sections[key] = seen;
    std::ofstream out(deals_path(), std::ios::binary);
    // The map hands the sections out sorted by name, so their order in the file does not depend on
    // which test wrote last.
    for (const auto& [k, text] : sections) out << k << "\n" << text;
    return;
  }
  // This leaves only expect_golden(), and the calling test goes on. It also keeps the lookup below
  // from quietly adding an empty section.
  ASSERT_TRUE(sections.count(key)) << "no section " << key << " in " << deals_path();
  EXPECT_EQ(seen, sections[key]);
}

TEST_F(TableTest, TheCardGrowsInOneOfFourWaysInStepsOf80ms) {
  std::set<int> ways;
  std::string golden;
  for (std::int64_t wall = 1800000000; wall < 1800000000 + 200; ++wall) {
    SCOPED_TRACE("wall " + std::to_string(wall));
    new_run();
    con::attach(&watch);
    host.set_wall_base(wall - host.now_us() / 1000000);
    g.settings.operation = Operation::add;
    g.settings.range = 100;
    g.settings.problem_count = 10;
    g.score.problems_left = 7;
    g.settings.bonus_color = 3;
    // The card before had colour 4, so the deal has to choose among the other six.
    g.card.previous_color = 4;
    g.card.color = 4;
    std::vector<std::array<int, 4>> steps;
    watch.on_wait = [&](std::int64_t deadline, bool) -> std::optional<std::uint16_t> {
      // The endless wait is the one for the answer, after the growth; every wait with a deadline
      // before it counts as a growth step.
      if (deadline == kForever) return std::nullopt;
      text_info info{};
      gettextinfo(&info);
      // The watcher is called before the host's clock moves on, so the difference is the full
      // pause of the step.
      EXPECT_EQ(deadline - host.now_us(), 80000);
      EXPECT_EQ(screen().cursor, CursorShape::hidden);
      // The text window at each pause is the part of the card shown so far; the list is compared
      // with growth() below.
      steps.push_back({info.winleft, info.wintop, info.winright, info.winbottom});
      return std::nullopt;
    };
    EXPECT_EQ(test::run([&] { deal_card(g); }).end, RunResult::End::script_exhausted);
    // A card of 12 by 9 cells on the cloth, and the three places a right answer flies to.
    EXPECT_GE(g.card.left, 1);
    // The limits keep the card on the screen: 69 + 11 is column 80, and 15 + 8 is row 23, clear of
    // the scoreboard on row 25.
    EXPECT_LE(g.card.left, 69);
    EXPECT_GE(g.card.top, 1);
    EXPECT_LE(g.card.top, 15);
    EXPECT_EQ(g.card.right, g.card.left + 11);
    EXPECT_EQ(g.card.bottom, g.card.top + 8);
    for (int k = 0; k < 3; ++k) {
      EXPECT_GE(g.card.flight[k].left, 1);
      EXPECT_LE(g.card.flight[k].left, 69);
      EXPECT_GE(g.card.flight[k].top, 1);
      EXPECT_LE(g.card.flight[k].top, 15);
    }
    for (int k = 0; k < 2; ++k) {
      EXPECT_EQ(g.card.flight[k].right, g.card.flight[k].left + 11);
      EXPECT_EQ(g.card.flight[k].bottom, g.card.flight[k].top + 8);
    }
    // Never the colour of the card before.
    EXPECT_GE(g.card.color, 1);
    EXPECT_LE(g.card.color, 7);
    EXPECT_NE(g.card.color, 4);
    // The deal has already stored the new colour as the previous one, ready for the next card's
    // choice.
    EXPECT_EQ(g.card.previous_color, g.card.color);
    // The recorded windows must equal one way's list step for step; `way` ends at 4 when none
    // fits.
    int way = 0;
    while (way < 4 && steps != growth(way, g.card.left, g.card.top)) ++way;
    EXPECT_LT(way, 4) << "the card grew in no known way";
    ways.insert(way);
    // The whole card is the card colour, numbers aside, and the cursor waits on the ones.
    for (int row = g.card.top; row <= g.card.bottom; ++row)
      for (int col = g.card.left; col <= g.card.right; ++col) EXPECT_EQ((attr_at(col, row) >> 4) & 7, g.card.color);
    EXPECT_EQ(screen().cursor, CursorShape::underline);
    // The ones place is column 7, row 5 of the card, hence left + 6 and top + 4.
    EXPECT_EQ(screen().cursor_col, g.card.left + 6);
    EXPECT_EQ(screen().cursor_row, g.card.top + 4);
    EXPECT_GE(g.card.first, 10);
    EXPECT_LE(g.card.first, 99);
    EXPECT_GE(g.card.second, 10);
    EXPECT_LE(g.card.second, 99);
    // The numbers are read back off the screen, so the record and what the child sees must agree.
    EXPECT_EQ(test::card_number(g, 2), g.card.first);
    EXPECT_EQ(test::card_number(g, 3), g.card.second);
    EXPECT_EQ(row_text(25), std::string(80, ' ')) << "a later card drew the first scoreboard";
    // All 200 seconds are checked by rule, but only the first 16 are written down in the golden
    // file.
    if (wall < 1800000000 + 16) {
      char line[160];
      std::snprintf(line, sizeof line,
                    "wall %lld card %d,%d flights %d,%d %d,%d %d,%d colour %d grows %s numbers %d %d\n",
                    static_cast<long long>(wall), g.card.left, g.card.top, g.card.flight[0].left, g.card.flight[0].top,
                    g.card.flight[1].left, g.card.flight[1].top, g.card.flight[2].left, g.card.flight[2].top,
                    g.card.color, way < 4 ? kWays[way] : "?", g.card.first, g.card.second);
      golden += line;
    }
  }
  EXPECT_EQ(ways, (std::set<int>{0, 1, 2, 3}));
  expect_golden("game cards, 0-99 after blue 4", golden);
}

TEST_F(TableTest, TheFirstCardIsNeverBlueWhenBlueIsTheBonusColour) {
  // Wall seconds whose card comes out blue when the first-card rule does not apply.
  const std::vector<std::uint32_t> blue = walls_dealing(1, 5);
  // The rule needs both conditions: blue bonus on the first of ten problems turns blue into 2.
  // With another bonus colour, or with nine problems left, the same second still deals blue.
  struct Case {
    int bonus_color, problems;
    int expected;
  } cases[] = {{1, 10, 2}, {3, 10, 1}, {1, 9, 1}};
  for (const auto& c : cases)
    for (std::uint32_t seed : blue) {
      SCOPED_TRACE("bonus " + std::to_string(c.bonus_color) + " problems " + std::to_string(c.problems));
      new_run();
      host.set_wall_base(seed - host.now_us() / 1000000);
      g.settings.operation = Operation::add;
      g.settings.range = 10;
      g.settings.problem_count = 10;
      g.score.problems_left = static_cast<std::int16_t>(c.problems);
      g.settings.bonus_color = static_cast<std::int16_t>(c.bonus_color);
      EXPECT_EQ(test::run([&] { deal_card(g); }).end, RunResult::End::script_exhausted);
      EXPECT_EQ(g.card.color, c.expected);
      EXPECT_EQ(g.card.previous_color, c.expected);
      // Both tables are indexed by card colour; entry 0 is never read, as colours start at 1.
      constexpr int text[8] = {0, 15, 1, 4, 1, 0, 15, 4};
      constexpr int carry[8] = {0, 4, 15, 1, 2, 1, 0, 1};
      EXPECT_EQ(g.card.text_color, text[c.expected]);
      EXPECT_EQ(g.card.carry_color, carry[c.expected]);
    }
}

TEST_F(TableTest, EachCardColourHasItsDigitAndCarryColours) {
  // The game and the tutorial differ in digit colour only on cards 2 (1 against 5) and 6 (15
  // against 14); the carry colour is shared.
  struct Case {
    int color;
    int game_tc, tutor_tc, carry_color;
  } cases[] = {{1, 15, 15, 4}, {2, 1, 5, 15}, {3, 4, 4, 1}, {4, 1, 1, 2}, {5, 0, 0, 1}, {6, 15, 14, 0}, {7, 4, 4, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE("colour " + std::to_string(c.color));
    // A game's card: the first wall second whose deal gives this colour.
    const std::uint32_t wall = walls_dealing(c.color, 1)[0];
    new_run();
    con::attach(&watch);
    watch.on_wait = nullptr;
    host.set_wall_base(wall - host.now_us() / 1000000);
    g.settings.operation = Operation::add;
    g.settings.range = 10;
    g.settings.problem_count = 10;
    g.score.problems_left = 6;
    // The bonus is the next colour round, 3 giving 4 and 7 giving 1, so the card under test is
    // never a bonus card. With six of ten left, blue as bonus does not bring in the first-card
    // rule.
    g.settings.bonus_color = static_cast<std::int16_t>(c.color % 7 + 1);
    EXPECT_EQ(test::run([&] { deal_card(g); }).end, RunResult::End::script_exhausted);
    EXPECT_EQ(g.card.color, c.color);
    EXPECT_EQ(g.card.text_color, c.game_tc);
    EXPECT_EQ(g.card.carry_color, c.carry_color);
    // The numbers and the rule stand in the digit colour on the card colour.
    const int on_card = (c.color << 4) | c.game_tc;
    EXPECT_EQ(attr_at(g.card.left + 6, g.card.top + 1), on_card);
    EXPECT_EQ(attr_at(g.card.left + 4, g.card.top + 2), on_card);
    EXPECT_EQ(attr_at(g.card.left + 4, g.card.top + 3), on_card);

    // The tutorial's card: the first seed whose card comes out in this colour.
    bool found = false;
    for (std::uint32_t seed = 1; seed < 200 && !found; ++seed) {
      new_run();
      con::attach(&watch);
      g.settings.operation = Operation::add;
      g.settings.range = 10;
      // The first problem with blue bonus cards: the tutorial keeps a blue card blue.
      g.settings.problem_count = 5;
      g.score.problems_left = 5;
      g.settings.bonus_color = 1;
      // The tutorial's deal is steered through the random seed itself, where the game's deal is
      // steered through the wall clock.
      srnd(seed);
      test::run([&] { deal_demonstration_card(g); });
      if (g.card.color != c.color) continue;
      found = true;
      EXPECT_EQ(g.card.text_color, c.tutor_tc);
      EXPECT_EQ(g.card.carry_color, c.carry_color);
    }
    EXPECT_TRUE(found) << "no tutorial card came out in this colour";
  }
}

TEST_F(TableTest, TheFirstProblemDrawsTheFirstScoreboard) {
  host.set_wall_base(1800000123);
  // Left-overs of an earlier card that the deal puts back.
  g.card.height = 3;
  g.card.ones_key = g.card.tens_key = g.card.hundreds_key = '7';
  g.card.ones_digit = g.card.tens_digit = g.card.hundreds_digit = 7;
  window(1, 1, 80, 25);
  // X and Y are put on columns 24 and 49 in an attribute of their own. The scoreboard is drawn in
  // three pieces around these columns, and both must keep their character and attribute.
  textattr(0x2A);
  gotoxy(24, 25);
  cprintf("X");
  gotoxy(49, 25);
  cprintf("Y");
  g.settings.operation = Operation::add;
  g.settings.range = 20;
  g.settings.problem_count = 5;
  g.score.problems_left = 5;
  g.settings.bonus_color = 7;
  g.score.points = 0;
  EXPECT_EQ(test::run([&] { deal_card(g); }).end, RunResult::End::script_exhausted);
  EXPECT_EQ(row_text(25), std::string("     5  Left to Go     ") + "X" + "   You Can DO It !!     " + "Y" +
                              "   Score:  0                   ");
  // The scoreboard takes the card's colour as background with foreground 0, so card 4 gives 0x40.
  const int board = g.card.color << 4;
  for (int col = 1; col <= 80; ++col) {
    if (col == 24 || col == 49) {
      EXPECT_EQ(attr_at(col, 25), 0x2A) << "column " << col << " was drawn on";
    } else {
      EXPECT_EQ(attr_at(col, 25), board) << "column " << col;
    }
  }
  EXPECT_EQ(row_text(25, 6, 6), "5");
  EXPECT_EQ(row_text(25, 60, 61), " 0");
  EXPECT_EQ(g.card.height, 8);
  EXPECT_EQ(g.card.bottom, g.card.top + 8);
  EXPECT_EQ(g.card.ones_key, '0');
  EXPECT_EQ(g.card.tens_key, '0');
  EXPECT_EQ(g.card.hundreds_key, '0');
  EXPECT_EQ(g.card.ones_digit, 0);
  EXPECT_EQ(g.card.tens_digit, 0);
  EXPECT_EQ(g.card.hundreds_digit, 0);
}

TEST_F(TableTest, TheTutorialDealsAFixedCardAtOnce) {
  // With the top at row 2, a bottom of 9 is one row shorter than a game's card; division with
  // range 20 or 100 gets the full nine rows.
  struct Case {
    char type;
    int size;
    int bottom;
  } cases[] = {{'+', 10, 9}, {'-', 100, 9}, {'x', 20, 9}, {'/', 10, 9}, {'/', 20, 10}, {'/', 100, 10}};
  constexpr int tutor_text[8] = {0, 15, 5, 4, 1, 0, 14, 4};
  constexpr int carry[8] = {0, 4, 15, 1, 2, 1, 0, 1};
  // No new_run() separates the cases, so the record carries the previous colour along. That is why
  // each card must differ from the last although the seed is the same; 0 matches no card colour.
  int last = 0;
  std::string golden;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, c.type) + " " + std::to_string(c.size));
    // Every cell starts as 0x07, so any cell off the card that the deal touches with another
    // attribute shows up below.
    window(1, 1, 80, 25);
    textattr(0x07);
    clrscr();
    g.settings.operation = operation_of_sign(c.type);
    g.settings.range = static_cast<std::int16_t>(c.size);
    g.settings.problem_count = 5;
    g.score.problems_left = 5;
    g.settings.bonus_color = 1;
    g.card.ones_key = 'x';
    const std::int64_t before = host.now_us();
    srnd(1234);
    // What the deal left before the demonstration took over: at its first wait, or at the end.
    bool seen = false;
    GameRecord dealt{};
    ScreenModel card{};
    std::int64_t dealt_at = 0;
    // Copies the record, screen and clock once only; later calls do nothing, so the
    // demonstration's own changes stay out of the checks.
    auto look = [&] {
      if (seen) return;
      seen = true;
      dealt = g;
      card = screen();
      dealt_at = host.now_us();
    };
    watch.on_wait = [&](std::int64_t, bool) -> std::optional<std::uint16_t> {
      look();
      return std::nullopt;
    };
    test::run([&] { deal_demonstration_card(g); });
    // Takes the copy now if the run ended without a single wait.
    look();
    // The watcher refers to locals of this pass, so it must be gone before they are.
    watch.on_wait = nullptr;
    EXPECT_EQ(dealt_at, before) << "the tutorial's card grew";
    const int expected_color = dealt.card.color;
    EXPECT_GE(expected_color, 1);
    EXPECT_LE(expected_color, 7);
    EXPECT_NE(expected_color, last) << "the colour of the card before";
    EXPECT_EQ(dealt.card.previous_color, expected_color);
    last = expected_color;
    EXPECT_EQ(dealt.card.text_color, tutor_text[expected_color]);
    EXPECT_EQ(dealt.card.carry_color, carry[expected_color]);
    EXPECT_EQ(dealt.card.left, 35);
    EXPECT_EQ(dealt.card.top, 2);
    EXPECT_EQ(dealt.card.right, 46);
    EXPECT_EQ(dealt.card.bottom, c.bottom);
    EXPECT_EQ(dealt.card.ones_key, '0');
    for (int row = 1; row <= 25; ++row)
      for (int col = 1; col <= 80; ++col) {
        const bool on_card = col >= 35 && col <= 46 && row >= 2 && row <= c.bottom;
        // Screen columns and rows count from 1, the cell array from 0.
        const int a = card.cells[row - 1][col - 1].attr;
        if (on_card) {
          EXPECT_EQ((a >> 4) & 7, expected_color) << "column " << col << " row " << row;
        } else {
          EXPECT_EQ(a, 0x07) << "column " << col << " row " << row;
        }
      }
    // The upper number is one of the range's, as in a game.
    const int lowest = c.size == 10 ? 0 : 10, highest = c.size == 10 ? 9 : c.size == 20 ? 19 : 99;
    EXPECT_GE(dealt.card.first, lowest);
    EXPECT_LE(dealt.card.first, highest);
    golden += std::string(1, c.type) + " " + std::to_string(c.size) + ": colour " + std::to_string(expected_color) +
              " upper " + std::to_string(dealt.card.first) + "\n";
    // This looks at the live screen after the run, not at the copy taken at the deal.
    EXPECT_EQ(screen().cursor, CursorShape::hidden);
  }
  expect_golden("tutorial cards from seed 1234", golden);
}

TEST_F(TableTest, NumbersComeFromTheRangeAndTheLock) {
  // Range 20 draws the upper number from 10-19 but the lower from 0-19. A lock fixes the upper
  // number alone, and may lie below that range's usual lowest, as 3 does.
  struct Case {
    int size, lock_on, lock_value;
    int first_lo, first_hi, second_lo, second_hi;
  } cases[] = {{10, 0, 0, 0, 9, 0, 9},       {20, 0, 0, 10, 19, 0, 19}, {100, 0, 0, 10, 99, 10, 99},
               {100, 1, 10, 10, 10, 10, 99}, {20, 1, 3, 3, 3, 0, 19},   {10, 1, 0, 0, 0, 0, 9}};
  // The limit is raised out of reach for the 6 x 600 deals of this test.
  host.set_idle_limit_us(1LL << 60);
  for (const auto& c : cases) {
    std::set<int> firsts, seconds;
    for (int i = 0; i < 600; ++i) {
      new_run();
      // Steps of 37 seconds give the deals different seeds; only variety matters here, so the
      // elapsed time is not taken off.
      host.set_wall_base(1800000000 + 37 * i);
      g.settings.operation = Operation::add;
      g.settings.range = static_cast<std::int16_t>(c.size);
      g.settings.problem_count = 5;
      g.score.problems_left = 4;
      g.settings.lock_on = static_cast<std::int16_t>(c.lock_on);
      g.settings.lock_value = static_cast<std::int16_t>(c.lock_value);
      test::run([&] { deal_card(g); });
      firsts.insert(g.card.first);
      seconds.insert(g.card.second);
    }
    // Every value of the range comes up, and nothing outside it.
    EXPECT_EQ(*firsts.begin(), c.first_lo);
    EXPECT_EQ(*firsts.rbegin(), c.first_hi);
    // Lowest, highest and count together rule out gaps: ten different values from 10 to 19 must be
    // all of them.
    EXPECT_EQ(static_cast<int>(firsts.size()), c.first_hi - c.first_lo + 1);
    EXPECT_EQ(*seconds.begin(), c.second_lo);
    EXPECT_EQ(*seconds.rbegin(), c.second_hi);
    EXPECT_EQ(static_cast<int>(seconds.size()), c.second_hi - c.second_lo + 1);
  }
}

}  // namespace
