// SPDX-License-Identifier: GPL-3.0-or-later
// The mistake kinds and their precedence, by the rules the game labels with
// today and by those of its first logs.
#include "practice/mistake.h"

#include <gtest/gtest.h>

#include "state/operation.h"

namespace {

using practice::Mistake;

TEST(PracticeMistakes, TheFirstKindThatFitsByTheTableOfCases) {
  struct Case {
    char op;
    int upper, lower, typed;
    Mistake kind;
  };
  const Case cases[] = {
      {'+', 47, 38, 85, Mistake::none},
      {'+', 47, 38, 75, Mistake::carry_forgotten},
      {'+', 7, 8, 5, Mistake::carry_forgotten},      // 0-9: the tens place left at 0
      {'+', 41, 38, 69, Mistake::other},             // no carry: 10 less is not a forgotten carry
      {'+', 23, 27, 40, Mistake::carry_forgotten},   // ones that make exactly 10 carry
      {'-', 55, 25, 40, Mistake::other},             // equal ones: no borrow, so 10 more is not a forgotten one
      {'-', 52, 17, 45, Mistake::borrow_forgotten},  // also 7 - 2 in the ones: the borrow comes first
      {'-', 52, 17, 25, Mistake::other},             // ones right (12 - 7), tens wrong: not the smaller from the larger
      {'-', 53, 17, 24, Mistake::other},             // 7 - 3 in the ones but the tens reduced: not one step gone wrong
      {'-', 53, 17, 44, Mistake::smaller_from_larger},
      {'-', 61, 29, 48, Mistake::smaller_from_larger},
      {'-', 52, 47, 5, Mistake::none},
      {'-', 53, 47, 4, Mistake::smaller_from_larger},  // one place: only the ones digit tells
      {'+', 64, 73, 37, Mistake::carry_forgotten},     // the carry into the hundreds (typed 037)
      {'+', 99, 99, 98, Mistake::carry_forgotten},     // 098: the hundreds carry
      {'+', 99, 99, 88, Mistake::carry_forgotten},     // 088: both carries
      {'+', 99, 99, 188, Mistake::carry_forgotten},    // the ones carry
      {'+', 64, 73, 127, Mistake::other},              // no carry from the ones: 10 less is something else
      {'-', 15, 7, 2, Mistake::smaller_from_larger},   // one place: 7 - 5
      {'-', 57, 12, 55, Mistake::other},               // no borrow: 10 more is not a forgotten borrow
      {'+', 47, 38, 58, Mistake::digits_swapped},
      {'-', 64, 21, 34, Mistake::digits_swapped},
      {'+', 99, 99, 891, Mistake::digits_swapped},
      {'+', 5, 6, 11, Mistake::none},
      {'+', 4, 7, 10, Mistake::off_by_one},
      {'+', 47, 38, 86, Mistake::off_by_one},
      {'+', 47, 38, 84, Mistake::off_by_one},
      {'-', 9, 9, 1, Mistake::off_by_one},
      {'+', 3, 4, 0, Mistake::other},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(practice::classify_mistake(operation_of_sign(c.op), c.upper, c.lower, c.typed), c.kind)
        << c.upper << c.op << c.lower << " typed " << c.typed;
  }
}

// The first logs' rules differ in two places only: a forgotten carry seen
// only into the tens, and "smaller from larger" judged by the ones digit alone.
TEST(PracticeMistakes, TheFirstLogsRulesDifferInTheHundredsCarryAndTheTensOfSmallerFromLarger) {
  struct Case {
    char op;
    int upper, lower, typed;
    Mistake today, first_logs;
  };
  const Case cases[] = {
      {'+', 64, 73, 37, Mistake::carry_forgotten, Mistake::other},  // the carry into the hundreds
      {'+', 99, 99, 98, Mistake::carry_forgotten, Mistake::other},
      {'+', 99, 99, 88, Mistake::carry_forgotten, Mistake::other},  // both carries
      {'-', 53, 17, 24, Mistake::other, Mistake::smaller_from_larger},
      {'-', 61, 29, 38, Mistake::other, Mistake::smaller_from_larger},
      // The same by both rules.
      {'+', 99, 99, 188, Mistake::carry_forgotten, Mistake::carry_forgotten},
      {'+', 47, 38, 75, Mistake::carry_forgotten, Mistake::carry_forgotten},
      {'-', 53, 17, 44, Mistake::smaller_from_larger, Mistake::smaller_from_larger},
      {'-', 53, 47, 4, Mistake::smaller_from_larger, Mistake::smaller_from_larger},
      {'-', 52, 17, 45, Mistake::borrow_forgotten, Mistake::borrow_forgotten},
      {'+', 47, 38, 58, Mistake::digits_swapped, Mistake::digits_swapped},
      {'+', 47, 38, 85, Mistake::none, Mistake::none},
  };
  for (const Case& c : cases) {
    const Operation op = operation_of_sign(c.op);
    EXPECT_EQ(practice::classify_mistake(op, c.upper, c.lower, c.typed), c.today)
        << c.upper << c.op << c.lower << " typed " << c.typed;
    EXPECT_EQ(practice::classify_mistake(op, c.upper, c.lower, c.typed, practice::MistakeRules::first_logs),
              c.first_logs)
        << c.upper << c.op << c.lower << " typed " << c.typed << " by the first logs' rules";
  }
}

}  // namespace
