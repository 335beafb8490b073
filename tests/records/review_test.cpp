// SPDX-License-Identifier: GPL-3.0-or-later
// The score review of the addition tables and the delete menu.
#include <array>
#include <string_view>

#include "platform/conio.h"
#include "records/records.h"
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

// The index is shared by the whole file: entry i holds the table named with the letter 'a' + i,
// its saved bytes are old[i], and reset[i] of a delete case speaks of it. Reordering the names
// would break those pairings.
const char* const kFiles[3] = {"hallfame.a09", "hallfame.a19", "hallfame.a99"};

// Places named <letter>1, <letter>2 ... with points 50, 40, ...
std::vector<Place> lettered(char letter) {
  // Points and right answers fall together, so each row tells which place it is: i = 0 gives "a1"
  // with 5 of 5 and 50 points, i = 4 gives "a5" with 1 of 5 and 10 points. The places after the
  // fifth are the blank ones the tests look for.
  std::vector<Place> t;
  for (int i = 0; i < 5; ++i)
    t.push_back({static_cast<std::int16_t>(50 - 10 * i), static_cast<std::int16_t>(5 - i), 5,
                 std::string(1, letter) + std::to_string(i + 1)});
  return rec::ten(t);
}

// True when the review's own key wait is reached (its caption is drawn).
bool review_is_up() { return host::screen_contains("Efforts !!'"); }

// A test queues all its keys on the host first and then runs the review, which takes them as it
// reaches its key waits. The bytes saved in old tell afterwards whether a table was changed.
class ReviewTest : public test::ProgramTest {
 protected:
  // Writes the three addition tables, named a.., b.. and c...
  void three_tables() {
    for (int i = 0; i < 3; ++i) {
      old[i] = rec::bytes_of(lettered(static_cast<char>('a' + i)));
      test::write_file(kFiles[i], old[i]);
    }
  }
  // Runs the review; it must end in the main menu with every key used.
  void review_to_main_menu() {
    // The review leaves by navigating to a screen, not by returning, so the end of the run is
    // checked before its target. A key left in the script means that the review asked for fewer
    // keys than the test expected. The fatal check leaves this helper only; the calling test goes
    // on.
    const RunResult r = test::run([&] { review_scores(g); });
    ASSERT_EQ(r.end, RunResult::End::navigated);
    EXPECT_EQ(r.navigated_to, Screen::main_menu);
    EXPECT_EQ(host.script_left(), 0u);
  }
  // The bytes last written by three_tables(), empty until it has run. A test that expects a file
  // to be unchanged must call it first.
  std::array<std::vector<unsigned char>, 3> old;
};

TEST_F(ReviewTest, ShowsTheThreeAdditionTables) {
  three_tables();
  g.fame.new_place = 0;  // the review never highlights
  // Sized 26 so that the index is the screen row, 1 to 25, and entry 0 stays unused. The text
  // inside a row counts from 0, so column 15 of the screen is position 14 in the substr calls
  // below.
  std::vector<std::string> rows(26);
  std::vector<int> attrs(26);
  // The condition is tried until it holds, and then Enter is given. The screen has to be read
  // inside it, because the review leaves a black screen behind once the key is taken.
  host.key_when(
      [&] {
        if (!review_is_up()) return false;
        for (int row = 1; row <= 25; ++row) rows[row] = row_text(row);
        // An attribute holds the background in its high digit and the text colour in its low one:
        // 0x74 is red on light grey, for the headings, and 0x71 is blue on light grey, for the
        // places.
        EXPECT_EQ(attr_at(3, 14), 0x74);
        EXPECT_EQ(attr_at(26, 2), 0x74);
        for (int row = 15; row <= 24; ++row) EXPECT_EQ(attr_at(3, row), 0x71) << row;
        for (int row = 3; row <= 12; ++row) EXPECT_EQ(attr_at(26, row), 0x71) << row;
        EXPECT_EQ(attr_at(5, 5), 0x71);
        EXPECT_EQ(attr_at(10, 5), 0x74) << "SUM in red";
        EXPECT_EQ(attr_at(13, 5), 0x71);
        // The mask drops the blink bit and leaves the background colour. The expected prompt
        // follows from it: a blue backdrop, 1, gives 0x17, and a green one, 2, gives 0x20.
        const int backdrop = (attr_at(1, 1) >> 4) & 7;  // the plain top row
        const int fg = backdrop == 1 ? 7 : 0;
        EXPECT_EQ(attr_at(15, 25), (backdrop << 4) | fg);
        return true;
      },
      kw::enter);
  review_to_main_menu();

  const std::string prompt = "Hit 'D' for menu to start fresh records, else hit Enter";
  EXPECT_EQ(rows[25].substr(14, prompt.size()), prompt);
  EXPECT_EQ(rows[14].substr(2, 30), "      ADDITION - up to 9      ");
  EXPECT_EQ(rows[14].substr(48, 30), "      ADDITION--up to 19      ");
  EXPECT_EQ(rows[2].substr(25, 30), "      ADDITION--10 to 99      ");
  EXPECT_EQ(rows[15].substr(2, 30), row_of("a1", 5, 5, 50) + "   ");
  EXPECT_EQ(rows[19].substr(2, 27), row_of("a5", 1, 5, 10));
  EXPECT_EQ(rows[20].substr(2, 27), row_of("  ", 0, 0, 0));
  EXPECT_EQ(rows[15].substr(48, 27), row_of("b1", 5, 5, 50));
  EXPECT_EQ(rows[3].substr(25, 27), row_of("c1", 5, 5, 50));
  EXPECT_EQ(rows[12].substr(25, 27), row_of("  ", 0, 0, 0));
  EXPECT_EQ(rows[13].substr(2, 30), std::string(30, '\xB1')) << "the row above the heading keeps the background";
  EXPECT_EQ(rows[5].substr(3, 18), " 'The SUM         ");
  EXPECT_EQ(rows[6].substr(3, 18), "    of all our    ");
  EXPECT_EQ(rows[7].substr(3, 18), "      Efforts !!' ");

  // Afterwards: a black screen, the addition 10-99 table last loaded.
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(row_text(row), std::string(80, ' '));
  EXPECT_EQ(attr_at(1, 1) >> 4, 0) << "black";
  EXPECT_EQ(g.settings.operation, Operation::add);
  EXPECT_EQ(g.settings.range, 100);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(test::read_file(kFiles[i]), old[i]) << "viewing never writes";
}

