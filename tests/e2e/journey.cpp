// SPDX-License-Identifier: GPL-3.0-or-later
// The steps of a child's way through the program.
#include "tests/e2e/journey.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <filesystem>

namespace e2e {
namespace {

// printf into a string.
std::string fmt(const char* f, ...) {
  // A result longer than 255 bytes is cut and still terminated, so a long name passed in shortens
  // the text instead of overrunning the buffer.
  char buf[256];
  va_list ap;
  va_start(ap, f);
  std::vsnprintf(buf, sizeof buf, f, ap);
  va_end(ap);
  return buf;
}

// A text padded with blanks to `width` cells.
std::string padded(std::string text, std::size_t width) {
  // The width is counted in bytes, which equals cells for ASCII text alone; a text already at or
  // over `width` comes back uncut, so a caller's row can grow past its panel.
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// `n` copies of a UTF-8 glyph.
std::string repeat(const char* glyph, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += glyph;
  return out;
}

// Text colour of the numbers on a game card of each colour 1-7.
constexpr int kCardText[8] = {0, 15, 1, 4, 1, 0, 15, 4};
// Colour of carries on a card of each colour.
constexpr int kCardCarry[8] = {0, 4, 15, 1, 2, 1, 0, 1};

// Expects a menu entry shown plain, `text` on `bg`.
void expect_plain(const Session& s, int col, int row, const std::string& entry, int bg, int text) {
  EXPECT_TRUE(s.at(col, row, entry)) << "entry \"" << entry << "\" at column " << col << " row " << row << s.dump();
  EXPECT_EQ(s.bg(col, row), bg) << "background of \"" << entry << "\"";
  EXPECT_EQ(s.fg(col, row), text) << "text colour of \"" << entry << "\"";
}

// True when the entry at (col, row) shows highlighted in a menu of background
// `bg`, text `text`: the text colour as background (of the eight background
// colours), the background colour as text.
bool highlighted(const Session& s, int col, int row, const std::string& entry, int bg, int text) {
  // The & 7 is needed because a bright text colour has no background counterpart: text 15 on
  // background 1 turns into text 1 on background 7, while text 5 on 0 simply swaps to 0 on 5.
  return s.at(col, row, entry) && s.bg(col, row) == (text & 7) && s.fg(col, row) == bg;
}

// Chooses entry `index` of a menu whose entries stand from (col, top_row) down.
void choose(Session& s, const std::vector<std::string>& entries, int col, int top_row, int index, int bg, int text) {
  // The highlight must start on the first entry, because the arrow count below is measured from
  // there. A menu that opens on another entry fails here rather than choosing the wrong thing.
  ASSERT_TRUE(s.settle([&] { return highlighted(s, col, top_row, entries[0], bg, text); }, kDrawnMs))
      << "menu with \"" << entries[0] << "\" first" << s.dump();
  // The other entries are compared before any arrow is sent, while they are all still plain.
  // `entries` must therefore match the whole menu, including the ones not chosen.
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (i > 0) expect_plain(s, col, top_row + static_cast<int>(i), entries[i], bg, text);
  // One ↓ per step from the top: index 4 in a menu starting at row 18 sends four and expects the
  // highlight on row 22.
  for (int i = 0; i < index; ++i) s.keys(kDown);
  // Enter goes out after the highlight is seen on the target, so a lost or doubled arrow is
  // reported here and not as a strange screen later on.
  ASSERT_TRUE(s.wait([&] { return highlighted(s, col, top_row + index, entries[index], bg, text); }))
      << "highlight on \"" << entries[index] << "\"" << s.dump();
  s.keys(kEnter);
}

// Waits for a blinking cheer at (col, row) in colour `colour` on black.
void expect_cheer(Session& s, int col, int row, int colour) {
  // Which cheer comes is left open, so the ten cells are matched against the whole list. The
  // colours are read at the fifth cell because that one holds a letter in every cheer, while some
  // cheers begin with blanks.
  ASSERT_TRUE(s.wait([&] { return is_cheer(s.text(col, row, 10)); }))
      << "a cheer at column " << col << " row " << row << s.dump();
  EXPECT_EQ(s.fg(col + 4, row), colour);
  EXPECT_EQ(s.bg(col + 4, row), 0);
  EXPECT_TRUE(s.blink(col + 4, row)) << "the cheer blinks";
}

// Expects every cell of the rectangle to have background `bg`.
void expect_rect_bg(const Session& s, int l, int t, int r, int b, int bg, const char* what) {
  // The count rises on mismatching cells alone, and only the first three are reported, so a wholly
  // wrong rectangle doesn't print a screen dump for each of its cells. All four edges are
  // inclusive.
  int faults = 0;
  for (int row = t; row <= b; ++row)
    for (int col = l; col <= r; ++col)
      if (s.bg(col, row) != bg && faults++ < 3)
        ADD_FAILURE() << what << ": column " << col << " row " << row << " has background " << s.bg(col, row)
                      << ", wants " << bg << s.dump();
}

// Expects row `row` to be the shade glyph in `fg` on `bg` at every column.
void expect_shade_row(const Session& s, int row, const char* glyph, int fg, int bg) {
  // The glyphs are compared across the full 80 columns, but the colours are sampled at the two
  // ends of the row.
  EXPECT_EQ(s.text(1, row), repeat(glyph, 80)) << "row " << row << s.dump();
  EXPECT_EQ(s.fg(1, row), fg) << "row " << row;
  EXPECT_EQ(s.bg(1, row), bg) << "row " << row;
  EXPECT_EQ(s.fg(80, row), fg) << "row " << row;
  EXPECT_EQ(s.bg(80, row), bg) << "row " << row;
}

// Expects row `row` blank in background `bg`.
void expect_plain_row(const Session& s, int row, int bg) {
  EXPECT_EQ(s.text(1, row), std::string(80, ' ')) << "row " << row << s.dump();
  expect_rect_bg(s, 1, row, 80, row, bg, "plain row");
}

// The speaker switch as the program reads it from setup.dat: off only when
// a regular file of its own (not a link, not a pipe) starts with 0.
bool speaker_on_in_file() {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status("setup.dat", ec))) return true;
  const std::vector<unsigned char> bytes = file_bytes("setup.dat");
  return bytes.empty() || bytes[0] != 0;
}

}  // namespace

