// SPDX-License-Identifier: GPL-3.0-or-later
// The practice report's page: the page of a small log whose figures were
// worked out by hand, and the squares of the fact grids.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "practice/figures.h"
#include "practice/log_reader.h"
#include "report/page.h"
#include "tests/practice/known_log.h"
#include "tests/practice/log_text.h"

namespace {

using practice::PracticeLog;
using practice::read_practice_log;

TEST(ReportPage, ShowsTheFiguresTheTooltipsAndTheUnreadableLines) {
  const PracticeLog log = read_practice_log(kKnownLog);
  const std::string page = report::report_html(practice::work_out(log));
  for (const char* part :
       {"2 lines of practice.csv could not be read", "<b>2</b><span>games</span>", "<b>8</b><span>cards</span>",
        "<b>50%</b><span>answered right</span>", "<b>42 s</b><span>spent answering</span>",
        "<b>15 Jan 2027</b><span>first day</span>", "<b>16 Jan 2027</b><span>last day</span>",
        // Right and quick: 3 + 4 in 2.0 s (3.0 s allowed) and 7 + 8 in 3.0 s (3.5 s for two digits).
        "<td>Addition</td><td>0&ndash;9</td><td>3</td><td>67%</td><td>67%</td><td>3.0 s</td>",
        // 52 - 17 in 6.0 s (8.0 s allowed: two facts, five cells), 64 - 21 in 5.0 s (6.5 s).
        "<td>Subtraction</td><td>10&ndash;99</td><td>3</td><td>67%</td><td>67%</td><td>6.0 s</td>",
        "<title>7 + 8 = 15: 1 of 2 right</title>", "<title>3 + 4 = 7: 1 of 1 right</title>",
        "<title>ones digits 2 - 7: 2 of 2 right</title>", "<title>tens digits 5 - 1: 2 of 2 right</title>",
        "The borrow was made on 1 of 2 cards that needed one; &ldquo;borrow forgotten&rdquo; on 1 card, "
        "&ldquo;smaller from larger&rdquo; on 0 (as the kinds of mistakes below count them).",
        "With a carry: <b>0%</b> right (2 cards). Without a carry: <b>&ndash;</b> right (0 cards).",
        "With a borrow: <b>50%</b> right (2 cards). Without a borrow: <b>100%</b> right (1 card).",
        "<title>2027-01-15: 2 of 3 right</title>", "<title>2027-01-15: 0 of 1 right</title>",
        "<title>2027-01-16: median 5.5 s a card</title>", "<title>carry forgotten:", "The 4 most recent",
        "typed\">86</span><span class=\"ans\">&#x2713;85</span>"}) {
    EXPECT_NE(page.find(part), std::string::npos) << part;
  }
  // Self-contained: nothing to fetch, nothing to run.
  for (const char* banned : {"<script", "http://", "https://", "src=", "@import"})
    EXPECT_EQ(page.find(banned), std::string::npos) << banned;
  for (std::size_t at = page.find("url("); at != std::string::npos; at = page.find("url(", at + 1))
    EXPECT_EQ(page.substr(at, 5), "url(#") << "only the page's own patterns";
}

TEST(ReportPage, NeverAskableSquaresLookApartFromNotAskedYet) {
  LogText log;
  log.right("2027-01-15", '-', "0-9", 5, 3, 1).right("2027-01-15", '-', "0-19", 15, 3, 1);
  log.right("2027-01-15", '+', "0-9", 5, 3, 1);
  const practice::PracticeLog read = practice::read_practice_log(log.text);
  const std::string page = report::report_html(practice::work_out(read));
  auto count = [&page](const std::string& what) {
    int n = 0;
    for (std::size_t at = page.find(what); at != std::string::npos; at = page.find(what, at + 1)) ++n;
    return n;
  };
  // Subtraction 0-9: the 45 squares with the lower number larger; 0-19 rows
  // 10-19: the lower number larger (0+1+...+9 = 45 of them past the row).
  EXPECT_EQ(count("fill=\"url(#never)\""), 45 + 45);
  // Not asked yet: 100 - 1 in addition, 55 - 1 in subtraction 0-9, 155 - 1 in 0-19.
  EXPECT_EQ(count("stroke-dasharray=\"2 2\""), 99 + 54 + 154);
  EXPECT_NE(page.find(">1/1</text>"), std::string::npos) << "the counts stand in the square";
}

}  // namespace
