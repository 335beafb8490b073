// SPDX-License-Identifier: GPL-3.0-or-later
// The title sequence: its tones, the streaks that leave no trace, the banner's
// colours, the notice screen, and how keys typed during the animation are taken.
#include <gtest/gtest.h>

#include <cmath>
#include <string_view>
#include <vector>

#include "platform/conio.h"
#include "platform/cp437.h"
#include "screens/screens.h"
#include "services/pause.h"
#include "state/record.h"
#include "tests/screens/support.h"
#include "tests/support/fixture.h"

using namespace con;
using host::attr_at;
using host::char_at;
using screens_test::Frame;

namespace {

// The frequency the speaker really plays for a request of hz.
double pit(double hz) { return 1193182.0 / std::round(1193182.0 / hz); }

class TitleTest : public test::ProgramTest {
 protected:
  std::vector<Frame> frames;
  TitleTest() { screens_test::record_frames(host, frames); }
};

TEST_F(TitleTest, TonesAreExactlyTheStreaksAndTheBannerPasses) {
  host.keys({kw::enter, kw::enter});
  const auto r = test::run([&] { play_title(g); });
  ASSERT_EQ(r.end, test::RunResult::End::navigated);
  EXPECT_EQ(r.navigated_to, Screen::main_menu);

  struct Tone {
    std::int64_t t_ms;
    double hz;
  };
  std::vector<Tone> want;
  // Boxes take 28 x 40 ms; the first streak's step 0 asks for 0 Hz, which changes nothing.
  for (int k = 1; k <= 6; ++k) want.push_back({1120 + 50 * k, pit(500.0 * k)});
  // The second streak's step 0 is silent too, so 3000 Hz carries on into it.
  for (int k = 1; k <= 6; ++k) want.push_back({1470 + 50 * k, pit(500.0 * k)});
  want.push_back({1820, 0});
  // Colour step s (0-29) ends its 60 ms pause at 2170 + 60 (s + 1) ms.
  want.push_back({2230, pit(3000)});
  want.push_back({2410, 0});
  want.push_back({2530, pit(3000)});
  want.push_back({2710, 0});
  want.push_back({2830, pit(3000)});
  want.push_back({3010, 0});
  want.push_back({3130, pit(500)});
  want.push_back({3910, 0});

  const auto& got = host.tones();
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].t_us, want[i].t_ms * 1000) << "tone " << i;
    EXPECT_DOUBLE_EQ(got[i].hz, want[i].hz) << "tone " << i;
  }
  // 3970 ms of animation and the 1 ms pause that answers a waiting key.
  EXPECT_EQ(host.now_us(), 3971000);
}

TEST_F(TitleTest, SpeakerOffIsSilentButKeepsTheTiming) {
  g.settings.speaker_on = 0;
  host.keys({kw::enter, kw::enter});
  ASSERT_EQ(test::run([&] { play_title(g); }).end, test::RunResult::End::navigated);
  for (const auto& tone : host.tones()) EXPECT_EQ(tone.hz, 0) << "at " << tone.t_us;
  EXPECT_EQ(host.now_us(), 3971000);
}

