// SPDX-License-Identifier: GPL-3.0-or-later
// The main menu, the end-of-game screen and the exit path, run on their own
// and as part of the whole program.
#include <gtest/gtest.h>

#include <vector>

#include "platform/conio.h"
#include "screens/screens.h"
#include "screens/trace.h"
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

class HubTest : public test::ProgramTest {
 protected:
  std::vector<Frame> frames;
  int exit_code = -1;
  HubTest() { screens_test::record_frames(host, frames); }

  // Runs the whole program from start-up; keeps its exit code.
  test::RunResult run_whole() {
    return test::run([&, this] { exit_code = run_program(g); });
  }
  // Queues the title's two keys on the fixture's host.
  void title_keys() { title_keys_into(host); }

 public:
  // The two keys of the title: one for the notice screen, one at its end.
  static void title_keys_into(host::HeadlessHost& h) { h.keys({kw::enter, kw::enter}); }
};

// Row of "Where to?" entry i on the screen (the menu box's top is row 17).
int where_row(int i) { return 19 + i - 1; }

TEST_F(HubTest, MainMenuChoicesLeadToTheirScreens) {
  const struct {
    const char* what;
    std::vector<std::uint16_t> keys;
    Screen to;
  } cases[] = {
      {"instructions", {kw::enter}, Screen::instructions},
      {"instructions by a letter", {kw::ch('y')}, Screen::instructions},
      {"quit now", {kw::down, kw::down, kw::enter}, Screen::end_of_game},
      {"quit now by wrapping up", {kw::up, kw::enter}, Screen::end_of_game},
      {"start game", {kw::down, kw::enter, kw::enter}, Screen::game},
      {"tutorial", {kw::down, kw::enter, kw::down, kw::enter}, Screen::tutorial},
      {"review scores", {kw::down, kw::enter, kw::down, kw::down, kw::enter}, Screen::score_review},
      {"story", {kw::down, kw::enter, kw::down, kw::down, kw::down, kw::down, kw::enter}, Screen::story},
      {"story by wrapping up", {kw::down, kw::enter, kw::up, kw::enter}, Screen::story},
      {"esc in the question", {kw::esc}, Screen::end_of_game},
      {"esc in where to", {kw::down, kw::enter, kw::esc}, Screen::end_of_game},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    new_run();
    for (auto k : c.keys) host.key(k);
    const auto r = test::run([&] { show_main_menu(g); });
    ASSERT_EQ(r.end, End::navigated);
    EXPECT_EQ(r.navigated_to, c.to);
    EXPECT_EQ(host.script_left(), 0u);
  }
}

TEST_F(HubTest, MainMenuScreenLayout) {
  host.key(kw::down);  // the question's menu then waits for more
  ASSERT_EQ(test::run([&] { show_main_menu(g); }).end, End::script_exhausted);
  EXPECT_EQ(row_text(1, 3, 25), "SHIRE WISE (TM) v. 1.21");
  EXPECT_EQ(attr_at(3, 1), 0x20);
  EXPECT_EQ(row_text(1, 79, 80), "  ");  // the maker's notice ends by column 78
  EXPECT_NE(char_at(29, 1), ' ');
  EXPECT_EQ(char_at(1, 2), 176);
  EXPECT_EQ(attr_at(80, 24), 0x02);
  EXPECT_EQ(row_text(25, 3, 32), "Hit <Esc> to exit at Any Time.");
  EXPECT_EQ(row_text(25, 38, 78), "Use  \x18 \x19  Keys to Select, Then Hit Enter.");
  EXPECT_EQ(attr_at(3, 25), 0xA0);
  EXPECT_EQ(attr_at(78, 25), 0xA0);
  EXPECT_EQ(row_text(23, 20, 23), "(TM)");
  EXPECT_EQ(attr_at(20, 23), 0x02);
  // The monogram: the w overlaps the s, and the w's cells win.
  EXPECT_EQ(char_at(5, 10), 222);
  EXPECT_EQ(attr_at(5, 10), 0x1E);
  EXPECT_EQ(char_at(8, 15), 222);  // w row 1 over the s's row 6
  EXPECT_EQ(char_at(9, 15), 219);
  EXPECT_EQ(char_at(10, 15), 219);  // the s's own stroke next to it
  EXPECT_EQ(row_text(8, 32, 43), " Do You Need");
  EXPECT_EQ(row_text(9, 32, 44), "Instructions?");
  EXPECT_EQ(attr_at(32, 8), 0x20);
  // The question's menu with Down pressed: "No, Let's Go" highlighted.
  EXPECT_EQ(row_text(10, 52, 63), "Yes, Please!");
  EXPECT_EQ(attr_at(52, 10), 0x20);
  EXPECT_EQ(row_text(11, 52, 63), "No, Let's Go");
  EXPECT_EQ(attr_at(52, 11), 0x02);
  EXPECT_EQ(row_text(12, 52, 63), "  Quit Now  ");
}

