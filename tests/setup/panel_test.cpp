// SPDX-License-Identifier: GPL-3.0-or-later
// The set-up panel: the values each menu sets, where its boxes stand and in
// which colours, the cheers, the exceptions for the tutorial and the
// instruction pages, the review background, Esc, and the last key.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/game.h"
#include "platform/conio.h"
#include "screens/screens.h"
#include "services/draw.h"
#include "services/keys.h"
#include "setup/setup.h"
#include "state/cheers.h"
#include "state/menu_tables.h"
#include "state/record.h"
#include "tests/game/player.h"
#include "tests/support/fixture.h"

using namespace con;
using host::attr_at;
using host::char_at;
using host::row_text;
using test::RunResult;

namespace {

// Drives the set-up menus with scripted keys and checks both the game record and the text screen
// they leave. Keys go into the host's script, the panel or a single menu runs inside test::run,
// and the result says whether it returned, navigated away or ran out of keys. Random cheers and
// colours are predicted by seeding, drawing the expected numbers, then seeding again before the
// run. A watching host can copy the screen at each untimed key wait, which is how the finished
// panel is examined. Where a test starts another run with new_run(), it attaches the watching host
// again before queuing keys.
class PanelTest : public test::ProgramTest {
 protected:
  // Keeps the screen at the last wait for a key (the panel's final key).
  void keep_last_key_wait() {
    // Runs at every key wait but looks only at those without a deadline. Each one overwrites the
    // saved screen, so the last stays, while the cursor shapes pile up in order. Returning nullopt
    // supplies no key here, so the script goes on feeding the program.
    watch.on_wait = [this](std::int64_t deadline, bool) -> std::optional<std::uint16_t> {
      if (deadline == kForever) {
        last_wait = screen();
        cursor_at_waits.push_back(screen().cursor);
      }
      return std::nullopt;
    };
  }
  // Columns and rows count from 1 as on the text screen; the cell array counts from 0, row first.
  std::uint8_t ch(int col, int row) const { return last_wait.cells[row - 1][col - 1].ch; }
  std::uint8_t at(int col, int row) const { return last_wait.cells[row - 1][col - 1].attr; }
  // Both ends are included: text(2, 1, 80) gives 80 characters.
  std::string text(int row, int from, int to) const {
    std::string out;
    for (int col = from; col <= to; ++col) out.push_back(static_cast<char>(ch(col, row)));
    return out;
  }