TEST_F(TitleTest, StreaksClimbAndLeaveNoTrace) {
  host.keys({kw::enter, kw::enter});
  ASSERT_EQ(test::run([&] { play_title(g); }).end, test::RunResult::End::navigated);
  const Frame* boxes_done = screens_test::frame_at(frames, 1080000);
  const Frame* streaks_done = screens_test::frame_at(frames, 1820000);
  ASSERT_NE(boxes_done, nullptr);
  ASSERT_NE(streaks_done, nullptr);
  EXPECT_TRUE(screens_test::same_cells(boxes_done->model, streaks_done->model));
  // The grown boxes: green over columns 9-63, red over 17-71.
  EXPECT_EQ(boxes_done->attr(9, 5) >> 4, 2);
  EXPECT_EQ(boxes_done->attr(63, 10) >> 4, 2);
  EXPECT_EQ(boxes_done->ch(64, 10), 177);
  EXPECT_EQ(boxes_done->attr(17, 14) >> 4, 4);
  EXPECT_EQ(boxes_done->attr(71, 19) >> 4, 4);
  EXPECT_EQ(boxes_done->ch(16, 14), 177);

  for (int k = 0; k <= 6; ++k) {
    for (int bottom : {12, 19}) {
      const std::int64_t t = (bottom == 12 ? 1120000 : 1470000) + 50000 * k;
      const Frame* f = screens_test::frame_at(frames, t);
      ASSERT_NE(f, nullptr) << "step " << k;
      const int col = 5 + 10 * k, row = bottom - k;
      for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(f->ch(col + i, row), i < 3 ? 220 : 223) << "step " << k << " cell " << i;
        EXPECT_EQ(f->attr(col + i, row), 0x24) << "step " << k << " cell " << i;
      }
      // The eighth saved cell is not written.
      EXPECT_EQ(f->ch(col + 7, row), boxes_done->ch(col + 7, row));
    }
  }
}

TEST_F(TitleTest, BannerRunsThroughSixPassesOfFiveColours) {
  host.keys({kw::enter, kw::enter});
  ASSERT_EQ(test::run([&] { play_title(g); }).end, test::RunResult::End::navigated);
  const int colors[5] = {13, 11, 9, 10, 14};
  for (int s = 0; s < 30; ++s) {
    const Frame* f = screens_test::frame_at(frames, 2170000 + 60000 * s);
    ASSERT_NE(f, nullptr) << "colour step " << s;
    // Row 1 of the s in slot 1 starts at column 13; the last e's stem at (59, 17).
    EXPECT_EQ(f->ch(13, 3), 222);
    EXPECT_EQ(f->attr(13, 3), 0x10 | colors[s % 5]) << "colour step " << s;
    EXPECT_EQ(f->attr(60, 17), 0x10 | colors[s % 5]) << "colour step " << s;
  }
  // Unwritten cells show what lies below: the shade, the green box, the red box.
  EXPECT_EQ(char_at(12, 3), 177);
  EXPECT_EQ(attr_at(12, 3), 0x57);
  EXPECT_EQ(char_at(23, 7), ' ');
  EXPECT_EQ(attr_at(23, 7) >> 4, 2);
  EXPECT_EQ(char_at(29, 16), ' ');
  EXPECT_EQ(attr_at(29, 16) >> 4, 4);
  EXPECT_EQ(host::row_text(21, 67, 70), "(TM)");
  EXPECT_EQ(attr_at(67, 21), 0x57);
  EXPECT_EQ(host::row_text(5, 61, 70), "\"...Bright");
  EXPECT_EQ(host::row_text(7, 61, 75), "    Stars... !\"");
  EXPECT_EQ(attr_at(61, 5), 0x1E);
  // Row 24 carries the two credit lines in yellow on blue; rows 23 and 25 stay plain.
  for (int col = 2; col <= 79; ++col) EXPECT_EQ(attr_at(col, 24), 0x1E) << col;
  EXPECT_NE(char_at(7, 24), ' ');
  EXPECT_NE(char_at(44, 24), ' ');
  EXPECT_EQ(char_at(6, 24), ' ');
  EXPECT_EQ(char_at(43, 24), ' ');
  EXPECT_EQ(char_at(75, 24), ' ');  // each credit fits in 31 columns
  EXPECT_EQ(char_at(38, 24), ' ');
  EXPECT_EQ(attr_at(1, 24), 0x57);
}

