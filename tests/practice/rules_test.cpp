// SPDX-License-Identifier: GPL-3.0-or-later
// The rules that read a fact's tries: slow, fluent, weak, learned (and since
// when), and the tries of the basic facts a card gives. Every expected value
// below is worked out by hand from the rule's words, in the comment beside it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "practice/advice.h"
#include "practice/figures.h"
#include "practice/log_reader.h"
#include "tests/practice/log_text.h"

namespace {

using practice::Card;
using practice::Mistake;
using practice::RecentTries;
using practice::Try;

// A card as the log holds it: upper op lower in a range (10, 20, 100), typed, in seconds.
Card card_of(char op, int size, int upper, int lower, int typed, double seconds) {
  Card c;
  c.op = operation_of_sign(op);
  c.size = static_cast<std::uint8_t>(size);
  c.upper = static_cast<std::int8_t>(upper);
  c.lower = static_cast<std::int8_t>(lower);
  c.answer = static_cast<std::int16_t>(answer_of(c.op, upper, lower));
  c.typed = static_cast<std::int16_t>(typed);
  c.right = typed == c.answer;
  c.tenths = static_cast<std::int32_t>(seconds * 10 + 0.5);
  c.mistake = practice::classify_mistake(c.op, upper, lower, typed);
  return c;
}

TEST(PracticeRules, ARightAnswerIsSlowPastThreeSecondsAFactAndHalfASecondACellAfterTheFirst) {
  struct Case {
    char op;
    int size, upper, lower, typed;
    double seconds;
    int facts, cells;  // worked out by hand from the game's answer entry
    bool slow;
    const char* why;
  } cases[] = {
      // 0-9: one fact; one cell, or two for a two-digit answer (no carry cell in 0-9).
      {'+', 10, 6, 3, 9, 3.6, 1, 1, true, "3.0 s allowed: 6 + 3 every time in 3.6 s is slow (median 0.8 s or not)"},
      {'+', 10, 6, 3, 9, 3.0, 1, 1, false, "exactly 3.0 s is not more than 3.0 s"},
      {'+', 10, 9, 6, 15, 4.0, 1, 2, true, "3.0 + 0.5 = 3.5 s allowed: 9 + 6 in 4.0 s is slow"},
      {'+', 10, 9, 6, 15, 3.5, 1, 2, false, "3.5 s is within 3.5 s"},
      {'+', 10, 9, 6, 14, 9.0, 1, 2, false, "a wrong answer is wrong, not slow"},
      {'+', 10, 9, 6, 15, 400.0, 1, 2, false, "a card left open over 5 minutes is idle: its time says nothing"},
      // 0-19: the upper number 10-19 (or a lock); the tens a fact of their own when both numbers have tens.
      {'-', 20, 15, 7, 8, 3.1, 1, 1, true, "15 - 7: one fact, one cell (no borrow cells: the lower has no tens)"},
      {'+', 20, 17, 5, 22, 3.5, 1, 3, false, "ones, carry, tens: 3.0 + 1.0 = 4.0 s allowed"},
      {'+', 20, 17, 15, 32, 7.0, 2, 3, false, "two facts and a carry: 6.0 + 1.0 = 7.0 s"},
      {'+', 20, 17, 15, 32, 7.1, 2, 3, true, "past 7.0 s"},
      {'+', 20, 7, 15, 22, 3.6, 1, 2, true, "lock 7: no carry cell (the upper has no tens), 3.5 s allowed"},
      // 10-99: two facts; the carry cell, the three borrow cells, the hundreds.
      {'+', 100, 47, 38, 85, 7.0, 2, 3, false, "ones, carry, tens: 6.0 + 1.0 = 7.0 s"},
      {'+', 100, 99, 99, 198, 7.6, 2, 4, true, "ones, carry, tens, hundreds: 6.0 + 1.5 = 7.5 s"},
      {'-', 100, 52, 17, 35, 8.0, 2, 5, false, "three borrow cells, ones, tens: 6.0 + 2.0 = 8.0 s"},
      {'-', 100, 64, 21, 43, 6.6, 2, 2, true, "no borrow: 6.0 + 0.5 = 6.5 s"},
      {'-', 100, 50, 7, 43, 3.5, 1, 2, false, "lock 50: the lower has no tens, one fact, no borrow cells: 3.5 s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Card card = card_of(c.op, c.size, c.upper, c.lower, c.typed, c.seconds);
    EXPECT_EQ(practice::facts_on_card(card), c.facts);
    EXPECT_EQ(practice::cells_typed(card), c.cells);
    EXPECT_EQ(practice::is_slow(card), c.slow);
    EXPECT_EQ(practice::is_fluent(card), card.right && !c.slow && c.seconds < 300);
  }
}

TEST(PracticeRules, TheRulesAreStatedInTheWordsOfTheirNumbers) {
  EXPECT_EQ(practice::slow_rule_words(),
            "A right answer is slow when it took more than 3 seconds for each basic fact on the card (the ones, and "
            "the tens too when both numbers have tens) and half a second for each cell typed after the first (a "
            "second digit, a carry, a borrow).");
  EXPECT_EQ(practice::weak_rule_words(),
            "A fact is weak when it went wrong or was slow in at least 2 of its last 5 tries.");
  EXPECT_NE(practice::learned_rule_words().find("its last 3 tries were right and quick"), std::string::npos);
}

// A run of tries: W wrong, S slow (right), F right and quick, I right but
// idle (neither slow nor quick); one a day from day 1.
RecentTries tries_of(const std::string& run) {
  RecentTries r;
  long day = 0;
  for (const char t : run) {
    ++day;
    r.add(Try{t == 'W', t == 'S', t == 'W' ? Mistake::other : Mistake::none, t == 'F', day, day});
  }
  return r;
}

TEST(PracticeRules, WeakIsTwoMissesInTheLastFiveAndLearnedIsOnceMissedThenThreeRightAndQuick) {
  struct Case {
    const char* run;
    bool weak, learned;
    long since;  // the day of the try that made it learned
  } cases[] = {
      {"FFFFF", false, false, -1},   // never wrong: nothing was learned
      {"W", false, false, -1},       // one slip
      {"WS", true, false, -1},       // wrong, then slow: two misses
      {"WWFFF", true, true, 5},      // missed days 1-2, right and quick 3-5: learned on day 5, the third
      {"WWFF", true, false, -1},     // two right and quick are not three
      {"SFFFF", false, true, 4},     // slow once is a miss too; learned on day 4
      {"WFFSFF", false, false, -1},  // the slow try breaks the run (the W has left the last five)
      {"WFFFI", false, false, -1},   // an idle try is not quick: the run is broken
      {"WFFFW", true, false, -1},    // wrong again: no longer learned
      {"WFFFWFFF", false, true, 8},  // learned again from the third after the last miss; one miss in the last five
      {"WWWWWFF", true, false, -1},  // still weak, not learned
      {"WWWWWFFF", true, true, 8},   // the last five, W W F F F, hold two misses: weak and learned
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.run);
    const RecentTries r = tries_of(c.run);
    EXPECT_EQ(r.learned(), c.learned);
    EXPECT_EQ(r.learned_since(), c.since);
    EXPECT_EQ(r.weak(), c.weak);
    EXPECT_EQ(r.to_drill(), c.weak && !c.learned) << "a learned fact is not drilled, its misses still counted";
  }
}

// The tries of one fact in a log.
const RecentTries& tries_of_fact(const std::vector<practice::FactTries>& facts, char op, int upper, int lower) {
  return facts[static_cast<std::size_t>(practice::fact_slot(operation_of_sign(op), upper, lower))].all;
}

TEST(PracticeRules, ACardGivesTriesToTheFactsOfItsDigitsButNotForASlipOfTheWholeAnswer) {
  LogText log;
  const char* day = "2027-01-15";
  // 0-9 7 + 8: typed 51 (digits swapped: no try), typed 14 (wrong), 15 in 3.0 s (quick).
  log.add(day, '+', "0-9", 7, 8, 51).add(day, '+', "0-9", 7, 8, 14).add(day, '+', "0-9", 7, 8, 15);
  // 10-99 47 + 38 typed 75: the carry forgotten, ones 7 + 8 right, tens 4 + 3 right; 6.0 s: quick (7.0 s).
  log.add(day, '+', "10-99", 47, 38, 75, 6.0);
  // 47 + 38 typed 58: digits swapped, no try of 7 + 8 nor of 4 + 3.
  log.add(day, '+', "10-99", 47, 38, 58);
  // 52 - 17 typed 35 in 9.0 s (over 8.0 s): 12 - 7 and 4 - 1 right, neither quick nor slow.
  log.add(day, '-', "10-99", 52, 17, 35, 9.0);
  // 53 - 17 typed 44: smaller from larger, not a wrong 13 - 7 (the borrow's); the tens 5 - 1 right.
  log.add(day, '-', "10-99", 53, 17, 44);
  const practice::PracticeLog read = practice::read_practice_log(log.text);
  const std::vector<practice::FactTries> facts = practice::fact_tries(read);
  const RecentTries& seven_eight = tries_of_fact(facts, '+', 7, 8);
  ASSERT_EQ(seven_eight.count, 3);  // 14, 15, and the ones of 47 + 38 typed 75
  EXPECT_TRUE(seven_eight.recent(2).wrong);
  EXPECT_TRUE(seven_eight.recent(1).fluent());
  EXPECT_TRUE(seven_eight.recent(0).fluent());
  EXPECT_EQ(seven_eight.recent(0).source, practice::TrySource::ones);
  EXPECT_EQ(tries_of_fact(facts, '+', 4, 3).count, 1);
  const RecentTries& twelve_seven = tries_of_fact(facts, '-', 12, 7);
  ASSERT_EQ(twelve_seven.count, 1);
  EXPECT_FALSE(twelve_seven.recent(0).wrong);
  EXPECT_FALSE(twelve_seven.recent(0).slow);
  EXPECT_FALSE(twelve_seven.recent(0).quick);
  EXPECT_EQ(tries_of_fact(facts, '-', 13, 7).count, 0);
  EXPECT_EQ(tries_of_fact(facts, '-', 4, 1).count, 2);  // the tens of 52 - 17 and of 53 - 17
}

}  // namespace
