// SPDX-License-Identifier: GPL-3.0-or-later
// The honor roll: its picture, the highlighted entry, name entry and leaving it.
#include <string_view>

#include "platform/conio.h"
#include "records/records.h"
#include "services/keys.h"
#include "services/pause.h"
#include "state/record.h"
#include "tests/records/support.h"
#include "tests/support/fixture.h"

using host::attr_at;
using host::row_text;
using rec::Place;
using rec::row_of;
using test::RunResult;

namespace {

// Background and foreground of a cell.
int bg_at(int col, int row) { return (attr_at(col, row) >> 4) & 7; }

// The settings fixed here pick the file and decide what a new row shows, so the literals 4 and 5
// in expected rows and the name hallfame.a09 must change together with them.
class HonorRollTest : public test::ProgramTest {
 protected:
  HonorRollTest() {
    g.settings.operation = Operation::add;
    g.settings.range = 10;
    g.score.right_answers = 4;
    g.settings.problem_count = 5;
  }
  // A full table 90, 80, ... 0 in hallfame.a09.
  void full_table() {
    // The member keeps the same entries that go to disk, so a test can work out which rows move
    // down after the insertion.
    table = rec::numbered({90, 80, 70, 60, 50, 40, 30, 20, 10, 0});
    test::write_file("hallfame.a09", rec::bytes_of(table));
  }
  // Runs the ranking of `score`.
  RunResult rank(std::int16_t score) {
    // The result tells whether the ranking came back or left for another screen. The tests assert
    // it before they look at the screen or the file.
    return test::run([&, score] { rank_new_score(g, score); });
  }
  std::vector<Place> table;
};

// A score of 95 beats the 90 on top, so the new entry is place 0, the old entries move down one
// row and the 0 at the end drops out.
TEST_F(HonorRollTest, FirstPlaceIsHighlightedOnRowSix) {
  full_table();
  std::string row6_before;
  int row6_attr = -1;
  con::CursorShape shape{};
  // The condition samples the row, its attribute and the cursor just before it lets the J through.
  // This state exists only while the prompt waits, as the typed name replaces the placeholder
  // afterwards.
  host.key_when(
      [&] {
        if (!host::screen_contains("YOUR NAME:")) return false;
        row6_before = row_text(6, 26, 55);
        row6_attr = attr_at(26, 6);
        shape = con::screen().cursor;
        return true;
      },
      kw::ch('J'));
  // The J from above and this o make "Jo". The first Enter ends the name, the second ends the wait
  // at the celebration.
  host.type("o");
  host.keys({kw::enter, kw::enter});
  ASSERT_EQ(rank(95).end, RunResult::End::returned);

  // The row's text covers columns 26 to 52, and three blanks fill the 30-column table up to column
  // 55.
  EXPECT_EQ(row6_before, row_of("    ", 4, 5, 95) + "   ") << "the placeholder name before typing";
  // 0xB4 is the blink bit 0x80, background 3 (cyan) in 0x30 and foreground 4 (red).
  EXPECT_EQ(row6_attr, 0xB4) << "blinking red on cyan";
  EXPECT_EQ(shape, con::CursorShape::block);
  EXPECT_EQ(row_text(6, 26, 52), row_of("Jo", 4, 5, 95)) << "the typed name afterwards";
  // The highlight has to cover the three blank columns after the text too, not just the 27 that
  // hold it.
  for (int col = 26; col <= 55; ++col) EXPECT_EQ(attr_at(col, 6), 0xB4) << col;

  EXPECT_EQ(row_text(4, 26, 55), "      ADDITION - up to 9      ");
  EXPECT_EQ(attr_at(26, 4), 0x74);
  EXPECT_EQ(row_text(5, 26, 55), std::string(30, ' '));
  EXPECT_EQ(attr_at(26, 5), 0x71);
  // Row 6 + place now shows the entry that stood one place higher: place 1 on row 7 is table[0]
  // with 90 points, and place 9 on row 15 is table[8] with 10.
  for (int place = 1; place < 10; ++place) {
    const Place& p = table[place - 1];
    EXPECT_EQ(row_text(6 + place, 26, 52), row_of(p.name.c_str(), p.rights, p.problems, p.points));
    EXPECT_EQ(attr_at(26, 6 + place), 0x71);
  }
  EXPECT_EQ(row_text(16, 26, 55), "     # Right / # Problems     ");
  EXPECT_EQ(bg_at(26, 16), 7);
  // Column 31 is the "#" that opens the footer text, in magenta on the table's light grey.
  EXPECT_EQ(attr_at(31, 16), 0x75);
}

TEST_F(HonorRollTest, TenthPlaceIsHighlightedOnRowFifteenAndTheFooterTurnsCyan) {
  full_table();
  host.type("Last");
  host.keys({kw::enter, kw::enter});
  ASSERT_EQ(rank(5).end, RunResult::End::returned);
  // Places count from 0. A 5 ranks below the 10 and above the 0, so it gets index 9, row 6 + 9 =
  // 15, and pushes the 0 out.
  EXPECT_EQ(g.fame.new_place, 9);
  EXPECT_EQ(row_text(15, 26, 52), row_of("Last", 4, 5, 5));
  EXPECT_EQ(attr_at(26, 15), 0xB4);
  EXPECT_EQ(attr_at(26, 14), 0x71);
  // bg_at masks the blink bit away, so this loop proves only the cyan. The full attribute 0x35
  // below is what rules out blinking, which would read 0xB5.
  for (int col = 26; col <= 55; ++col) EXPECT_EQ(bg_at(col, 16), 3) << col;
  EXPECT_EQ(attr_at(31, 16), 0x35) << "magenta footer text without blink";
  EXPECT_EQ(row_text(16, 31, 50), "# Right / # Problems");
}

TEST_F(HonorRollTest, NamesOfEveryLengthFillTheThirteenColumns) {
  // Names stand right-aligned in the field: "Al" gets eleven blanks before it, and the twelve
  // characters of "Bartholomew!" still leave one.
  const struct {
    const char* typed;
    const char* shown;  // the 13-column name field
  } cases[] = {{"", "             "}, {"Bartholomew!", " Bartholomew!"}, {"Al", "           Al"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Without a file left from the round before, 30 ranks first each time and lands on row 6. With
    // it, the new 30 would go below the equal one, on row 7.
    std::filesystem::remove("hallfame.a09");
    host.type(c.typed);
    host.keys({kw::enter, kw::enter});
    ASSERT_EQ(rank(30).end, RunResult::End::returned);
    EXPECT_EQ(row_text(6, 28, 40), c.shown);
    // The padding belongs to the display alone; the name read back from the file is exactly what
    // was typed.
    EXPECT_EQ(rec::places_of(test::read_file("hallfame.a09"))[0].name, c.typed);
  }
}

TEST_F(HonorRollTest, ThePicture) {
  // The sum checked below is 65 * 70 ms + 11 * 50 ms = 5.1 s. It must match to the microsecond, so
  // waiting for the name and for the last key may add no time.
  const std::int64_t start = host.now_us();
  host.type("Kim");
  host.keys({kw::enter, kw::enter});
  ASSERT_EQ(rank(30).end, RunResult::End::returned);
  // 25 stripes, 10 bands and 30 FAME frames at 70 ms, 11 table rows at 50 ms.
  EXPECT_EQ(host.now_us() - start, (25 + 10 + 30) * 70000 + 11 * 50000);

  for (int row = 1; row <= 25; ++row) {
    SCOPED_TRACE(row);
    // The colours run through 2 to 7 from the bottom up: row 25 gives 2, row 20 gives 7 and row 19
    // gives 2 again. Black and the blue of the bands never occur, so the three kinds of column
    // stay distinguishable.
    const int stripe = (25 - row) % 6 + 2;
    // The columns are picked at the edges: a stripe shows just outside each band, whose outermost
    // columns are 4 and 22 on the left and 59 and 77 on the right, and the columns beyond stay
    // black.
    for (int col : {3, 23, 58, 78}) EXPECT_EQ(bg_at(col, row), stripe) << col;
    for (int col : {4, 22, 59, 77}) EXPECT_EQ(bg_at(col, row), 1) << col;
    for (int col : {1, 2, 24, 25, 56, 57, 79, 80}) EXPECT_EQ(bg_at(col, row), 0) << col;
  }
  EXPECT_EQ(row_text(2, 32, 49), "   HONOR * ROLL   ");
  EXPECT_EQ(attr_at(35, 2), 0x50);
  // These rows lie above the table, between it and the red box, and below the box, where the
  // magenta of the centre must still show.
  for (int row : {1, 17, 18, 24, 25}) EXPECT_EQ(bg_at(40, row), 5) << row;

  // FAME ends green; the letters stand on the blue bands.
  for (auto [col, row] :
       {std::pair{5, 3}, {21, 4}, {19, 8}, {60, 3}, {76, 11}, {68, 8}, {5, 23}, {13, 18}, {76, 23}, {74, 19}})
    EXPECT_EQ(bg_at(col, row), 2) << col << "," << row;
  // Cells between the strokes must stay blue, otherwise a solid green block would pass the check
  // above.
  for (auto [col, row] : {std::pair{12, 5}, {20, 7}, {64, 8}, {11, 20}, {70, 16}}) EXPECT_EQ(bg_at(col, row), 1);

  // CONGRATULATIONS over the name prompt, blinking yellow on red.
  EXPECT_EQ(row_text(21, 30, 51), "   CONGRATULATIONS!   ");
  EXPECT_EQ(attr_at(33, 21), 0xCE);
  for (int row = 19; row <= 23; ++row) EXPECT_EQ(bg_at(30, row), 4);
  // The red box covers rows 19 to 23 and so wipes out the prompt, which stood on row 20.
  EXPECT_FALSE(host::screen_contains("YOUR NAME:"));
  EXPECT_EQ(con::screen().cursor, con::CursorShape::hidden);
  EXPECT_EQ(g.modes.cursor_on, 0);
}

TEST_F(HonorRollTest, TheNamePromptStandsBelowTheTable) {
  // The checks run inside the condition because the celebration later draws over the prompt. Q is
  // handed over only after they have run.
  host.key_when(
      [&] {
        if (!host::screen_contains("YOUR NAME:")) return false;
        EXPECT_EQ(row_text(20, 36, 45), "YOUR NAME:");
        EXPECT_EQ(attr_at(36, 20), 0x80 | 0x50);
        // The cursor waits where the first letter will be echoed, the same cell whose attribute is
        // read once the roll is over.
        EXPECT_EQ(con::screen().cursor_col, 35);
        EXPECT_EQ(con::screen().cursor_row, 22);
        return true;
      },
      kw::ch('Q'));
  host.keys({kw::enter, kw::enter});
  ASSERT_EQ(rank(30).end, RunResult::End::returned);
  EXPECT_EQ(attr_at(35, 22), 0x40) << "the echo was black on magenta, then the red box covered it";
}

TEST_F(HonorRollTest, KeysDuringTheAnimationAreTakenOnePerPause) {
  // These three keys are used up by the first pauses. If they stayed queued, the name would begin
  // with them instead of being "Pat".
  host.key_now(kw::ch('x'));
  host.key_now(kw::ch('y'));
  host.key_now(kw::ch('z'));
  // Esc during the stripes opens the quit prompt; Continue goes on.
  host.key_at(500000, kw::esc);
  bool prompt_seen = false;
  host.key_when(
      [&] {
        // The flag is stored from inside the condition, since the prompt is gone again by the time
        // the ranking returns.
        prompt_seen = host::screen_contains("SURE ?");
        return prompt_seen;
      },
      kw::enter);
  host.type("Pat");
  host.keys({kw::enter, kw::enter});
  ASSERT_EQ(rank(30).end, RunResult::End::returned);
  EXPECT_TRUE(prompt_seen);
  EXPECT_EQ(rec::places_of(test::read_file("hallfame.a09"))[0].name, "Pat");
  EXPECT_EQ(row_text(6, 28, 40), "          Pat");
}

// Quit before the name is entered leaves the file as it was; once the name
// is entered it is on disk, so a Quit at the celebration keeps it. Either
// way the file is closed.
TEST_F(HonorRollTest, QuitFromTheHonorRollKeepsTheFileAsItStandsAndClosed) {
  const struct {
    const char* what;
    bool before_name;
  } cases[] = {{"after the name", false}, {"during the stripes", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The table is written afresh each round, so the second one does not start from a file that
    // already holds Zed.
    full_table();
    const auto before = test::read_file("hallfame.a09");
    // The lock is switched on first so that the check for 0 at the end shows that quitting cleared
    // it.
    g.settings.lock_on = 1;
    if (c.before_name) {
      host.key_at(300000, kw::esc);
    } else {
      host.type("Zed");
      host.keys({kw::enter, kw::esc});
    }
    // The prompt opens on Continue, as a plain Enter in the other tests shows, so one Down is
    // needed to reach Quit.
    host.keys({kw::down, kw::enter});  // "   Quit   "
    const RunResult r = rank(65);
    ASSERT_EQ(r.end, RunResult::End::navigated);
    EXPECT_EQ(r.navigated_to, Screen::end_of_game);
    const auto after = test::read_file("hallfame.a09");
    if (c.before_name) {
      EXPECT_EQ(after, before);
    } else {
      std::vector<Place> kept = table;
      // 65 ranks below 90, 80 and 70, hence index 3. Dropping the last entry keeps the table at
      // ten before the bytes are compared.
      kept.insert(kept.begin() + 3, Place{65, 4, 5, "Zed"});
      kept.pop_back();
      EXPECT_EQ(after, rec::bytes_of(kept));
    }
    // Quitting leaves the ranking by navigation instead of a normal return, so this checks that
    // the file is closed on that path as well.
    EXPECT_EQ(test::open_files(), files_at_start);
    EXPECT_EQ(rec::open_descriptors_to("hallfame.a09"), 0);
    EXPECT_EQ(g.settings.lock_on, 0);
  }
}

// Names from a damaged file that hold control bytes: each byte stands in its
// cell as its glyph, in both forms of the table, and nothing else moves.
TEST_F(HonorRollTest, ControlBytesInNamesShowAsGlyphs) {
  // Bell, backspace, line feed and carriage return would move the cursor or print nothing if the
  // console obeyed them. The seventh name fills all thirteen columns with such bytes, the hardest
  // case for keeping the later columns in place.
  const std::vector<Place> damaged = rec::ten({{90, 9, 10, "\a"},
                                               {80, 8, 10, "a\bc"},
                                               {70, 7, 10, "line\nfeed"},
                                               {60, 6, 10, "cr\rhere"},
                                               {50, 5, 10, "\x01\x1b\x7f\xff"},
                                               {40, 4, 10, "\b\b\b\b\b\b"},
                                               {30, 3, 10, "\a\b\n\r\a\b\n\r\a\b\n\r\a"},
                                               {20, 2, 10, "end\n"}});
  test::write_file("hallfame.a09", rec::bytes_of(damaged));

  // The review form, drawn over a blank screen.
  con::window(1, 1, 80, 25);
  con::textattr(0x07);
  // Starting from a blank screen lets the checks of rows 13 and 25 show that nothing was drawn, or
  // scrolled, outside the table.
  con::clrscr();
  // No ranking has run yet, so the entries must be read from the file into g before the table can
  // be drawn.
  load_hall_of_fame(g);
  // With 13 as its top row the review form puts the heading on row 14 and the entries on rows 15
  // to 24, and it draws no footer.
  ASSERT_EQ(test::run([&] { draw_fame_table(g, 3, 13, 32, 13, 0, FameForm::review); }).end, RunResult::End::returned);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    const Place& p = damaged[i];
    EXPECT_EQ(row_text(15 + i, 3, 32), row_of(p.name.c_str(), p.rights, p.problems, p.points) + "   ");
    for (int col = 3; col <= 32; ++col) EXPECT_EQ(attr_at(col, 15 + i), 0x71) << col;
  }
  EXPECT_EQ(row_text(14, 3, 32), "      ADDITION - up to 9      ");
  EXPECT_EQ(row_text(13), std::string(80, ' '));
  EXPECT_EQ(row_text(25), std::string(80, ' '));

  // The honor roll form, with the new entry (25) as the eighth place.
  host.type("Neo");
  host.keys({kw::enter, kw::enter});
  ASSERT_EQ(rank(25).end, RunResult::End::returned);
  for (int place = 0; place < 10; ++place) {
    SCOPED_TRACE(place);
    // 25 ranks after the 30 at index 6, so the first seven entries keep their rows, the later ones
    // move down by one and the last drops out.
    const Place p = place < 7 ? damaged[place] : place == 7 ? Place{25, 4, 5, "Neo"} : damaged[place - 1];
    EXPECT_EQ(row_text(6 + place, 26, 52), row_of(p.name.c_str(), p.rights, p.problems, p.points));
    // Text pushed to the right by a control byte would show up in these three columns.
    EXPECT_EQ(row_text(6 + place, 53, 55), "   ");
  }
  EXPECT_EQ(row_text(16, 26, 55), "     # Right / # Problems     ");
}

// The animation steps in their order and at their times: a present comes
// before every pause, so each step shows first at the start of its pause.
TEST_F(HonorRollTest, TheStepsOfTheAnimationInOrderAndTime) {
  constexpr std::int64_t kStripes = 0;
  // The steps begin at 0, 1.75 s, 2.45 s and 3.0 s, and the roll ends at 5.1 s. Each constant
  // builds on the one before, so a changed pause shifts all the later ones.
  constexpr std::int64_t kBands = 25 * 70000;
  constexpr std::int64_t kTable = kBands + 10 * 70000;
  constexpr std::int64_t kName = kTable + 11 * 50000;
  constexpr std::int64_t kEnd = kName + 30 * 70000;
  // -1 stands for "not seen yet", so only the first frame that shows a thing sets its time. The
  // sizes 26 and 17 let screen rows, which start at 1, serve as indexes.
  std::vector<std::int64_t> stripe_at(26, -1), stripe_color(26, -1), band_at(10, -1), right_band_at(10, -1),
      row_at(17, -1);
  std::int64_t centre_at = -1, prompt_at = -1, congrats_at = -1, name_row_at = -1;
  std::vector<std::pair<std::int64_t, int>> fame;  // (time, background of F's stem) per frame
  host.on_frame = [&] {
    const std::int64_t t = host.now_us();
    for (int row = 1; row <= 25; ++row)
      if (stripe_at[row] < 0 && bg_at(3, row) != 0) {
        stripe_at[row] = t;
        stripe_color[row] = bg_at(3, row);
      }
    for (int k = 0; k < 10; ++k) {
      // The left band grows from column 13 by one column each way per step and reaches 4 and 22 at
      // k = 9; the right one does the same from 68 to 59 and 77. One side is probed on the top row
      // and the other on the bottom row, so both must have arrived.
      if (band_at[k] < 0 && bg_at(13 - k, 25) == 1 && bg_at(13 + k, 1) == 1) band_at[k] = t;
      if (right_band_at[k] < 0 && bg_at(68 - k, 1) == 1 && bg_at(68 + k, 25) == 1) right_band_at[k] = t;
    }
    if (centre_at < 0 && host::screen_contains("HONOR * ROLL")) centre_at = t;
    // Row 5 is left out because it stays blank between the heading and the first entry and would
    // never get a time.
    for (int row = 4; row <= 16; ++row)
      if (row_at[row] < 0 && row != 5 && row_text(row, 26, 55) != std::string(30, ' ') &&
          host::screen_contains("HONOR * ROLL"))
        row_at[row] = t;
    if (prompt_at < 0 && host::screen_contains("YOUR NAME:")) prompt_at = t;
    if (congrats_at < 0 && host::screen_contains("CONGRATULATIONS!")) congrats_at = t;
    if (name_row_at < 0 && row_text(6, 26, 52) == row_of("Kim", 4, 5, 30)) name_row_at = t;
    // Frames count only from the celebration on, which makes the first recorded one FAME's first
    // frame.
    if (congrats_at >= 0) fame.emplace_back(t, bg_at(5, 3));
  };
  host.type("Kim");
  host.keys({kw::enter, kw::enter});
  ASSERT_EQ(rank(30).end, RunResult::End::returned);
  // The callback refers to local variables of this test, so it is removed before they go out of
  // scope.
  host.on_frame = nullptr;
  EXPECT_EQ(host.now_us(), kEnd);

  for (int row = 1; row <= 25; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(stripe_at[row], kStripes + (25 - row) * 70000) << "the stripes rise from the bottom row";
    EXPECT_EQ(stripe_color[row], (25 - row) % 6 + 2);
  }
  for (int k = 0; k < 10; ++k) {
    EXPECT_EQ(band_at[k], kBands + k * 70000) << "left band, step " << k;
    EXPECT_EQ(right_band_at[k], kBands + k * 70000) << "right band, step " << k;
  }
  EXPECT_EQ(centre_at, kTable);
  EXPECT_EQ(row_at[4], kTable) << "the heading";
  // The heading takes the first 50 ms pause, so the first entry appears 50 ms after it and the
  // tenth 500 ms after it.
  for (int place = 0; place < 10; ++place) EXPECT_EQ(row_at[6 + place], kTable + (place + 1) * 50000) << place;
  EXPECT_EQ(row_at[16], kName) << "the footer";
  EXPECT_EQ(prompt_at, kName);
  // The prompt and the celebration share one time because entering the name takes none on the
  // host's clock.
  EXPECT_EQ(congrats_at, kName);
  EXPECT_EQ(name_row_at, kName);
  ASSERT_EQ(fame.size(), 30u) << "FAME drawn thirty times";
  for (int k = 0; k < 30; ++k) {
    EXPECT_EQ(fame[k].first, kName + k * 70000) << k;
    // FAME alternates between magenta and green. The last frame, k = 29, is odd and so green, the
    // colour that stays on the finished picture.
    EXPECT_EQ(fame[k].second, k % 2 == 0 ? 5 : 2) << k;
  }
}

// Every pause of the honor roll answers keys: Esc in the middle of each
// animation step opens the quit prompt within that same step.
TEST_F(HonorRollTest, EscInEveryAnimationStepOpensThePromptThere) {
  // Each Esc falls inside a pause and not on its edge. For the stripes, 900 ms lies in the pause
  // from 840 to 910 ms, so answering at once and answering at the next pause give different times.
  const struct {
    const char* what;
    std::int64_t esc_at;
    std::int64_t step_ends;
    bool after_name;
  } cases[] = {
      {"stripes", 900000, 25 * 70000, false},
      {"blue bands", 25 * 70000 + 300000, 35 * 70000, false},
      {"table rows", 35 * 70000 + 220000, 35 * 70000 + 11 * 50000, false},
      {"FAME", 35 * 70000 + 11 * 50000 + 1000000, 65 * 70000 + 11 * 50000, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove("hallfame.a09");
    // The host's clock runs on from round to round, so the Esc and the measured time are taken
    // relative to this start.
    const std::int64_t start = host.now_us();
    std::int64_t prompt_at = -1;
    const auto prompt_up = [&] {
      if (!host::screen_contains("SURE ?")) return false;
      prompt_at = host.now_us() - start;
      return true;
    };
    // The keys are scripted in the order they are needed: for FAME the name comes before the Esc,
    // for the earlier steps only after Continue has closed the prompt.
    if (c.after_name) host.keys({kw::ch('K'), kw::enter});
    host.key_at(start + c.esc_at, kw::esc);
    host.key_when(prompt_up, kw::enter);  // Continue
    if (!c.after_name) host.keys({kw::ch('K'), kw::enter});
    host.key(kw::enter);
    ASSERT_EQ(rank(30).end, RunResult::End::returned);
    // The calibrated-delay pause answers the key when the next pause begins,
    // the event-wait pause as it arrives.
    if (std::string_view(pause_variant_name()) == "event") {
      EXPECT_EQ(prompt_at, c.esc_at);
    } else {
      EXPECT_GT(prompt_at, c.esc_at);
    }
    EXPECT_LT(prompt_at, c.step_ends);
    EXPECT_EQ(rec::places_of(test::read_file("hallfame.a09"))[0].name, "K");
  }
}

// The new entry's row is highlighted wherever it ranks, also among equal
// scores (below them); every other row stays plain.
TEST_F(HonorRollTest, TheNewEntryIsHighlightedWhereItRanks) {
  // An equal score goes below those already there: 40 lands at 3, after both 40s, and 30 at 7,
  // after all four 30s. 41 and 31 pass the equal group and take its first place.
  const struct {
    std::int16_t score;
    int place;
  } cases[] = {{95, 0}, {41, 1}, {40, 3}, {31, 3}, {30, 7}, {1, 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.score);
    table = rec::numbered({90, 40, 40, 30, 30, 30, 30, 20, 10, 0});
    test::write_file("hallfame.a09", rec::bytes_of(table));
    std::vector<int> highlighted_before;
    host.key_when(
        [&] {
          if (!host::screen_contains("YOUR NAME:")) return false;
          // All rows from 5 to 15 are collected, so the comparison below fails on a second
          // highlighted row as well as on a missing one.
          for (int row = 5; row <= 15; ++row)
            if (attr_at(26, row) == 0xB4) highlighted_before.push_back(row);
          return true;
        },
        kw::ch('W'));
    host.keys({kw::enter, kw::enter});
    ASSERT_EQ(rank(c.score).end, RunResult::End::returned);
    EXPECT_EQ(g.fame.new_place, c.place);
    EXPECT_EQ(highlighted_before, (std::vector<int>{6 + c.place}));
    for (int place = 0; place < 10; ++place) {
      SCOPED_TRACE(place);
      const int row = 6 + place;
      const Place p = place < c.place ? table[place] : place == c.place ? Place{c.score, 4, 5, "W"} : table[place - 1];
      EXPECT_EQ(row_text(row, 26, 52), row_of(p.name.c_str(), p.rights, p.problems, p.points));
      for (int col = 26; col <= 55; ++col) ASSERT_EQ(attr_at(col, row), place == c.place ? 0xB4 : 0x71) << col;
    }
    // The footer turns cyan only when the highlighted entry is the tenth, directly above it.
    EXPECT_EQ(bg_at(26, 16), c.place == 9 ? 3 : 7) << "the footer";
  }
}

// The heading of every title number, in both forms of the table.
TEST_F(HonorRollTest, HeadingsOfAllTwelveTables) {
  // Title numbers run through three ranges per operation, so 4 is subtraction up to 19. The blanks
  // at the end are left out here and added by the resize to 30.
  const char* const headings[12] = {
      "      ADDITION - up to 9",    "      ADDITION--up to 19",    "      ADDITION--10 to 99",
      "    SUBTRACTION -- up to 9",  "    SUBTRACTION - up to 19",  "    SUBTRACTION - 10 to 99",
      "   MULTIPLICATION - up to 9", "   MULTIPLICATION--up to 19", "   MULTIPLICATION--10 to 99",
      "      DIVISION - up to 9",    "      DIVISION--up to 19",    "      DIVISION--10 to 99",
  };
  for (int title = 0; title < 12; ++title) {
    SCOPED_TRACE(title);
    std::string shown = headings[title];
    shown.resize(30, ' ');
    for (const int review : {0, 1}) {
      // Clearing before each drawing keeps the heading of the form drawn before from standing in
      // for one that was not drawn.
      con::window(1, 1, 80, 25);
      con::textattr(0x07);
      con::clrscr();
      const FameForm form = review == 1 ? FameForm::review : FameForm::honor_roll;
      ASSERT_EQ(test::run([&, title] { draw_fame_table(g, 26, 4, 55, 4, title, form); }).end, RunResult::End::returned);
      // For the same top row, the review form places its heading one row lower than the honor roll
      // does.
      const int row = review == 1 ? 5 : 4;
      EXPECT_EQ(row_text(row, 26, 55), shown) << "review " << review;
      EXPECT_EQ(attr_at(26, row), 0x74) << "red on light grey";
      if (review == 1) {
        EXPECT_EQ(row_text(4), std::string(80, ' ')) << "the heading row of the honor roll is not touched";
      }
    }
  }
}

}  // namespace
