// SPDX-License-Identifier: GPL-3.0-or-later
// The instruction pages: each page as it waits for its menu, the try-outs,
// the collage of shaded pages at the end, and the ways out.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/conio.h"
#include "platform/cp437.h"
#include "platform/keywords.h"
#include "records/practice_log.h"
#include "screens/screens.h"
#include "state/record.h"
#include "tests/support/fixture.h"
#include "tests/tutor/screen_log.h"
#include "tutor/tutor.h"

using test::RunResult;
using tutor_test::bg_of;
using tutor_test::ScreenLog;

namespace {

struct Rect {
  int l, t, r, b;
  bool holds(int c, int r_) const { return c >= l && c <= r && r_ >= t && r_ <= b; }
};

struct Text {
  int col, row, colour;
  const char* text;
};

struct PageCase {
  Rect shadow, panel;
  int colour, line_colour;
  int menu_l, menu_t;
  Rect shaded;
  std::vector<Text> texts;  // every text the panel shows, positions inside the panel
};

const PageCase kPages[8] = {
    {{30, 6, 70, 17},
     {32, 5, 72, 16},
     4,
     15,
     5,
     8,
     {30, 5, 72, 17},
     {{8, 2, 15, "1. SOUND"},
      {23, 2, 14, "1A. KEYPAD"},
      {6, 4, 15, "Shire Wise has sound available"},
      {10, 5, 15, "  for your PC Speaker."},
      {5, 6, 15, "   If this would be disruptive,"},
      {6, 7, 15, "  pick 'No' on 'Instructions',"},
      {6, 8, 15, "     then pick 'Speaker'."},
      {14, 9, 14, "Using the"},
      {24, 9, 142, "KEYPAD"},
      {4, 10, 14, " will make this game MUCH more FUN!"},
      {4, 11, 14, "   Be sure <Num Lock> key is on."}}},
    {{4, 4, 44, 14},
     {6, 3, 46, 13},
     5,
     14,
     52,
     12,
     {4, 3, 46, 14},
     {{16, 2, 14, "2. TUTORIAL"},
      {12, 5, 14, "Using the"},
      {22, 5, 14, "TUTORIAL"},
      {4, 6, 14, "will help you learn new math Skills."},
      {4, 7, 14, "        Run it Frequently !"}}},
    {{33, 8, 73, 18},
     {35, 7, 75, 17},
     6,
     14,
     15,
     20,
     {33, 7, 75, 18},
     {{10, 2, 14, "3. PICK RANGE OF PROBLEM"},
      {11, 5, 14, "Use ARROW KEYS to pick"},
      {5, 6, 14, "RANGE of numbers used in problems"},
      {16, 8, 2, "From  0 to  9"},
      {16, 9, 2, "From  0 to 19"},
      {16, 10, 2, "From 10 to 99"}}},
    {{12, 11, 44, 24},
     {14, 10, 46, 23},
     2,
     15,
     51,
     18,
     {12, 10, 46, 24},
     {{7, 2, 15, "4. LOCK VALUE OPTION"},
      {8, 5, 15, "By \"Setting a Lock\""},
      {8, 6, 15, "you can learn basic"},
      {6, 7, 15, "tables through problems"},
      {9, 8, 15, "such as \"3+ 's\" or"},
      {14, 9, 15, "\"7- 's\"."},
      {6, 10, 4, "Use the \x18 & \x19 Arrow Keys"},
      {5, 11, 4, "to create \"Early Learning"},
      {3, 12, 4, "Drills\" in any problem range."},
      {4, 13, 15, "Try it here, then hit Enter."}}},
    {{27, 15, 71, 23},
     {29, 14, 73, 22},
     1,
     15,
     3,
     17,
     {27, 14, 73, 23},
     {{12, 2, 15, "5. SELECT BONUS COLOR"},
      {5, 5, 15, "Problems will appear on colored cards."},
      {9, 6, 15, "When the BONUS color is used,"},
      {5, 7, 15, "you will EARN-OR-LOSE Extra Points !!!"},
      {6, 8, 142, "Bonus increases each time it appears."}}},
    {{15, 6, 39, 18},
     {17, 5, 41, 17},
     3,
     1,
     48,
     19,
     {15, 5, 41, 18},
     {{4, 2, 1, "6. PICK TABLECLOTH"},
      {3, 5, 0, "You will be able to"},
      {4, 6, 0, " Run up and down"},
      {4, 7, 0, "the menu to select"},
      {4, 8, 0, "   a tablecloth"},
      {4, 9, 0, "on which to spread"},
      {4, 10, 0, "out the cards for"},
      {4, 11, 0, " your next game!"},
      {3, 12, 132, "Try it, & hit Enter."}}},
    {{22, 13, 57, 22},
     {24, 12, 59, 21},
     4,
     15,
     10,
     6,
     {22, 12, 59, 22},
     {{4, 2, 15, " 7. WHOOPS! MAKE A MISTAKE?"},
      {4, 5, 14, " Hit <Backspace> and overtype"},
      {4, 6, 14, " your correction in its spot."},
      {4, 7, 14, "If you go back several digits,"},
      {4, 8, 14, "    and some were OK, just "},
      {4, 9, 14, "  retype those... 'Salright!"}}},
    {{17, 10, 60, 21},
     {19, 9, 62, 20},
     7,
     6,
     50,
     4,
     {0, 0, 0, 0},
     {{9, 2, 1, " 8. REVIEW YOUR PAST SCORES"},
      {3, 5, 4, "   Wondering who's got the top scores?"},
      {3, 7, 4, "  Mom and Dad: want to check up on them?"},
      {3, 9, 4, "Just pick \"Review Scores\" to see it all!"},
      {3, 10, 4, "Hit 'D' to be able to start new records."}}},
};

std::string text_at(const con::ScreenModel& s, int col, int row, std::size_t n) {
  return tutor_test::text_of(s, col, row, n);
}

// Checks a page as it stands while its menu waits.
void expect_page(const con::ScreenModel& s, const PageCase& p, bool with_menu) {
  for (int row = p.shadow.t; row <= p.shadow.b; ++row)
    for (int col = p.shadow.l; col <= p.shadow.r; ++col)
      if (!p.panel.holds(col, row)) {
        EXPECT_EQ(s.cells[row - 1][col - 1].ch, ' ') << "shadow " << col << "," << row;
        EXPECT_EQ(bg_of(s, col, row), 0) << "shadow " << col << "," << row;
      }
  for (int row = p.panel.t; row <= p.panel.b; ++row) {
    EXPECT_EQ(bg_of(s, p.panel.l, row), p.colour);
    EXPECT_EQ(bg_of(s, p.panel.r, row), p.colour);
  }
  const int width = p.panel.r - p.panel.l + 1;
  EXPECT_EQ(text_at(s, p.panel.l, p.panel.t + 2, static_cast<std::size_t>(width)),
            std::string(static_cast<std::size_t>(width), '\xC2'));
  EXPECT_EQ(s.cells[p.panel.t + 1][p.panel.r - 1].attr, p.colour << 4 | p.line_colour);
  std::vector<std::vector<bool>> written(26, std::vector<bool>(81, false));
  for (const Text& t : p.texts) {
    const int col = p.panel.l + t.col - 1;
    const int row = p.panel.t + t.row - 1;
    const std::size_t n = std::string(t.text).size();
    EXPECT_EQ(text_at(s, col, row, n), t.text);
    const int attr = t.colour >= 128 ? 0x80 | p.colour << 4 | (t.colour & 0x0F) : p.colour << 4 | t.colour;
    for (std::size_t i = 0; i < n; ++i) {
      EXPECT_EQ(s.cells[row - 1][col - 1 + i].attr, attr) << t.text << " at " << i;
      written[row][col + i] = true;
    }
  }
  // Nothing else stands in the panel.
  for (int row = p.panel.t; row <= p.panel.b; ++row)
    for (int col = p.panel.l; col <= p.panel.r; ++col)
      if (row != p.panel.t + 2 && !written[row][col]) {
        EXPECT_EQ(s.cells[row - 1][col - 1].ch, ' ') << "panel " << col << "," << row;
        EXPECT_EQ(bg_of(s, col, row), p.colour) << "panel " << col << "," << row;
      }
  if (with_menu) {
    EXPECT_EQ(text_at(s, p.menu_l + 1, p.menu_t + 1, 21), "Continue Instructions");
    EXPECT_EQ(text_at(s, p.menu_l + 1, p.menu_t + 2, 21), " Return to Main Menu ");
    EXPECT_EQ(s.cells[p.menu_t][p.menu_l].attr, p.colour);                // highlighted: black on the colour
    EXPECT_EQ(s.cells[p.menu_t + 1][p.menu_l].attr, p.colour << 4);       // black on the panel colour
    EXPECT_EQ(s.cells[p.menu_t + 2][p.menu_l + 21].attr, p.colour << 4);  // (left + 22, top + 3)
  }
}

// A walk through the pages: a label for each wait and the keys it gets.
struct Step {
  const char* at;
  std::vector<std::uint16_t> keys;
};

class InstructionsTest : public test::ProgramTest {
 protected:
  // Scripts the steps and runs the pages; returns how they ended.
  RunResult walk(const std::vector<Step>& steps) {
    total_ = 0;
    for (const Step& s : steps) total_ += s.keys.size();
    std::size_t before = 0;
    for (const Step& s : steps) {
      left_at_[s.at] = total_ - before;
      for (const auto k : s.keys) host.key(k);
      before += s.keys.size();
    }
    return test::run([&] { show_instructions(g); });
  }
  // The screen while the step labelled `at` waited for its first key.
  const con::ScreenModel& at(const char* label) {
    const con::ScreenModel* s = log.waiting_with(left_at_.at(label));
    if (s == nullptr) throw std::runtime_error(std::string("no screen at ") + label);
    return *s;
  }