TEST_F(TitleTest, BoxesGrowOneColumnEachSideEveryFortyMilliseconds) {
  host.keys({kw::enter, kw::enter});
  ASSERT_EQ(test::run([&] { play_title(g); }).end, test::RunResult::End::navigated);
  // Step c is shown from 40 c ms on: green over (36-c, 5)-(36+c, 10), red over
  // (44-c, 14)-(44+c, 19), the shade all around them.
  for (int c = 0; c <= 27; ++c) {
    SCOPED_TRACE(testing::Message() << "step " << c);
    const Frame* f = screens_test::last_frame_at(frames, 40000 * c);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(screens_test::layout_matches(f->model, 1, 2, 80, 22, 5, 177,
                                             {{36 - c, 5, 36 + c, 10, 2}, {44 - c, 14, 44 + c, 19, 4}}));
  }
}

TEST_F(TitleTest, BannerLettersStandInTheirBoxesInEveryColourStep) {
  host.keys({kw::enter, kw::enter});
  ASSERT_EQ(test::run([&] { play_title(g); }).end, test::RunResult::End::navigated);
  screens_test::StrokeMap banner;
  const struct {
    char ltr;
    int l, t;
  } slots[] = {{'s', 12, 3},  {'h', 21, 3},  {'i', 30, 3},  {'r', 38, 3}, {'e', 47, 3},
               {'w', 27, 13}, {'i', 40, 13}, {'s', 49, 13}, {'e', 59, 13}};
  for (const auto& slot : slots) banner.add(slot.ltr, slot.l, slot.t);
  const int colors[5] = {13, 11, 9, 10, 14};
  // Before the banner no block stands anywhere.
  const Frame* before = screens_test::last_frame_at(frames, 2170000 - 350000);
  ASSERT_NE(before, nullptr);
  EXPECT_TRUE(screens_test::strokes_match(before->model, screens_test::StrokeMap{}, 0));
  for (int s = 0; s < 30; ++s) {
    SCOPED_TRACE(testing::Message() << "colour step " << s);
    const Frame* f = screens_test::last_frame_at(frames, 2170000 + 60000 * s);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(screens_test::strokes_match(f->model, banner, static_cast<std::uint8_t>(0x10 | colors[s % 5])));
  }
}

TEST_F(TitleTest, EditionBoxAndCreditsAppearAfterTheirColourSteps) {
  host.keys({kw::enter, kw::enter});
  ASSERT_EQ(test::run([&] { play_title(g); }).end, test::RunResult::End::navigated);
  // Colour step s (0-29) is shown from 2170 + 60 s ms on; what a step adds
  // after its pause shows with the next one.
  const auto at_step = [&](int s) {
    const Frame* f = screens_test::last_frame_at(frames, 2170000 + 60000 * s);
    EXPECT_NE(f, nullptr) << "colour step " << s;
    return f;
  };
  const auto edition_shown = [](const Frame* f) {
    return f->ch(61, 5) == '"' && f->attr(60, 4) == 0x1E && f->attr(76, 8) == 0x1E;
  };
  const Frame* first = at_step(0);
  const Frame* second = at_step(1);
  ASSERT_TRUE(first && second);
  EXPECT_FALSE(edition_shown(first));
  EXPECT_TRUE(edition_shown(second));
  // The edition box: (60, 4)-(76, 8) in blue over the green box, the shade around them.
  EXPECT_TRUE(
      screens_test::layout_matches(second->model, 56, 2, 80, 11, 5, 177, {{9, 5, 63, 10, 2}, {60, 4, 76, 8, 1}}));

  // Row 24: plain magenta until pass 4 ends, then the blue credit window
  // (2, 24)-(79, 24) with the maker's line from column 7; the dedication from
  // column 44 joins it after pass 5, the maker's line staying.
  const auto row24 = [](const Frame* f, int col) { return f->model.cells[23][col - 1]; };
  const Frame* pass4_last = at_step(19);
  const Frame* after_pass4 = at_step(20);
  const Frame* pass5_last = at_step(24);
  const Frame* after_pass5 = at_step(25);
  ASSERT_TRUE(pass4_last && after_pass4 && pass5_last && after_pass5);
  for (int col = 1; col <= 80; ++col) EXPECT_EQ(row24(pass4_last, col).attr, 0x57) << col;
  for (const Frame* f : {after_pass4, pass5_last, after_pass5}) {
    EXPECT_EQ(row24(f, 1).attr, 0x57);
    EXPECT_EQ(row24(f, 80).attr, 0x57);
    for (int col = 2; col <= 79; ++col) EXPECT_EQ(row24(f, col).attr, 0x1E) << col;
    EXPECT_EQ(row24(f, 6).ch, ' ');
    EXPECT_NE(row24(f, 7).ch, ' ');
  }
  for (const Frame* f : {after_pass4, pass5_last}) EXPECT_EQ(row24(f, 44).ch, ' ');
  EXPECT_EQ(row24(after_pass5, 43).ch, ' ');
  EXPECT_NE(row24(after_pass5, 44).ch, ' ');
  // Both lines stay to the end.
  for (int col = 1; col <= 80; ++col) EXPECT_EQ(screen().cells[23][col - 1], row24(after_pass5, col)) << col;
}