// Matches the full ten cells, padding blanks included, so callers must read exactly ten cells from
// the column where the cheer's field starts; a trimmed or shifted text gives false.
bool is_cheer(const std::string& text) {
  static const char* const cheers[] = {"WAY TO GO!", "AW RIGHT !", "   OK !!  ", "EXCELLENT!", "YAAAAAY !!",
                                       "  YEP !!  ", "PERFECT-O!", "  COOL !  ", "AWESOME ! ", "  GREAT ! "};
  for (const char* c : cheers)
    if (text == c) return true;
  return false;
}

// Waits until the second box has its bottom corner and some text on row 17, then checks colours
// and shadows and leaves with a plain letter key. The wording isn't compared, just that row 17
// isn't blank.
void pass_notice(Session& s) {
  ASSERT_TRUE(s.settle([&] { return s.bg(78, 18) == 3 && s.text(38, 17, 10) != std::string(10, ' '); }, kDrawnMs))
      << "the notice screen" << s.dump();
  // Light grey shade on magenta from row 2 to 22; rows 1 and 23-25 plain magenta.
  expect_plain_row(s, 1, 5);
  for (int row = 23; row <= 25; ++row) expect_plain_row(s, row, 5);
  EXPECT_EQ(s.text(1, 2), repeat("▒", 80));
  EXPECT_EQ(s.fg(1, 2), 7);
  EXPECT_EQ(s.bg(1, 22), 5);
  // Box 1 light grey on its black shadow, box 2 cyan on its shadow.
  expect_rect_bg(s, 6, 5, 35, 14, 7, "notice box 1");
  // A shadow lies one row below its box and starts two columns further left: box 2 spans columns
  // 38-78 down to row 18, its shadow columns 36-76 on row 19.
  expect_rect_bg(s, 4, 15, 35, 15, 0, "shadow of box 1");
  expect_rect_bg(s, 38, 11, 78, 18, 3, "notice box 2");
  expect_rect_bg(s, 36, 19, 76, 19, 0, "shadow of box 2");
  EXPECT_EQ(s.fg(6, 6), 0) << "box 1 opens in black";
  EXPECT_EQ(s.fg(6, 10), 4) << "box 1 goes on in red";
  EXPECT_EQ(s.fg(38, 12), 0) << "box 2 opens in black";
  EXPECT_EQ(s.fg(38, 14), 4) << "box 2 goes on in red";
  EXPECT_FALSE(s.cursor_shown());
  s.keys("k");
}

// Leaves the title with `key`, which may be an extended key's escape sequence. The key is sent
// last, after the finished picture has been checked, since the next screen may replace it at once.
void pass_title(Session& s, std::string_view key) {
  // The title is built up in steps, so the end is recognised by several separate pieces standing
  // together: the credit row, its text, the (TM) and the edition box. Testing just one could start
  // the checks on a half-drawn screen.
  const auto done = [&] {
    return s.bg(2, 24) == 1 && s.fg(44, 24) == 14 && s.text(44, 24, 30) != std::string(30, ' ') &&
           s.at(67, 21, "(TM)") && s.at(61, 5, "\"...Bright");
  };
  ASSERT_TRUE(s.settle(done)) << "the end of the title" << s.dump();
  // The banner: every glyph cell of the nine letters in yellow on blue.
  int yellow = 0, other = 0;
  for (int row = 3; row <= 21; ++row)
    for (int col = 12; col <= 65; ++col) {
      const char32_t c = s.ch(col, row);
      if (c != U'█' && c != U'▐') continue;
      if (s.fg(col, row) == 14 && s.bg(col, row) == 1)
        ++yellow;
      else
        ++other;
    }
  EXPECT_GT(yellow, 100) << s.dump();
  EXPECT_EQ(other, 0) << "banner cells not in the last colour" << s.dump();
  // The boxes grown to their full width; the streaks left no trace on row 12.
  EXPECT_EQ(s.bg(9, 5), 2);
  EXPECT_EQ(s.bg(63, 10), 2);
  EXPECT_EQ(s.ch(8, 5), U'▒');
  EXPECT_EQ(s.bg(17, 14), 4);
  EXPECT_EQ(s.bg(71, 19), 4);
  EXPECT_EQ(s.ch(72, 19), U'▒');
  // Row 12 must be unbroken shade over all 80 columns, so one cell left over from a streak is
  // enough to fail.
  EXPECT_EQ(s.text(1, 12), repeat("▒", 80)) << "a streak left a trace" << s.dump();
  // (TM), the edition box and the credits.
  EXPECT_EQ(s.fg(67, 21), 7);
  EXPECT_EQ(s.bg(67, 21), 5);
  expect_rect_bg(s, 60, 4, 76, 8, 1, "edition box");
  EXPECT_EQ(s.fg(61, 5), 14);
  EXPECT_TRUE(s.at(61, 7, "    Stars... !\""));
  expect_rect_bg(s, 2, 24, 79, 24, 1, "credit row");
  EXPECT_EQ(s.bg(1, 24), 5);
  EXPECT_EQ(s.bg(80, 24), 5);
  EXPECT_NE(s.text(7, 24, 25), std::string(25, ' ')) << "the maker's credit";
  EXPECT_FALSE(s.cursor_shown());
  s.keys(key);
}