  ScreenLog log{host};
  std::map<std::string, std::size_t> left_at_;
  std::size_t total_ = 0;
};

const std::vector<Step> kToTheEnd = {
    {"page1", {kw::enter}},        {"page2", {kw::enter}},           {"page3", {kw::enter}},
    {"lock", {kw::up, kw::enter}}, {"page4", {kw::enter}},           {"bonus", {kw::down, kw::enter}},
    {"page5", {kw::enter}},        {"cloth", {kw::down, kw::enter}}, {"page6", {kw::enter}},
    {"page7", {kw::enter}},        {"final", {kw::down, kw::enter}},
};

// Continuing through all eight pages: every page drawn as it should be, the
// try-outs leave their traces only in the game record, the passed pages pile
// up as shaded rectangles, and the final menu leads back to the main menu.
TEST_F(InstructionsTest, AllPagesContinuedToTheEnd) {
  practice_game_started();  // a game was played before: the practice log is live
  g.settings.range = 100;
  g.settings.bonus_color = 5;
  const RunResult result = walk(kToTheEnd);
  ASSERT_EQ(result.end, RunResult::End::navigated);
  EXPECT_EQ(result.navigated_to, Screen::main_menu);
  EXPECT_EQ(host.script_left(), 0u);
  EXPECT_EQ(g.modes.showing_instructions, 0);

  const char* labels[8] = {"page1", "page2", "page3", "page4", "page5", "page6", "page7", "final"};
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(labels[i]);
    expect_page(at(labels[i]), kPages[i], i < 7);
  }