TEST_F(TitleTest, NoticeScreenWaitsForOneEchoedKey) {
  host.key(kw::ch('q'));
  ASSERT_EQ(test::run([&] { show_notice(); }).end, test::RunResult::End::returned);
  // Box 1 light grey at (6,5)-(40,14) on its black shadow; box 2 cyan at (38,11)-(78,18).
  EXPECT_EQ(attr_at(6, 5) >> 4, 7);
  EXPECT_EQ(attr_at(4, 15), 0x07);
  EXPECT_EQ(attr_at(78, 18) >> 4, 3);
  EXPECT_EQ(attr_at(36, 19), 0x04);
  EXPECT_EQ(host::row_text(1), std::string(80, ' '));
  EXPECT_EQ(char_at(1, 2), 177);
  // Black lines on rows 4-5 of box 1 and 2-3 of box 2, red below them.
  EXPECT_EQ(attr_at(6, 8), 0x70);
  EXPECT_EQ(attr_at(6, 10), 0x74);
  EXPECT_EQ(attr_at(38, 12), 0x30);
  EXPECT_EQ(attr_at(38, 14), 0x34);
  EXPECT_NE(char_at(38, 17), ' ');
  // No line reaches a box's last column, so none wraps (box 2 covers the corner of box 1).
  EXPECT_TRUE(screens_test::column_blank(40, 5, 10));
  EXPECT_TRUE(screens_test::column_blank(78, 11, 16));
  // The key is echoed just after the last text of box 2.
  const int echo_col = 38 + static_cast<int>(host::row_text(17, 38, 78).find('q'));
  EXPECT_EQ(char_at(echo_col, 17), 'q');
  EXPECT_EQ(char_at(echo_col - 1, 17), ' ');
  EXPECT_NE(char_at(echo_col - 2, 17), ' ');
}

TEST_F(TitleTest, NoticeBoxesStandOnTheirShadowsWithTheirLinesInTheirColours) {
  host.key(kw::ch('q'));
  ASSERT_EQ(test::run([&] { show_notice(); }).end, test::RunResult::End::returned);
  EXPECT_TRUE(
      screens_test::layout_matches(screen(), 1, 2, 80, 22, 5, 177,
                                   {{4, 6, 38, 15, 0}, {6, 5, 40, 14, 7}, {36, 12, 76, 19, 0}, {38, 11, 78, 18, 3}}));
  for (int row : {1, 23, 24, 25})
    for (int col = 1; col <= 80; ++col) ASSERT_EQ(screen().cells[row - 1][col - 1], (Cell{' ', 0x57})) << col;
  // Each row of a box and the colour of its text.
  const struct {
    int l, t, r;     // the box's left, top and right
    int last_col;    // the last column not covered by another box
    int colors[10];  // window rows 1-10: -1 blank, -2 below the box
  } boxes[] = {
      {6, 5, 40, 37, {-1, 0x0, 0x0, 0x0, 0x0, 0x4, 0x4, 0x4, -1, -1}},
      {38, 11, 78, 78, {-1, 0x0, 0x0, 0x4, 0x4, 0x4, 0x4, -1, -2, -2}},
  };
  for (const auto& box : boxes)
    for (int y = 1; y <= 10; ++y) {
      const int want = box.colors[y - 1];
      if (want == -2) continue;  // below the box
      const int row = box.t + y - 1;
      bool any = false;
      for (int col = box.l; col <= box.last_col; ++col) {
        if (char_at(col, row) == ' ') continue;
        any = true;
        if (want >= 0) {
          EXPECT_EQ(attr_at(col, row) & 0x0F, want) << "col " << col << " row " << row;
        }
      }
      // Rows 2-8 of box 1 and 2-7 of box 2 carry a line, from column 1.
      EXPECT_EQ(any, want >= 0) << "box at " << box.l << ", window row " << y;
      if (want >= 0) {
        EXPECT_NE(char_at(box.l, row), ' ') << "box at " << box.l << ", window row " << y;
      }
    }
}