// Checks the standing main menu before touching it, then starts a game through entry 0 of the
// second menu. The checks have to come first because choosing opens further boxes on the same
// screen.
void start_game_from_main_menu(Session& s) {
  ASSERT_NO_FATAL_FAILURE(reach_main_menu(s));
  // Row 1: the title in black on green, ending by column 78.
  EXPECT_EQ(s.fg(3, 1), 0);
  EXPECT_EQ(s.bg(3, 1), 2);
  EXPECT_EQ(s.text(79, 1, 2), "  ");
  expect_rect_bg(s, 1, 1, 80, 1, 2, "row 1");
  // Row 25: the two hints in blinking black on green.
  EXPECT_TRUE(s.at(3, 25, "Hit <Esc> to exit at Any Time.")) << s.dump();
  EXPECT_TRUE(s.at(38, 25, "Use  ↑ ↓  Keys to Select, Then Hit Enter.")) << s.dump();
  // Columns 3 and 38 are where the two hints begin, and 78 is the full stop of the second one,
  // whose 41 cells run from 38 to 78.
  for (const int col : {3, 38, 78}) {
    EXPECT_EQ(s.fg(col, 25), 0);
    EXPECT_EQ(s.bg(col, 25), 2);
    EXPECT_TRUE(s.blink(col, 25)) << "row 25 blinks at column " << col;
  }
  expect_rect_bg(s, 1, 25, 80, 25, 2, "row 25");
  // Rows 2-24 green shade on black around the boxes.
  for (int row = 2; row <= 24; ++row) {
    // Column 80 stands for the shade here because it lies to the right of the boxes and so shows
    // the background on each of these rows.
    EXPECT_EQ(s.ch(80, row), U'░') << "row " << row;
    EXPECT_EQ(s.fg(80, row), 2);
    EXPECT_EQ(s.bg(80, row), 0);
  }
  // The monogram, (TM) and the question.
  EXPECT_EQ(s.fg(5, 10), 14);
  EXPECT_EQ(s.bg(5, 10), 1);
  EXPECT_TRUE(s.at(20, 23, "(TM)"));
  EXPECT_EQ(s.fg(20, 23), 2);
  EXPECT_EQ(s.bg(20, 23), 0);
  EXPECT_TRUE(s.at(32, 8, " Do You Need")) << s.dump();
  EXPECT_TRUE(s.at(32, 9, "Instructions?")) << s.dump();
  expect_rect_bg(s, 29, 7, 47, 10, 2, "question box");
  expect_rect_bg(s, 35, 11, 50, 11, 0, "question box shadow");
  expect_rect_bg(s, 51, 9, 64, 9, 2, "instructions menu");
  expect_rect_bg(s, 51, 13, 64, 13, 2, "instructions menu");
  ASSERT_NO_FATAL_FAILURE(choose_in_main_menu(s, 0));
}

void choose_in_main_menu(Session& s, int where_index) {
  const std::vector<std::string> question = {"Yes, Please!", "No, Let's Go", "  Quit Now  "};
  ASSERT_NO_FATAL_FAILURE(choose(s, question, 52, 10, 1, 2, 0));

  // "Ok," "Where to?" and the second menu.
  const bool on = speaker_on_in_file();
  const std::vector<std::string> where = {" Start  Game ", "  Tutorial   ", "Review Scores",
                                          on ? "Speaker is ON" : "Speaker's OFF", "Why Write It?"};
  ASSERT_TRUE(
      s.settle([&] { return s.at(35, 16, "Ok,") && s.at(37, 17, "Where to?") && s.at(54, 22, where[4]); }, kDrawnMs))
      << "the \"Where to?\" menu" << s.dump();
  expect_rect_bg(s, 33, 15, 48, 18, 6, "\"Where to?\" box");
  expect_rect_bg(s, 53, 17, 67, 17, 6, "\"Where to?\" menu");
  expect_rect_bg(s, 53, 23, 67, 23, 6, "\"Where to?\" menu");
  ASSERT_NO_FATAL_FAILURE(choose(s, where, 54, 18, where_index, 6, 0));
}

// Takes a freshly started program to the set-up panel; the three steps follow the program's own
// order, and each leaves with the key that brings up the next screen.
void open_game(Session& s) {
  ASSERT_NO_FATAL_FAILURE(pass_notice(s));
  ASSERT_NO_FATAL_FAILURE(pass_title(s));
  ASSERT_NO_FATAL_FAILURE(start_game_from_main_menu(s));
}

void run_setup_panel(Session& s, const SetupChoice& c) {
  const std::vector<std::string> ops = {"Add       +", "Subtract  -"};
  ASSERT_TRUE(s.settle([&] { return highlighted(s, 12, 4, ops[0], 0, 5) && s.bg(1, 1) == 4; }, kDrawnMs))
      << "the set-up panel" << s.dump();
  // Light grey shade on red in rows 2-24; rows 1 and 25 plain red.
  expect_plain_row(s, 1, 4);
  expect_plain_row(s, 25, 4);
  expect_shade_row(s, 24, "▒", 7, 4);
  expect_rect_bg(s, 11, 3, 23, 3, 0, "operation menu");
  expect_rect_bg(s, 11, 6, 23, 6, 0, "operation menu");
  ASSERT_NO_FATAL_FAILURE(choose(s, ops, 12, 4, c.operation, 0, 5));
  ASSERT_NO_FATAL_FAILURE(expect_cheer(s, 12, 11, 5));

  const std::vector<std::string> ranges = {"0 -  9", "0 - 19", "10--99"};
  ASSERT_NO_FATAL_FAILURE(choose(s, ranges, 60, 4, c.range, 0, 6));
  ASSERT_NO_FATAL_FAILURE(expect_cheer(s, 58, 10, 6));

  const std::vector<std::string> problems = {" 5 Problems", "10 Problems", "15 Problems", "20 Problems"};
  ASSERT_NO_FATAL_FAILURE(choose(s, problems, 12, 15, c.problems, 0, 2));
  ASSERT_NO_FATAL_FAILURE(expect_cheer(s, 12, 22, 2));

  const std::vector<std::string> colours = {"Blue   ", "Green  ", "Cyan   ", "Red    ",
                                            "Magenta", "Brown  ", "Gray   "};
  ASSERT_TRUE(s.settle([&] { return s.at(61, 22, colours[6]); }, kDrawnMs)) << "the bonus colour menu" << s.dump();
  for (int k = 1; k <= 7; ++k) expect_rect_bg(s, 58, 15 + k, 60, 15 + k, k, "colour swatch");
  // What the lock question will cover, to see it whole again afterwards.
  const ScreenShot under = s.shot();
  ASSERT_NO_FATAL_FAILURE(choose(s, colours, 61, 16, c.bonus, 0, 15));

  ASSERT_TRUE(s.wait([&] { return s.at(35, 19, "Set  Lock?"); })) << "the lock question" << s.dump();
  EXPECT_EQ(s.fg(35, 19), 4);
  EXPECT_EQ(s.bg(35, 19), 0);
  // Once its entries stand, the box's fourth row holds "Weak Ones" or stays blank.
  const std::string fourth_row = c.weak_ones ? " Weak Ones  " : std::string(12, ' ');
  EXPECT_TRUE(s.settle([&] { return s.at(35, 22, "Lock Value") && s.text(34, 23, 12) == fourth_row; }, kDrawnMs))
      << "the lock question's fourth row" << s.dump();
  if (c.weak_ones) {
    ASSERT_NO_FATAL_FAILURE(choose(s, {"No, Thanks", "Lock Value", "Weak Ones "}, 35, 21, 2, 0, 7));
  } else {
    ASSERT_NO_FATAL_FAILURE(choose(s, {"No, Thanks", "Lock Value"}, 35, 21, 0, 0, 7));
  }

  const std::vector<std::string> cloths = {"Smooth Felt", "   Draped  ", "  Corduroy ",
                                           " Charleston", " Light Knit", "Wild Weaver"};
  ASSERT_NO_FATAL_FAILURE(choose(s, cloths, 35, 4, c.tablecloth, 0, 4));
  ASSERT_NO_FATAL_FAILURE(expect_cheer(s, 35, 14, 4));
  // The lock question has gone and left the panel beneath whole.
  const ScreenShot now = s.shot();
  for (int row = 19; row <= 23; ++row)
    for (int col = 34; col <= 45; ++col) {
      const std::size_t i = static_cast<std::size_t>((row - 1) * 80 + (col - 1));
      EXPECT_EQ(now.cells[i], under.cells[i]) << "column " << col << " row " << row << " after the lock question";
    }
  // Every box of the panel is still up; one more key starts the game.
  EXPECT_TRUE(highlighted(s, 12, 4 + c.operation, ops[c.operation], 0, 5)) << s.dump();
  EXPECT_TRUE(highlighted(s, 60, 4 + c.range, ranges[c.range], 0, 6)) << s.dump();
  EXPECT_TRUE(highlighted(s, 12, 15 + c.problems, problems[c.problems], 0, 2)) << s.dump();
  EXPECT_TRUE(highlighted(s, 61, 16 + c.bonus, colours[c.bonus], 0, 15)) << s.dump();
  EXPECT_TRUE(highlighted(s, 35, 4 + c.tablecloth, cloths[c.tablecloth], 0, 4)) << s.dump();
  s.keys(kEnter);
}