  // The try-outs: the lock in the range 0-19 started at 10, went up to 11 and
  // left no lock set; the bonus colour is the second one picked.
  EXPECT_EQ(g.settings.range, 20);
  EXPECT_EQ(g.settings.lock_value, 11);
  EXPECT_EQ(g.settings.lock_on, 0);
  EXPECT_EQ(g.settings.bonus_color, 2);
  EXPECT_EQ(text_at(at("lock"), 59, 15, 2), "10");
  // Page 5's try-it line stands while the bonus menu waits; the blinking line covers it afterwards.
  EXPECT_EQ(text_at(at("bonus"), 37, 21, 28), "Try it here, then hit Enter.");
  EXPECT_EQ(at("bonus").cells[20][36].attr, 0x1E);

  // The collage: what each passed page left, where nothing later covers it.
  const con::ScreenModel& end = at("final");
  const con::ScreenModel& first = at("page1");
  const Rect final_menu{50, 4, 72, 7};
  const Rect menus_that_stay[4] = {{5, 8, 27, 11}, {52, 12, 74, 15}, {15, 20, 37, 23}, {51, 18, 73, 21}};
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col) {
      if (final_menu.holds(col, row) || kPages[7].shadow.holds(col, row) || kPages[7].panel.holds(col, row)) continue;
      int top_page = -1;
      for (int i = 0; i < 7; ++i)
        if (kPages[i].shaded.holds(col, row)) top_page = i;
      const con::Cell cell = end.cells[row - 1][col - 1];
      if (top_page >= 0) {
        EXPECT_EQ(cell, (con::Cell{176, static_cast<std::uint8_t>(kPages[top_page].colour)}))
            << "page " << top_page + 1 << " at " << col << "," << row;
        continue;
      }
      bool under_menu = false;
      for (const Rect& m : menus_that_stay) under_menu = under_menu || m.holds(col, row);
      if (!under_menu && !kPages[0].shaded.holds(col, row)) {
        EXPECT_EQ(cell, first.cells[row - 1][col - 1]) << "cloth at " << col << "," << row;
      }
    }
  EXPECT_EQ(text_at(end, 51, 5, 21), "       Tutorial      ");
  EXPECT_EQ(text_at(end, 51, 6, 21), " Return to Main Menu ");
  EXPECT_EQ(end.cells[4][50].attr, 0x07);
  EXPECT_EQ(end.cells[5][50].attr, 0x70);
  EXPECT_FALSE(test::file_exists("practice.csv")) << "the try-outs are not practice";
}