TEST_F(ReviewTest, MissingFilesShowFreshPlacesAndAreNotMade) {
  std::string row15;
  host.key_when(
      [&] {
        if (!review_is_up()) return false;
        row15 = row_text(15, 3, 32);
        return true;
      },
      kw::ch('x'));
  review_to_main_menu();
  EXPECT_EQ(row15, row_of("  ", 0, 0, 0) + "   ");
  for (const char* f : kFiles) EXPECT_FALSE(test::file_exists(f)) << f << ": viewing makes no file";
}

struct DeleteCase {
  const char* what;
  std::vector<std::uint16_t> keys;  // after the review's own key
  // Per file of kFiles, whether it must hold a fresh table afterwards; a false entry must still
  // have its old bytes.
  std::array<bool, 3> reset;
};

// Closes a key list only where Yes was chosen, since the menu waits for one more key after a
// reset. Added to a NONE or No case, it would be left over in the script.
const std::uint16_t kAnyKey = kw::ch('k');

// The menu opens on NONE and the confirmation on No, and both wrap around. So Up, Up from NONE
// passes "All  Above" and lands on "ADD 0 - 99", and one Up from No reaches Yes. After a No the
// menu starts on NONE again, which is why the last case needs two Downs to reach "ADD 0 - 19".
const DeleteCase delete_cases[] = {
    {"NONE returns at once", {kw::enter}, {false, false, false}},
    {"ADD 0 - 9", {kw::down, kw::enter, kw::down, kw::enter, kAnyKey}, {true, false, false}},
    {"ADD 0 - 19", {kw::down, kw::down, kw::enter, kw::down, kw::enter, kAnyKey}, {false, true, false}},
    {"ADD 0 - 99 from below", {kw::up, kw::up, kw::enter, kw::up, kw::enter, kAnyKey}, {false, false, true}},
    {"All  Above", {kw::up, kw::enter, kw::down, kw::enter, kAnyKey}, {true, true, true}},
    {"No brings the menu back, then NONE", {kw::down, kw::enter, kw::enter, kw::enter}, {false, false, false}},
    {"No, then another table and Yes",
     {kw::down, kw::enter, kw::space, kw::down, kw::down, kw::enter, kw::down, kw::enter, kAnyKey},
     {false, true, false}},
};

