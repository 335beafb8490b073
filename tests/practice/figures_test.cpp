// SPDX-License-Identifier: GPL-3.0-or-later
// The practice log's figures: a small log whose figures were worked out by
// hand, lines the reader must refuse, random bytes.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "practice/figures.h"
#include "practice/log_reader.h"
#include "report/page.h"
#include "tests/practice/known_log.h"

namespace {

using practice::PracticeLog;
using practice::read_practice_log;
using practice::Tally;

// Runs kKnownLog through read_practice_log and work_out, then checks the figures from the totals
// down to the single facts. The numbers hang together: changing one card in known_log.h can move
// its day, its kind, its facts and the mistake counts at once.
TEST(PracticeFigures, AKnownLogGivesTheFiguresWorkedByHand) {
  const PracticeLog log = read_practice_log(kKnownLog);
  const practice::Figures f = practice::work_out(log);
  // The two are the line cut off after its range and the line of stray bytes with an open quote.
  // The good card after them must still count, so an unclosed quote may not swallow the line that
  // follows.
  EXPECT_EQ(f.unreadable, 2);
  EXPECT_EQ(f.games, 2);
  EXPECT_EQ(f.tally.cards, 8);
  EXPECT_EQ(f.tally.right, 4);
  EXPECT_EQ(f.total_tenths, 420);  // 4 + 2 + 3 + 10 + 6 + 5 + 7 + 5 seconds
  EXPECT_EQ(f.first_day, "2027-01-15");
  EXPECT_EQ(f.last_day, "2027-01-16");

  // The size is one past the range's largest number: 10 for 0-9, 100 for 10-99. The medians by
  // hand: 4, 2 and 3 seconds give 3; 7 and 5 give 6, the mean of the middle two; 10, 6 and 5 give
  // 6.
  struct KindCase {
    char op;
    int size;
    int cards, right;
    double median;
  };
  for (const KindCase k :
       {KindCase{'+', 10, 3, 2, 3.0}, KindCase{'+', 100, 2, 0, 6.0}, KindCase{'-', 100, 3, 2, 6.0}}) {
    SCOPED_TRACE(std::string(1, k.op) + std::to_string(k.size));
    // Stops here for a missing kind, because at() below would throw instead of failing with the
    // trace.
    ASSERT_TRUE(f.kinds.count({operation_of_sign(k.op), k.size}));
    const auto& kind = f.kinds.at({operation_of_sign(k.op), k.size});
    EXPECT_EQ(kind.tally.cards, k.cards);
    EXPECT_EQ(kind.tally.right, k.right);
    EXPECT_DOUBLE_EQ(kind.median_seconds, k.median);
  }
  EXPECT_EQ(f.kinds.size(), 3u);

  // Facts: exact pairs in 0-9, ones digits in 10-99.
  struct FactCase {
    char op;
    int size, upper, lower, cards, right;
  };
  // 52 - 17 answered 45 has its ones digit (12 - 7 = 5) right: the borrow is
  // what went wrong, so the ones square 2 - 7 holds two right tries.
  for (const FactCase c : {FactCase{'+', 10, 7, 8, 2, 1}, FactCase{'+', 10, 3, 4, 1, 1}, FactCase{'+', 100, 7, 8, 2, 0},
                           FactCase{'-', 100, 2, 7, 2, 2}, FactCase{'-', 100, 4, 1, 1, 1}}) {
    const auto it = f.facts.find({operation_of_sign(c.op), c.size, c.upper, c.lower});
    // ASSERT rather than EXPECT, since the lines below dereference the iterator.
    ASSERT_NE(it, f.facts.end()) << c.upper << c.op << c.lower;
    EXPECT_EQ(it->second.cards, c.cards) << c.upper << c.op << c.lower;
    EXPECT_EQ(it->second.right, c.right) << c.upper << c.op << c.lower;
  }
  // 7 + 8 fills two of the five squares: the size in the key keeps the exact pair of 0-9 apart
  // from the ones digits of 47 + 38.
  EXPECT_EQ(f.facts.size(), 5u);
  // The tens: 52 - 17 typed 45 (tens 4 = 5 - 1, the borrow forgotten) and 35
  // are right tens facts; 47 + 38 typed 58 and 86 have tens 5 and 8 where 4 +
  // 3 (+ 1) makes 7 or 8: one right.
  for (const FactCase c :
       {FactCase{'-', 100, 5, 1, 2, 2}, FactCase{'-', 100, 6, 2, 1, 1}, FactCase{'+', 100, 4, 3, 2, 1}}) {
    const auto it = f.tens_facts.find({operation_of_sign(c.op), c.size, c.upper, c.lower});
    ASSERT_NE(it, f.tens_facts.end()) << c.upper << c.op << c.lower;
    EXPECT_EQ(it->second.cards, c.cards) << c.upper << c.op << c.lower;
    EXPECT_EQ(it->second.right, c.right) << c.upper << c.op << c.lower;
  }
  // Only the five cards of 10-99 give tens facts (2 + 1 + 2); the three of 0-9 add none.
  EXPECT_EQ(f.tens_facts.size(), 3u);
  // Both tries at 52 - 17 need a borrow, 64 - 21 does not. Typing 35 made the borrow, typing 45
  // forgot it.
  EXPECT_EQ(f.steps.at(Operation::subtract).needed, 2);
  EXPECT_EQ(f.steps.at(Operation::subtract).made, 1);
  EXPECT_EQ(f.steps.at(Operation::subtract).forgotten, 1);
  // These are the two tries at 47 + 38. The 7 + 8 cards of 0-9 are not counted as steps, so the
  // carry forgotten there leaves the count below at 0. Typing 58 neither made nor forgot the
  // carry, so made and forgotten need not add up to needed.
  EXPECT_EQ(f.steps.at(Operation::add).needed, 2);
  EXPECT_EQ(f.steps.at(Operation::add).made, 1);  // 86: tens 8 = 4 + 3 + 1
  EXPECT_EQ(f.steps.at(Operation::add).forgotten, 0);
  EXPECT_EQ(f.regrouped.at(Operation::add).cards, 2);
  EXPECT_EQ(f.regrouped.at(Operation::add).right, 0);
  // 3 + 4 carries nothing but is a 0-9 card, so it does not make an entry here. count() tests for
  // the absence, as at() would throw.
  EXPECT_EQ(f.plain.count(Operation::add), 0u);
  EXPECT_EQ(f.regrouped.at(Operation::subtract).cards, 2);
  EXPECT_EQ(f.regrouped.at(Operation::subtract).right, 1);
  EXPECT_EQ(f.plain.at(Operation::subtract).cards, 1);
  EXPECT_EQ(f.plain.at(Operation::subtract).right, 1);

  ASSERT_EQ(f.days.size(), 2u);
  EXPECT_EQ(f.days[0].day, "2027-01-15");
  EXPECT_EQ(f.days[0].tally.cards, 4);
  EXPECT_EQ(f.days[0].tally.right, 2);
  EXPECT_DOUBLE_EQ(f.days[0].median_seconds, 3.5);  // 2 3 | 4 10
  EXPECT_EQ(f.days[1].tally.cards, 4);
  EXPECT_EQ(f.days[1].tally.right, 2);
  EXPECT_DOUBLE_EQ(f.days[1].median_seconds, 5.5);  // 5 5 | 6 7

  using practice::Mistake;
  const std::vector<int> mistakes(f.mistakes.begin(), f.mistakes.end());
  // Four cards have no mistake; carry forgotten, borrow forgotten, digits swapped and off by one
  // have one each; smaller from larger and other have none. The list depends on the order of the
  // kinds, so moving a kind shifts it.
  EXPECT_EQ(mistakes, (std::vector<int>{4, 1, 1, 0, 1, 1, 0}));

  std::vector<int> wrong_typed;
  for (const practice::Card* c : f.last_wrong) wrong_typed.push_back(c->typed);
  EXPECT_EQ(wrong_typed, (std::vector<int>{86, 58, 45, 5})) << "newest first";
  // The index counts readable cards from 0, so this is the second day's first card, 52 - 17 typed
  // 35.
  EXPECT_EQ(log.carries_of(log.cards[4]), "412");
}

// Tries one bad line at a time between a header and a good line, so that a failure names its
// reason and a refusal is seen not to spill over.
TEST(PracticeReader, RefusesLinesThatDoNotAddUp) {
  const std::string good = "2027-01-15T13:30:00+05:30,1,+,0-9,,7,8,15,5,0,0,4.0,0,,carry forgotten";
  // The line has neither header nor line end here and must still read. It is also the base of the
  // bad lines, so it has to be good itself.
  ASSERT_EQ(read_practice_log(good).cards.size(), 1u);
  struct Case {
    const char* why;
    std::string line;
  };
  // Cutting at 40 characters ends the line inside the answer, at "7,8,1". The label "other" for 7
  // + 8 typed 5 is wrong by today's rules and by the first logs' rules, so it cannot pass as an
  // old label.
  const std::vector<Case> cases = {
      {"cut short", good.substr(0, 40)},
      {"one field too many", good + ",x"},
      {"sum does not add up", "2027-01-15T13:30:00+05:30,1,+,0-9,,7,8,16,5,0,0,4.0,0,,other"},
      {"right flag disagrees", "2027-01-15T13:30:00+05:30,1,+,0-9,,7,8,15,15,0,0,4.0,0,,"},
      {"mistake disagrees", "2027-01-15T13:30:00+05:30,1,+,0-9,,7,8,15,5,0,0,4.0,0,,other"},
      {"mistake name cut", "2027-01-15T13:30:00+05:30,1,+,0-9,,7,8,15,5,0,0,4.0,0,,carry forg"},
      {"date cut", "2027-01-15T13:3,1,+,0-9,,7,8,15,5,0,0,4.0,0,,carry forgotten"},
      {"local date cut", "15.01.2027 13:3,1,+,0-9,,7,8,15,5,0,0,4.0,0,,carry forgotten"},
      {"local date past the month's days", "32.01.2027 13:30,1,+,0-9,,7,8,15,5,0,0,4.0,0,,carry forgotten"},
      {"date with slashes", "01/15/2027 13:30,1,+,0-9,,7,8,15,5,0,0,4.0,0,,carry forgotten"},
      {"unknown operation", "2027-01-15T13:30:00+05:30,1,x,0-9,,7,8,56,5,0,0,4.0,0,,other"},
      {"unknown range", "2027-01-15T13:30:00+05:30,1,+,0-8,,7,8,15,5,0,0,4.0,0,,carry forgotten"},
      {"negative typed", "2027-01-15T13:30:00+05:30,1,+,0-9,,7,8,15,-5,0,0,4.0,0,,other"},
      {"seconds with a unit", "2027-01-15T13:30:00+05:30,1,+,0-9,,7,8,15,5,0,0,4s,0,,carry forgotten"},
      {"subtraction upside down", "2027-01-15T13:30:00+05:30,1,-,0-9,,3,8,0,0,1,0,4.0,0,,"},
      {"letters in the carries", "2027-01-15T13:30:00+05:30,1,+,0-9,,7,8,15,5,0,0,4.0,0,a,carry forgotten"},
      {"open quote", "\"2027-01-15T13:30:00+05:30,1,+,0-9,,7,8,15,5,0,0,4.0,0,,carry forgotten"},
      {"quote inside a field", "2027-01-15T13:30:00+05:30,1,+,0-9,,7,8,1\"5,5,0,0,4.0,0,,carry forgotten"},
  };
  for (const Case& c : cases) {
    const PracticeLog log = read_practice_log(std::string(kHeader) + c.line + "\r\n" + good + "\n");
    EXPECT_EQ(log.unreadable, 1) << c.why;
    EXPECT_EQ(log.cards.size(), 1u) << c.why << ": the good line after it is kept";
  }
  // Quoted fields, a header in another order with a column more, and lines without CR.
  const PracticeLog quoted = read_practice_log(
      "\"started\",mistake,card,operation,range,lock,first,second,answer,typed,right,bonus,seconds,backspaces,"
      "carries,note\n\"2027-01-15T13:30:00Z\",\"carry forgotten\",1,+,0-9,,7,8,15,5,0,0,4.0,0,\"\",\"a \"\"b\"\", "
      "c\"\n");
  // The note holds a comma and doubled quotes inside its quotes. Splitting at that comma would
  // give the line one field too many.
  EXPECT_EQ(quoted.unreadable, 0);
  ASSERT_EQ(quoted.cards.size(), 1u);
  EXPECT_EQ(quoted.cards[0].mistake, practice::Mistake::carry_forgotten);
}

TEST(PracticeReader, RandomBytesAndMangledLogsNeverCrashIt) {
  // The seed is fixed and the numbers are taken with % alone, so a failing round comes back the
  // same on the next run.
  std::mt19937 rng(20270115);
  for (int round = 0; round < 3000; ++round) {
    std::string text = kKnownLog;
    const int edits = static_cast<int>(rng() % 40);
    for (int e = 0; e < edits; ++e) {
      // The position may equal the size, which suits an insert at the end; erasing and overwriting
      // check for it first.
      const std::size_t at = rng() % (text.size() + 1);
      switch (rng() % 4) {
        case 0:
          text.insert(at, 1, static_cast<char>(rng()));
          break;
        case 1:
          if (at < text.size()) text.erase(at, 1 + rng() % 30);
          break;
        case 2:
          if (at < text.size()) text[at] = static_cast<char>(rng());
          break;
        default:
          // Adds a comma, quote, CR or LF, the characters that change how fields and lines are
          // split.
          text.insert(at, std::string(",\"\r\n").substr(rng() % 4, 1));
          break;
      }
    }
    // Every third round drops the edited log for 0 to 399 random bytes.
    if (round % 3 == 0) {
      text.resize(rng() % 400);
      for (char& c : text) c = static_cast<char>(rng());
    }
    const PracticeLog log = read_practice_log(text);
    const practice::Figures f = practice::work_out(log);
    (void)report::report_html(f);
    std::size_t lines = 0;
    for (const char c : text) lines += c == '\n';
    // A line gives at most one card or one unreadable line, and the last may lack its LF, hence
    // the 1. Headers, blank lines and repeated cards count as neither, so this is a bound: the
    // unedited log gives 8 + 2 against 11 + 1.
    ASSERT_LE(log.cards.size() + static_cast<std::size_t>(log.unreadable), lines + 1) << round;
  }
}

}  // namespace