TEST_F(TitleTest, EscIsAnOrdinaryKeyOnTheNoticeScreenAndAtTheLastWait) {
  // Were either Esc taken as an escape, the prompt's menu would take the
  // second Esc and leave for the end-of-game screen.
  host.keys({kw::esc, kw::esc});
  const auto r = test::run([&] { play_title(g); });
  ASSERT_EQ(r.end, test::RunResult::End::navigated);
  EXPECT_EQ(r.navigated_to, Screen::main_menu);
  for (const Frame& f : frames) EXPECT_FALSE(f.contains("SURE ?")) << "at " << f.t_us;
}

TEST_F(TitleTest, KeysTypedDuringTheAnimationWaitForTheEnd) {
  const bool event = std::string_view(pause_variant_name()) == "event";
  host.key(kw::enter);
  host.key_at(1500000, kw::ch('a'));
  host.key_at(1600000, kw::ch('b'));
  // The event-wait pause answers every waiting key, so the final wait needs a fresh one.
  if (event) host.key(kw::ch('c'));
  const auto r = test::run([&] { play_title(g); });
  ASSERT_EQ(r.end, test::RunResult::End::navigated);
  EXPECT_EQ(r.navigated_to, Screen::main_menu);
  // The calibrated-delay pause answers the first key and the final wait takes the second at once.
  EXPECT_EQ(host.now_us(), 3971000);
  EXPECT_EQ(queued_keys(), 0);
}

TEST_F(TitleTest, EscDuringTheAnimationOpensThePromptAtTheEnd) {
  host.key(kw::enter);
  host.key_at(1500000, kw::esc);
  host.key(kw::enter);  // Continue
  host.key(kw::ch('x'));
  const auto r = test::run([&] { play_title(g); });
  ASSERT_EQ(r.end, test::RunResult::End::navigated);
  EXPECT_EQ(r.navigated_to, Screen::main_menu);
  // Nothing was shown before the animation ended; then the prompt; then the title as it was.
  std::size_t prompt = frames.size();
  for (std::size_t i = 0; i < frames.size(); ++i)
    if (frames[i].contains("SURE ?")) {
      prompt = i;
      break;
    }
  ASSERT_LT(prompt, frames.size());
  ASSERT_GT(prompt, 0u);
  EXPECT_EQ(frames[prompt].t_us, 3970000);
  EXPECT_TRUE(screens_test::same_cells(frames[prompt - 1].model, frames.back().model));
  EXPECT_FALSE(frames.back().contains("SURE ?"));
}

TEST_F(TitleTest, QuitFromThePromptAtTheEndLeavesForTheEndOfGameScreen) {
  host.key(kw::enter);
  host.key_at(1500000, kw::esc);
  host.keys({kw::down, kw::enter});  // Quit
  const auto r = test::run([&] { play_title(g); });
  ASSERT_EQ(r.end, test::RunResult::End::navigated);
  EXPECT_EQ(r.navigated_to, Screen::end_of_game);
}

}  // namespace
