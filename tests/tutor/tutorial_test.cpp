// SPDX-License-Identifier: GPL-3.0-or-later
// The tutorial screen, its menus and its runs.
#include <gtest/gtest.h>

#include "platform/conio.h"
#include "platform/cp437.h"
#include "platform/keywords.h"
#include "records/practice_log.h"
#include "services/keys.h"
#include "state/record.h"
#include "tests/support/fixture.h"
#include "tests/tutor/screen_log.h"
#include "tutor/tutor.h"

using host::attr_at;
using host::row_text;
using test::RunResult;
using tutor_test::bg_of;
using tutor_test::ScreenLog;
using tutor_test::text_of;

namespace {

constexpr std::int64_t kGrowUs = 50000;

class TutorialTest : public test::ProgramTest {};

// The band grows from both edges for 40 steps, then the panel opens from the
// middle for 21 steps, 50 000 us apart; then the title panel and its menu.
TEST_F(TutorialTest, OpeningGrowsTheBandThenThePanel) {
  ScreenLog log(host);
  host.keys({kw::down, kw::enter});
  const RunResult result = test::run([&] { show_tutorial(g); });
  ASSERT_EQ(result.end, RunResult::End::navigated);
  EXPECT_EQ(result.navigated_to, Screen::main_menu);
  EXPECT_EQ(g.settings.tablecloth, 0);

  ASSERT_GE(log.shots.size(), 61u);
  const con::ScreenModel cloth = log.shots[0].screen;
  for (int k = 0; k < 40; ++k) {
    SCOPED_TRACE("band step " + std::to_string(k));
    const auto& shot = log.shots[static_cast<std::size_t>(k)];
    EXPECT_EQ(shot.t_us, k * kGrowUs);
    for (int row = 13; row <= 17; ++row)
      for (int col = 1; col <= 80; ++col) {
        const auto& cell = shot.screen.cells[row - 1][col - 1];
        if (col <= k + 1 || col >= 80 - k) {
          EXPECT_EQ(cell.ch, ' ') << col << "," << row;
          EXPECT_EQ(bg_of(shot.screen, col, row), col <= k + 1 ? 2 : 4) << col << "," << row;
        } else if (k > 0) {
          EXPECT_EQ(cell, cloth.cells[row - 1][col - 1]) << col << "," << row;
        }
      }
  }
  for (int k = 0; k <= 20; ++k) {
    SCOPED_TRACE("panel step " + std::to_string(k));
    const auto& shot = log.shots[static_cast<std::size_t>(40 + k)];
    EXPECT_EQ(shot.t_us, (40 + k) * kGrowUs);
    for (int row = 12; row <= 19; ++row)
      for (int col = 19; col <= 61; ++col) {
        const bool panel = col >= 40 - k && col <= 40 + k;
        if (panel) {
          EXPECT_EQ(bg_of(shot.screen, col, row), 6) << col << "," << row;
        } else if (row >= 13 && row <= 17) {
          EXPECT_EQ(bg_of(shot.screen, col, row), col <= 40 ? 2 : 4) << col << "," << row;
        }
      }
  }
  // The last growth step is followed by a whole pause before the menu comes.
  const auto& menu = log.shots[61];
  EXPECT_EQ(menu.t_us, 61 * kGrowUs);
}

// The finished tutorial screen: the cloth down to row 25, the band, the
// panel with its texts, and the run-or-return menu.
TEST_F(TutorialTest, TitlePanelAndMenu) {
  host.keys({kw::down, kw::enter});
  ScreenLog log(host);
  test::run([&] { show_tutorial(g); });
  const con::ScreenModel* at_menu = log.waiting_with(2);
  ASSERT_NE(at_menu, nullptr);
  const con::ScreenModel& s = *at_menu;
  auto text = [&](int row, int from, int to) { return text_of(s, from, row, static_cast<std::size_t>(to - from + 1)); };
  EXPECT_EQ(text(13, 29, 51), "YOUR PRIVATE MATH TUTOR");
  EXPECT_EQ(text(14, 20, 60), std::string(41, '\xC2'));
  EXPECT_EQ(text(15, 22, 59), "In each problem, the cursor will show ");
  EXPECT_EQ(text(16, 22, 56), "   you where the next number goes. ");
  EXPECT_EQ(text(17, 22, 56), "Carries, Borrows, and Place-Holders");
  EXPECT_EQ(text(18, 23, 55), "will appear in a different color.");
  // Every text of the panel, the dividing line included, is black on brown.
  const struct {
    int col, row, len;
  } texts[] = {{29, 13, 23}, {20, 14, 41}, {22, 15, 38}, {22, 16, 35}, {22, 17, 35}, {23, 18, 33}};
  for (const auto& t : texts)
    for (int col = t.col; col < t.col + t.len; ++col)
      EXPECT_EQ(s.cells[t.row - 1][col - 1].attr, 0x60) << col << "," << t.row;
  for (int row = 12; row <= 19; ++row) {
    EXPECT_EQ(bg_of(s, 20, row), 6);
    EXPECT_EQ(bg_of(s, 60, row), 6);
  }
  EXPECT_EQ(bg_of(s, 19, 15), 2);
  EXPECT_EQ(bg_of(s, 1, 13), 2);
  EXPECT_EQ(bg_of(s, 61, 17), 4);
  EXPECT_EQ(bg_of(s, 80, 17), 4);
  EXPECT_NE(bg_of(s, 19, 12), 2);  // the band is five rows high
  // The menu box (29,21)-(51,24): entry 0 highlighted (black on brown reversed).
  EXPECT_EQ(text(22, 30, 50), "     Run Tutorial    ");
  EXPECT_EQ(s.cells[21][29].attr, 0x06);
  EXPECT_EQ(text(23, 30, 50), " Return to Main Menu ");
  EXPECT_EQ(s.cells[22][29].attr, 0x60);
  EXPECT_EQ(s.cells[20][28].attr, 0x60);
  EXPECT_EQ(s.cells[23][50].attr, 0x60);
  EXPECT_EQ(s.cells[23][51].attr, s.cells[23][52].attr);  // column 52 is cloth again
}

// The three two-entry menus, the operation menu and the speed menu return what
// their entries stand for.
TEST_F(TutorialTest, MenusReturnTheirValues) {
  const struct {
    std::uint16_t keys[2];
    int run_tutorial_menu, tutorial_or_return_menu;
  } two[] = {{{kw::enter, 0}, 2, 0}, {{kw::down, kw::enter}, 1, 1}, {{kw::up, kw::enter}, 1, 1}};
  for (const auto& c : two) {
    for (int pass = 0; pass < 2; ++pass) {
      for (const auto k : c.keys)
        if (k != 0) host.key(k);
      const int got = pass == 0 ? ask_run_tutorial(29, 21, 6, 0) : ask_tutorial_or_return(50, 4, 7, 0);
      EXPECT_EQ(got, pass == 0 ? c.run_tutorial_menu : c.tutorial_or_return_menu);
    }
  }
  EXPECT_EQ(row_text(5, 51, 71), "       Tutorial      ");
  EXPECT_EQ(row_text(6, 51, 71), " Return to Main Menu ");

  const char types[] = {'+', '-', 'x', '/'};
  for (int i = 0; i < 4; ++i) {
    for (int d = 0; d < i; ++d) host.key(kw::down);
    host.key(kw::enter);
    EXPECT_EQ(sign_of(choose_demo_operation(g, 10, 4)), types[i]);
    EXPECT_EQ(sign_of(g.settings.operation), types[i]);
  }
  EXPECT_EQ(row_text(5, 11, 21), "Add       +");
  EXPECT_EQ(row_text(8, 11, 21), "Divide    \xF6");
  EXPECT_EQ(attr_at(11, 8), 0x50);  // the chosen entry stays highlighted
  EXPECT_EQ(attr_at(11, 5), 0x05);

  const std::int16_t speeds[] = {5000, 10000, 20000};
  for (int i = 0; i < 3; ++i) {
    for (int u = 0; u < 3 - i; ++u) host.key(kw::up);  // Up wraps from the first entry to the last
    host.key(kw::enter);
    choose_demo_speed(g, 63, 19);
    EXPECT_EQ(g.settings.tutorial_step_100us, speeds[i]) << i;
  }
  EXPECT_EQ(row_text(20, 64, 75), "Faster Speed");
  EXPECT_EQ(row_text(21, 64, 75), "Medium Speed");
  EXPECT_EQ(row_text(22, 64, 75), "Slower Speed");
}

// Both growth pauses answer keys: Esc typed while the band or the panel grows
// brings up the quit prompt; after Continue the opening goes on with no step
// lost and ends on the same screen as an undisturbed one.
TEST_F(TutorialTest, EscapeWhileTheOpeningGrowsBringsUpThePrompt) {
  con::ScreenModel undisturbed;
  {
    ScreenLog log(host);
    con::srnd(1);  // the same felt colour for every run
    host.keys({kw::down, kw::enter});
    test::run([&] { show_tutorial(g); });
    ASSERT_NE(log.waiting_with(2), nullptr);
    undisturbed = *log.waiting_with(2);
  }
  // Band steps 0, 5 and 39; panel steps 0, 10 and 20.
  for (const int step : {0, 5, 39, 40, 50, 60}) {
    SCOPED_TRACE("Esc at growth step " + std::to_string(step));
    ScreenLog log(host);
    const std::int64_t start = host.now_us();
    bool prompted = false;
    host.key_at(start + step * kGrowUs, kw::esc);
    host.key_when(
        [&] {
          prompted = host::screen_contains("SURE ?");
          return prompted;
        },
        kw::enter);
    host.keys({kw::down, kw::enter});
    con::srnd(1);
    const RunResult result = test::run([&] { show_tutorial(g); });
    EXPECT_EQ(result.navigated_to, Screen::main_menu);
    EXPECT_TRUE(prompted);
    EXPECT_EQ(host.script_left(), 0u);
    const con::ScreenModel* at_menu = log.waiting_with(2);
    ASSERT_NE(at_menu, nullptr);
    EXPECT_EQ(tutor_test::screen_diff(*at_menu, undisturbed), "");
    EXPECT_EQ(log.shots.back().t_us - start, 61 * kGrowUs);
  }
}

// Esc in the tutorial's first menu leaves for the end-of-game screen with demo cleared.
TEST_F(TutorialTest, EscapeInTheMenuGoesToTheEndOfGameScreen) {
  host.key(kw::esc);
  const RunResult result = test::run([&] { show_tutorial(g); });
  EXPECT_EQ(result.end, RunResult::End::navigated);
  EXPECT_EQ(result.navigated_to, Screen::end_of_game);
}

}  // namespace