TEST_F(ReviewTest, DeleteMenuResetsTheChosenTables) {
  for (const DeleteCase& c : delete_cases) {
    for (const std::uint16_t open : {kw::ch('d'), kw::ch('D')}) {
      SCOPED_TRACE(c.what);
      SCOPED_TRACE(open == kw::ch('d') ? "d" : "D");
      // Written anew for each run, because the run before may have reset some of them.
      three_tables();
      host.key(open);
      for (auto k : c.keys) host.key(k);
      review_to_main_menu();
      for (int i = 0; i < 3; ++i)
        EXPECT_EQ(test::read_file(kFiles[i]), c.reset[i] ? rec::bytes_of({}) : old[i]) << kFiles[i];
      EXPECT_EQ(test::open_files(), files_at_start);
      for (const char* f : kFiles) EXPECT_EQ(rec::open_descriptors_to(f), 0) << f;
    }
  }
}

TEST_F(ReviewTest, ResettingMissingFilesWritesFullFreshTables) {
  // Up wraps from NONE to "All  Above", and Down then picks Yes. Unlike viewing, a reset makes the
  // files that are missing.
  host.keys({kw::ch('d'), kw::up, kw::enter, kw::down, kw::enter, kAnyKey});
  review_to_main_menu();
  for (const char* f : kFiles) EXPECT_EQ(test::read_file(f), rec::bytes_of({})) << f;
}

TEST_F(ReviewTest, DeleteMenuAndConfirmationLayout) {
  three_tables();
  // Columns 60 to 74 by rows 4 to 12, with two bytes a cell for character and attribute: 15 * 9 *
  // 2 = 270. The size must follow the rectangle in both gettext calls, which write that many
  // bytes.
  std::vector<unsigned char> under(15 * 9 * 2);
  std::vector<unsigned char> after_reset(15 * 9 * 2);
  bool old_names_still_shown = false;
  host.key_when(
      [&] {
        // Taken while the review waits and before 'd' is given, so it holds the screen without any
        // menu on it.
        if (!review_is_up()) return false;
        con::gettext(60, 4, 74, 12, under.data());
        return true;
      },
      kw::ch('d'));
  host.key_when(
      [&] {
        if (!host::screen_contains("DELETE ?")) return false;
        EXPECT_EQ(row_text(4, 63, 74), "  DELETE ?  ");
        EXPECT_EQ(attr_at(65, 4), 0xF1) << "blinking blue on light grey";
        const char* entries[] = {"   NONE   ", "ADD 0 -  9", "ADD 0 - 19", "ADD 0 - 99", "All  Above"};
        for (int i = 0; i < 5; ++i) EXPECT_EQ(row_text(6 + i, 64, 73), entries[i]);
        // The highlight swaps the two colours of the entry: 0x71 becomes 0x17 here, and 0x74
        // becomes 0x47 in the confirmation.
        EXPECT_EQ(attr_at(64, 6), 0x17) << "the first entry highlighted";
        EXPECT_EQ(attr_at(64, 7), 0x71);
        EXPECT_EQ(row_text(5, 63, 74), std::string(12, ' '));
        EXPECT_EQ(attr_at(63, 11), 0x71);
        EXPECT_EQ(attr_at(61, 12) >> 4, 0) << "the shadow";
        EXPECT_EQ(attr_at(62, 5) >> 4, 0);
        return true;
      },
      kw::down);
  host.key(kw::enter);  // "ADD 0 -  9"
  host.key_when(
      [&] {
        if (!host::screen_contains("Sure ?")) return false;
        EXPECT_FALSE(host::screen_contains("DELETE ?")) << "the delete menu is gone";
        EXPECT_EQ(row_text(5, 65, 74), "  Sure ?  ");
        EXPECT_EQ(attr_at(67, 5), 0xF4) << "blinking red on light grey";
        EXPECT_EQ(row_text(7, 66, 73), "  No    ");
        EXPECT_EQ(row_text(8, 66, 73), "  Yes   ");
        EXPECT_EQ(attr_at(66, 7), 0x47) << "No highlighted";
        EXPECT_EQ(attr_at(66, 8), 0x74);
        for (int row = 6; row <= 11; ++row) EXPECT_EQ(attr_at(63, row) >> 4, 4) << "red box, row " << row;
        for (int col = 63; col <= 72; ++col) EXPECT_EQ(attr_at(col, 11) >> 4, 4) << "red box, col " << col;
        return true;
      },
      kw::down);
  host.key(kw::enter);  // "  Yes   "
  host.key_when(
      [&] {
        // The file itself shows that Yes has been carried out: it held old places until then. The
        // screen is copied at that moment, before the last key lets the review end and blacken it.
        if (test::read_file(kFiles[0]) != rec::bytes_of({})) return false;
        con::gettext(60, 4, 74, 12, after_reset.data());
        old_names_still_shown = row_text(15, 3, 32).find("a1") != std::string::npos;
        return true;
      },
      kAnyKey);
  review_to_main_menu();
  EXPECT_EQ(after_reset, under) << "the screen under the menus is put back";
  EXPECT_TRUE(old_names_still_shown) << "the table on the screen changes only at the next review";
}