// The monogram of both hubs: s at (4, 10), w at (8, 15) over it, yellow on blue.
screens_test::StrokeMap monogram() {
  screens_test::StrokeMap map;
  map.add('s', 4, 10);
  map.add('w', 8, 15);
  return map;
}

TEST_F(HubTest, MainMenuBoxesStandWhereTheyBelongAndTheMonogramIsWhole) {
  host.key(kw::down);
  host.key(kw::enter);  // "No, Let's Go": the "Where to?" menu then waits
  ASSERT_EQ(test::run([&] { show_main_menu(g); }).end, End::script_exhausted);
  EXPECT_TRUE(screens_test::strokes_match(screen(), monogram(), 0x1E));
  // Right of the monogram, rows 2-24: the shade 176 on black around the
  // question box on its shadow, the question's menu with "No, Let's Go"
  // highlighted (black), and the "Where to?" box on its shadow with its menu,
  // " Start  Game " highlighted.
  EXPECT_TRUE(screens_test::layout_matches(screen(), 24, 2, 80, 24, 0, 176,
                                           {{35, 8, 58, 11, 0},
                                            {29, 7, 47, 10, 2},
                                            {51, 9, 64, 13, 2},
                                            {52, 11, 63, 11, 0},
                                            {39, 16, 62, 19, 0},
                                            {33, 15, 48, 18, 6},
                                            {53, 17, 67, 23, 6},
                                            {54, 18, 66, 18, 0}}));
  // Rows 1 and 25 plain green.
  for (int col = 1; col <= 80; ++col) {
    EXPECT_EQ((attr_at(col, 1) >> 4) & 7, 2) << col;
    EXPECT_EQ((attr_at(col, 25) >> 4) & 7, 2) << col;
  }
  // The question's menu left on "No, Let's Go", the "Where to?" entries from (54, 18).
  EXPECT_EQ(row_text(18, 54, 66), " Start  Game ");
  EXPECT_EQ(attr_at(54, 18), 0x06);
  EXPECT_EQ(row_text(22, 54, 66), "Why Write It?");
  EXPECT_EQ(attr_at(54, 22), 0x60);
}

TEST_F(HubTest, EndOfGameBoxesStandWhereTheyBelongAndTheMonogramIsWhole) {
  ASSERT_EQ(test::run([&] { show_end_of_game(g); }).end, End::script_exhausted);
  EXPECT_TRUE(screens_test::strokes_match(screen(), monogram(), 0x1E));
  // Right of the monogram and the (TM), rows 2-24: the shade 177 on brown
  // around the question box on its shadow and the red menu on its shadow,
  // " More, more! " highlighted (light grey).
  EXPECT_TRUE(screens_test::layout_matches(
      screen(), 24, 2, 80, 24, 6, 177,
      {{22, 7, 63, 11, 0}, {24, 6, 65, 10, 1}, {35, 16, 49, 21, 0}, {37, 15, 51, 20, 4}, {38, 16, 50, 16, 7}}));
  EXPECT_TRUE(screens_test::layout_matches(screen(), 19, 2, 23, 22, 6, 177, {{22, 7, 63, 11, 0}}));
  for (int col = 1; col <= 80; ++col) {
    EXPECT_EQ(attr_at(col, 1), 0x67) << col;
    EXPECT_EQ(char_at(col, 25), ' ') << col;
  }
}

TEST_F(HubTest, StartUpNotesTheScreenHidesTheCursorLoadsTheSwitchAndSeedsFromTheClock) {
  // The screen as the program finds it: a window, a colour, a cursor.
  window(5, 4, 60, 20);
  textattr(0x1E);
  gotoxy(7, 9);
  show_cursor(g);
  host.set_wall_base(1234567);
  title_keys();
  ASSERT_EQ(run_whole().end, End::script_exhausted);  // the main menu's question waits
  EXPECT_EQ(g.startup_text.winleft, 5);
  EXPECT_EQ(g.startup_text.wintop, 4);
  EXPECT_EQ(g.startup_text.winright, 60);
  EXPECT_EQ(g.startup_text.attribute, 0x1E);
  EXPECT_EQ(g.startup_text.curx, 7);  // taken before the screen was cleared
  EXPECT_EQ(g.startup_text.cury, 9);
  EXPECT_EQ(screen().cursor, CursorShape::hidden);
  EXPECT_EQ(g.modes.cursor_on, 0);
  EXPECT_EQ(test::read_file("setup.dat"), (std::vector<unsigned char>{1}));
  // Nothing up to the main menu draws a random number: the generator stands
  // just after its seeding with the clock's seconds at start-up.
  const int got[3] = {rnd(), rnd(), rnd()};
  srnd(1234567);
  for (int v : got) EXPECT_EQ(v, rnd());
}

