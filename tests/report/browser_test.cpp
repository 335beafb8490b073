// SPDX-License-Identifier: GPL-3.0-or-later
// The report page in a real browser: Debian's Chromium, headless, opens the
// page written for the known log from a file, logs no console message, and
// its screenshot is a drawn page, not a blank one; a season of play across a
// new year prints to A4 PDF with the summary and what to practise next on
// page 1, the grids from page 2 with their counts in print. Skipped (with the
// reason) where Chromium, ImageMagick's identify or poppler is not installed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "practice/log_columns.h"
#include "practice/mistake.h"

#include "report/page.h"
#include "report/report_command.h"
#include "tests/practice/known_log.h"
#include "tests/support/fixture.h"

namespace {

bool have(const char* program) {
  return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

std::string text_of(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Opens `page` in headless Chromium at `width` x `height`; returns its exit
// status, leaves the screenshot in shot.png and the browser's log in log.txt.
int open_in_chromium(const std::string& page, int width, int height) {
  const std::string command =
      "timeout 120 chromium --headless --no-sandbox --disable-gpu --no-first-run "
      "--user-data-dir=profile --enable-logging=stderr --v=0 --screenshot=shot.png "
      "--window-size=" +
      std::to_string(width) + "," + std::to_string(height) + " 'file://" + page + "' >log.txt 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Prints `page` to page.pdf as Chromium prints (Page.printToPDF, A4 as the page asks).
int print_in_chromium(const std::string& page) {
  const std::string command =
      "timeout 120 chromium --headless --no-sandbox --disable-gpu --no-first-run "
      "--user-data-dir=profile --enable-logging=stderr --v=0 --no-pdf-header-footer --print-to-pdf=page.pdf 'file://" +
      page + "' >log.txt 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Ten weeks of a child's play across a new year: addition 0-9 with 7 + 8 and
// 8 + 7 going wrong, then 10-99 with a carry forgotten now and then.
std::string season_log() {
  std::string log =
      "started,card,operation,range,lock,first,second,answer,typed,right,bonus,seconds,backspaces,carries,"
      "mistake\r\n";
  unsigned seed = 7;
  auto next = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<unsigned>(n));
  };
  for (int day = 0; day < 70; day += 2) {
    char started[40];
    std::snprintf(started, sizeof started, "%s-%02d-%02dT17:00:00+01:00", day < 22 ? "2026" : "2027",
                  day < 22   ? 12
                  : day < 53 ? 1
                             : 2,
                  day < 22   ? day + 10
                  : day < 53 ? day - 21
                             : day - 52);
    const bool big = day >= 40;
    for (int card = 1; card <= 10; ++card) {
      const int upper = big ? 10 + next(90) : next(10), lower = big ? 10 + next(90) : next(10);
      const int answer = upper + lower;
      int typed = answer;
      if (!big && ((upper == 7 && lower == 8) || (upper == 8 && lower == 7)) && next(3) > 0) typed = answer - 1;
      if (big && upper % 10 + lower % 10 >= 10 && next(3) == 0) typed = answer - 10;
      char line[200];
      std::snprintf(
          line, sizeof line, "%s,%d,+,%s,,%d,%d,%d,%d,%d,0,%d.%d,0,,%s\r\n", started, card, big ? "10-99" : "0-9",
          upper, lower, answer, typed, typed == answer ? 1 : 0, 2 + next(8), next(10),
          std::string(practice::mistake_name(practice::classify_mistake(Operation::add, upper, lower, typed))).c_str());
      log += line;
    }
  }
  return log;
}

// The console messages in the browser's log.
std::string console_lines(const std::string& log) {
  std::string out;
  std::size_t at = 0;
  while ((at = log.find(":CONSOLE", at)) != std::string::npos) {
    const std::size_t end = log.find('\n', at);
    out += log.substr(at, end - at) + "\n";
    at = end;
  }
  return out;
}

// Unique colours and the spread of grey levels of shot.png.
void picture_figures(int* colours, double* spread) {
  std::system("identify -format '%k %[fx:standard_deviation]' shot.png >figures.txt 2>/dev/null");
  *colours = 0;
  *spread = 0;
  std::ifstream("figures.txt") >> *colours >> *spread;
}

TEST(ReportInChromium, RendersWithoutAConsoleMessageAndIsNotBlank) {
  if (!have("chromium")) GTEST_SKIP() << "chromium is not installed (Debian package chromium): the page is not opened";
  if (!have("identify")) GTEST_SKIP() << "identify is not installed (Debian package imagemagick)";
  test::TempDir dir;
  {
    // The check itself: a page that does log to the console is seen to.
    std::ofstream("noisy.html") << "<!DOCTYPE html><p>x</p><script>console.error('seen')</script>";
    ASSERT_EQ(open_in_chromium((dir.path() / "noisy.html").string(), 400, 300), 0) << text_of("log.txt");
    ASSERT_NE(console_lines(text_of("log.txt")).find("seen"), std::string::npos) << text_of("log.txt");
  }
  test::write_file("practice.csv", std::vector<unsigned char>(kKnownLog.begin(), kKnownLog.end()));
  std::string message;
  ASSERT_EQ(report::make_report(dir.path().string(), &message), 0) << message;
  struct Size {
    int width, height;
    const char* what;
  };
  for (const Size s : {Size{390, 2400, "a phone"}, Size{1000, 2000, "a computer"}}) {
    SCOPED_TRACE(s.what);
    std::remove("shot.png");
    ASSERT_EQ(open_in_chromium(message, s.width, s.height), 0) << text_of("log.txt");
    EXPECT_EQ(console_lines(text_of("log.txt")), "");
    int colours = 0;
    double spread = 0;
    picture_figures(&colours, &spread);
    EXPECT_GT(colours, 100) << "a blank page has one colour";
    EXPECT_GT(spread, 0.05);
  }
}

TEST(ReportInChromium, PrintsToA4WithTheAdviceOnPageOneAndTheCountsInPrint) {
  if (!have("chromium")) GTEST_SKIP() << "chromium is not installed (Debian package chromium): the page is not printed";
  if (!have("pdftotext") || !have("pdftoppm"))
    GTEST_SKIP() << "pdftotext is not installed (Debian package poppler-utils)";
  test::TempDir dir;
  const std::string log = season_log();
  test::write_file("practice.csv", std::vector<unsigned char>(log.begin(), log.end()));
  std::string message;
  ASSERT_EQ(report::make_report(dir.path().string(), &message), 0) << message;
  ASSERT_EQ(print_in_chromium(message), 0) << text_of("log.txt");
  EXPECT_EQ(console_lines(text_of("log.txt")), "");
  ASSERT_EQ(std::system("pdftotext -layout page.pdf page.txt"), 0);
  const std::string text = text_of("page.txt");
  std::vector<std::string> pages;
  for (std::size_t at = 0; at <= text.size();) {
    const std::size_t end = std::min(text.find('\f', at), text.size());
    pages.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  ASSERT_GE(pages.size(), 3u) << text;
  // Page 1: the advice and the whole summary, its last tile and the table by operation and range.
  for (const char* on_page_one :
       {"What to practise next", "8 + 7 = 15", "Play: Addition", "Summary", "350", "last day", "Median time"})
    EXPECT_NE(pages[0].find(on_page_one), std::string::npos) << on_page_one << "\n" << pages[0];
  for (const char* row : {"Addition +0\u20139 +200 ", "Addition +10\u201399 +150 "})
    EXPECT_TRUE(std::regex_search(pages[0], std::regex(row))) << row << "\n" << pages[0];
  EXPECT_EQ(pages[0].find("Which facts go wrong"), std::string::npos);
  EXPECT_NE(pages[1].find("Which facts go wrong"), std::string::npos) << pages[1];
  // The grid's counts are printed, and the heading of a grid shares its page with it.
  EXPECT_NE(pages[1].find("Addition 0"), std::string::npos);
  EXPECT_NE(pages[1].find("/"), std::string::npos);
  std::size_t counts = 0;
  for (std::size_t at = pages[1].find('/'); at != std::string::npos; at = pages[1].find('/', at + 1)) ++counts;
  EXPECT_GT(counts, 50u) << pages[1];
  // Across a new year the dates carry the year.
  EXPECT_NE(text.find("Dec 2026"), std::string::npos);
  // Kept as pictures to look at: page-1.png, page-2.png ...
  EXPECT_EQ(std::system("pdftoppm -png -r 70 page.pdf page"), 0);
}

}  // namespace