// The pages begin on the table with the cloth carried down to row 25.
TEST_F(InstructionsTest, TableReachesTheBottomRow) {
  walk({{"page1", {kw::down, kw::enter}}});
  const con::ScreenModel& s = at("page1");
  for (int col = 1; col <= 80; ++col) {
    EXPECT_EQ(s.cells[24][col - 1], s.cells[22][col - 1]) << col;
    EXPECT_EQ(s.cells[23][col - 1], s.cells[21][col - 1]) << col;
  }
}

// "       Tutorial      " on the final menu opens the tutorial screen.
TEST_F(InstructionsTest, FinalMenuOpensTheTutorial) {
  std::vector<Step> steps = kToTheEnd;
  steps.back().keys = {kw::enter};
  const RunResult result = walk(steps);
  ASSERT_EQ(result.end, RunResult::End::navigated);
  EXPECT_EQ(result.navigated_to, Screen::tutorial);
  EXPECT_EQ(g.modes.showing_instructions, 0);
}

// Leaving from page 3 goes straight to the main menu; page 3 stays unshaded.
TEST_F(InstructionsTest, ReturnFromPageThree) {
  const RunResult result =
      walk({{"page1", {kw::enter}}, {"page2", {kw::left, kw::enter}}, {"page3", {kw::down, kw::enter}}});
  ASSERT_EQ(result.end, RunResult::End::navigated);
  EXPECT_EQ(result.navigated_to, Screen::main_menu);
  EXPECT_EQ(g.modes.showing_instructions, 0);
  EXPECT_EQ(host::char_at(34, 8), ' ');  // page 3's shadow, not shaded
  EXPECT_EQ(host::row_text(22, 16, 36), " Return to Main Menu ");
}

// The flag is set while the pages show, and Esc leaves it set.
TEST_F(InstructionsTest, EscapeLeavesTheFlagSet) {
  bool set_on_page2 = false;
  host.key(kw::enter);
  host.key_when(
      [&] {
        set_on_page2 = g.modes.showing_instructions == 1 && host::screen_contains("2. TUTORIAL");
        return set_on_page2;
      },
      kw::esc);
  const RunResult result = test::run([&] { show_instructions(g); });
  ASSERT_EQ(result.end, RunResult::End::navigated);
  EXPECT_EQ(result.navigated_to, Screen::end_of_game);
  EXPECT_TRUE(set_on_page2);
  EXPECT_EQ(g.modes.showing_instructions, 1);
}

// The page menus of pages 5, 6 and 7 are taken away again; the try-outs of
// pages 5 and 6 put back the screen under their menus.
TEST_F(InstructionsTest, PagesFiveToSevenTakeTheirMenusAway) {
  walk(kToTheEnd);
  // Page 5's menu area, as it stood before the menu, again once page 6 waits.
  const con::ScreenModel& before5 = at("bonus");
  const con::ScreenModel& at6 = at("cloth");
  for (int row = 17; row <= 20; ++row)
    for (int col = 3; col <= 25; ++col)
      if (!kPages[5].shaded.holds(col, row)) {  // page 6 itself covers a corner
        EXPECT_EQ(at6.cells[row - 1][col - 1], before5.cells[row - 1][col - 1]) << col << "," << row;
      }
  // The bonus menu's box stood while it waited and has gone when page 5's own menu waits.
  EXPECT_EQ(text_at(before5, 22, 5, 7), "Blue   ");
  EXPECT_NE(text_at(at("page5"), 22, 5, 7), "Blue   ");
  // The tablecloth menu likewise (its cells are checked in the collage at the end).
  EXPECT_EQ(text_at(at6, 56, 5, 11), "Smooth Felt");
  EXPECT_NE(text_at(at("page6"), 56, 5, 11), "Smooth Felt");
  // Page 6's menu area right of page 7, before and after page 6's menu.
  const con::ScreenModel& at7 = at("page7");
  for (int row = 19; row <= 24; ++row)
    for (int col = 60; col <= 75; ++col)
      EXPECT_EQ(at7.cells[row - 1][col - 1], at6.cells[row - 1][col - 1]) << col << "," << row;
}

