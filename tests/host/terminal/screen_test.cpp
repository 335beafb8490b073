// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal host shows the model: every glyph, colour, blink and the
// cursor, in each colour strategy, centred in a larger terminal, and across
// resizes.
#include <gtest/gtest.h>
#include <signal.h>

#include "tests/host/support/probe_screens.h"
#include "tests/host/terminal/support.h"
#include "tests/support/fixture.h"

using termtest::Colours;

namespace {

// The model of probe screen n, drawn on the headless host.
class ProbeModel : public test::ProgramTest {
 protected:
  // Runs the same drawing code in the test's own process that the probe runs in the terminal, so
  // the expected picture need not be written down. The result refers to the console's current
  // screen, so compare it before drawing another.
  const con::ScreenModel& model_of(int n) {
    probe::draw(n);
    return con::screen();
  }
};

struct ScreenCase {
  termtest::TermCase term;
  int cols, rows;
};

// ProbeModel is already a test fixture, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base.
class TerminalScreens : public ProbeModel, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(TerminalScreens, EveryScreenShowsTheModelCellByCell) {
  const ScreenCase& p = GetParam();
  ptytest::PtyTerminal t(p.cols, p.rows);
  const termios before = t.modes();
  termtest::start_probe(t, {"screens"}, p.term.term);
  // The game's screen is centred: 100 x 31 leaves 3 rows above and 10 columns to the left, and 80
  // x 25 leaves no margin.
  const int top = (p.rows - con::kRows) / 2;
  const int left = (p.cols - con::kCols) / 2;
  for (int n = 0; n < probe::kScreens; ++n) {
    SCOPED_TRACE("screen " + std::to_string(n));
    termtest::expect_report(t, "frame " + std::to_string(n));
    // The probe reports a frame after presenting it, so its output is already waiting and one
    // drain brings the emulator up to date.
    t.drain();
    termtest::expect_shows_model(t, model_of(n), p.term.colours, top, left);
    // Around the screen the terminal is black.
    for (int r = 0; r < p.rows; ++r)
      for (int c = 0; c < p.cols; ++c)
        if (r < top || r >= top + con::kRows || c < left || c >= left + con::kCols) {
          const ptytest::ShownCell s = t.cell(r, c);
          ASSERT_TRUE(s.ch == 0 || s.ch == U' ') << "row " << r << " column " << c;
          // Black is palette entry 16 with 256 colours and entry 0 in the other strategies.
          ASSERT_EQ(s.bg, p.term.colours == Colours::c256 ? 16 : 0) << "row " << r << " column " << c;
        }
    // Any key moves the probe on; the one after the last screen makes it report "done".
    t.send(" ");
  }
  termtest::expect_report(t, "done");
  const int status = t.wait_exit(5000);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  termtest::expect_restored(t, before);
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, TerminalScreens,
    ::testing::Values(ScreenCase{termtest::kTerms[0], 80, 25}, ScreenCase{termtest::kTerms[1], 80, 25},
                      ScreenCase{termtest::kTerms[2], 80, 25}, ScreenCase{termtest::kTerms[3], 80, 25},
                      ScreenCase{termtest::kTerms[0], 100, 31}),
    [](const auto& test_info) {
      // Test names may not hold a dash, so xterm-256color at 100 x 31 becomes
      // xterm_256color_100x31. The size keeps the two cases of kTerms[0] apart.
      std::string name = test_info.param.term.term;
      for (auto& ch : name)
        if (ch == '-') ch = '_';
      return name + "_" + std::to_string(test_info.param.cols) + "x" + std::to_string(test_info.param.rows);
    });

class TerminalResize : public ProbeModel {};

TEST_F(TerminalResize, TooSmallHoldsTheGameWithANoticeAndGrowingBackRedraws) {
  ptytest::PtyTerminal t(80, 25);
  termtest::start_probe(t, {"ticks"});
  termtest::expect_report(t, "ready");
  termtest::expect_report(t, "tick");

  t.resize(60, 20);
  ASSERT_TRUE(t.pump_until([&] { return termtest::shows(t, "(now 60 x 20)"); }, 5000))
      << "no notice in a 60x20 terminal";
  EXPECT_TRUE(termtest::shows(t, "Please make this window larger:"));
  // Held: no pause ends while the terminal is too small.
  std::string line;
  // Ticks reported before the host noticed the new size may still be queued. They are taken out
  // until 100 ms pass in silence, so that the next check sees new ones only.
  while (t.report(line, 100)) {
  }
  EXPECT_FALSE(t.report(line, 300)) << "a pause ended while the game was held: " << line;

  // Enough rows, but one column short of 80: each dimension must fit by itself.
  t.resize(79, 40);  // still too narrow
  ASSERT_TRUE(t.pump_until([&] { return termtest::shows(t, "(now 79 x 40)"); }, 5000));
  EXPECT_FALSE(t.report(line, 200)) << "a pause ended while the game was held";

  t.resize(90, 31);
  termtest::expect_report(t, "tick");
  t.drain();
  EXPECT_FALSE(termtest::shows(t, "Please make"));
  // The margins at 90 x 31 are (31 - 25) / 2 = 3 and (90 - 80) / 2 = 5; screen 2 is the one the
  // probe's ticks mode draws.
  termtest::expect_shows_model(t, model_of(2), Colours::c256, 3, 5);

  t.kill(SIGTERM);
  const int status = t.wait_exit(5000);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
}

TEST_F(TerminalResize, StartingTooSmallShowsTheNoticeFirst) {
  ptytest::PtyTerminal t(40, 10);
  termtest::start_probe(t, {"ticks"});
  ASSERT_TRUE(t.pump_until([&] { return termtest::shows(t, "the game needs 80 x 25."); }, 5000));
  std::string line;
  ASSERT_TRUE(t.report(line, 2000));
  EXPECT_EQ(line, "ready");  // drawing goes on into the model; only the waits are held
  EXPECT_FALSE(t.report(line, 300)) << "a pause ended while the game was held";
  t.resize(80, 25);
  termtest::expect_report(t, "tick");
  t.drain();
  // The probe is still ticking here; the destructor of t kills it.
  termtest::expect_shows_model(t, model_of(2), Colours::c256);
}

}  // namespace
