// The report page in a real browser: Debian's Chromium, headless, opens the
// page written for the known log from a file, logs no console message, and
// its screenshot is a drawn page, not a blank one. Skipped (with the reason)
// where Chromium or ImageMagick's identify is not installed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "report/report_command.h"
#include "report/report_html.h"
#include "tests/report/known_log.h"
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

}  // namespace
