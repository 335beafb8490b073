// SPDX-License-Identifier: GPL-3.0-or-later
// What to practise next, and the figures behind the page's grids and charts,
// from small logs worked by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "practice/figures.h"
#include "practice/log_reader.h"
#include "report/page.h"
#include "tests/practice/log_text.h"

namespace {

using practice::Figures;
using practice::Mistake;

// The facts suggested, as "7+8 r10 l7" texts.
std::vector<std::string> suggested(const Figures& f) {
  // The order of advice.facts is kept, so comparing the whole list also checks which fact is
  // ranked first.
  std::vector<std::string> out;
  for (const practice::PracticeItem& i : f.advice.facts)
    out.push_back(std::to_string(i.upper) + sign_of(i.op) + std::to_string(i.lower) + " r" + std::to_string(i.range) +
                  " l" + std::to_string(i.lock));
  return out;
}

// The limit lies between nine and ten cards. Both sides are tried on one growing log, so the tenth
// card is the only difference between the two readings.
TEST(PracticeAdvice, TooFewCardsIsSaidPlainly) {
  LogText log;
  log.right("2027-01-15", '+', "0-9", 3, 4, 9);
  const practice::PracticeLog read = practice::read_practice_log(log.text);
  const Figures f = practice::work_out(read);
  EXPECT_TRUE(f.advice.too_few_cards);
  EXPECT_NE(report::report_html(f).find("Too few cards yet to say: 9 cards so far."), std::string::npos);
  // The text has grown, so it is read again from the start. With ten cards and no mistakes there
  // is enough to judge but no fact to drill, and the page must say so in other words than for too
  // few cards.
  log.right("2027-01-15", '+', "0-9", 3, 4, 1);
  const practice::PracticeLog more = practice::read_practice_log(log.text);
  const Figures g = practice::work_out(more);
  EXPECT_FALSE(g.advice.too_few_cards);
  EXPECT_TRUE(g.advice.facts.empty());
  EXPECT_NE(report::report_html(g).find("Nothing stands out"), std::string::npos);
}

TEST(PracticeAdvice, TheFactsMissedMostOftenLatelyComeFirstWithTheSettingsThatDrillThem) {
  LogText log;
  const char* day = "2027-01-15";
  // 7 + 8: wrong 3 of the last 5 (an older wrong try drops out of the five).
  log.add(day, '+', "0-9", 7, 8, 14).add(day, '+', "0-9", 7, 8, 14).add(day, '+', "0-9", 7, 8, 15);
  // The six tries are 14, 14, 15, 5, 15 and 16. Without the first, 14, 5 and 16 are wrong: two are
  // one off and one lacks the ten, hence off_by_one as the step expected below.
  log.add(day, '+', "0-9", 7, 8, 5).add(day, '+', "0-9", 7, 8, 15).add(day, '+', "0-9", 7, 8, 16);
  // 6 + 9: wrong 2 of 4.  5 + 5: wrong once in 5, and 9 + 9: its one try
  // wrong, are not suggested: one slip is no fact to drill.
  log.add(day, '+', "0-9", 6, 9, 14).right(day, '+', "0-9", 6, 9, 2).add(day, '+', "0-9", 6, 9, 13);
  log.add(day, '+', "0-9", 5, 5, 11).right(day, '+', "0-9", 5, 5, 4);
  log.add(day, '+', "0-9", 9, 9, 17);
  // 15 - 8 in 0-19: slow twice (the usual time here is 3 s, slow is over 6 s).
  log.right(day, '-', "0-19", 15, 8, 2, 9.0).right(day, '-', "0-19", 15, 8, 1).right(day, '-', "0-19", 12, 3, 6);
  // An idle card is neither slow nor counted in the time.
  log.add(day, '-', "0-19", 12, 3, 9, 7200.0);
  const practice::PracticeLog read = practice::read_practice_log(log.text);
  const Figures f = practice::work_out(read);
  // Three misses come before two, and a fact that is only slow comes after both. The range is
  // written as one past its highest number (0-9 is 10, 0-19 is 20), and the lock is the fact's
  // upper number.
  EXPECT_EQ(suggested(f), (std::vector<std::string>{"7+8 r10 l7", "6+9 r10 l6", "15-8 r20 l15"}));
  ASSERT_EQ(f.advice.facts.size(), 3u);
  EXPECT_EQ(f.advice.facts[0].wrong, 3);
  EXPECT_EQ(f.advice.facts[0].tries, 5);
  EXPECT_EQ(f.advice.facts[0].step, Mistake::off_by_one);
  EXPECT_EQ(f.advice.facts[2].slow, 2);
  EXPECT_EQ(f.advice.facts[2].wrong, 0);
  EXPECT_EQ(f.idle_cards, 1);
  // Nine subtraction cards are not idle. Seven of them take the helper's default time, so the
  // median is that time and the two cards of 9 s do not move it.
  EXPECT_EQ(f.kinds.at({Operation::subtract, 20}).median_seconds, 3.0);
  const std::string page = report::report_html(f);
  EXPECT_NE(page.find("<b>7 + 8 = 15</b> &mdash; wrong 3 of the last 5 tries (the answer is one off). <span "
                      "class=\"play\">Play: Addition &middot; numbers 0&ndash;9 &middot; lock 7</span>"),
            std::string::npos);
  EXPECT_NE(page.find("<b>15 &minus; 8 = 7</b> &mdash; slow 2 of the last 3."), std::string::npos);
  EXPECT_NE(page.find("1 card left open longer than 5 minutes counts as idle"), std::string::npos);
}

TEST(PracticeAdvice, InTenToNinetyNineEachDigitIsJudgedAndTheStepIsNamed) {
  LogText log;
  const char* day = "2027-01-15";
  // 36 + 29 answered 55, four times: the ones (6 + 9) right, the carry forgotten.
  for (int i = 0; i < 4; ++i) log.add(day, '+', "10-99", 36, 29, 55);
  // 41 + 23 needs no carry, so these cards must not raise the count of carries needed: it stays at
  // the four tries of 36 + 29.
  log.right(day, '+', "10-99", 41, 23, 4);
  // 52 - 17 answered 45 twice and 63 - 28 answered 45: the borrow forgotten
  // (drilled from the last, 63: lock 60); 53 - 17 answered 44 once: smaller
  // from larger, not yet a step to suggest.
  log.add(day, '-', "10-99", 52, 17, 45).add(day, '-', "10-99", 52, 17, 45).add(day, '-', "10-99", 53, 17, 44);
  log.add(day, '-', "10-99", 63, 28, 45);
  const practice::PracticeLog read = practice::read_practice_log(log.text);
  const Figures f = practice::work_out(read);
  // In 10-99 a fact is keyed by its digits. The typed 55 ends in 5 as 6 + 9 = 15 does, and its
  // tens are 3 + 2 = 5, so both facts count as right and only the step is missed.
  EXPECT_EQ(f.facts.at({Operation::add, 100, 6, 9}).right, 4) << "6 + 9 is not red";
  EXPECT_EQ(f.tens_facts.at({Operation::add, 100, 3, 2}).right, 4) << "3 + 2 was right too";
  EXPECT_EQ(f.steps.at(Operation::add).forgotten, 4);
  EXPECT_EQ(f.facts.at({Operation::subtract, 100, 3, 7}).right, 0) << "53 - 17 typed 44: the ones wrong";
  // 52 - 17 typed 45 has the right ones, 12 - 7 = 5, both times. The fact is keyed by the written
  // digits, 2 and 7, not by 12.
  EXPECT_EQ(f.facts.at({Operation::subtract, 100, 2, 7}).right, 2);
  for (const practice::PracticeItem& item : f.advice.facts)
    EXPECT_FALSE(item.op == Operation::add && item.upper == 6 && item.lower == 9)
        << "a forgotten carry is no wrong 6 + 9";
  // The fields stand in the order in which the braces below fill them; needed, missed and lock are
  // all int, so a swap would still compile.
  struct Step {
    Mistake kind;
    Operation op;
    int needed, missed, lock;
  };
  std::vector<Step> steps;
  for (const practice::StepItem& s : f.advice.steps) steps.push_back({s.mistake, s.op, s.needed, s.missed, s.lock});
  // Two steps only: the single 44 for 53 - 17 adds none of its own. The count is asserted first
  // because the lines below index both entries.
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].kind, Mistake::carry_forgotten);
  EXPECT_EQ(steps[0].missed, 4);
  EXPECT_EQ(steps[0].needed, 4);
  // 36 gives lock 39: with 9 in the ones, any lower number not ending in 0 needs a carry.
  EXPECT_EQ(steps[0].lock, 39);
  EXPECT_EQ(steps[1].kind, Mistake::borrow_forgotten);
  EXPECT_EQ(steps[1].missed, 3);
  // Four cards needed a borrow: 52 - 17 twice, 53 - 17 and 63 - 28. The 53 - 17 card counts as
  // needed but not as a forgotten borrow, which leaves three missed.
  EXPECT_EQ(steps[1].needed, 4);
  EXPECT_EQ(steps[1].lock, 60);
  EXPECT_NE(report::report_html(f).find("Play: Addition &middot; numbers 10&ndash;99 &middot; lock 39"),
            std::string::npos);
}

