// SPDX-License-Identifier: GPL-3.0-or-later
// The worked demonstrations: what each card shows, cell by cell, in which
// order, and how many step pauses stand between the writes.
#include <gtest/gtest.h>

#include <vector>

#include "platform/conio.h"
#include "services/keys.h"
#include "state/record.h"
#include "tests/support/fixture.h"
#include "tests/tutor/card_trace.h"
#include "tutor/tutor.h"

using tutor_test::CardTrace;

namespace {

// Checks the worked demonstrations against the scripted host's screen and clock. The table-driven
// test records each demonstration with CardTrace and compares the whole line with the expected
// one; the tests after it look at random choices, pause length and Esc. Division and locked
// subtraction draw from the generator, so tests that depend on a draw seed it just before the
// demonstration. This step equals the tutorial_step_100us of 5000 that the tests set, times 100
// us, and the two must change together.
constexpr std::int64_t kStepUs = 500000;  // "Faster Speed"

// A blue tutorial card: white numbers, red carries.
constexpr int kCard = 1, kTc = 15, kTcC = 4;

// size becomes the range setting, and first and second go to the demonstration unchanged. For a
// division they are the two factors, not dividend and divisor: 12 and 3 with reverse 1 show 36
// divided by 3, while 19 and 9 with reverse 0 show 171 divided by 19. The other types do not use
// reverse.
struct DemoCase {
  const char* name;
  char type;
  int size;
  int lock_on;
  int first, second;
  int reverse;  // division: 0 = the generator picks the first number as divisor, 1 = the second
  const char* trace;
};

// Each trace must match exactly, so a change in write order, colour, cursor position or pause
// count fails its case. In 52-37 the problem is written and two pauses follow; the carry colour
// then shows 4 over the tens and 12 for the ones, 12 - 7 puts 5 in column 7, 4 - 3 puts 1 in
// column 6, and three pauses end it. An entry holding only a caret position is a frame that moved
// the cursor and changed no cell.
const DemoCase kCases[] = {
    // Addition.
    {"7+5 in 0-9", '+', 10, 0, 7, 5, 0, "7@7,2 +@5,3 5@7,3 ───@5,4 ^8,4 PP | 12@6,5 P | ^7,5 PP"},
    {"85+47", '+', 100, 0, 85, 47, 0, "85@6,2 +47@5,3 ───@5,4 ^8,4 PP | 2@7,5 P | *1@6,1 P | 3@6,5 P | 1@5,5 PP"},
    {"7+15 with a lock", '+', 20, 1, 7, 15, 0, "7@7,2 +15@5,3 ───@5,4 ^8,4 PP | 2@7,5 P | 2@6,5 PP"},
    {"0+0 in 0-9", '+', 10, 0, 0, 0, 0, "0@7,2 +@5,3 0@7,3 ───@5,4 ^8,4 PP | 0@7,5 P | ^7,5 PP"},
    {"19+19 carries", '+', 20, 0, 19, 19, 0, "19@6,2 +19@5,3 ───@5,4 ^8,4 PP | 8@7,5 P | *1@6,1 P | 3@6,5 PP"},
    {"23+27 ones make 10 and carry", '+', 100, 0, 23, 27, 0,
     "23@6,2 +27@5,3 ───@5,4 ^8,4 PP | 0@7,5 P | *1@6,1 P | 5@6,5 PP"},
    {"50+60 hundreds without a carry", '+', 100, 0, 50, 60, 0,
     "50@6,2 +60@5,3 ───@5,4 ^8,4 PP | 0@7,5 P | 1@6,5 P | 1@5,5 PP"},
    // Subtraction.
    {"52-37", '-', 100, 0, 52, 37, 0, "52@6,2 -37@5,3 ───@5,4 ^8,4 PP | *4@5,1 P | *12@8,1 P | 5@7,5 P | 1@6,5 PPP"},
    {"15-8", '-', 20, 0, 15, 8, 0, "15@6,2 -@5,3 8@7,3 ───@5,4 ^8,4 PP | 7@7,5 PP"},
    {"23 and 58 exchanged", '-', 100, 0, 23, 58, 0, "58@6,2 -23@5,3 ───@5,4 ^8,4 PP | 5@7,5 P | 3@6,5 PPP"},
    {"55-25 equal ones borrow nothing", '-', 100, 0, 55, 25, 0, "55@6,2 -25@5,3 ───@5,4 ^8,4 PP | 0@7,5 P | 3@6,5 PPP"},
    {"7-7 is 0", '-', 10, 0, 7, 7, 0, "7@7,2 -@5,3 7@7,3 ───@5,4 ^8,4 PP | 0@7,5 PP"},
    {"52-47 borrow, one-digit difference", '-', 100, 0, 52, 47, 0,
     "52@6,2 -47@5,3 ───@5,4 ^8,4 PP | *4@5,1 P | *12@8,1 P | 5@7,5 PP"},
    // Multiplication.
    {"7x8 in 0-9", 'x', 10, 0, 7, 8, 0, "7@8,2 x@6,3 8@8,3 ───@6,4 ^9,4 PP | 56@7,5 PPP"},
    {"2x3 in 0-9", 'x', 10, 0, 2, 3, 0, "2@8,2 x@6,3 3@8,3 ───@6,4 ^9,4 PP | 6@8,5 PPP"},
    {"0x6 in 0-9", 'x', 10, 0, 0, 6, 0, "0@8,2 x@6,3 6@8,3 ───@6,4 ^9,4 PP | 0@8,5 PP | ^8,5 PPP"},
    {"17x6", 'x', 20, 0, 17, 6, 0, "17@7,2 x@6,3 6@8,3 ───@6,4 ^9,4 PP | 2@8,5 P | *4@7,1 P | 0@7,5 P | 1@6,5 PP"},
    {"15x0", 'x', 20, 0, 15, 0, 0, "15@7,2 x@6,3 0@8,3 ───@6,4 ^9,4 PP | 0@8,5 PP | ^8,5 PP | 0@7,5 PPP"},
    {"12x3 under 100", 'x', 20, 0, 12, 3, 0, "12@7,2 x@6,3 3@8,3 ───@6,4 ^9,4 PP | 6@8,5 P | 3@7,5 PPP"},
    {"lock 7 x 15 turns over", 'x', 20, 1, 7, 15, 0,
     "15@7,2 x@6,3 7@8,3 ───@6,4 ^9,4 PP | 5@8,5 P | *3@7,1 P | 0@7,5 P | 1@6,5 PP"},
    {"lock 7 x 5", 'x', 20, 1, 7, 5, 0, "7@8,2 x@6,3 5@8,3 ───@6,4 ^9,4 PP | 5@8,5 P | 3@7,5 PPP"},
    {"lock 3 x 2", 'x', 20, 1, 3, 2, 0, "3@8,2 x@6,3 2@8,3 ───@6,4 ^9,4 PP | 6@8,5 PPP"},
    {"lock 0 x 5", 'x', 20, 1, 0, 5, 0, "0@8,2 x@6,3 5@8,3 ───@6,4 ^9,4 PP | 0@8,5 PPP"},
    {"47x36", 'x', 100, 0, 47, 36, 0,
     "47@7,2 x36@6,3 ───@6,4 ^9,4 PP | 2@8,5 P | *4@7,1 P | 8@7,5 P | 2@6,5 P | _@7,1 *0@8,6 ^9,6 P | "
     "1@7,6 P | *2@7,1 P | 4@6,6 P | 1@5,6 P | ────@5,7 2@8,8 P | 9@7,8 P | 6@6,8 P | 1@5,8 PP"},
    {"99x99", 'x', 100, 0, 99, 99, 0,
     "99@7,2 x99@6,3 ───@6,4 ^9,4 PP | 1@8,5 P | *8@7,1 P | 9@7,5 P | 8@6,5 P | _@7,1 *0@8,6 ^9,6 P | "
     "1@7,6 P | *8@7,1 P | 9@6,6 P | 8@5,6 P | ────@5,7 1@8,8 P | 0@7,8 P | 8@6,8 P | 9@5,8 PP"},
    {"12x34 small partial products", 'x', 100, 0, 12, 34, 0,
     "12@7,2 x34@6,3 ───@6,4 ^9,4 PP | 8@8,5 P | 4@7,5 PP | *0@8,6 ^9,6 P | 6@7,6 P | 3@6,6 PP | "
     "────@5,7 8@8,8 P | 0@7,8 P | 4@6,8 PP"},
    // A bottom units digit of 0: row 5 reads "00"; the hundreds steps pause with nothing to write.
    {"20x30", 'x', 100, 0, 20, 30, 0,
     "20@7,2 x30@6,3 ───@6,4 ^9,4 PP | 0@8,5 P | 0@7,5 PP | *0@8,6 ^9,6 P | 0@7,6 P | 6@6,6 PP | "
     "────@5,7 0@8,8 P | 0@7,8 P | 6@6,8 PP"},
    // Division.
    {"36/3", '/', 20, 0, 12, 3, 1,
     "┌───@6,2 3│36@5,3 ^10,2 PP | 1@7,1 P | 3@7,4 P | ──@7,5 0@7,6 P | 6@8,6 P | 2@8,1 P | 6@8,7 P | "
     "0@7,7 P | ──@7,8 0@8,9 PP"},
    {"171/19", '/', 20, 0, 19, 9, 0,
     "┌───@6,2 19│171@4,3 ^10,2 PP | 9@9,1 P | 1@9,4 P | 7@8,4 P | 1@7,4 P | ───@7,5 0@9,6 PP"},
    {"140/14", '/', 20, 0, 10, 14, 1,
     "┌───@6,2 14│140@4,3 ^10,2 PP | 1@8,1 P | 4@8,4 P | 1@7,4 P | ───@7,5 0@8,6 P | 0@9,6 P | "
     "0@9,1 P | 0@9,7 P | ───@7,8 0@9,9 PP"},
    {"2000/40", '/', 100, 0, 50, 40, 1,
     "┌────@5,2 40│2000@3,3 ^10,2 PP | 5@8,1 P | 0@8,4 P | 0@7,4 P | 2@6,4 P | ────@6,5 0@8,6 P | "
     "0@9,6 P | 0@9,1 PP"},
    {"9801/99", '/', 100, 0, 99, 99, 0,
     "┌────@5,2 99│9801@3,3 ^10,2 PP | 9@8,1 P | 1@8,4 P | 9@7,4 P | 8@6,4 P | ────@6,5 9@8,6 P | "
     "8@7,6 P | 1@9,6 P | 9@9,1 P | 1@9,7 P | 9@8,7 P | 8@7,7 P | ───@7,8 0@9,9 PP"},
    {"1995/35 two-digit difference", '/', 100, 0, 57, 35, 1,
     "┌────@5,2 35│1995@3,3 ^10,2 PP | 5@8,1 P | 5@8,4 P | 7@7,4 P | 1@6,4 P | ────@6,5 4@8,6 P | "
     "2@7,6 P | 5@9,6 P | 7@9,1 P | 5@9,7 P | 4@8,7 P | 2@7,7 P | ───@7,8 0@9,9 PP"},
    {"361/19 two-digit difference", '/', 20, 0, 19, 19, 0,
     "┌───@6,2 19│361@4,3 ^10,2 PP | 1@8,1 P | 9@8,4 P | 1@7,4 P | ───@7,5 7@8,6 P | 1@7,6 P | 1@9,6 P | "
     "9@9,1 P | 1@9,7 P | 7@8,7 P | 1@7,7 P | ───@7,8 0@9,9 PP"},
    {"171/9 one-digit products", '/', 20, 0, 19, 9, 1,
     "┌───@6,2 9│171@5,3 ^10,2 PP | 1@8,1 P | 9@8,4 P | ───@7,5 8@8,6 P | 1@9,6 P | 9@9,1 P | 1@9,7 P | "
     "8@8,7 P | ───@7,8 0@9,9 PP"},
    {"1089/11 two-digit products", '/', 100, 0, 99, 11, 1,
     "┌────@5,2 11│1089@3,3 ^10,2 PP | 9@8,1 P | 9@8,4 P | 9@7,4 P | ────@6,5 9@8,6 P | 9@9,6 P | "
     "9@9,1 P | 9@9,7 P | 9@8,7 P | ───@7,8 0@9,9 PP"},
    {"56/8 one-digit quotient", '/', 10, 0, 7, 8, 1,
     "┌───@6,2 8│56@5,3 ^10,2 PP | 7@8,1 P | 6@8,4 P | 5@7,4 P | ──@7,5 0@8,6 PP"},
    {"6/3 single digits", '/', 10, 0, 3, 2, 0, "┌───@6,2 3│6@5,3 ^10,2 PP | 2@7,1 P | 6@7,4 P | ──@7,5 0@7,6 PP"},
    {"0/9 in 0-9", '/', 10, 0, 9, 0, 0, "┌───@6,2 9│0@5,3 ^10,2 PP | 0@7,1 PP"},
};

// Names a case in failure messages.
void PrintTo(const DemoCase& c, std::ostream* os) { *os << c.name; }

// GoogleTest builds a new fixture object for each case, so the settings one case makes in g do not
// reach the next.
class DemoTest : public test::ProgramTest, public ::testing::WithParamInterface<DemoCase> {};

// Runs one demonstration on a freshly opened card, as the tutorial deals it.
void run_demo(GameRecord& g, const DemoCase& c) {
  switch (c.type) {
    case '+':
      demonstrate_addition(g, c.first, c.second);
      break;
    case '-':
      demonstrate_subtraction(g, c.first, c.second);
      break;
    case 'x':
      demonstrate_multiplication(g, c.first, c.second);
      break;
    default:
      demonstrate_division(g, c.first, c.second);
  }
}

// Divisions outside 0-9 can write their last remainder in row 9, as 36/3 does; the other traces
// end at row 8 or above.
int card_rows(const DemoCase& c) { return c.type == '/' && c.size != 10 ? 9 : 8; }

TEST_P(DemoTest, WritesTheWorkingStepByStep) {
  const DemoCase& c = GetParam();
  g.settings.range = static_cast<std::int16_t>(c.size);
  g.settings.lock_on = static_cast<std::int16_t>(c.lock_on);
  g.settings.tutorial_step_100us = 5000;
  g.card.text_color = kTc;
  g.card.carry_color = kTcC;
  // Finding the seed used up the draw it was chosen for, so the generator is seeded again here. A
  // value below 50 makes the first number the divisor, which is why reverse 0 asks for a low one.
  // No other draw may come between this line and the demonstration.
  if (c.type == '/') con::srnd(tutor_test::seed_for_reverse(c.reverse == 0));
  // Opened before the recorder is made, so the recorder takes the cleared card as its starting
  // point and the first frame lists just what the demonstration wrote.
  tutor_test::open_card(card_rows(c), kCard, kTc);
  CardTrace trace(host, card_rows(c), kCard, kTc, kTcC, kStepUs);
  run_demo(g, c);
  // The text counts time up to this call, so the pauses after the last write are checked too.
  // Nothing may advance the clock between the demonstration and this line.
  EXPECT_EQ(trace.text(), c.trace);
  // The cursor has to be on at each recorded frame and off once the demonstration has returned, so
  // these checks together place the hiding after the last frame.
  EXPECT_TRUE(trace.cursor_on_throughout());
  EXPECT_EQ(con::screen().cursor, con::CursorShape::hidden);
  EXPECT_EQ(g.modes.cursor_on, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, DemoTest, ::testing::ValuesIn(kCases), [](const auto& param_info) {
  std::string name;
  // GoogleTest accepts only letters, digits and underscores here, so 85+47 becomes 85_47. Two case
  // names that differ only in punctuation would become the same name, which it rejects.
  for (const char ch : std::string(param_info.param.name))
    name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name;
});

class DemoSideTest : public test::ProgramTest {
 protected:
  // Sets the step to 5000 on each call, so a test that wants another pause length must set it
  // after opening the card.
  void open(int rows) {
    g.settings.tutorial_step_100us = 5000;
    g.card.text_color = kTc;
    g.card.carry_color = kTcC;
    tutor_test::open_card(rows, kCard, kTc);
  }
  // The divisor the division shows left of its bracket (row 3 of the card).
  static int shown_divisor() {
    // The card starts at screen row 2, so screen row 4 is its row 3. From a row with 7 before the
    // bracket, stoi skips the leading blanks and returns 7; without digits before the bracket it
    // throws, which fails the test.
    const std::string row = host::row_utf8(4, 35, 46);
    return std::stoi(row.substr(0, row.find("│")));
  }
};

// The step pause lasts tutorial_step_100us x 100 us at each of the three speeds, and
// the product does not overflow 16 bits.
TEST_F(DemoSideTest, StepPauseLastsTheTutorialStepTimesHundredMicroseconds) {
  // Even the shortest step gives 5000 x 100 = 500000, far above the 16-bit maximum of 32767, so
  // each of the three would show an overflow.
  for (const std::int16_t units : {5000, 10000, 20000}) {
    g.settings.tutorial_step_100us = units;
    const auto before = host.now_us();
    pause_demo_step(g);
    EXPECT_EQ(host.now_us() - before, std::int64_t{units} * 100);
  }
}

// A division whose random pick would make 0 the divisor shows a true division
// by the other factor, or by 1 when both factors are 0; it uses one random value.
TEST_F(DemoSideTest, DivisionNeverShowsADivisorOfZero) {
  // low tells which way the pick goes: true takes first, false takes second. With 0 and 7, true
  // picks the 0 and 7 must replace it, while false picks 7 directly; 7 and 0 with false again
  // picks the 0. When both are 0 there is no factor to fall back on and 1 is expected.
  struct Case {
    int first, second;
    bool low;
    int divisor;
    const char* row3;
  } cases[] = {
      {0, 7, true, 7, "    7│0     "},  // the pick makes 0 the divisor: 0 / 7
      {0, 7, false, 7, "    7│0     "}, {7, 0, false, 7, "    7│0     "},
      {0, 0, true, 1, "    1│0     "},  {0, 0, false, 1, "    1│0     "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + " and " + std::to_string(c.second));
    g.settings.range = 10;
    const std::uint32_t seed = tutor_test::seed_for_reverse(c.low);
    con::srnd(seed);
    con::rnd();
    // This is the second value after the seed. The generator is then seeded again, so if the
    // demonstration draws exactly once, the draw at the end of the loop gives this same value; no
    // draw or two draws would leave it at another place in the sequence.
    const int after_draw = con::rnd();
    con::srnd(seed);
    open(8);
    demonstrate_division(g, c.first, c.second);
    EXPECT_EQ(shown_divisor(), c.divisor);
    EXPECT_EQ(g.card.answer, 0);
    EXPECT_EQ(host::row_utf8(4, 35, 46), c.row3);
    // Screen row 2 is the first card row, where the quotient stands; its 0 is in card column 7.
    EXPECT_EQ(host::row_utf8(2, 35, 46), "      0     ");
    EXPECT_EQ(con::rnd(), after_draw);
  }
}

// The generator decides which factor is the divisor, about half the time each.
TEST_F(DemoSideTest, EitherFactorBecomesTheDivisorWithEvenOdds) {
  g.settings.range = 20;
  g.settings.tutorial_step_100us = 0;
  int by_first = 0;
  // The seeds are fixed, so the count is the same on each run and the test cannot fail by chance.
  for (std::uint32_t seed = 1; seed <= 400; ++seed) {
    con::srnd(seed);
    open(9);
    // Opening the card has just set the step to 5000; setting it to 0 again keeps these 400
    // demonstrations from waiting.
    g.settings.tutorial_step_100us = 0;
    demonstrate_division(g, 12, 3);
    const int divisor = shown_divisor();
    ASSERT_TRUE(divisor == 12 || divisor == 3) << divisor;
    EXPECT_NE(host::row_utf8(4, 35, 46).find("│36"), std::string::npos) << "36 is divided";
    if (divisor == 12) ++by_first;
  }
  // Even odds give 200 of 400 with a standard deviation of 10, so the bounds allow just under four
  // deviations either way.
  EXPECT_GT(by_first, 160);
  EXPECT_LT(by_first, 240);
}

// With a lock the subtraction draws its bottom number anew from 0 to the top one.
TEST_F(DemoSideTest, LockedSubtractionDrawsTheBottomNumberFromZeroToTheLock) {
  g.settings.range = 20;
  g.settings.lock_on = 1;
  for (std::uint32_t seed = 1; seed <= 30; ++seed) {
    con::srnd(seed);
    // The top number is 7, so the remainder by 8 covers 0 to 7 with both ends included. The draw
    // is made here first and the generator seeded again, so that the demonstration meets the same
    // value.
    const int expected = con::rnd() % 8;
    con::srnd(seed);
    open(8);
    // The 19 must have no effect: the bottom number comes from the draw, and the checks below
    // expect 7 on top and the drawn digit beneath it.
    demonstrate_subtraction(g, 7, 19);
    EXPECT_EQ(host::row_text(3, 35, 46), "      7     ");
    EXPECT_EQ(g.card.answer, 7 - expected);
    // Screen column 41 is card column 7, the ones place; one cell is enough because the drawn
    // number has a single digit.
    EXPECT_EQ(host::row_text(4, 41, 41), std::to_string(expected));
  }
}

// Esc in a step pause brings up the quit prompt over the card; Continue puts
// the card back and the working goes on to the same end.
TEST_F(DemoSideTest, EscapeDuringADemonstrationContinuesWhereItWas) {
  g.settings.range = 100;
  open(8);
  // With no pauses this run goes straight to the finished card, which serves as the model for the
  // interrupted run.
  g.settings.tutorial_step_100us = 0;
  demonstrate_multiplication(g, 47, 36);
  std::string finished[8];
  for (int r = 0; r < 8; ++r) finished[r] = host::row_text(2 + r, 35, 46);

  open(8);
  g.settings.tutorial_step_100us = 5000;
  host.key_at(3 * kStepUs, kw::esc);
  // Enter is tied to the prompt's text and not to a time, so it is meant for the prompt alone.
  host.key_when([] { return host::screen_contains("SURE ?"); }, kw::enter);
  const auto result = test::run([&] { demonstrate_multiplication(g, 47, 36); });
  EXPECT_EQ(result.end, test::RunResult::End::returned);
  // An empty script shows that both keys were taken, so the prompt did come up; without this check
  // a run that ignored Esc could pass.
  EXPECT_EQ(host.script_left(), 0u);
  for (int r = 0; r < 8; ++r) EXPECT_EQ(host::row_text(2 + r, 35, 46), finished[r]) << "row " << r + 2;
  EXPECT_FALSE(host::screen_contains("SURE ?"));
  EXPECT_EQ(con::screen().cursor, con::CursorShape::hidden);
}

// The card rows of the demonstration card, every cell with its colour.
std::vector<con::Cell> card_cells(int rows) {
  std::vector<con::Cell> out;
  // Cells are indexed from 0, so row 1 and column 34 here are screen position (35, 2), the card's
  // top left corner.
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < 12; ++c) out.push_back(con::screen().cells[1 + r][34 + c]);
  return out;
}

// Esc at any step pause, then Continue: the prompt leaves no trace, the
// working goes on in the same colours and ends as an undisturbed one, and no
// step pause is lost or added.
TEST_F(DemoSideTest, EscapeAtEveryStepPauseContinuesWhereItWas) {
  // The division uses 99 twice on purpose of a fixed result: whichever factor the generator picks,
  // the card is the same, so the runs can be compared without seeding.
  const struct {
    const char* name;
    char type;
    int size, first, second, rows;
  } cases[] = {
      {"47x36", 'x', 100, 47, 36, 8},
      {"52-37", '-', 100, 52, 37, 8},
      {"9801/99", '/', 100, 99, 99, 9},
  };
  for (const auto& c : cases) {
    const auto run_once = [&] {
      if (c.type == 'x')
        demonstrate_multiplication(g, c.first, c.second);
      else if (c.type == '-')
        demonstrate_subtraction(g, c.first, c.second);
      else
        demonstrate_division(g, c.first, c.second);
    };
    g.settings.range = static_cast<std::int16_t>(c.size);
    open(c.rows);
    const std::int64_t start = host.now_us();
    run_once();
    // The undisturbed run sets the number of pauses to interrupt. For 52-37 it takes 4000000 us,
    // which is 8 steps, so Esc is tried at pauses 0 to 7.
    const std::int64_t steps = (host.now_us() - start) / kStepUs;
    const std::vector<con::Cell> finished = card_cells(c.rows);
    ASSERT_GT(steps, 5) << c.name;

    for (std::int64_t k = 0; k < steps; ++k) {
      SCOPED_TRACE(std::string(c.name) + " Esc at step pause " + std::to_string(k));
      // Clears what the round before left on the card; otherwise its finished cells could hide
      // something this round failed to write.
      open(c.rows);
      const std::int64_t at = host.now_us();
      // The key time counts from the clock reading taken just above, since the clock runs on from
      // round to round. Pause k begins k steps after the start, so k = 0 puts Esc at the first
      // pause.
      host.key_at(at + k * kStepUs, kw::esc);
      host.key_when([] { return host::screen_contains("SURE ?"); }, kw::enter);
      const auto result = test::run(run_once);
      EXPECT_EQ(result.end, test::RunResult::End::returned);
      EXPECT_EQ(host.script_left(), 0u);
      // The total must equal that of the undisturbed run, so a pause cut short by Esc or started
      // over after the prompt would show up here.
      EXPECT_EQ(host.now_us() - at, steps * kStepUs);
      // Compares whole cells, so a colour the prompt failed to put back counts as a difference
      // even where the character is right.
      EXPECT_TRUE(card_cells(c.rows) == finished);
      EXPECT_FALSE(host::screen_contains("SURE ?"));
      EXPECT_EQ(con::screen().cursor, con::CursorShape::hidden);
    }
  }
}

}  // namespace
