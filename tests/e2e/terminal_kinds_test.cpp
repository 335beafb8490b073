// SPDX-License-Identifier: GPL-3.0-or-later
// Terminals of other kinds: one that cannot place the cursor is refused in
// one line before anything is touched; one without colours plays in reverse
// video.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "tests/e2e/journey.h"
#include "tests/support/fixture.h"

namespace e2e {
namespace {

struct Refused {
  const char* term;
  const char* lacks;  // a word the line must name
};

class TerminalRefused : public ::testing::TestWithParam<Refused> {};

// "dumb" (an editor's shell buffer) has neither cursor addressing nor
// clearing; "vt52" places the cursor but can show no highlight.
TEST_P(TerminalRefused, SaysWhatItLacksInOneLineTouchesNothingAndExits2) {
  test::TempDir dir;
  Session s(Binary::shirewise);
  const termios before = s.term().modes();
  s.start(GetParam().term);
  const int status = s.finish();
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 2);
  const std::string& out = s.term().output();
  // One line (the terminal's output processing ends it with CR LF), and nothing else written.
  ASSERT_GE(out.size(), 2u);
  EXPECT_EQ(out.find('\n'), out.size() - 1) << out;
  EXPECT_EQ(out.find('\x1b'), std::string::npos) << "the terminal was written to: " << out;
  EXPECT_NE(out.find(std::string("TERM=") + GetParam().term), std::string::npos) << out;
  EXPECT_NE(out.find(GetParam().lacks), std::string::npos) << out;
  expect_same_modes(s, before);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "a file was created";
}

INSTANTIATE_TEST_SUITE_P(Terms, TerminalRefused, ::testing::Values(Refused{"dumb", "(cup)"}, Refused{"vt52", "(rev)"}),
                         [](const auto& param_info) { return std::string(param_info.param.term); });

// The menu entry at (col, row) is shown highlighted on a terminal without
// colours: the other entries stand in reverse video, the highlighted one not.
bool highlighted_mono(const Session& s, int col, int row, const char* entry) {
  return s.at(col, row, entry) && !s.term().cell(row - 1, col - 1).reverse;
}

TEST(TerminalWithoutColours, Vt100PlaysInReverseVideo) {
  test::TempDir dir;
  Session s(Binary::shirewise);
  const termios before = s.term().modes();
  s.start("vt100");
  // The notice screen: its boxes in reverse video.
  ASSERT_TRUE(s.settle([&] { return s.text(38, 17, 10) != std::string(10, ' '); }, kDrawnMs)) << s.dump();
  EXPECT_TRUE(s.term().cell(10, 40).reverse) << "notice box 2" << s.dump();
  s.keys("k");
  // The title's colour steps show little without colours: its end is two quiet seconds.
  ASSERT_TRUE(s.settle([&] { return s.at(67, 21, "(TM)") && s.at(61, 5, "\"...Bright"); }, 2500)) << s.dump();
  s.keys(kEnter);
  ASSERT_NO_FATAL_FAILURE(reach_main_menu(s));
  ASSERT_TRUE(s.wait([&] { return highlighted_mono(s, 52, 10, "Yes, Please!"); }, 1000)) << s.dump();
  EXPECT_TRUE(s.term().cell(10, 51).reverse) << "a plain entry stands in reverse video" << s.dump();
  s.keys(kDown);
  ASSERT_TRUE(s.wait([&] { return highlighted_mono(s, 52, 11, "No, Let's Go"); }, 1000)) << s.dump();
  // Esc: the end-of-game menu; ↑ wraps to " Whew! Quit! "; the closing screen; the end.
  // (Its highlight, light grey on red against red on light grey, is reverse
  // video both ways here, so it is not looked at.)
  s.keys("\x1b");
  ASSERT_TRUE(s.settle([&] { return s.at(28, 7, "Want to quit now...."); }, kDrawnMs)) << s.dump();
  s.keys(kUp);
  ASSERT_TRUE(s.settle([] { return true; }, kDrawnMs));
  s.keys(kEnter);
  ASSERT_TRUE(s.settle([&] { return s.at(58, 4, " Thanks for Trying:"); })) << s.dump();
  s.keys(kEnter);
  const int status = s.finish();
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  expect_same_modes(s, before);
  EXPECT_TRUE(s.term().cursor().visible);
  EXPECT_EQ(file_bytes("setup.dat"), std::vector<unsigned char>{1});
}

}  // namespace
}  // namespace e2e
