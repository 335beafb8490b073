// SPDX-License-Identifier: GPL-3.0-or-later
// The story pages and the closing screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/game.h"
#include "platform/conio.h"
#include "screens/screens.h"
#include "services/keys.h"
#include "state/record.h"
#include "tests/screens/support.h"
#include "tests/support/fixture.h"

using namespace con;
using host::attr_at;
using host::char_at;
using host::row_text;
using screens_test::Frame;
using End = test::RunResult::End;

namespace {

class StoryTest : public test::ProgramTest {
 protected:
  std::vector<Frame> frames;
  StoryTest() { screens_test::record_frames(host, frames); }
};

// True when every cell of the rectangle holds shade 176 in attribute attr.
bool covered(int l, int t, int r, int b, std::uint8_t attr) {
  for (int row = t; row <= b; ++row)
    for (int col = l; col <= r; ++col)
      if (char_at(col, row) != 176 || attr_at(col, row) != attr) return false;
  return true;
}

TEST_F(StoryTest, FourPagesEachBehindAHitEnterBoxThenTheMainMenu) {
  struct Page {
    int l, t, r, b, bg;
    int hit_l, hit_t;
    int lines;         // text lines, one a row from the box's row 2
    const char* last;  // the last of them
  };
  const Page pages[] = {
      {6, 4, 45, 17, 1, 53, 11, 12, "fit."},
      {34, 7, 77, 12, 2, 55, 18, 4, "often stress some kind of combat role."},
      {28, 10, 69, 23, 6, 10, 7, 11, "come from their arithmetic."},
      {31, 17, 58, 20, 4, 53, 11, 2, "born to satisfy all of us."},
  };
  int page = 0;
  for (const Page& p : pages) {
    // Each key is typed once its page stands complete, so the check runs at every wait.
    host.key_when(
        [&, p] {
          SCOPED_TRACE(testing::Message() << "page " << page + 1);
          EXPECT_EQ(row_text(p.hit_t + 1, p.hit_l + 1, p.hit_l + 9), "Hit Enter");
          EXPECT_EQ(attr_at(p.hit_l + 1, p.hit_t + 1), 0x0E | (p.bg << 4));
          EXPECT_EQ(attr_at(p.l + 1, p.t + 1), 0x0E | (p.bg << 4));
          EXPECT_NE(char_at(p.l + 1, p.t + 1), ' ');  // first line at (2, 2) of the box
          EXPECT_EQ(char_at(p.l, p.t + 1), ' ');
          EXPECT_EQ(attr_at(p.r - 2, p.b + 1) & 0x70, 0);  // shadow two left, one down
          // No line reaches the page's last column, so none wraps.
          EXPECT_TRUE(screens_test::column_blank(p.r, p.t, p.b));
          // The page's lines, and nothing below the last (page 3 ends where its story does).
          const std::string last_row = row_text(p.t + p.lines, p.l + 1, p.r - 1);
          EXPECT_EQ(last_row.substr(0, last_row.find_last_not_of(' ') + 1), p.last);
          for (int row = p.t + 1; row <= p.b; ++row)
            EXPECT_EQ(row_text(row, p.l + 1, p.r).find_first_not_of(' ') == std::string::npos, row > p.t + p.lines)
                << "row " << row;
          ++page;
          return true;
        },
        kw::enter);
  }
  const auto r = test::run([&] { show_story(g); });
  ASSERT_EQ(r.end, End::navigated);
  EXPECT_EQ(r.navigated_to, Screen::main_menu);
  EXPECT_EQ(page, 4);

  // The faded patches: page 1 blue, page 2 green over it, page 3 brown over both,
  // and page 3's "Hit Enter" box in blue.
  EXPECT_TRUE(covered(4, 4, 45, 6, 0x01));
  EXPECT_TRUE(covered(4, 7, 31, 9, 0x01));
  EXPECT_TRUE(covered(4, 10, 25, 18, 0x01));
  EXPECT_TRUE(covered(32, 7, 77, 9, 0x02));
  EXPECT_TRUE(covered(70, 10, 77, 13, 0x02));
  EXPECT_TRUE(covered(26, 10, 52, 16, 0x06));
  EXPECT_TRUE(covered(26, 17, 28, 24, 0x06));
  EXPECT_TRUE(covered(59, 14, 69, 24, 0x06));
  // Page 4 stands on top in red.
  EXPECT_EQ(row_text(18, 32, 54), "So, SHIRE WISE (TM) was");
  EXPECT_EQ(row_text(19, 32, 57), "born to satisfy all of us.");
  EXPECT_EQ(attr_at(32, 18), 0x4E);
  EXPECT_EQ(attr_at(29, 21) & 0x70, 0);
}

TEST_F(StoryTest, FinalPictureIsTheClothWithThePatchesAndTheLastPage) {
  // Every tablecloth; " Charleston" (3) tells odd rows from even ones, so it
  // shows the cells copied from row 23 onto row 24 at columns 70-71.
  for (char tablecloth = 0; tablecloth <= 5; ++tablecloth) {
    SCOPED_TRACE(testing::Message() << "tablecloth " << int(tablecloth));
    // The cloth as the story draws it: the same generator state, the same copy.
    new_run();
    g.settings.tablecloth = tablecloth;
    draw_tablecloth(g);
    movetext(1, 20, 80, 23, 1, 22);
    ScreenModel want = screen();

    new_run();
    g.settings.tablecloth = tablecloth;
    host.keys({kw::enter, kw::enter, kw::enter, kw::enter});
    ASSERT_EQ(test::run([&] { show_story(g); }).end, End::navigated);

    // Cover, copy and boxes, in the story's order, over the cloth.
    const auto fill = [&](int l, int t, int r, int b, std::uint8_t ch, std::uint8_t attr) {
      for (int row = t; row <= b; ++row)
        for (int col = l; col <= r; ++col) want.cells[row - 1][col - 1] = {ch, attr};
    };
    fill(4, 4, 45, 18, 176, 0x01);
    fill(32, 7, 77, 13, 176, 0x02);
    fill(26, 10, 69, 24, 176, 0x06);
    want.cells[23][69] = want.cells[22][69];
    want.cells[23][70] = want.cells[22][70];
    fill(10, 7, 20, 9, 176, 0x01);
    const auto inside = [](int col, int row, int l, int t, int r, int b) {
      return col >= l && col <= r && row >= t && row <= b;
    };
    for (int row = 1; row <= kRows; ++row)
      for (int col = 1; col <= kCols; ++col) {
        SCOPED_TRACE(testing::Message() << "col " << col << " row " << row);
        const Cell got = screen().cells[row - 1][col - 1];
        if (inside(col, row, 31, 17, 58, 20) || inside(col, row, 53, 11, 63, 13)) {
          // Page 4 and its "Hit Enter" box: red, their texts yellow.
          ASSERT_EQ((got.attr >> 4) & 7, 4);
          if (got.ch != ' ') {
            ASSERT_EQ(got.attr, 0x4E);
          }
        } else if (inside(col, row, 29, 18, 56, 21)) {
          // Page 4's shadow.
          ASSERT_EQ(got.ch, ' ');
          ASSERT_EQ(got.attr & 0x70, 0);
        } else {
          ASSERT_EQ(got, want.cells[row - 1][col - 1]);
        }
      }
  }
}

TEST_F(StoryTest, EscOnAPageAsksFirstAndCountsAsTheKey) {
  host.keys({kw::enter, kw::enter, kw::enter, kw::enter});
  auto r = test::run([&] { show_story(g); });
  ASSERT_EQ(r.end, End::navigated);
  const ScreenModel plain = screen();

  new_run();
  frames.clear();
  host.keys({kw::esc, kw::enter, kw::enter, kw::enter, kw::enter});  // Esc, Continue, three pages
  r = test::run([&] { show_story(g); });
  ASSERT_EQ(r.end, End::navigated);
  EXPECT_EQ(r.navigated_to, Screen::main_menu);
  EXPECT_EQ(host.script_left(), 0u);
  bool prompt = false;
  for (const Frame& f : frames) prompt = prompt || f.contains("SURE ?");
  EXPECT_TRUE(prompt);
  // The prompt left nothing behind on the pages that followed.
  EXPECT_TRUE(screens_test::same_cells(plain, screen()));

  new_run();
  host.keys({kw::enter, kw::esc, kw::down, kw::enter});  // Quit on page 2
  r = test::run([&] { show_story(g); });
  ASSERT_EQ(r.end, End::navigated);
  EXPECT_EQ(r.navigated_to, Screen::end_of_game);
}

class ClosingTest : public test::ProgramTest {
 protected:
  std::vector<Frame> frames;
  ClosingTest() { screens_test::record_frames(host, frames); }
};

// Background colour of a cell.
int bg_at(int col, int row) { return (attr_at(col, row) >> 4) & 7; }

TEST_F(ClosingTest, FivePanelsGrowThenAKeyEndsIt) {
  show_cursor(g);
  host.key(kw::ch('x'));
  ASSERT_EQ(test::run([&] { show_closing(g); }).end, End::returned);
  EXPECT_EQ(host.now_us(), 111 * 20000);
  EXPECT_EQ(g.modes.cursor_on, 0);

  // Shade 177 in light grey on blue on rows 2-23; rows 1, 24 and 25 plain blue.
  EXPECT_EQ(char_at(1, 2), 177);
  EXPECT_EQ(attr_at(1, 2), 0x17);
  EXPECT_EQ(char_at(80, 23), 177);
  for (int row : {1, 24, 25}) EXPECT_EQ(row_text(row), std::string(80, ' '));
  EXPECT_EQ(attr_at(40, 25), 0x17);

  // Panel 1 (green, 2-52, rows 2-8) under panel 2 (red, 8-72, rows 8-14).
  EXPECT_EQ(bg_at(2, 2), 2);
  EXPECT_EQ(bg_at(52, 7), 2);
  EXPECT_EQ(char_at(53, 7), 177);
  EXPECT_EQ(bg_at(7, 8), 2);
  EXPECT_EQ(bg_at(8, 8), 4);
  EXPECT_EQ(bg_at(72, 8), 4);
  EXPECT_EQ(char_at(73, 9), 177);
  // Panel 3 (magenta, 23-79, rows 13-23) over panel 2's rows 13-14.
  EXPECT_EQ(bg_at(22, 13), 4);
  EXPECT_EQ(bg_at(23, 13), 5);
  EXPECT_EQ(bg_at(72, 14), 5);
  EXPECT_EQ(bg_at(79, 23), 5);
  EXPECT_EQ(char_at(80, 13), 177);
  // Panel 4 (cyan, 55-79, rows 3-6) and panel 5 (cyan, 2-21, rows 14-23) over panel 2's row 14.
  EXPECT_EQ(bg_at(55, 3), 3);
  EXPECT_EQ(bg_at(79, 6), 3);
  EXPECT_EQ(char_at(54, 3), 177);
  EXPECT_EQ(bg_at(7, 14), 3);
  EXPECT_EQ(bg_at(8, 14), 3);
  EXPECT_EQ(bg_at(21, 23), 3);
  EXPECT_EQ(bg_at(22, 14), 4);
  EXPECT_EQ(char_at(1, 14), 177);

  EXPECT_EQ(row_text(4, 58, 76), " Thanks for Trying:");
  EXPECT_EQ(row_text(5, 58, 74), "   'Bright Stars'");
  EXPECT_EQ(attr_at(58, 4), 0x30);
  EXPECT_EQ(attr_at(4, 15), 0xB0);  // panel 5 writes blinking black on cyan
  EXPECT_NE(char_at(4, 15), ' ');
  EXPECT_NE(char_at(7, 22), ' ');    // eight lines, rows 15-22
  EXPECT_EQ(attr_at(48, 11), 0xC0);  // panel 2's call to action blinks
  EXPECT_NE(char_at(47, 11), ' ');
  EXPECT_NE(char_at(5, 3), ' ');    // panel 1's lines from (4, 2)
  EXPECT_NE(char_at(24, 14), ' ');  // panel 3's first line at (2, 2)
  EXPECT_NE(char_at(24, 22), ' ');  // its last at (2, 10)
  // No line reaches a panel's last column, so none wraps.
  EXPECT_TRUE(screens_test::column_blank(52, 2, 7));
  EXPECT_TRUE(screens_test::column_blank(72, 8, 12));
  EXPECT_TRUE(screens_test::column_blank(79, 13, 23));
  EXPECT_TRUE(screens_test::column_blank(79, 3, 6));
  EXPECT_TRUE(screens_test::column_blank(21, 14, 23));
  EXPECT_TRUE(screens_test::column_blank(39, 11, 11));  // the gap before the call to action

  // Growth: panel 1's step k spans columns 27-k to 27+k, 20 ms a step.
  for (int k : {0, 10, 25}) {
    const Frame* f = screens_test::frame_at(frames, 20000 * k);
    ASSERT_NE(f, nullptr) << k;
    EXPECT_EQ((f->attr(27 - k, 2) >> 4) & 7, 2) << k;
    EXPECT_EQ((f->attr(27 + k, 8) >> 4) & 7, 2) << k;
    if (k < 25) {
      EXPECT_EQ(f->ch(26 - k, 2), 177) << k;
    }
  }
}

// The five panels in the order they grow: colours, the centre columns of
// step 0, rows, steps, and for each window row that carries text the window
// column of its first visible character (a line may begin with blanks of its
// own, as " Thanks for Trying:" written at (4, 2) does).
struct Panel {
  int bg, fg;
  int left, right, top, bottom, steps;
  std::vector<std::pair<int, int>> lines;  // {window row, first visible column}
};
const Panel kPanels[] = {
    {2, 0x00, 27, 27, 2, 8, 26, {{2, 4}, {3, 4}, {4, 2}, {5, 4}}},
    {4, 0x00, 40, 40, 8, 14, 33, {{2, 2}, {3, 2}, {4, 2}}},
    {5, 0x00, 51, 51, 13, 23, 29, {{2, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}, {8, 2}, {9, 2}, {10, 2}}},
    {3, 0x00, 67, 67, 3, 6, 13, {{2, 5}, {3, 7}}},
    {3, 0x80, 11, 12, 14, 23, 10, {{2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3}, {8, 3}, {9, 6}}},
};

TEST_F(ClosingTest, EachPanelGrowsOneColumnEachSideEveryTwentyMilliseconds) {
  host.key(kw::ch('x'));
  ASSERT_EQ(test::run([&] { show_closing(g); }).end, End::returned);
  int step = 0;  // steps of all panels, 20 ms each
  for (const Panel& p : kPanels) {
    for (int k = 0; k < p.steps; ++k, ++step) {
      SCOPED_TRACE(testing::Message() << "panel centre " << p.left << ", step " << k);
      const Frame* f = screens_test::last_frame_at(frames, 20000 * step);
      ASSERT_NE(f, nullptr);
      const auto bg = [f](int col, int row) { return (f->attr(col, row) >> 4) & 7; };
      for (int row = p.top; row <= p.bottom; ++row)
        for (int col = p.left - k; col <= p.right + k; ++col) ASSERT_EQ(bg(col, row), p.bg) << col << "," << row;
      // Nothing of the panel's colour beside it, above or below it.
      for (int row = p.top; row <= p.bottom; ++row) {
        if (p.left - k > 1) {
          ASSERT_NE(bg(p.left - k - 1, row), p.bg) << row;
        }
        if (p.right + k < 80) {
          ASSERT_NE(bg(p.right + k + 1, row), p.bg) << row;
        }
      }
      ASSERT_NE(bg(p.left, p.top - 1), p.bg);
      ASSERT_NE(bg(p.left, p.bottom + 1), p.bg);
    }
  }
  EXPECT_EQ(step, 111);
}

TEST_F(ClosingTest, FinalPictureHoldsEveryPanelAndItsLinesInPlace) {
  host.key(kw::ch('x'));
  ASSERT_EQ(test::run([&] { show_closing(g); }).end, End::returned);
  std::vector<screens_test::Rect> boxes;
  // Final extents: the step-0 columns widened by steps - 1 on each side.
  for (const Panel& p : kPanels)
    boxes.push_back({p.left - (p.steps - 1), p.top, p.right + (p.steps - 1), p.bottom, p.bg});
  EXPECT_TRUE(
      screens_test::layout_matches(screen(), 1, 2, 80, 23, 1, 177, {boxes[0], boxes[1], boxes[2], boxes[3], boxes[4]}));
  for (int i = 0; i < 5; ++i) {
    const Panel& p = kPanels[i];
    const screens_test::Rect& box = boxes[i];
    SCOPED_TRACE(testing::Message() << "panel " << i + 1);
    // The rows of the panel that no later panel covers.
    int last_row = box.b;
    if (i == 0) last_row = 7;
    if (i == 1) last_row = 12;
    for (int y = 1; box.t + y - 1 <= last_row; ++y) {
      const int row = box.t + y - 1;
      const std::string text = row_text(row, box.l, box.r);
      const bool has_text = text.find_first_not_of(' ') != std::string::npos;
      const auto line = std::find_if(p.lines.begin(), p.lines.end(), [y](const auto& l) { return l.first == y; });
      EXPECT_EQ(has_text, line != p.lines.end()) << "window row " << y;
      if (!has_text || line == p.lines.end()) continue;
      // Lines begin at their column and never reach the panel's last column.
      EXPECT_EQ(static_cast<int>(text.find_first_not_of(' ')) + 1, line->second) << "window row " << y;
      EXPECT_EQ(text.back(), ' ') << "window row " << y;
      for (int col = box.l; col <= box.r; ++col)
        if (char_at(col, row) != ' ') {
          const int fg = attr_at(col, row) & 0x8F;
          // Panel 2's call to action at (40, 4) blinks; everything else keeps its panel's text colour.
          const bool call = i == 1 && y == 4 && col - box.l + 1 >= 40;
          EXPECT_EQ(fg, call ? 0x80 : p.fg) << "col " << col << " window row " << y;
        }
    }
  }
  // Panel 2's call to action starts at (40, 4), after a gap.
  EXPECT_NE(char_at(47, 11), ' ');
  EXPECT_EQ(char_at(46, 11), ' ');
}

TEST_F(ClosingTest, KeysDuringGrowthAreTakenOneAStepWithoutShorteningIt) {
  host.key(kw::esc);  // the final key may be Esc
  ASSERT_EQ(test::run([&] { show_closing(g); }).end, End::returned);
  const ScreenModel plain = screen();

  new_run();
  const std::int64_t start = host.now_us();
  host.key_at(start + 100000, kw::ch('a'));
  host.key_at(start + 100000, kw::up);
  host.key_at(start + 500000, kw::esc);
  host.key(kw::enter);  // Continue
  host.key(kw::ch('z'));
  ASSERT_EQ(test::run([&] { show_closing(g); }).end, End::returned);
  EXPECT_EQ(host.now_us() - start, 111 * 20000);
  EXPECT_EQ(host.script_left(), 0u);
  bool prompt = false;
  for (const Frame& f : frames) prompt = prompt || f.contains("SURE ?");
  EXPECT_TRUE(prompt);
  EXPECT_TRUE(screens_test::same_cells(plain, screen()));
}

}  // namespace