TEST(PracticeAdvice, FactsLearnedInTheLastWeekOfPlayAreNamed) {
  LogText log;
  log.add("2027-01-01", '+', "0-9", 7, 8, 14).add("2027-01-01", '+', "0-9", 6, 9, 14);
  log.right("2027-01-01", '+', "0-9", 3, 4, 5);
  // The last week of play runs from 10 to 16 January.
  log.right("2027-01-12", '+', "0-9", 7, 8, 3).right("2027-01-16", '+', "0-9", 6, 9, 2);
  // 3 + 4 was never wrong, so being right again in the last week does not make it newly learned.
  log.right("2027-01-16", '+', "0-9", 3, 4, 1);
  const practice::PracticeLog read = practice::read_practice_log(log.text);
  const Figures f = practice::work_out(read);
  // 7 + 8 has three right tries after its miss and is learned; 6 + 9 has only two.
  ASSERT_EQ(f.advice.learned_lately.size(), 1u);
  EXPECT_EQ(f.advice.learned_lately[0].upper, 7);
  // The week is counted back from the last day in the log, 16 January, with both ends included.
  EXPECT_EQ(f.advice.week_from, "2027-01-10");
  EXPECT_EQ(suggested(f), std::vector<std::string>{}) << "6 + 9: 1 of 3 wrong, not learned yet, not missed twice";
  EXPECT_NE(report::report_html(f).find("Learned in the last week of play (since 10 Jan): 7 + 8 = 15 (on 12 Jan)."),
            std::string::npos);
}