TEST_F(HubTest, SpeakerEntrySwitchesAndSavesAndRedrawsTheMenu) {
  g.settings.speaker_on = 1;
  host.keys({kw::down, kw::enter, kw::down});
  ASSERT_EQ(test::run([&] { show_main_menu(g); }).end, End::script_exhausted);
  EXPECT_EQ(row_text(16, 35, 37), "Ok,");
  EXPECT_EQ(row_text(17, 37, 45), "Where to?");
  EXPECT_EQ(row_text(where_row(3), 54, 66), "Speaker is ON");

  new_run();
  g.settings.speaker_on = 1;
  host.keys({kw::down, kw::enter, kw::down, kw::down, kw::down, kw::enter});
  ASSERT_EQ(test::run([&] { show_main_menu(g); }).end, End::script_exhausted);
  EXPECT_EQ(g.settings.speaker_on, 0);
  EXPECT_EQ(test::read_file("setup.dat"), (std::vector<unsigned char>{0}));
  EXPECT_EQ(row_text(where_row(3), 54, 66), "Speaker's OFF");
  EXPECT_EQ(attr_at(54, where_row(0)), 0x06);  // the highlight is back on " Start  Game "
  EXPECT_EQ(attr_at(54, where_row(3)), 0x60);
  EXPECT_EQ(row_text(17, 37, 45), "Where to?");

  new_run();
  g.settings.speaker_on = 0;
  host.keys({kw::down, kw::enter, kw::up, kw::up, kw::enter, kw::enter});
  const auto r = test::run([&] { show_main_menu(g); });
  ASSERT_EQ(r.end, End::navigated);
  EXPECT_EQ(r.navigated_to, Screen::game);
  EXPECT_EQ(g.settings.speaker_on, 1);
  EXPECT_EQ(test::read_file("setup.dat"), (std::vector<unsigned char>{1}));
}

TEST_F(HubTest, EndOfGameScreenAndItsMenu) {
  const struct {
    const char* what;
    std::vector<std::uint16_t> keys;
    Screen to;
  } cases[] = {
      {"more", {kw::enter}, Screen::game},
      {"main menu", {kw::down, kw::enter}, Screen::main_menu},
      {"tutorial", {kw::down, kw::down, kw::enter}, Screen::tutorial},
      {"esc shows it again", {kw::esc}, Screen::end_of_game},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    new_run();
    for (auto k : c.keys) host.key(k);
    const auto r = test::run([&] { show_end_of_game(g); });
    ASSERT_EQ(r.end, End::navigated);
    EXPECT_EQ(r.navigated_to, c.to);
  }

  new_run();
  show_cursor(g);
  ASSERT_EQ(test::run([&] { show_end_of_game(g); }).end, End::script_exhausted);
  EXPECT_EQ(screen().cursor, CursorShape::hidden);
  EXPECT_EQ(attr_at(1, 1), 0x67);
  EXPECT_EQ(char_at(1, 2), 177);
  EXPECT_EQ(char_at(80, 24), 177);
  EXPECT_EQ(attr_at(20, 23), 0x67);
  EXPECT_EQ(row_text(7, 28, 47), "Want to quit now....");
  EXPECT_EQ(row_text(9, 33, 61), "Or are you hungry for more???");
  EXPECT_EQ(attr_at(28, 7), 0x9F);
  EXPECT_EQ(attr_at(22, 11) & 0x70, 0);  // shadow
  EXPECT_EQ(row_text(16, 38, 50), " More, more! ");
  EXPECT_EQ(attr_at(38, 16), 0x74);
  EXPECT_EQ(row_text(19, 38, 50), " Whew! Quit! ");
  EXPECT_EQ(attr_at(38, 19), 0x47);
  EXPECT_EQ(attr_at(35, 21) & 0x70, 0);  // menu shadow
  EXPECT_EQ(char_at(5, 10), 222);
  EXPECT_EQ(attr_at(5, 10), 0x1E);
}

