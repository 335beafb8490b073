// The practice report's page and the --report command: the page of a small
// log whose figures were worked out by hand, and the report written beside the log.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "practice/figures.h"
#include "practice/log_reader.h"
#include "report/page.h"
#include "tests/practice/known_log.h"
#include "tests/support/fixture.h"

namespace {

using practice::PracticeLog;
using practice::read_practice_log;

TEST(ReportPage, ShowsTheFiguresTheTooltipsAndTheUnreadableLines) {
  const PracticeLog log = read_practice_log(kKnownLog);
  const std::string page = report::report_html(practice::work_out(log));
  for (const char* part : {"2 lines of practice.csv could not be read",
                           "<b>2</b><span>games</span>",
                           "<b>8</b><span>cards</span>",
                           "<b>50%</b><span>answered right</span>",
                           "<b>42 s</b><span>spent answering</span>",
                           "<b>15 Jan 2027</b><span>first day</span>",
                           "<b>16 Jan 2027</b><span>last day</span>",
                           "<td>Addition</td><td>0&ndash;9</td><td>3</td><td>67%</td><td>3.0 s</td>",
                           "<td>Subtraction</td><td>10&ndash;99</td><td>3</td><td>67%</td><td>6.0 s</td>",
                           "<title>7 + 8 = 15: 1 of 2 right</title>",
                           "<title>3 + 4 = 7: 1 of 1 right</title>",
                           "<title>ones digits 2 - 7: 2 of 2 right</title>",
                           "<title>tens digits 5 - 1: 2 of 2 right</title>",
                           "The borrow was made on 1 of 2 cards that needed one and forgotten on 1.",
                           "With a carry: <b>0%</b> right (2 cards). Without a carry: <b>&ndash;</b> right (0 cards).",
                           "With a borrow: <b>50%</b> right (2 cards). Without a borrow: <b>100%</b> right (1 cards).",
                           "<title>2027-01-15: 2 of 3 right</title>",
                           "<title>2027-01-15: 0 of 1 right</title>",
                           "<title>2027-01-16: median 5.5 s a card</title>",
                           "<title>carry forgotten:",
                           "The 4 most recent",
                           "typed\">86</span><span class=\"ans\">&#x2713;85</span>"}) {
    EXPECT_NE(page.find(part), std::string::npos) << part;
  }
  // Self-contained: nothing to fetch, nothing to run.
  for (const char* banned : {"<script", "http://", "https://", "src=", "@import"})
    EXPECT_EQ(page.find(banned), std::string::npos) << banned;
  for (std::size_t at = page.find("url("); at != std::string::npos; at = page.find("url(", at + 1))
    EXPECT_EQ(page.substr(at, 5), "url(#") << "only the page's own patterns";
}

// The --report command of the executable, in a temporary directory.
int run_report_command(std::string* out) {
  const std::string command = std::string(SW_BINARY_DIR) + "/app/shirewise --report </dev/null >out.txt 2>&1";
  const int status = std::system(command.c_str());
  const auto bytes = test::read_file("out.txt");
  out->assign(bytes.begin(), bytes.end());
  return WEXITSTATUS(status);
}

TEST(ReportCommand, WritesTheReportBesideTheLogOrSaysThereIsNone) {
  test::TempDir dir;
  std::string out;
  EXPECT_EQ(run_report_command(&out), 1);
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
  EXPECT_NE(out.find("practice.csv"), std::string::npos) << out;
  EXPECT_FALSE(test::file_exists("report.html"));

  test::write_file("practice.csv", std::vector<unsigned char>(kKnownLog.begin(), kKnownLog.end()));
  EXPECT_EQ(run_report_command(&out), 0);
  EXPECT_EQ(out, (dir.path() / "report.html").string() + "\n");
  const auto page = test::read_file("report.html");
  EXPECT_NE(std::string(page.begin(), page.end()).find("2 lines of practice.csv could not be read"), std::string::npos);
  EXPECT_EQ(test::read_file("practice.csv"), std::vector<unsigned char>(kKnownLog.begin(), kKnownLog.end()));
}

}  // namespace