namespace {

// The card whose ones place the cursor is on, if the screen shows one waiting.
bool card_at_cursor(const Session& s, Card& card) {
  // The card's corner is worked out backwards from the cursor, which waits in the ones place at l
  // + 6, t + 4: a cursor at column 40, row 12 gives l = 34, t = 8.
  if (!s.cursor_shown()) return false;
  const int l = s.cursor_col() - 6, t = s.cursor_row() - 4;
  // These limits keep the whole card of 12 by 9 cells on the screen: l = 69 puts its right edge at
  // column 80 and t = 15 its bottom at row 23. They also keep the reads below within the screen.
  if (l < 1 || l > 69 || t < 1 || t > 15) return false;
  // The sign and the rule under the numbers tell a card from any other place where a cursor may
  // stand. The sign must be "+", so a subtraction card isn't recognised.
  if (s.text(l + 4, t + 2, 1) != "+" || s.text(l + 4, t + 3, 3) != "───") return false;
  const std::string a = s.text(l + 5, t + 1, 2), b = s.text(l + 5, t + 2, 2);
  // Two digits with no leading zero or blank, that is 10 to 99, so cards of the smaller ranges are
  // not found. It also means std::stoi below can't throw.
  const auto digits = [](const std::string& x) {
    return x.size() == 2 && x[0] >= '1' && x[0] <= '9' && x[1] >= '0' && x[1] <= '9';
  };
  if (!digits(a) || !digits(b)) return false;
  // `card` is written once every test has passed, so a failed poll leaves it as it was.
  card.l = l;
  card.t = t;
  card.first = std::stoi(a);
  card.second = std::stoi(b);
  card.colour = s.bg(l, t);
  return true;
}

}  // namespace

// Polls until a complete card waits with its cursor in the ones place, and fills `card` from the
// poll that succeeds. Call it before typing, because a cursor that has moved on to the tens no
// longer fits the layout.
void find_card(Session& s, Card& card) {
  ASSERT_TRUE(s.settle([&] { return card_at_cursor(s, card); }, kDrawnMs))
      << "a card waiting for its answer" << s.dump();
  // The colour indexes kCardText just below, so these bounds have to be fatal: a value outside 1-7
  // must not get that far.
  ASSERT_GE(card.colour, 1) << s.dump();
  ASSERT_LE(card.colour, 7) << s.dump();
  expect_rect_bg(s, card.l, card.t, card.l + 11, card.t + 8, card.colour, "the card");
  EXPECT_EQ(s.fg(card.l + 5, card.t + 1), kCardText[card.colour]) << "the numbers' colour";
  EXPECT_EQ(s.fg(card.l + 4, card.t + 2), kCardText[card.colour]) << "the sign's colour";
}