// The keys that continue from each page, try-outs included: page n's own menu
// is the last step of kPageSteps[n - 1].
const std::vector<Step> kPageSteps[7] = {
    {{"page1", {kw::enter}}},
    {{"page2", {kw::enter}}},
    {{"page3", {kw::enter}}},
    {{"lock", {kw::enter}}, {"page4", {kw::enter}}},
    {{"bonus", {kw::enter}}, {"page5", {kw::enter}}},
    {{"cloth", {kw::enter}}, {"page6", {kw::enter}}},
    {{"page7", {kw::enter}}},
};

// " Return to Main Menu " on each page: straight to the main menu with the
// flag cleared, the page left unshaded; its menu stays on the screen, except
// on page 5, whose menu area is put back whichever entry was chosen.
TEST_F(InstructionsTest, ReturnFromEveryPage) {
  for (int n = 1; n <= 7; ++n) {
    SCOPED_TRACE("page " + std::to_string(n));
    new_run();
    log.shots.clear();
    left_at_.clear();
    std::vector<Step> steps;
    for (int i = 0; i < n; ++i) steps.insert(steps.end(), kPageSteps[i].begin(), kPageSteps[i].end());
    steps.back().keys = {kw::down, kw::enter};
    const RunResult result = walk(steps);
    ASSERT_EQ(result.end, RunResult::End::navigated);
    EXPECT_EQ(result.navigated_to, Screen::main_menu);
    EXPECT_EQ(host.script_left(), 0u);
    EXPECT_EQ(g.modes.showing_instructions, 0);

    const PageCase& p = kPages[n - 1];
    const con::ScreenModel& s = con::screen();
    // The page is not shaded: the shadow's bottom-left cell is still a black blank.
    EXPECT_EQ(s.cells[p.shadow.b - 1][p.shadow.l - 1].ch, ' ');
    EXPECT_EQ(bg_of(s, p.shadow.l, p.shadow.b), 0);
    expect_page(s, p, false);
    if (n == 5) {
      const con::ScreenModel& before = at("bonus");
      for (int row = 17; row <= 20; ++row)
        for (int col = 3; col <= 25; ++col)
          EXPECT_EQ(s.cells[row - 1][col - 1], before.cells[row - 1][col - 1]) << col << "," << row;
    } else {
      EXPECT_EQ(text_at(s, p.menu_l + 1, p.menu_t + 1, 21), "Continue Instructions");
      EXPECT_EQ(text_at(s, p.menu_l + 1, p.menu_t + 2, 21), " Return to Main Menu ");
      EXPECT_EQ(s.cells[p.menu_t + 1][p.menu_l].attr, p.colour);  // the chosen entry highlighted
    }
  }
}

// Esc in any of the three try-outs leads to the end-of-game screen and leaves
// the flag set.
TEST_F(InstructionsTest, EscapeInATryOutLeavesTheFlagSet) {
  const struct {
    const char* tryout;
    int page;
  } cases[] = {{"lock", 4}, {"bonus", 5}, {"cloth", 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tryout);
    new_run();
    log.shots.clear();
    left_at_.clear();
    std::vector<Step> steps;
    for (int i = 0; i < c.page; ++i) steps.insert(steps.end(), kPageSteps[i].begin(), kPageSteps[i].end());
    steps.pop_back();  // the page's own menu never comes
    steps.back().keys = {kw::esc};
    const RunResult result = walk(steps);
    ASSERT_EQ(result.end, RunResult::End::navigated);
    EXPECT_EQ(result.navigated_to, Screen::end_of_game);
    EXPECT_EQ(host.script_left(), 0u);
    EXPECT_EQ(g.modes.showing_instructions, 1);
  }
}

}  // namespace