TEST(PracticeFigures, TheChartHasALinePerOperationAndRangeAndGroupsLongSpans) {
  struct Case {
    const char* last_day;
    practice::Period period;
    bool years;
    const char* label;
  };
  // The first day is fixed, so the span alone decides the grouping: 19 and 35 days stay days, 211
  // days become weeks and 942 days months. The angle brackets pin a label's ends, so ">20 Dec<"
  // fails if a year is added.
  for (const Case c : {Case{"2026-12-20", practice::Period::day, false, ">20 Dec<"},
                       Case{"2027-01-05", practice::Period::day, true, ">5 Jan 2027<"},
                       Case{"2027-06-30", practice::Period::week, true, "Dec 2026<"},
                       Case{"2029-06-30", practice::Period::month, true, ">Jun 2029<"}}) {
    LogText log;
    log.right("2026-12-01", '+', "0-9", 3, 4, 2).right("2026-12-01", '+', "10-99", 33, 44, 1);
    log.right(c.last_day, '+', "10-99", 33, 44, 1);
    const practice::PracticeLog read = practice::read_practice_log(log.text);
    const Figures f = practice::work_out(read);
    EXPECT_EQ(f.period, c.period) << c.last_day;
    EXPECT_EQ(f.spans_years, c.years) << c.last_day;
    ASSERT_EQ(f.lines.size(), 2u) << c.last_day;
    // Two cards of one day make one point; the 10-99 line has a point for each of its two days.
    EXPECT_EQ(f.lines.at({Operation::add, 10}).size(), 1u);
    EXPECT_EQ(f.lines.at({Operation::add, 100}).size(), 2u);
    // Only the year is compared, so that one check serves points that stand for a day, a week or a
    // month.
    EXPECT_EQ(f.lines.at({Operation::add, 100}).back().day.substr(0, 4), std::string(c.last_day).substr(0, 4));
    EXPECT_NE(report::report_html(f).find(c.label), std::string::npos) << c.last_day;
  }
}

}  // namespace