namespace {

// The places of an addition card in the range 10-99.
enum class Place { ones, carry, tens, hundreds, none };

// The name of a place, for failure messages.
const char* place_name(Place p) {
  switch (p) {
    case Place::ones:
      return "ones";
    case Place::carry:
      return "carry";
    case Place::tens:
      return "tens";
    case Place::hundreds:
      return "hundreds";
    default:
      return "none";
  }
}

// Screen cell of a place of the card.
void place_cell(const Card& c, Place p, int& col, int& row) {
  // For a card at l = 34, t = 8 the ones are at column 40, the tens at 39 and the hundreds at 38,
  // all on row 12, while the carry stands above the tens on the card's top row 8.
  switch (p) {
    case Place::ones:
      col = c.l + 6, row = c.t + 4;
      return;
    case Place::carry:
      col = c.l + 5, row = c.t;
      return;
    case Place::tens:
      col = c.l + 5, row = c.t + 4;
      return;
    default:
      col = c.l + 4, row = c.t + 4;
      return;
  }
}

// The place the cursor is on, if it is shown on one of the card's places.
Place place_of_cursor(const Session& s, const Card& c) {
  // A hidden cursor and one standing off the card both give `none`; a caller that must tell them
  // apart has to ask cursor_shown() first, as answer_card does.
  if (!s.cursor_shown()) return Place::none;
  for (const Place p : {Place::ones, Place::carry, Place::tens, Place::hundreds}) {
    int col = 0, row = 0;
    place_cell(c, p, col, row);
    if (s.cursor_col() == col && s.cursor_row() == row) return p;
  }
  return Place::none;
}

// The right digit of a place.
char right_digit(const Card& c, Place p) {
  // For 47 + 85 = 132 the digits are 2 for the ones, 1 for the carry, 3 for the tens and 1 for the
  // hundreds. The carry can be fixed at 1 because two ones digits add up to 18 at most.
  const int total = c.total();
  switch (p) {
    case Place::ones:
      return static_cast<char>('0' + total % 10);
    case Place::carry:
      return '1';
    case Place::tens:
      return static_cast<char>('0' + total / 10 % 10);
    default:
      return static_cast<char>('0' + total / 100);
  }
}

// The scoreboard row after a judged card.
std::string scoreboard(const Tally& t, bool bonus_card, bool was_right, int stake) {
  // Panels of 23, 24 and 31 cells with a one-cell gap between them make exactly 80, so the result
  // can be compared with the whole of row 25.
  std::string row = padded(fmt("     %2d  Left to Go", t.left), 23) + " " +
                    padded(fmt("  Right: %2d  Wrong: %2d", t.right, t.wrong), 24) + " ";
  std::string score = padded(fmt("   Score: %2d", t.score), 31);
  if (bonus_card) {
    // The message overwrites blanks from offset 15 of the third panel, which is column 65 on the
    // screen, without changing the row's length. `stake` must be what this card was played for,
    // not the raised value for the next one.
    const std::string msg = was_right ? fmt("BONUS! of %d", stake) : fmt("OW! Lost %d", stake);
    score.replace(15, msg.size(), msg);
  }
  return row + score;
}

// Esc, then " Continue " in the "SURE ?" prompt: the screen and the cursor
// come back exactly as they were.
void escape_and_continue(Session& s) {
  // Taken before Esc, so it must be called while the screen is at rest; anything the program draws
  // meanwhile would count as a difference.
  const ScreenShot before = s.shot();
  s.keys("\x1b");
  ASSERT_TRUE(s.settle([&] { return s.at(38, 10, "SURE ?") && s.at(36, 12, "   Quit   "); }, kDrawnMs))
      << "the escape prompt" << s.dump();
  EXPECT_TRUE(highlighted(s, 36, 11, " Continue ", 1, 15)) << s.dump();
  EXPECT_EQ(s.fg(36, 12), 15);
  EXPECT_EQ(s.bg(36, 12), 1);
  EXPECT_TRUE(s.blink(38, 10)) << "\"SURE ?\" blinks";
  expect_rect_bg(s, 35, 10, 46, 10, 1, "the escape prompt");
  expect_rect_bg(s, 35, 13, 46, 13, 1, "the escape prompt");
  EXPECT_FALSE(s.cursor_shown()) << "no cursor while the prompt is up";
  // The highlight was just seen on " Continue ", so Enter alone goes back to the game.
  s.keys(kEnter);
  // Waiting for the cursor as well as for the prompt to go matters because the second picture is
  // compared in its cursor position too.
  ASSERT_TRUE(s.settle([&] { return !s.at(38, 10, "SURE ?") && s.cursor_shown(); }, kDrawnMs))
      << "the prompt gone" << s.dump();
  const ScreenShot after = s.shot();
  int faults = 0;
  for (std::size_t i = 0; i < after.cells.size(); ++i)
    if (!(after.cells[i] == before.cells[i]) && faults++ < 3)
      ADD_FAILURE() << "column " << i % 80 + 1 << " row " << i / 80 + 1 << " differs after the prompt" << s.dump();
  EXPECT_EQ(after.cursor.row, before.cursor.row);
  EXPECT_EQ(after.cursor.col, before.cursor.col);
}

}  // namespace