TEST_F(HubTest, EscInEveryMenuShowsTheEndOfGameScreen) {
  const struct {
    const char* what;
    std::vector<std::uint16_t> keys;
  } cases[] = {
      {"instructions question", {kw::esc}},
      {"where to", {kw::down, kw::enter, kw::esc}},
      {"end-of-game menu", {kw::esc, kw::esc}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    new_run();
    g.settings.lock_on = 1;
    title_keys();
    for (auto k : c.keys) host.key(k);
    ASSERT_EQ(run_whole().end, End::script_exhausted);
    EXPECT_TRUE(host::screen_contains("Want to quit now...."));
    EXPECT_EQ(g.settings.lock_on, 1);
  }
}

TEST_F(HubTest, TenThousandVisitsOfTheEndOfGameScreenKeepTheStackFlat) {
  title_keys();
  for (int i = 0; i < 10000; ++i) host.key(kw::esc);
  ASSERT_EQ(run_whole().end, End::script_exhausted);
  EXPECT_TRUE(host::screen_contains("Want to quit now...."));
  EXPECT_LT(highest_screen_frame() - lowest_screen_frame(), 256u);
}

TEST_F(HubTest, ExitPathEndsTheProgramOnACleanScreen) {
  title_keys();
  host.keys({kw::esc, kw::up, kw::enter});  // end-of-game screen, " Whew! Quit! "
  host.key(kw::esc);                        // the closing screen takes Esc as any key
  const auto r = run_whole();
  ASSERT_EQ(r.end, End::returned);
  EXPECT_EQ(exit_code, 0);

  // The closing screen was up until its key; 500 ms later the screen is cleared.
  std::int64_t closing_key_t = -1;
  for (const Frame& f : frames)
    if (f.contains("Thanks for Trying:")) closing_key_t = f.t_us;
  ASSERT_GE(closing_key_t, 0);
  EXPECT_EQ(host.now_us() - closing_key_t, 500000);
  for (const Frame& f : frames) EXPECT_FALSE(f.contains("SURE ?"));

  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col) {
      ASSERT_EQ(char_at(col, row), ' ') << col << "," << row;
      ASSERT_EQ(attr_at(col, row), 0x07) << col << "," << row;
    }
  EXPECT_EQ(screen().cursor, CursorShape::underline);
  EXPECT_EQ(g.modes.cursor_on, 1);
  text_info info{};
  gettextinfo(&info);
  EXPECT_EQ(info.attribute, 7);
  EXPECT_EQ(info.winleft, 1);
  EXPECT_EQ(info.wintop, 1);
  EXPECT_EQ(info.winright, 80);
  EXPECT_EQ(info.winbottom, 25);
}

TEST_F(HubTest, EscAnsweredByTheLastPauseOpensThePrompt) {
  // " Whew! Quit! ", the closing key, then an Esc typed right after it, which
  // waits in the buffer for the 500 ms pause. Continue: the program still ends.
  host.keys({kw::up, kw::enter, kw::ch('x')});
  host.key_when([] { return true; }, kw::esc);
  host.key(kw::enter);
  auto r = test::run([&] { run_end_of_game_menu(g, 37, 15, 4, 7); });
  ASSERT_EQ(r.end, End::exited);
  EXPECT_EQ(r.exit_code, 0);
  bool prompt = false;
  for (const Frame& f : frames) prompt = prompt || f.contains("SURE ?");
  EXPECT_TRUE(prompt);

  new_run();
  host.keys({kw::up, kw::enter, kw::ch('x')});
  host.key_when([] { return true; }, kw::esc);
  host.keys({kw::down, kw::enter});  // Quit
  r = test::run([&] { run_end_of_game_menu(g, 37, 15, 4, 7); });
  ASSERT_EQ(r.end, End::navigated);
  EXPECT_EQ(r.navigated_to, Screen::end_of_game);
}

TEST_F(HubTest, SpeakerSwitchIsRememberedFromOneRunToTheNext) {
  // First run, no settings file: the title sounds, the player switches the speaker off and quits.
  title_keys();
  host.keys({kw::down, kw::enter, kw::down, kw::down, kw::down, kw::enter});
  host.keys({kw::esc, kw::up, kw::enter, kw::enter});
  ASSERT_EQ(run_whole().end, End::returned);
  EXPECT_EQ(exit_code, 0);
  bool sounded = false;
  for (const auto& t : host.tones()) sounded = sounded || t.hz > 0;
  EXPECT_TRUE(sounded);
  EXPECT_EQ(test::read_file("setup.dat"), (std::vector<unsigned char>{0}));

  // Second run: silent from the title on; the menu offers to switch it back on.
  new_run();
  {
    host::HeadlessHost second;
    HubTest::title_keys_into(second);
    second.keys({kw::down, kw::enter, kw::down, kw::down, kw::down, kw::enter});
    second.keys({kw::esc, kw::up, kw::enter, kw::enter});
    bool offered_on = false;
    second.on_frame = [&] { offered_on = offered_on || host::row_text(where_row(3), 54, 66) == "Speaker's OFF"; };
    int code = -1;
    ASSERT_EQ(test::run([&] { code = run_program(g); }).end, End::returned);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(offered_on);
    for (const auto& t : second.tones()) EXPECT_EQ(t.hz, 0) << "at " << t.t_us;
  }
  EXPECT_EQ(test::read_file("setup.dat"), (std::vector<unsigned char>{1}));
}

}  // namespace
