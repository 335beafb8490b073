// SPDX-License-Identifier: GPL-3.0-or-later
// Children as their parents meet them on the page: what "What to practise
// next" says for small logs whose advice was worked out by hand (in the
// comment of each case) from the rules: slow past 3 s a basic fact and half a
// second a cell after the first; weak when wrong or slow in 2 of the last 5;
// learned when once missed and then right and quick 3 times in a row.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "practice/figures.h"
#include "practice/log_reader.h"
#include "report/page.h"
#include "tests/practice/log_text.h"

namespace {

struct AdviceCase {
  const char* child;
  std::function<void(LogText&)> play;
  std::vector<std::string> said;      // on the page
  std::vector<std::string> not_said;  // nowhere on the page
};

// `n` cards of a fact answered right in `seconds`, on `day`.
void right_in(LogText& log, const char* day, char op, const char* range, int upper, int lower, int n, double seconds) {
  log.right(day, op, range, upper, lower, n, seconds);
}

const AdviceCase kCases[] = {
    {"9 + 6 right in 4.0 s on all ten tries, the child's median 1.6 s",
     [](LogText& log) {
       // 11 cards of 2 + 3 in 1.6 s and 10 of 9 + 6 in 4.0 s: the median is the 11th of 21, 1.6 s.
       // 9 + 6 has two digits to type: 3.5 s allowed; 4.0 s is slow, all of its last 5.
       right_in(log, "2027-03-01", '+', "0-9", 2, 3, 11, 1.6);
       right_in(log, "2027-03-01", '+', "0-9", 9, 6, 10, 4.0);
     },
     {"<td>Addition</td><td>0&ndash;9</td><td>21</td><td>100%</td><td>52%</td><td>1.6 s</td>",
      "<b>9 + 6 = 15</b> &mdash; slow 5 of the last 5. <span class=\"play\">Play: Addition &middot; numbers "
      "0&ndash;9 &middot; lock 9</span>"},
     {"Nothing stands out"}},
    {"6 + 3 in 3.6 s every time, the child's median 0.8 s",
     [](LogText& log) {
       // One digit to type: 3.0 s allowed; 3.6 s is slow.
       right_in(log, "2027-03-01", '+', "0-9", 1, 1, 11, 0.8);
       right_in(log, "2027-03-01", '+', "0-9", 6, 3, 10, 3.6);
     },
     {"<b>6 + 3 = 9</b> &mdash; slow 5 of the last 5."},
     {"Nothing stands out"}},
    {"6 + 7 missed on days 1-2, right and quick on days 3-5, no play before",
     [](LogText& log) {
       // One try of 6 + 7 a day, in 2.0 s (3.5 s allowed): learned by the third right and quick, on day 5.
       // 2 + 2, never wrong, is not learned: nothing was learned.
       const char* days[] = {"2027-03-01", "2027-03-02", "2027-03-03", "2027-03-04", "2027-03-05"};
       for (int d = 0; d < 5; ++d) {
         log.add(days[d], '+', "0-9", 6, 7, d < 2 ? 12 : 13, 2.0);
         right_in(log, days[d], '+', "0-9", 2, 2, 2, 1.0);
       }
     },
     {"Learned in the last week of play (since 27 Feb): 6 + 7 = 13 (on 5 Mar).",
      "Nothing to drill: every fact that went wrong or was slow lately has since been answered right and quickly "
      "3 times in a row. Try the numbers 0&ndash;19 next."},
     {"2 + 2 = 4 (on", "Nothing stands out"}},
    {"smaller from larger at 10-99 and no 0-19 game",
     [](LogText& log) {
       // 53 - 17 typed 44, 62 - 28 typed 46, 71 - 35 typed 44: the smaller ones digit from the larger, the
       // tens not reduced. The ones digits (13 - 7, 12 - 8, 11 - 5) are the borrow's, not wrong facts; the
       // tens (4 - 1, 5 - 2, 6 - 3) right. Drilled in 10-99 with a lock ending in 0: the last, 71, gives 70.
       // 6 cards needed a borrow (the three, 52 - 17, 43 - 19, 84 - 36), all kept.
       const char* day = "2027-03-01";
       log.add(day, '-', "10-99", 53, 17, 44).add(day, '-', "10-99", 62, 28, 46);
       log.right(day, '-', "10-99", 52, 17, 1).right(day, '-', "10-99", 43, 19, 1);
       log.add(day, '-', "10-99", 71, 35, 44).right(day, '-', "10-99", 84, 36, 1);
       log.right(day, '-', "10-99", 68, 25, 2).right(day, '-', "10-99", 99, 11, 2);
     },
     {"<b>The smaller ones digit is taken from the larger</b> on 3 of the last 6 subtraction cards that needed a "
      "borrow. <span class=\"play\">Play: Subtraction &middot; numbers 10&ndash;99 &middot; lock 70</span>"},
     {"0&ndash;19 &middot;", "in the digits of 10&ndash;99 cards too", "Nothing stands out", "Try the numbers"}},
    {"four cards with a 7 wrong once each",
     [](LogText& log) {
       // 6 + 7, 0 + 7, 7 + 2, 7 + 4 each wrong on its one try: single slips, none to drill. 7 is in all four.
       const char* day = "2027-03-01";
       log.add(day, '+', "0-9", 6, 7, 12).add(day, '+', "0-9", 0, 7, 8);
       log.add(day, '+', "0-9", 7, 2, 8).add(day, '+', "0-9", 7, 4, 10);
       right_in(log, day, '+', "0-9", 3, 3, 8, 1.0);
     },
     {"Nothing to drill yet: no fact went wrong or was slow twice in its last 5 tries.",
      "4 single slips lately (wrong or slow once in their last 5 tries): 0 + 7 = 7, 6 + 7 = 13, 7 + 2 = 9, "
      "7 + 4 = 11. <b>7</b> is in 4 of them: <span class=\"play\">Play: Addition &middot; numbers 0&ndash;9 "
      "&middot; lock 7</span>"},
     {"Nothing stands out"}},
    {"a fact wrong on both its tries among eleven wrong on 3 of 5",
     [](LogText& log) {
       // 0 + 1 ... 0 + 9 and 1 + 1, 1 + 2: wrong 3 of 5 (W R W R W); 5 + 5 wrong on both its 2 tries
       // ranks first (all of its tries wrong); ten are shown, two left out.
       const char* day = "2027-03-01";
       for (int k = 1; k <= 11; ++k) {
         const int upper = k <= 9 ? 0 : 1, lower = k <= 9 ? k : k - 9;
         for (int t = 0; t < 5; ++t) log.add(day, '+', "0-9", upper, lower, upper + lower + (t % 2 == 0 ? 1 : 0), 1.0);
       }
       log.add(day, '+', "0-9", 5, 5, 11, 1.0).add(day, '+', "0-9", 5, 5, 12, 1.0);
     },
     {"<ol><li><b>5 + 5 = 10</b> &mdash; wrong 2 of the last 2 tries",
      "And 2 more facts went wrong or were slow at least twice in their last 5 tries"},
     {}},
    {"a carry forgotten in 0-19",
     [](LogText& log) {
       // 17 + 5 typed 12 and 18 + 6 typed 14: the carry forgotten on 2 of the 3 cards that needed one (the
       // carry cell shows: the upper number has tens). Drilled with lock 19, not 9 (no carry cell then).
       const char* day = "2027-03-01";
       log.add(day, '+', "0-19", 17, 5, 12).add(day, '+', "0-19", 18, 6, 14).right(day, '+', "0-19", 15, 8, 1);
       right_in(log, day, '+', "0-19", 12, 3, 8, 1.0);
     },
     {"<b>The carry is forgotten</b> on 2 of the last 3 addition cards that needed a carry. <span "
      "class=\"play\">Play: Addition &middot; numbers 0&ndash;19 &middot; lock 19</span>",
      "A lock holds the first number of every card"},
     {"lock 9<"}},
    {"every 10-99 card right and quick",
     [](LogText& log) { right_in(log, "2027-03-01", '+', "10-99", 23, 45, 12, 4.0); },
     {"Nothing stands out: every fact asked lately was answered right and quickly.</p>"},
     {"Try the numbers", "A lock holds"}},
    {"one card, wrong",
     // 52 - 17 typed 45: the borrow forgotten, the one card that needed one.
     [](LogText& log) { log.add("2027-03-01", '-', "10-99", 52, 17, 45); },
     {"Too few cards yet to say: 1 card so far.", "<b>1</b><span>card</span>", "right (1 card).",
      "made on 0 of 1 card that needed one", "&ldquo;borrow forgotten&rdquo; on 1 card,", "The only one:"},
     {"1 cards", "The 1 most recent"}},
};

TEST(ReportAdvice, SaysWhatAParentNeedsForEachChild) {
  for (const AdviceCase& c : kCases) {
    SCOPED_TRACE(c.child);
    LogText log;
    c.play(log);
    const practice::PracticeLog read = practice::read_practice_log(log.text);
    ASSERT_EQ(read.unreadable, 0);
    const std::string page = report::report_html(practice::work_out(read));
    const std::size_t from = page.find("<section class=\"next\">");
    for (const std::string& words : c.said)
      EXPECT_NE(page.find(words), std::string::npos) << words << "\n" << page.substr(from, 4000);
    for (const std::string& words : c.not_said) EXPECT_EQ(page.find(words), std::string::npos) << words;
  }
}

}  // namespace