// Plays one card to its verdict in the manner of `how` and keeps `tally` in step with the program,
// so cards must be passed in the order they are dealt. `ones_typed` says the caller has already
// entered the ones digit: that place is then not expected, and the checks for an untouched game
// are left out.
void answer_card(Session& s, const Card& card, Answer how, int bonus_colour, Tally& tally, bool ones_typed) {
  const bool bonus_card = card.colour == bonus_colour;
  const int tc = kCardText[card.colour];
  if (bonus_card) {
    EXPECT_TRUE(s.at(card.l + 1, card.t + 7, "BONUS HERE")) << s.dump();
    EXPECT_TRUE(s.blink(card.l + 1, card.t + 7));
    EXPECT_EQ(s.fg(card.l + 1, card.t + 7), tc);
  } else {
    // The bonus label and the later " It's " line share this row, so an ordinary card must have it
    // blank across all 12 cells before it is answered.
    EXPECT_EQ(s.text(card.l, card.t + 7, 12), std::string(12, ' ')) << "no bonus label" << s.dump();
  }
  if (tally.right + tally.wrong == 0 && !ones_typed) {
    // The first scoreboard of the game.
    const std::string first = padded(fmt("     %d  Left to Go", tally.left), 23) + " " +
                              padded("   You Can DO It !!", 24) + " " + padded(fmt("   Score: %2d", 0), 31);
    EXPECT_EQ(s.text(1, 25), first) << s.dump();
    expect_rect_bg(s, 1, 25, 23, 25, card.colour, "scoreboard panel 1");
    expect_rect_bg(s, 24, 25, 24, 25, 0, "scoreboard gap");
    expect_rect_bg(s, 25, 25, 48, 25, card.colour, "scoreboard panel 2");
    expect_rect_bg(s, 49, 25, 49, 25, 0, "scoreboard gap");
    expect_rect_bg(s, 50, 25, 80, 25, card.colour, "scoreboard panel 3");
  }

  // The places the card asks for, in written order: ones, the carry when the
  // ones make ten or more, tens, and hundreds for a sum over 99.
  const int total = card.total();
  std::vector<Place> want = {Place::ones};
  // 47 + 85 has 7 + 5 = 12 in the ones and asks for ones, carry, tens, hundreds; 23 + 41 asks for
  // ones and tens. At least two places result, which the later uses of want[1] rely on.
  if (card.first % 10 + card.second % 10 >= 10) want.push_back(Place::carry);
  want.push_back(Place::tens);
  if (total > 99) want.push_back(Place::hundreds);

  std::vector<Place> asked;
  bool backed = false;  // the corrected answer went back once
  int last_col = -1, last_row = -1;
  // The cursor drives this loop, not `want`: each place the program asks for is recorded and
  // answered, and the sequence is compared afterwards. That way an extra or missing place shows up
  // by name instead of as a timeout.
  for (;;) {
    // A place counts as new once the cursor has left the last one, so a digit still being handled
    // isn't answered twice. The starting -1 lets the first place through at once, and a hidden
    // cursor means the answer is complete.
    ASSERT_TRUE(s.wait([&] {
      return !s.cursor_shown() ||
             (place_of_cursor(s, card) != Place::none && (s.cursor_col() != last_col || s.cursor_row() != last_row));
    })) << "the next place of the answer"
        << s.dump();
    if (!s.cursor_shown()) break;
    const Place p = place_of_cursor(s, card);
    asked.push_back(p);
    last_col = s.cursor_col();
    last_row = s.cursor_row();
    // The longest proper sequence is six, a corrected answer with carry and hundreds; the limit
    // ends the loop if the program keeps asking.
    ASSERT_LE(asked.size(), 8u) << "too many places asked" << s.dump();
    if (p == Place::ones && backed && asked.size() == 3) {
      EXPECT_EQ(s.text(card.l + 6, card.t + 4, 1), std::string(1, static_cast<char>('0' + (total % 10 + 5) % 10)))
          << "the wrong digit stays until it is typed over" << s.dump();
    }
    char digit = right_digit(card, p);
    // One more than the right digit, wrapping within ten: a total of 132 gets 3, a total of 129
    // gets 0. The other places are still answered rightly.
    if (p == Place::ones && how == Answer::wrong) digit = static_cast<char>('0' + (total % 10 + 1) % 10);
    // Five away modulo ten can't equal the right digit; for 132 the first try is 7. After the step
    // back `backed` is set, and the right digit is typed over it.
    if (p == Place::ones && how == Answer::corrected && !backed) digit = static_cast<char>('0' + (total % 10 + 5) % 10);
    if (how == Answer::corrected && !backed && asked.size() == 2) {
      // Back to the ones: the wrong digit is still there until typed over.
      backed = true;
      // Sent at the second place in place of a digit, so the cursor returns to the ones; the
      // position noted above is that second place, which lets the ones count as new again.
      s.keys(kBackspace);
      continue;
    }
    if (p == Place::ones && how == Answer::escaped && asked.size() == 1) {
      // Escaping before the first digit tests that the card survives the prompt untouched; the
      // digit below is then typed as usual, and the rest goes like a right answer.
      ASSERT_NO_FATAL_FAILURE(escape_and_continue(s));
    }
    if (p == Place::ones && how == Answer::right && asked.size() == 1 && !ones_typed) {
      // Backspace at the first place, a letter, the space bar and Enter change nothing.
      s.keys(kBackspace);
      s.keys("x \r");
    }
    s.keys(std::string(1, digit));
  }
  std::vector<Place> expected = want;
  // Stepping back means the second place is asked, then the ones, then the second place again: for
  // 47 + 85 that is ones, carry, ones, carry, tens, hundreds.
  if (how == Answer::corrected) expected.insert(expected.begin() + 1, {want[1], Place::ones});
  if (ones_typed) expected.erase(expected.begin());
  std::string got_names, want_names;
  for (const Place p : asked) got_names += std::string(place_name(p)) + " ";
  for (const Place p : expected) want_names += std::string(place_name(p)) + " ";
  EXPECT_EQ(got_names, want_names) << card.first << " + " << card.second;

  // The typed answer stands on the card's answer row, the carry above the tens
  // (the cursor is hidden a moment before the last digit reaches the terminal).
  const bool right = how != Answer::wrong;
  // The wrong answer differs in the ones alone and carries nothing over: 132 becomes 133, and 129
  // becomes 120, not 130.
  const int typed = right ? total : total - total % 10 + (total % 10 + 1) % 10;
  const int places = total > 99 ? 3 : 2;
  // The answer is right-aligned on the ones place, so three digits start at l + 4 and two at l +
  // 5.
  EXPECT_TRUE(s.wait([&] { return s.text(card.l + 7 - places, card.t + 4, places) == std::to_string(typed); }))
      << "the typed answer " << typed << s.dump();
  EXPECT_EQ(s.fg(card.l + 6, card.t + 4), tc);
  if (want[1] == Place::carry) {
    EXPECT_EQ(s.text(card.l + 5, card.t, 1), "1") << s.dump();
    EXPECT_EQ(s.fg(card.l + 5, card.t), kCardCarry[card.colour]) << "the carry's colour";
  }

  // Kept aside because bonus_points is raised further down, while the scoreboard still has to name
  // the points this card was played for.
  const int stake = tally.bonus_points;
  --tally.left;
  if (right) {
    ASSERT_TRUE(s.wait([&] { return is_cheer(s.text(card.l + 1, card.t + 6, 10)); }))
        << "a cheer on the card" << s.dump();
    EXPECT_EQ(s.fg(card.l + 3, card.t + 6), tc);
    ++tally.right;
    // A right card earns 5 and a bonus card its stake on top: with a stake of 10 the score rises
    // by 15 and bonus_total by 10. A wrong one takes off the same amounts, so both can go below
    // zero.
    tally.score += 5 + (bonus_card ? stake : 0);
    tally.bonus_total += bonus_card ? stake : 0;
  } else {
    // The text fills the card's 12 cells, and its tenth cell, checked for colour below, holds the
    // tens digit of the total, so it is never blank for a sum of two such numbers.
    const std::string its = fmt(" It's  %4d ", total);
    ASSERT_TRUE(s.wait([&] { return s.at(card.l, card.t + 7, its) && s.at(card.l, card.t + 8, " Hit  Enter"); }))
        << "the right result on the card" << s.dump();
    EXPECT_EQ(s.fg(card.l + 9, card.t + 7), tc);
    ++tally.wrong;
    tally.score -= 5 + (bonus_card ? stake : 0);
    tally.bonus_total -= bonus_card ? stake : 0;
    // After a wrong answer the card waits for Enter; without it neither the new scoreboard nor the
    // next card would come.
    s.keys(kEnter);
  }
  // Rises after each bonus card, right or wrong, and must follow the score update above.
  if (bonus_card) tally.bonus_points += 3;
  // Holds after each card if the tally began at zero; it guards this function's own bookkeeping,
  // not the screen.
  EXPECT_EQ(tally.score, 5 * (tally.right - tally.wrong) + tally.bonus_total);
  // The last card's board is drawn over at once by the final score.
  if (tally.left == 0) return;
  const std::string board = scoreboard(tally, bonus_card, right, stake);
  ASSERT_TRUE(s.wait([&] { return s.text(1, 25) == board; })) << "the scoreboard \"" << board << "\"" << s.dump();
  expect_rect_bg(s, 1, 25, 23, 25, card.colour, "scoreboard panel 1");
  expect_rect_bg(s, 24, 25, 24, 25, 0, "scoreboard gap");
  expect_rect_bg(s, 25, 25, 48, 25, card.colour, "scoreboard panel 2");
  expect_rect_bg(s, 49, 25, 49, 25, 0, "scoreboard gap");
  expect_rect_bg(s, 50, 25, 80, 25, card.colour, "scoreboard panel 3");
  EXPECT_EQ(s.fg(8, 25), 0);
  if (bonus_card) {
    EXPECT_TRUE(s.blink(65, 25)) << "the bonus message blinks";
  }
}