TEST_F(ReviewTest, EscapePaths) {
  // Esc at the review's key or at the key after a reset opens a prompt that starts on Continue, so
  // Quit needs Down and Enter. Esc inside the delete menu or the confirmation goes to the
  // end-of-game screen with no further key, and resets nothing even with Yes highlighted. A reset
  // already made stays when the player then quits.
  const struct {
    const char* what;
    std::vector<std::uint16_t> keys;
    Screen to;
    bool reset_done;
  } cases[] = {
      {"Esc, Continue: the main menu as after any key", {kw::esc, kw::enter}, Screen::main_menu, false},
      {"Esc, Quit: the end-of-game screen", {kw::esc, kw::down, kw::enter}, Screen::end_of_game, false},
      {"Esc in the delete menu", {kw::ch('d'), kw::down, kw::esc}, Screen::end_of_game, false},
      {"Esc in the confirmation", {kw::ch('d'), kw::down, kw::enter, kw::down, kw::esc}, Screen::end_of_game, false},
      {"Esc at the key after a reset, then Quit",
       {kw::ch('d'), kw::down, kw::enter, kw::down, kw::enter, kw::esc, kw::down, kw::enter},
       Screen::end_of_game,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    three_tables();
    for (auto k : c.keys) host.key(k);
    const RunResult r = test::run([&] { review_scores(g); });
    ASSERT_EQ(r.end, RunResult::End::navigated);
    EXPECT_EQ(r.navigated_to, c.to);
    EXPECT_EQ(host.script_left(), 0u);
    EXPECT_EQ(test::read_file(kFiles[0]), c.reset_done ? rec::bytes_of({}) : old[0]);
    for (int i = 1; i < 3; ++i) EXPECT_EQ(test::read_file(kFiles[i]), old[i]);
  }
}

TEST_F(ReviewTest, DeleteMenusOfTheOtherFamiliesResetTheirOwnFiles) {
  // The first index is cast to FameFamily below, so the rows must stand in the order of its
  // values.
  const char* const families[4][3] = {{"hallfame.a09", "hallfame.a19", "hallfame.a99"},
                                      {"hallfame.s09", "hallfame.s19", "hallfame.s99"},
                                      {"hallfame.m09", "hallfame.m19", "hallfame.m99"},
                                      {"hallfame.d09", "hallfame.d19", "hallfame.d99"}};
  const char* const second_entry[4] = {"ADD 0 - 19", "SUB 0 - 19", "MUL 0 - 19", "DIV 0 - 19"};
  const auto filled = rec::bytes_of(lettered('z'));
  for (char which = 0; which < 4; ++which) {
    SCOPED_TRACE(static_cast<int>(which));
    // All twelve files get the same filled table in every round, so a reset that reached another
    // family or another range would show.
    for (const auto& family : families)
      for (const char* f : family) test::write_file(f, filled);
    std::string shown;
    host.key_when(
        [&] {
          shown = row_text(8, 64, 73);
          return true;
        },
        kw::down);
    // With the Down given above this makes two, which reach the third entry. NONE is the first, so
    // the third entry belongs to the second file of the family, r == 1 in the check below.
    host.keys({kw::down, kw::enter, kw::down, kw::enter, kAnyKey});
    // Called directly, the menu returns to its caller, so the end expected here is a return and
    // not a navigation as in the review.
    ASSERT_EQ(test::run([&, which] { run_reset_menu(g, static_cast<FameFamily>(which)); }).end,
              RunResult::End::returned);
    EXPECT_EQ(shown, second_entry[static_cast<int>(which)]);
    for (int f = 0; f < 4; ++f)
      for (int r = 0; r < 3; ++r)
        EXPECT_EQ(test::read_file(families[f][r]), f == which && r == 1 ? rec::bytes_of({}) : filled) << families[f][r];
  }
}

// The prompt of the bottom row stands on the review's random colour, in light
// grey on blue and in black on every other colour.
TEST_F(ReviewTest, PromptColoursForEveryBackground) {
  std::array<bool, 8> seen{};
  // The seed decides the review's random colour, so seeds are tried until colours 1 to 7 have all
  // been seen, with 399 as the last. Entry 0 of seen is not used.
  for (std::uint32_t seed = 1;
       seed < 400 && !(seen[1] && seen[2] && seen[3] && seen[4] && seen[5] && seen[6] && seen[7]); ++seed) {
    con::srnd(seed);
    int backdrop_color = -1;
    std::vector<int> attrs;
    host.key_when(
        [&] {
          if (!review_is_up()) return false;
          backdrop_color = (attr_at(1, 1) >> 4) & 7;  // the plain top row
          // Columns 15 to 69 are the 55 characters of the prompt.
          for (int col = 15; col <= 69; ++col) attrs.push_back(attr_at(col, 25));
          return true;
        },
        kw::enter);
    review_to_main_menu();
    // Fatal, because the value is used as an index into seen right after.
    ASSERT_TRUE(backdrop_color >= 1 && backdrop_color <= 7) << backdrop_color;
    if (seen[backdrop_color]) continue;
    seen[backdrop_color] = true;
    SCOPED_TRACE(backdrop_color);
    for (const int a : attrs) ASSERT_EQ(a, (backdrop_color << 4) | (backdrop_color == 1 ? 7 : 0));
  }
  for (int c = 1; c <= 7; ++c) EXPECT_TRUE(seen[c]) << c;
}

// The three tables are drawn row by row with pauses of 50 ms that answer
// keys: the key wait comes after 33 of them, and Esc during the drawing
// opens the quit prompt before the caption is there.
TEST_F(ReviewTest, TablesAreDrawnWithPausesThatAnswerKeys) {
  three_tables();
  std::int64_t wait_at = -1;
  host.key_when(
      [&] {
        if (!review_is_up()) return false;
        wait_at = host.now_us();
        return true;
      },
      kw::enter);
  review_to_main_menu();
  // This is a reading of the host's clock itself, 1,650,000 microseconds, so no pause may run
  // earlier in this test. The second half measures from its own start instead.
  EXPECT_EQ(wait_at, 33 * 50000);

  const std::int64_t start = host.now_us();
  bool caption_at_prompt = true;
  std::int64_t prompt_at = -1;
  // At 1,010,000 microseconds, 10 ms into the 21st pause. A time on a pause's edge could not tell
  // the two kinds of pause apart, which answer at 1,010,000 and 1,050,000.
  host.key_at(start + 20 * 50000 + 10000, kw::esc);  // while the second table is drawn
  host.key_when(
      [&] {
        if (!host::screen_contains("SURE ?")) return false;
        prompt_at = host.now_us() - start;
        caption_at_prompt = review_is_up();
        return true;
      },
      kw::enter);  // Continue
  // Continue resumes the drawing, so the review's own key wait is still to come and needs this
  // Enter. When Esc is pressed at that wait itself, Continue alone ends the review.
  host.key(kw::enter);
  review_to_main_menu();
  // The calibrated-delay pause answers Esc when the next pause begins, the event-wait pause as it arrives.
  EXPECT_EQ(prompt_at, std::string_view(pause_variant_name()) == "event" ? 20 * 50000 + 10000 : 21 * 50000);
  EXPECT_FALSE(caption_at_prompt);
}

// Every way through the delete menu puts the screen under it back as it was.
TEST_F(ReviewTest, DeleteMenuPutsTheScreenBackOnEveryPath) {
  const struct {
    const char* what;
    std::vector<std::uint16_t> keys;
  } cases[] = {
      {"NONE", {kw::enter}},
      {"No, then NONE", {kw::down, kw::enter, kw::enter, kw::enter}},
      {"No twice, then Yes",
       {kw::down, kw::enter, kw::enter, kw::up, kw::enter, kw::enter, kw::down, kw::enter, kw::down, kw::enter,
        kAnyKey}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Back to the full screen, so that the positions painted below count from the top left corner
    // whatever window the case before has left.
    con::window(1, 1, 80, 25);
    for (int row = 1; row <= 25; ++row) {
      // Gives every row its own attribute, from 5 to 125, below the blink bit. With letters that
      // change from cell to cell, a block put back one row or column off would not match.
      con::textattr(row * 5 % 128);
      con::gotoxy(1, row);
      for (int col = 1; col <= 80; ++col) con::putch('A' + (row + col) % 26);
    }
    std::vector<unsigned char> before(80 * 25 * 2), after(80 * 25 * 2);
    // The painted screen is read back rather than worked out, so the comparison starts from what
    // it really holds: 80 * 25 * 2 = 4000 bytes.
    con::gettext(1, 1, 80, 25, before.data());
    for (auto k : c.keys) host.key(k);
    ASSERT_EQ(test::run([&] { run_reset_menu(g, FameFamily::addition); }).end, RunResult::End::returned);
    EXPECT_EQ(host.script_left(), 0u);
    con::gettext(1, 1, 80, 25, after.data());
    EXPECT_EQ(after, before);
  }
}

}  // namespace