  test::WatchingHost watch{host};
  ScreenModel last_wait{};
  std::vector<CursorShape> cursor_at_waits;
};

TEST_F(PanelTest, EachMenuSetsItsValue) {
  // The keys answer six questions in order, then one more ends the panel: operation, range,
  // problems, bonus colour, lock, tablecloth. In the second case four pairs of Down and Enter pick
  // entry 1 in the first four menus, one Enter declines the lock, Down and Enter pick cloth 1, and
  // the last Enter is the final key. The bonus colour is stored from 1, the tablecloth from 0.
  struct Case {
    std::vector<std::uint16_t> keys;
    char type;
    int size, problems, bonus, tablecloth;
  } cases[] = {
      {{kw::enter, kw::enter, kw::enter, kw::enter, kw::enter, kw::enter, kw::enter}, '+', 10, 5, 1, 0},
      {{kw::down, kw::enter, kw::down, kw::enter, kw::down, kw::enter, kw::down, kw::enter, kw::enter, kw::down,
        kw::enter, kw::enter},
       '-',
       20,
       10,
       2,
       1},
      // Up on the first entry highlights the last; Down on the last the first.
      {{kw::up, kw::enter, kw::up, kw::enter, kw::up, kw::enter, kw::up, kw::enter, kw::enter, kw::up, kw::enter,
        kw::enter},
       '-',
       100,
       20,
       7,
       5},
      {{kw::down, kw::down,  kw::enter, kw::down, kw::down, kw::down, kw::enter, kw::down, kw::down,
        kw::down, kw::down,  kw::enter, kw::down, kw::down, kw::down, kw::down,  kw::down, kw::down,
        kw::down, kw::enter, kw::enter, kw::down, kw::down, kw::down, kw::enter, kw::enter},
       '+',
       10,
       5,
       1,
       3},
      // Any ordinary key chooses; other extended keys change nothing.
      {{kw::ch(' '), kw::down, kw::left, kw::ch('q'), kw::down, kw::home, kw::down, kw::ch('1'), kw::up, kw::up,
        kw::f(2), kw::ch('z'), kw::ch('n'), kw::down, kw::down, kw::down, kw::down, kw::ch('x'), kw::ch('y')},
       '+',
       20,
       15,
       6,
       4},
  };
  for (const auto& c : cases) {
    new_run();
    con::attach(&watch);
    // Set beforehand, so that the zero expected below can only come from the panel.
    g.settings.lock_on = 1;
    for (auto k : c.keys) host.key(k);
    ASSERT_EQ(test::run([&] { run_setup_panel(g); }).end, RunResult::End::returned);
    EXPECT_EQ(sign_of(g.settings.operation), c.type);
    EXPECT_EQ(g.settings.range, c.size);
    EXPECT_EQ(g.settings.problem_count, c.problems);
    // The score's countdown must start at the count just chosen.
    EXPECT_EQ(g.score.problems_left, c.problems);
    EXPECT_EQ(g.settings.bonus_color, c.bonus);
    EXPECT_EQ(g.settings.tablecloth, c.tablecloth);
    EXPECT_EQ(g.settings.lock_on, 0) << "the panel does not clear the lock";
    // Together with the normal return this shows that the panel took exactly these keys, neither
    // fewer nor more.
    EXPECT_EQ(host.script_left(), 0u);
  }
}

TEST_F(PanelTest, TheBoxesStandWhereTheyBelongInTheirColours) {
  keep_last_key_wait();
  srnd(777);
  // Replays the panel's own draws in its order: operation, range, problems, cloth. The two
  // remainders give an index from 0 to 9 into the ten cheers.
  const int cheer_op = (rnd() % 90) % 10;
  const int cheer_range = (rnd() % 90) % 10;
  const int cheer_problems = (rnd() % 90) % 10;
  const int cheer_cloth = (rnd() % 90) % 10;
  // The fifth number of the sequence. After the run the generator must give it next, which holds
  // only if the panel drew four times.
  const int after = rnd();
  srnd(777);
  // Gives the cursor a known visible shape, so that the later check can tell when the panel hides
  // it.
  show_cursor(g);
  // Subtract, 0 - 19, 15 Problems, Cyan, no lock, Charleston.
  host.keys({kw::down, kw::enter, kw::down, kw::enter, kw::down, kw::down, kw::enter, kw::down, kw::down, kw::enter,
             kw::enter, kw::down, kw::down, kw::down, kw::enter, kw::enter});
  ASSERT_EQ(test::run([&] { run_setup_panel(g); }).end, RunResult::End::returned);
  EXPECT_EQ(rnd(), after) << "the panel drew other random numbers than its four cheers";

  // The background: plain red rows 1 and 25, shaded rows in between, where no box stands.
  for (int col = 1; col <= 80; ++col) {
    EXPECT_EQ(ch(col, 1), ' ');
    EXPECT_EQ(at(col, 1), 0x47);
    EXPECT_EQ(ch(col, 25), ' ');
    EXPECT_EQ(at(col, 25), 0x47);
  }
  EXPECT_EQ(text(2, 1, 80), std::string(80, '\xB1'));
  EXPECT_EQ(at(40, 2), 0x47);
  EXPECT_EQ(text(24, 1, 80), std::string(80, '\xB1'));
  // Row 13 is tested only up to column 10, because the leftmost boxes begin at column 11.
  EXPECT_EQ(text(13, 1, 10), std::string(10, '\xB1'));

  // Every box is black inside, its entries in the menu's colour, the choice highlighted.
  auto box = [&](int l, int t, int r, int b, int color, int x, const std::vector<std::string>& entries, int chosen) {
    // Entries start one row below the top edge and at column x of the box, counted from 1. With l
    // = 57, t = 15 and x = 5 the first entry begins at column 61, row 16. The top row gives entry
    // -1 and rows under the last entry give an index past the end; both must be blank.
    for (int row = t; row <= b; ++row)
      for (int col = l; col <= r; ++col) {
        const int entry = row - t - 1;
        const bool on_entry = entry >= 0 && entry < static_cast<int>(entries.size()) && col >= l + x - 1 &&
                              col < l + x - 1 + static_cast<int>(entries[static_cast<std::size_t>(entry)].size());
        if (on_entry) {
          EXPECT_EQ(ch(col, row),
                    static_cast<std::uint8_t>(
                        entries[static_cast<std::size_t>(entry)][static_cast<std::size_t>(col - l - x + 1)]));
          // The highlight moves the low three colour bits into the background and leaves the
          // foreground black: 5 becomes 0x50, and bright white 15 becomes 0x70.
          EXPECT_EQ(at(col, row), entry == chosen ? (color & 7) << 4 : color) << "column " << col << " row " << row;
        } else if (x != 5 || col > l + 3 || row == t) {
          // In the colour menu, the one with x = 5, the first four columns below the top row are
          // left out, since the swatches stand there and are checked separately.
          EXPECT_EQ(ch(col, row), ' ') << "column " << col << " row " << row;
          // Only the background bits count, as the foreground of a blank cell cannot be seen.
          EXPECT_EQ(at(col, row) & 0x70, 0) << "column " << col << " row " << row;
        }
      }
  };
  box(11, 3, 23, 6, 5, 2, {"Add       +", "Subtract  -"}, 1);
  box(59, 3, 66, 7, 6, 2, {"0 -  9", "0 - 19", "10--99"}, 1);
  box(11, 14, 23, 19, 2, 2, {" 5 Problems", "10 Problems", "15 Problems", "20 Problems"}, 2);
  box(57, 15, 68, 23, 15, 5, {"Blue   ", "Green  ", "Cyan   ", "Red    ", "Magenta", "Brown  ", "Gray   "}, 2);
  box(34, 3, 46, 10, 4, 2, {"Smooth Felt", "   Draped  ", "  Corduroy ", " Charleston", " Light Knit", "Wild Weaver"},
      3);
  // The swatches beside the colour names.
  for (int k = 1; k <= 7; ++k)
    for (int col = 58; col <= 60; ++col) {
      EXPECT_EQ(ch(col, 15 + k), ' ');
      // A swatch is three blanks, so its colour shows only in the background. Colour k stands
      // beside entry k - 1, matching the bonus value stored for that entry.
      EXPECT_EQ((at(col, 15 + k) >> 4) & 7, k) << "swatch " << k;
    }
  EXPECT_EQ(at(57, 16) & 0x70, 0);
  // The cheers, blinking in the menus' colours, in their boxes.
  auto cheer = [&](int l, int t, int r, int b, int color, int index) {
    for (int row = t; row <= b; ++row)
      for (int col = l; col <= r; ++col) {
        // The ten letters fill columns l + 1 to l + 10 of the middle row; the rest of the box is
        // blank.
        const bool on_text = row == t + 1 && col >= l + 1 && col <= l + 10;
        if (on_text) {
          EXPECT_EQ(ch(col, row), static_cast<std::uint8_t>(cheers[index][col - l - 1]));
          // Bit 0x80 is the blink bit, so colour 5 is expected as 0x85.
          EXPECT_EQ(at(col, row), color | 0x80);
        } else {
          EXPECT_EQ(ch(col, row), ' ');
          EXPECT_EQ(at(col, row) & 0x70, 0);
        }
      }
  };
  cheer(11, 10, 23, 12, 5, cheer_op);
  cheer(57, 9, 68, 11, 6, cheer_range);
  cheer(11, 21, 23, 23, 2, cheer_problems);
  cheer(34, 13, 46, 15, 4, cheer_cloth);
  // The lock question has gone again.
  EXPECT_EQ(text(19, 34, 45), std::string(12, '\xB1'));
  EXPECT_EQ(text(22, 34, 45), std::string(12, '\xB1'));
  // The colour is checked as well as the shading, since the character alone could come back in the
  // wrong attribute.
  EXPECT_EQ(at(34, 21), 0x47);
  // The first two menus keep the cursor as it was; it is hidden from the problems menu on.
  ASSERT_GE(cursor_at_waits.size(), 5u);
  // The first two menus each take Down and Enter, which makes waits 0 to 3; wait 4 is the first
  // one of the problems menu.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(cursor_at_waits[static_cast<std::size_t>(i)], CursorShape::underline);
  EXPECT_EQ(cursor_at_waits[4], CursorShape::hidden);
  EXPECT_EQ(cursor_at_waits.back(), CursorShape::hidden);
}

TEST_F(PanelTest, EveryMenuLaysItsBoxesOutFromItsCorner) {
  // Away from the panel's own places: each box follows its corner, and the range
  // menu's cheer keeps to rows 9-11 wherever the menu stands.
  struct Rect {
    int l, t, r, b;
    // All four edges belong to the rectangle.
    bool holds(int col, int row) const { return col >= l && col <= r && row >= t && row <= b; }
  };
  // The corner passed in is not always the box's own: the colour menu called with column 20 draws
  // from column 17, and the range menu at column 30 puts its cheer from column 28.
  struct Case {
    const char* name;
    std::function<void()> run;
    Rect box;
    int text;
    int x;  // column of the entries in the box
    std::optional<Rect> cheer;
  } cases[] = {
      {"operation", [&] { choose_operation(g, 20, 5, Cheer::shown); }, {20, 5, 32, 8}, 5, 2, Rect{20, 12, 32, 14}},
      {"range", [&] { choose_range(g, 30, 12, Cheer::shown); }, {30, 12, 37, 16}, 6, 2, Rect{28, 9, 39, 11}},
      {"problems",
       [&] { choose_problem_count(g, 40, 10, Cheer::shown); },
       {40, 10, 52, 15},
       2,
       2,
       Rect{40, 17, 52, 19}},
      {"bonus colour", [&] { choose_bonus_color(g, 20, 12); }, {17, 12, 28, 20}, 15, 5, std::nullopt},
      {"tablecloth", [&] { choose_tablecloth(g, 50, 5); }, {50, 5, 62, 12}, 4, 2, Rect{50, 15, 62, 17}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    new_run();
    con::attach(&watch);
    // Fills the screen with a letter and colour that the blank boxes do not use, so a stray cell
    // drawn outside them stands out.
    cover_rect(1, 1, 80, 25, 'x', 0x1E);
    const ScreenModel before = screen();
    srnd(31);
    // A menu called alone draws for its own cheer first, so one number predicts it.
    const int cheer = (rnd() % 90) % 10;
    srnd(31);
    host.key(kw::enter);
    ASSERT_EQ(test::run(c.run).end, RunResult::End::returned);
    for (int row = 1; row <= 25; ++row)
      for (int col = 1; col <= 80; ++col) {
        if (c.box.holds(col, row) || (c.cheer && c.cheer->holds(col, row))) continue;
        ASSERT_EQ(screen().cells[row - 1][col - 1], before.cells[row - 1][col - 1])
            << "column " << col << " row " << row << " outside the boxes was drawn on";
      }
    for (auto [col, row] : {std::pair{c.box.l, c.box.t}, std::pair{c.box.r, c.box.b}}) {
      EXPECT_EQ(char_at(col, row), ' ');
      EXPECT_EQ(attr_at(col, row) & 0x70, 0) << "box corner " << col << "," << row;
    }
    // Entry 0 stays highlighted: black on the menu's colour.
    EXPECT_EQ(attr_at(c.box.l + c.x - 1, c.box.t + 1), (c.text & 7) << 4);
    if (!c.cheer) continue;
    const Rect& b = *c.cheer;
    EXPECT_EQ(row_text(b.t + 1, b.l + 1, b.l + 10), cheers[cheer]);
    EXPECT_EQ(attr_at(b.l + 1, b.t + 1), c.text | 0x80);
    for (auto [col, row] : {std::pair{b.l, b.t}, std::pair{b.r, b.b}}) {
      EXPECT_EQ(char_at(col, row), ' ');
      EXPECT_EQ(attr_at(col, row) & 0x70, 0) << "cheer box corner " << col << "," << row;
    }
  }
}

TEST_F(PanelTest, TheTutorialAndTheInstructionPagesLeaveOutSomeExtras) {
  // In the tutorial: no cheers for the operation, range and problems menus, and no draws.
  window(1, 1, 80, 25);
  textattr(0x1E);
  // Clearing fills the window with the current attribute, so the colour has to be set first.
  clrscr();
  const ScreenModel before = screen();
  srnd(5);
  const int next = rnd();
  srnd(5);
  host.keys({kw::enter, kw::enter, kw::enter});
  ASSERT_EQ(test::run([&] {
              choose_operation(g, 11, 3, Cheer::hidden);
              choose_range(g, 60, 4, Cheer::hidden);
              choose_problem_count(g, 5, 19, Cheer::hidden);
            }).end,
            RunResult::End::returned);
  // The first number after the seed is still the next one, so none of the three menus drew.
  EXPECT_EQ(rnd(), next);
  // Indices 10 and 12 are row 11, column 13, inside the text of the cheer that a menu at (11, 3)
  // would show.
  EXPECT_EQ(screen().cells[10][12], before.cells[10][12]) << "operation cheer drawn in the tutorial";
  EXPECT_EQ(screen().cells[9][59], before.cells[9][59]) << "range cheer drawn in the tutorial";
  // Hiding the cheers must not stop the menus from storing their values.
  EXPECT_EQ(g.settings.range, 10);
  EXPECT_EQ(g.score.problems_left, 5);
  // In the instruction pages: the colour menu takes its box away, the cloth menu has no cheer.
  new_run();
  con::attach(&watch);
  window(1, 1, 80, 25);
  textattr(0x1E);
  clrscr();
  const ScreenModel plain = screen();
  g.modes.showing_instructions = 1;
  // Differs from the entry chosen below, so a menu that stored its choice would be noticed.
  g.settings.tablecloth = 2;
  host.keys({kw::down, kw::down, kw::down, kw::enter});
  int bonus = 0;
  ASSERT_EQ(test::run([&] { bonus = choose_bonus_color(g, 21, 4); }).end, RunResult::End::returned);
  // Three Downs reach entry 3, which is colour 4 because the colours count from 1.
  EXPECT_EQ(bonus, 4);
  EXPECT_EQ(g.settings.bonus_color, 4);
  for (int row = 0; row < 25; ++row)
    for (int col = 0; col < 80; ++col) ASSERT_EQ(screen().cells[row][col], plain.cells[row][col]);
  host.keys({kw::down, kw::enter});
  char tablecloth = 0;
  ASSERT_EQ(test::run([&] { tablecloth = choose_tablecloth(g, 55, 4); }).end, RunResult::End::returned);
  EXPECT_EQ(tablecloth, 1);
  EXPECT_EQ(g.settings.tablecloth, 2) << "the cloth menu stored its choice itself";
  // A cheer for the cloth menu starts ten rows below its corner, so from row 4 it would cover rows
  // 14 to 16.
  for (int row = 14; row <= 16; ++row)
    for (int col = 55; col <= 67; ++col)
      EXPECT_EQ(screen().cells[row - 1][col - 1], plain.cells[row - 1][col - 1]) << "cloth cheer drawn";
}

TEST_F(PanelTest, TheReviewBackgroundHasARandomColour) {
  for (std::uint32_t seed = 1; seed <= 30; ++seed) {
    srnd(seed);
    // Gives 1 to 7, so the background is never black.
    const int color = (rnd() % 70) % 7 + 1;
    srnd(seed);
    EXPECT_EQ(draw_panel_background(PanelBackdrop::review), color);
    for (int col = 1; col <= 80; ++col) {
      EXPECT_EQ(char_at(col, 1), ' ');
      EXPECT_EQ((attr_at(col, 1) >> 4) & 7, color);
      EXPECT_EQ((attr_at(col, 25) >> 4) & 7, color);
      for (int row = 2; row <= 24; ++row) {
        ASSERT_EQ(char_at(col, row), 0xB1);
        // The whole attribute is compared: in the shaded rows the colour is the foreground on
        // black, while rows 1 and 25 carry it as background.
        ASSERT_EQ(attr_at(col, row), color);
      }
    }
  }
}

// Each round answers that many menus and presses Esc in the next one, from the operation to the
// tablecloth. The lock question comes before the cloth, so the last round needs one Enter more.
TEST_F(PanelTest, EscapeInAnOptionMenuLeavesTheSetUp) {
  for (int menus_before = 0; menus_before < 5; ++menus_before) {
    new_run();
    con::attach(&watch);
    for (int i = 0; i < menus_before; ++i) host.key(kw::enter);
    if (menus_before == 4) host.key(kw::enter);  // "No, Thanks"
    host.key(kw::esc);
    const RunResult r = test::run([&] { run_setup_panel(g); });
    EXPECT_EQ(r.end, RunResult::End::navigated);
    EXPECT_EQ(r.navigated_to, Screen::end_of_game);
  }
}

// The first run stops one key short: the cloth is already stored, yet the panel still waits and
// the script runs out. The second run presses Esc at that wait, where a prompt opens instead of
// the direct exit the menus make.
TEST_F(PanelTest, AfterTheClothNothingHappensUntilOneMoreKey) {
  host.keys({kw::enter, kw::enter, kw::enter, kw::enter, kw::enter, kw::down, kw::enter});
  EXPECT_EQ(test::run([&] { run_setup_panel(g); }).end, RunResult::End::script_exhausted);
  EXPECT_EQ(g.settings.tablecloth, 1);
  // Esc at that key opens the prompt; after Continue the panel is over.
  new_run();
  con::attach(&watch);
  bool prompt = false;
  watch.on_wait = [&](std::int64_t deadline, bool) -> std::optional<std::uint16_t> {
    // The prompt is gone again by the end of the run, so it has to be caught while it waits for
    // its answer.
    if (deadline == kForever && host::screen_contains("SURE ?")) prompt = true;
    return std::nullopt;
  };
  host.keys({kw::enter, kw::enter, kw::enter, kw::enter, kw::enter, kw::enter, kw::esc, kw::enter});
  EXPECT_EQ(test::run([&] { run_setup_panel(g); }).end, RunResult::End::returned);
  EXPECT_TRUE(prompt);
  EXPECT_EQ(host.script_left(), 0u);
}

// The padding is part of the texts. Names are 11 characters wide and cheers 10, so a highlight
// covers the same width on every cloth and the box checks above can index each cheer up to its
// tenth letter.
TEST_F(PanelTest, TheClothNamesAreTheMenuEntries) {
  const char* names[6] = {"Smooth Felt", "   Draped  ", "  Corduroy ", " Charleston", " Light Knit", "Wild Weaver"};
  for (int i = 0; i < 6; ++i) EXPECT_STREQ(tablecloth_names[i], names[i]);
  const char* cheer_texts[10] = {"WAY TO GO!", "AW RIGHT !", "   OK !!  ", "EXCELLENT!", "YAAAAAY !!",
                                 "  YEP !!  ", "PERFECT-O!", "  COOL !  ", "AWESOME ! ", "  GREAT ! "};
  for (int i = 0; i < 10; ++i) EXPECT_STREQ(cheers[i], cheer_texts[i]);
}

}  // namespace