// Expects the finished tally of the game, with every card counted. A negative score or bonus total
// is printed with its sign in the same field.
void pass_final_score(Session& s, const Tally& tally) {
  const std::string a = padded(fmt(" Your Final Score: %d", tally.score), 23);
  const std::string b = padded(fmt("  Right: %2d  Wrong: %2d", tally.right, tally.wrong), 24);
  const std::string c = padded(fmt("  including %d BONUS Points", tally.bonus_total), 31);
  ASSERT_TRUE(s.wait([&] { return s.text(1, 25, 23) == a && s.text(25, 25, 24) == b && s.text(50, 25, 31) == c; }))
      << "the final score" << s.dump();
  // The colour at this moment is arbitrary, so it is remembered and the next wait looks for a
  // different one with the text unchanged, which shows that the board cycles without being tied to
  // a step.
  const int colour = s.bg(1, 25);
  EXPECT_GE(colour, 1);
  EXPECT_LE(colour, 7);
  EXPECT_EQ(s.fg(2, 25), 0);
  // The board steps through the card colours until a key.
  ASSERT_TRUE(s.wait([&] { return s.bg(1, 25) != colour && s.text(1, 25, 23) == a; }))
      << "the final board changes colour" << s.dump();
  EXPECT_GE(s.bg(1, 25), 1);
  EXPECT_LE(s.bg(1, 25), 7);
  s.keys(kEnter);
}

namespace {

// A row of the honor roll's table.
std::string roll_row(const std::string& name, int right, int problems, int points) {
  // The name is right-aligned in 13 cells, which puts the "/" at offset 19; with the table
  // starting at column 26 that is column 45, the cell the row checks look at. A longer name would
  // shift it.
  return padded(fmt("  %13s  %2d/%2d  %3d", name.c_str(), right, problems, points), 30);
}

}  // namespace

// Waits for the name prompt and checks the table around it, but sends no key, so the caller
// decides what is typed. `place` is the new entry's rank from 0 to 9, shown on row 6 + place.
void reach_name_entry(Session& s, int place) {
  ASSERT_TRUE(s.settle(
      [&] {
        return s.at(35, 2, "HONOR * ROLL") && s.at(36, 20, "YOUR NAME:") && s.cursor_shown() && s.cursor_col() == 35 &&
               s.cursor_row() == 22;
      },
      kDrawnMs))
      << "the honor roll asking for a name" << s.dump();
  EXPECT_EQ(s.term().cursor().shape, 1) << "a block cursor for the name";
  EXPECT_EQ(s.fg(35, 2), 0);
  EXPECT_EQ(s.bg(35, 2), 5);
  EXPECT_TRUE(s.at(26, 4, "      ADDITION--10 to 99")) << s.dump();
  EXPECT_EQ(s.fg(32, 4), 4);
  EXPECT_EQ(s.bg(32, 4), 7);
  expect_rect_bg(s, 26, 5, 55, 5, 7, "the blank row under the heading");
  for (int k = 0; k < 10; ++k) {
    const int row = 6 + k;
    EXPECT_EQ(s.text(45, row, 1), "/") << "row " << row << s.dump();
    if (k == place) {
      expect_rect_bg(s, 26, row, 55, row, 3, "the new entry's row");
      EXPECT_EQ(s.fg(45, row), 4) << "the new entry in red";
      EXPECT_TRUE(s.blink(45, row)) << "the new entry blinks";
    } else {
      expect_rect_bg(s, 26, row, 55, row, 7, "a row of the table");
      EXPECT_EQ(s.fg(45, row), 1) << "row " << row << " in blue";
      EXPECT_FALSE(s.blink(45, row));
    }
  }
  EXPECT_TRUE(s.at(31, 16, "# Right / # Problems")) << s.dump();
  EXPECT_EQ(s.fg(31, 16), 5);
  // The caption below the table takes the background of the tenth row, so it turns cyan when the
  // new entry is the last one, though it doesn't blink with it.
  EXPECT_EQ(s.bg(31, 16), place == 9 ? 3 : 7);
  EXPECT_FALSE(s.blink(31, 16));
  // The stripes' colours in columns 3, 23, 58 and 78, blue bands between.
  for (int k = 0; k < 25; ++k)
    for (const int col : {3, 23, 58, 78}) EXPECT_EQ(s.bg(col, 25 - k), k % 6 + 2) << "column " << col;
  EXPECT_EQ(s.bg(4, 1), 1);
  EXPECT_EQ(s.bg(77, 25), 1);
  EXPECT_TRUE(s.blink(36, 20)) << "the name prompt blinks";
}

// Enters `name` for the new entry and follows the screen to its end. The row is built with 5
// problems, so it fits games of five cards and no others.
void run_honor_roll(Session& s, const Tally& tally, int place, const std::string& name) {
  ASSERT_NO_FATAL_FAILURE(reach_name_entry(s, place));
  const int row = 6 + place;
  // Before a name is given the entry already stands in the table with its results and a blank
  // name; the same row is compared again after Enter with the name filled in.
  EXPECT_EQ(s.text(26, row, 30), roll_row("    ", tally.right, 5, tally.score)) << s.dump();
  s.keys(name);
  ASSERT_TRUE(s.wait([&] { return s.at(35, 22, name); })) << "the name echoed" << s.dump();
  EXPECT_EQ(s.fg(35, 22), 0);
  EXPECT_EQ(s.bg(35, 22), 5);
  s.keys(kEnter);
  ASSERT_TRUE(s.wait([&] { return s.at(33, 21, "CONGRATULATIONS!") && s.bg(51, 23) == 4; })) << s.dump();
  EXPECT_EQ(s.fg(33, 21), 14);
  EXPECT_TRUE(s.blink(33, 21));
  expect_rect_bg(s, 30, 19, 51, 23, 4, "the congratulations box");
  EXPECT_EQ(s.text(26, row, 30), roll_row(name, tally.right, 5, tally.score)) << s.dump();
  EXPECT_EQ(s.bg(26, row), 3);
  EXPECT_EQ(s.fg(45, row), 4);
  EXPECT_TRUE(s.blink(45, row));
  EXPECT_FALSE(s.cursor_shown());
  // FAME ends green; then the screen waits for a key.
  struct Rect {
    int l, t, r, b;
  };
  static constexpr Rect fame[] = {
      {5, 3, 11, 11},   {12, 3, 21, 4},   {12, 7, 19, 8},   {60, 3, 63, 11},  {73, 3, 76, 11},  {64, 5, 72, 6},
      {67, 7, 69, 9},   {66, 5, 70, 8},   {64, 4, 65, 5},   {71, 4, 72, 5},   {5, 13, 10, 23},  {16, 13, 21, 23},
      {11, 13, 16, 14}, {11, 18, 16, 19}, {60, 13, 65, 23}, {65, 13, 76, 14}, {65, 18, 74, 19}, {65, 22, 76, 23}};
  // These two cells are the top left of the first rectangle and the bottom right of the last, so
  // both ends of the word must have turned green before every rectangle is checked.
  ASSERT_TRUE(s.settle([&] { return s.bg(5, 3) == 2 && s.bg(76, 23) == 2; })) << "the FAME letters" << s.dump();
  for (const Rect& r : fame) expect_rect_bg(s, r.l, r.t, r.r, r.b, 2, "a FAME letter");
  s.keys(kEnter);
}

