// SPDX-License-Identifier: GPL-3.0-or-later
// The Weak Ones games in the report: the child's page names the facts they
// practised, before and since, the facts learned through them and the step
// their cards drilled; the class page a row per child who played them; and
// neither page says a word of them for a child who never did.
#include "report/weak_ones.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "practice/figures.h"
#include "practice/log_reader.h"
#include "report/class_page.h"
#include "report/page.h"
#include "tests/practice/log_text.h"

namespace {

// Marks the last card of a log as chosen by the deck (`word` in the last column).
void chosen(LogText* log, const char* word) {
  log->text.resize(log->text.size() - 2);
  log->text += std::string(",") + word + "\r\n";
}

// Before: 7 + 8 wrong five times, 6 + 9 right twice of four, the carry of
// 10-99 forgotten three times. Then two Weak Ones games on 2 and 3 March.
LogText played_weak_ones() {
  LogText log;
  for (int i = 0; i < 5; ++i) log.add("2027-03-01", '+', "0-9", 7, 8, 14, 2.0);
  for (int i = 0; i < 4; ++i) log.add("2027-03-01", '+', "0-9", 6, 9, i % 2 == 0 ? 15 : 16, 2.0);
  for (int i = 0; i < 3; ++i) log.add("2027-03-01", '+', "10-99", 46, 38, 74, 6.0);
  // 2 March, 0-9: 7 + 8 right and quick three times, 6 + 9 once wrong once right, a new fact, two rest cards.
  for (int i = 0; i < 3; ++i) {
    log.add("2027-03-02", '+', "0-9", 7, 8, 15, 2.0);
    chosen(&log, "weak");
  }
  log.add("2027-03-02", '+', "0-9", 6, 9, 14, 2.0);
  chosen(&log, "weak");
  log.add("2027-03-02", '+', "0-9", 6, 9, 15, 2.0);
  chosen(&log, "weak");
  log.add("2027-03-02", '+', "0-9", 2, 9, 11, 2.0);
  chosen(&log, "new");
  for (int i = 0; i < 2; ++i) {
    log.add("2027-03-02", '+', "0-9", 1, 1, 2, 1.0);
    chosen(&log, "rest");
  }
  // 3 March, 10-99: two step cards with the carry made.
  log.add("2027-03-03", '+', "10-99", 56, 27, 83, 6.0);
  chosen(&log, "step");
  log.add("2027-03-03", '+', "10-99", 19, 19, 38, 6.0);
  chosen(&log, "step");
  return log;
}

TEST(WeakOnesReport, TheChildsPageNamesThePractisedFactsBeforeAndSinceAndWhatWasLearned) {
  const practice::PracticeLog log = practice::read_practice_log(played_weak_ones().text);
  ASSERT_EQ(log.unreadable, 0);
  const practice::Figures f = practice::work_out(log);
  EXPECT_EQ(f.weak_ones.games, 2);
  const std::string page = report::report_html(f);
  for (const char* part : {
           "<h2>Weak Ones games</h2>",
           "<p>2 games from 2 Mar to 3 Mar 2027 dealt the facts this log showed weak",
           "5 cards of weak facts, 1 of facts never tried, 0 of learned facts due for review, 2 that needed the "
           "carry or borrow; the other 2 as in any game.",
           "<tr><td>7 + 8</td><td>3</td><td>0 of 5</td><td>&rarr; 3 of 3</td></tr>",
           "<tr><td>6 + 9</td><td>2</td><td>2 of 4</td><td>&rarr; 1 of 2</td></tr>",
           "The carry in addition: made on 0 of 3 of the last cards that needed it before, 2 of 2 since.",
           "Learned through them: <b>7 + 8</b> (since 2 Mar).",
       })
    EXPECT_NE(page.find(part), std::string::npos) << part;
  EXPECT_LT(page.find("Weak Ones games"), page.find("<h2>Summary</h2>"))
      << "after what to practise, before the summary";
}

TEST(WeakOnesReport, TheClassPageHasARowForEachChildWhoPlayedThem) {
  report::ClassRow ana, ben, cai;
  ana.name = "Ana";
  ana.figures = practice::work_out(practice::read_practice_log(played_weak_ones().text));
  LogText plain;
  plain.right("2027-03-01", '+', "0-9", 3, 4, 12, 2.0);
  ben.name = "Ben";
  ben.figures = practice::work_out(practice::read_practice_log(plain.text));
  cai.name = "Cai";
  cai.problem = "no practice.csv in this folder";
  const std::string page = report::class_html({ana, ben, cai});
  const std::string row =
      "<tr><td>Ana</td><td>2</td><td>7 + 8: 0 of 5 &rarr; 3 of 3, 6 + 9: 2 of 4 &rarr; 1 of 2</td>"
      "<td><b>7 + 8</b></td></tr>";
  EXPECT_NE(page.find(row), std::string::npos) << page;
  EXPECT_EQ(page.find("<td>Ben</td>", page.find("<h2>Weak Ones games</h2>")), std::string::npos) << "Ben played none";
  // A class where no child played one: not a word of them.
  EXPECT_EQ(report::class_html({ben, cai}).find("Weak Ones"), std::string::npos);
  EXPECT_EQ(report::report_html(ben.figures).find("Weak Ones"), std::string::npos);
}

TEST(WeakOnesReport, TenToNinetyNineFactsAreTheOnesDigitsAndANeverTriedFactSaysSo) {
  LogText log;
  for (int i = 0; i < 3; ++i) log.add("2027-03-01", '-', "10-99", 52, 17, 36, 6.0);  // ones 12 - 7 wrong
  log.add("2027-03-02", '-', "10-99", 62, 27, 35, 6.0);
  chosen(&log, "weak");
  log.add("2027-03-02", '+', "0-9", 4, 4, 8, 2.0);
  chosen(&log, "weak");  // a weak card of a fact with no try before the games
  const std::string page = report::report_html(practice::work_out(practice::read_practice_log(log.text)));
  EXPECT_NE(page.find("<tr><td>12 &minus; 7 in the ones of 10&ndash;99</td><td>1</td><td>0 of 3</td><td>&rarr; 1 of "
                      "1</td></tr>"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("<tr><td>4 + 4</td><td>1</td><td>not tried</td><td>&rarr; 1 of 1</td></tr>"), std::string::npos);
  EXPECT_NE(page.find("None of them learned yet"), std::string::npos);
}

}  // namespace