namespace {

using tutor_test::Walk;

// Background colour and character of a cell of a recorded screen.
int card_bg(const con::ScreenModel& s) { return bg_of(s, 46, 2); }

// The card colours in the order the cards came, read at the card's top-right
// cell (never written on, and never covered by the padlock).
std::vector<int> card_colours(const tutor_test::ScreenLog& log) {
  std::vector<int> out;
  for (const auto& shot : log.shots) {
    const int bg = card_bg(shot.screen);
    if (shot.screen.cells[1][45].ch == ' ' && bg != 0 && (out.empty() || out.back() != bg)) out.push_back(bg);
  }
  return out;
}

class TutorialRunTest : public test::ProgramTest {
 protected:
  // The keys of one run: operation, range and problem count (Down presses),
  // speed, and the lock (-1: none; else Down presses on the padlock).
  void run_keys(Walk& walk, const std::string& name, int op, int range, int count, int lock_downs) {
    std::vector<std::uint16_t> k;
    auto downs = [&](int n) {
      std::vector<std::uint16_t> v(static_cast<std::size_t>(n), kw::down);
      v.push_back(kw::enter);
      return v;
    };
    walk.step(name + " operation", downs(op));
    walk.step(name + " range", downs(range));
    walk.step(name + " count", downs(count));
    walk.step(name + " speed", downs(0));
    walk.step(name + " lock", downs(lock_downs >= 0 ? 1 : 0));
    if (lock_downs >= 0) walk.step(name + " padlock", downs(lock_downs));
  }
};

// A run of five additions in the range 0-19 with the lock set to 7: five
// cards one after the other, each a new colour, each with 7 on top; then the
// menus and the card vanish and the tutorial menu is back.
TEST_F(TutorialRunTest, FiveCardsWithALock) {
  practice_game_started();  // a game was played before: the practice log is live
  hide_cursor(g);           // the cursor is off outside the cards, as the program keeps it from start-up
  Walk walk(host);
  walk.step("tutorial menu", {kw::enter});
  run_keys(walk, "run", 0, 1, 0, 3);
  walk.step("after the run", {kw::down, kw::enter});
  const RunResult result = walk.run([&] { show_tutorial(g); });
  ASSERT_EQ(result.end, RunResult::End::navigated);
  EXPECT_EQ(result.navigated_to, Screen::main_menu);
  EXPECT_EQ(host.script_left(), 0u);

  EXPECT_EQ(g.settings.operation, Operation::add);
  EXPECT_EQ(g.settings.range, 20);
  EXPECT_EQ(g.settings.tutorial_step_100us, 5000);
  EXPECT_EQ(g.settings.lock_value, 7);
  EXPECT_EQ(g.settings.lock_on, 1);  // cleared when the next run starts
  EXPECT_EQ(g.settings.problem_count, 5);
  EXPECT_EQ(g.score.problems_left, 5);

  const std::vector<int> colours = card_colours(walk.log());
  ASSERT_EQ(colours.size(), 5u);
  for (std::size_t i = 1; i < colours.size(); ++i) EXPECT_NE(colours[i], colours[i - 1]);
  int frames_with_a_number = 0;
  for (const auto& shot : walk.log().shots) {
    if (card_bg(shot.screen) == 0) continue;
    if (shot.screen.cells[2][40].ch == ' ') continue;
    ++frames_with_a_number;
    EXPECT_EQ(shot.screen.cells[2][39].ch, ' ');
    EXPECT_EQ(shot.screen.cells[2][40].ch, '7');
  }
  EXPECT_GE(frames_with_a_number, 5 * 2);

  // Each card stands at (35,2)-(46,9) in its colour, and its numbers are in
  // the tutorial's text colour for that card colour.
  const int tutor_tc[8] = {0, 15, 5, 4, 1, 0, 14, 4};
  for (const auto& shot : walk.log().shots) {
    const int bg = card_bg(shot.screen);
    if (bg == 0 || shot.screen.cells[2][40].ch != '7') continue;
    EXPECT_EQ(shot.screen.cells[2][40].attr, bg << 4 | tutor_tc[bg]) << "card colour " << bg;
    for (const auto& [col, row] : {std::pair{35, 2}, {46, 2}, {35, 9}, {46, 9}})
      EXPECT_EQ(bg_of(shot.screen, col, row), bg) << col << "," << row;
    EXPECT_NE(bg_of(shot.screen, 35, 10), bg);  // an addition card is eight rows high
  }

  // The lock question stood over the card area, and the four menus stay
  // beside the cards, each showing the entry chosen.
  const con::ScreenModel& question = walk.at("run lock");
  EXPECT_EQ(text_of(question, 36, 6, 10), "Set  Lock?");
  const con::ScreenModel* card = nullptr;
  for (const auto& shot : walk.log().shots)
    if (card_bg(shot.screen) != 0 && shot.screen.cells[2][40].ch == '7') card = &shot.screen;
  ASSERT_NE(card, nullptr);
  const struct {
    int col, row;
    const char* text;
    int attr;
  } chosen[] = {{11, 5, "Add       +", 0x50},
                {61, 6, "0 - 19", 0x60},
                {6, 20, " 5 Problems", 0x20},
                {64, 20, "Faster Speed", 0x50}};
  for (const auto& c : chosen) {
    const std::string text(c.text);
    EXPECT_EQ(text_of(*card, c.col, c.row, text.size()), text);
    EXPECT_EQ(card->cells[c.row - 1][c.col - 1].attr, c.attr) << text;
  }

  EXPECT_EQ(tutor_test::screen_diff(walk.at("tutorial menu"), walk.at("after the run")), "");
  EXPECT_FALSE(test::file_exists("practice.csv")) << "the tutorial's examples are not practice";
}

// The tutorial's lock question has its two entries, whatever the practice
// log beside it offers the set-up panel's (the Weak Ones game is a game's).
TEST_F(TutorialRunTest, ThePracticeLogAddsNoEntryToTheTutorialsLockQuestion) {
  std::string log =
      "started,card,operation,range,lock,first,second,answer,typed,right,bonus,seconds,backspaces,carries,mistake\r\n";
  for (int i = 0; i < 20; ++i)
    log += "2027-01-10T10:00:00+01:00," + std::to_string(i + 1) + ",+,0-19,,17,8,25,24,0,0,2.0,0,,off by one\r\n";
  test::write_file("practice.csv", {log.begin(), log.end()});
  Walk walk(host);
  walk.step("tutorial menu", {kw::enter});
  run_keys(walk, "run", 0, 1, 0, -1);
  walk.step("after the run", {kw::down, kw::enter});
  ASSERT_EQ(walk.run([&] { show_tutorial(g); }).end, RunResult::End::navigated);
  const con::ScreenModel& question = walk.at("run lock");
  EXPECT_EQ(text_of(question, 36, 6, 10), "Set  Lock?");
  EXPECT_EQ(text_of(question, 36, 8, 10), "No, Thanks");
  EXPECT_EQ(text_of(question, 36, 9, 10), "Lock Value");
  EXPECT_EQ(text_of(question, 35, 10, 12), std::string(12, ' '));
  EXPECT_EQ(g.settings.weak_ones, 0);
}

// Two runs in a row (a locked addition, then a division in 10-99 without a
// lock) leave the tutorial screen exactly as one run does, and as before them.
TEST_F(TutorialRunTest, TwoRunsInARowLeaveTheScreenAsOneRun) {
  hide_cursor(g);  // the cursor is off outside the cards, as the program keeps it from start-up
  Walk walk(host);
  walk.step("tutorial menu", {kw::enter});
  run_keys(walk, "first", 0, 1, 0, 3);
  walk.step("after the first run", {kw::enter});
  run_keys(walk, "second", 3, 2, 0, -1);
  walk.step("after the second run", {kw::down, kw::enter});
  const RunResult result = walk.run([&] { show_tutorial(g); });
  ASSERT_EQ(result.end, RunResult::End::navigated);
  EXPECT_EQ(result.navigated_to, Screen::main_menu);
  EXPECT_EQ(host.script_left(), 0u);

  EXPECT_EQ(tutor_test::screen_diff(walk.at("tutorial menu"), walk.at("after the first run")), "");
  EXPECT_EQ(tutor_test::screen_diff(walk.at("after the first run"), walk.at("after the second run")), "");
  EXPECT_EQ(g.settings.lock_on, 0);
  EXPECT_EQ(g.settings.operation, Operation::divide);
  EXPECT_EQ(g.settings.range, 100);

  // The second run's menus stand while its cards are worked: the operation
  // menu shows the division chosen, and the division card reaches row 10.
  const con::ScreenModel& speed = walk.at("second speed");
  EXPECT_EQ(text_of(speed, 11, 8, 11), "Divide    \xF6");
  bool reached_row_10 = false;
  for (const auto& shot : walk.log().shots)
    if (bg_of(shot.screen, 35, 10) != 0 && shot.screen.cells[9][34].ch == ' ') reached_row_10 = true;
  EXPECT_TRUE(reached_row_10);
}

// Esc during a worked card and "   Quit   " in the prompt end the run for the
// end-of-game screen with demo and the lock cleared.
TEST_F(TutorialRunTest, QuitDuringACardEndsTheRun) {
  hide_cursor(g);
  host.key(kw::enter);                                      // "     Run Tutorial    "
  host.keys({kw::enter, kw::enter, kw::enter, kw::enter});  // +, 0-9, 5 problems, fast
  host.keys({kw::down, kw::enter, kw::enter});              // "Lock Value", lock 5
  host.key_when([&] { return host::screen_contains("\xC4\xC4\xC4"); }, kw::esc);
  host.key_when([] { return host::screen_contains("SURE ?"); }, kw::down);
  host.key(kw::enter);
  const RunResult result = test::run([&] { show_tutorial(g); });
  ASSERT_EQ(result.end, RunResult::End::navigated);
  EXPECT_EQ(result.navigated_to, Screen::end_of_game);
  EXPECT_EQ(host.script_left(), 0u);
  EXPECT_EQ(g.settings.lock_on, 0);
  EXPECT_EQ(g.settings.lock_value, 5);
}

// " Return to Main Menu " straight away: no run, demo 0.
TEST_F(TutorialRunTest, ReturnWithoutARun) {
  host.keys({kw::down, kw::enter});
  const RunResult result = test::run([&] { show_tutorial(g); });
  ASSERT_EQ(result.end, RunResult::End::navigated);
  EXPECT_EQ(result.navigated_to, Screen::main_menu);
}

}  // namespace