// `choice` counts from 0 for another game to 3 for quitting. The screen is checked in full before
// the choice, which may replace it.
void choose_on_end_of_game(Session& s, int choice) {
  const std::vector<std::string> menu = {" More, more! ", "  Main Menu! ", "  Tutorial!  ", " Whew! Quit! "};
  ASSERT_TRUE(s.settle(
      [&] {
        return s.at(28, 7, "Want to quit now....") && s.at(33, 9, "Or are you hungry for more???") &&
               highlighted(s, 38, 16, menu[0], 4, 7);
      },
      kDrawnMs))
      << "the end-of-game screen" << s.dump();
  EXPECT_EQ(s.fg(28, 7), 15);
  EXPECT_TRUE(s.blink(28, 7));
  EXPECT_EQ(s.bg(28, 7), 1);
  expect_rect_bg(s, 24, 6, 65, 10, 1, "the end-of-game box");
  expect_rect_bg(s, 22, 11, 23, 11, 0, "its shadow");
  for (int row = 2; row <= 24; ++row) {
    EXPECT_EQ(s.ch(80, row), U'▒') << "row " << row;
    EXPECT_EQ(s.fg(80, row), 7);
    EXPECT_EQ(s.bg(80, row), 6);
  }
  expect_plain_row(s, 1, 6);
  expect_plain_row(s, 25, 6);
  EXPECT_TRUE(s.at(20, 23, "(TM)"));
  EXPECT_EQ(s.fg(20, 23), 7);
  EXPECT_EQ(s.bg(20, 23), 6);
  expect_rect_bg(s, 37, 15, 51, 15, 4, "the end-of-game menu");
  expect_rect_bg(s, 37, 20, 51, 20, 4, "the end-of-game menu");
  EXPECT_FALSE(s.cursor_shown());
  ASSERT_NO_FATAL_FAILURE(choose(s, menu, 38, 16, choice, 4, 7));
}

// Waits for the text of panel 4 and for opposite corners and text in panel 5, then checks all five
// panels. The Enter at the end leaves the closing screen, so nothing can be read from it
// afterwards.
void pass_closing(Session& s) {
  ASSERT_TRUE(s.settle([&] {
    return s.at(58, 4, " Thanks for Trying:") && s.at(58, 5, "   'Bright Stars'") && s.bg(2, 23) == 3 &&
           s.bg(21, 14) == 3 && s.text(4, 22, 12) != std::string(12, ' ');
  })) << "the closing screen"
      << s.dump();
  expect_plain_row(s, 1, 1);
  expect_plain_row(s, 24, 1);
  expect_plain_row(s, 25, 1);
  EXPECT_EQ(s.ch(1, 2), U'▒');
  EXPECT_EQ(s.fg(1, 2), 7);
  EXPECT_EQ(s.bg(1, 2), 1);
  expect_rect_bg(s, 2, 2, 52, 7, 2, "panel 1");
  expect_rect_bg(s, 53, 8, 72, 12, 4, "panel 2");
  expect_rect_bg(s, 23, 15, 79, 23, 5, "panel 3");
  expect_rect_bg(s, 55, 3, 79, 6, 3, "panel 4");
  expect_rect_bg(s, 2, 14, 21, 23, 3, "panel 5");
  EXPECT_EQ(s.fg(4, 15), 0);
  EXPECT_TRUE(s.blink(4, 15)) << "panel 5 blinks";
  EXPECT_FALSE(s.blink(59, 4)) << "panel 4 does not blink";
  EXPECT_EQ(s.ch(80, 10), U'▒') << "the shade shows around the panels";
  s.keys(kEnter);
}

// Plays a whole game from the set-up panel to the final score, leaving the result in `tally`. `c`
// must ask for addition, the 10--99 range and 5 problems, because find_card knows no other cards
// and the count is fixed here.
void play_five_card_game(Session& s, const SetupChoice& c, Tally& tally) {
  ASSERT_NO_FATAL_FAILURE(run_setup_panel(s, c));
  tally = Tally{};
  tally.left = 5;
  // One card for each way of answering, and a second right one to finish: four right and one
  // wrong, so without bonus cards the score ends at 15.
  const Answer plan[5] = {Answer::right, Answer::wrong, Answer::corrected, Answer::escaped, Answer::right};
  for (const Answer how : plan) {
    Card card;
    ASSERT_NO_FATAL_FAILURE(find_card(s, card));
    // `bonus` is a menu position from 0 while card colours run from 1, hence the + 1: position 3,
    // Red, is colour 4.
    ASSERT_NO_FATAL_FAILURE(answer_card(s, card, how, c.bonus + 1, tally));
  }
  EXPECT_EQ(tally.left, 0);
  ASSERT_NO_FATAL_FAILURE(pass_final_score(s, tally));
}

// Just waits, without sending a key. The title row and the last entry of the first menu are both
// needed, so that the whole menu stands before anyone reads or answers it.
void reach_main_menu(Session& s) {
  ASSERT_TRUE(s.settle([&] { return s.at(3, 1, "SHIRE WISE (TM) v. 1.21") && s.at(52, 12, "  Quit Now  "); }, kDrawnMs))
      << "the main menu" << s.dump();
}

}  // namespace e2e
