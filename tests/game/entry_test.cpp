// SPDX-License-Identifier: GPL-3.0-or-later
// The answer entry: which cells are asked in which order, carries and borrows,
// Backspace, ignored keys, the escape prompt, and how the card is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "game/game.h"
#include "platform/conio.h"
#include "screens/screens.h"
#include "services/keys.h"
#include "state/record.h"
#include "tests/game/player.h"
#include "tests/support/fixture.h"

using namespace con;
using host::attr_at;
using host::char_at;
using host::row_text;
using test::CardCell;
using test::RunResult;

namespace {

// The value is the full key word, not a character code, so it can stand in a key list beside the
// results of kw::ch.
constexpr std::uint16_t BS = kw::backspace;

// Key words of a text; 'B' stands for Backspace.
std::vector<std::uint16_t> keys_of(const char* text) {
  std::vector<std::uint16_t> out;
  // "4B518" becomes five key words: 4, Backspace, 5, 1, 8. A capital B can therefore not be typed
  // through this helper; cases that need other keys list their key words themselves.
  for (const char* p = text; *p != 0; ++p) out.push_back(*p == 'B' ? BS : kw::ch(*p));
  return out;
}

// The tests lay a card, script the keys on the host, run one of the two answer readers and then
// look at the returned value, the record and the screen. The watching host sits between the reader
// and the script, so a test can take notes at the very moment a key is awaited. A test that calls
// new_run() in its body attaches watch_ again before it lays the next card.
class EntryTest : public test::ProgramTest {
 protected:
  // A cyan card (digits red, carries blue) at (20, 6)-(31, 14), as a deal leaves it.
  void lay_card(int size, int color = 3, int bonus_color = 1) {
    g.settings.range = static_cast<std::int16_t>(size);
    g.card.color = static_cast<std::int16_t>(color);
    g.settings.bonus_color = static_cast<std::int16_t>(bonus_color);
    // Both tables are indexed by the card's colour, so it must lie in 0 to 7. The default 3 gives
    // text colour 4 and carry colour 1; card colour 4 gives 1 and 2.
    constexpr int text[8] = {0, 15, 1, 4, 1, 0, 15, 4};
    constexpr int carry[8] = {0, 4, 15, 1, 2, 1, 0, 1};
    g.card.text_color = static_cast<std::int16_t>(text[color]);
    g.card.carry_color = static_cast<std::int16_t>(carry[color]);
    // These corners make a card of 12 columns and 9 rows. Card cell (1, 1) is screen cell (20, 6),
    // so the ones place of the answer, card cell (7, 5), is screen cell (26, 10).
    g.card.left = 20;
    g.card.top = 6;
    g.card.right = 31;
    g.card.bottom = 14;
    g.card.ones_key = g.card.tens_key = g.card.hundreds_key = '0';
    // The whole screen is cleared to black before the window shrinks to the card. The card window
    // stays set afterwards, so later output and gotoxy calls count from the card's own corner.
    window(1, 1, 80, 25);
    textbackground(0);
    clrscr();
    window(g.card.left, g.card.top, g.card.right, g.card.bottom);
    textbackground(color);
    textcolor(g.card.text_color);
    clrscr();
    // Hidden, so that only an entry that shows the cursor itself gets its places recorded.
    hide_cursor(g);
  }

  // Records the card cell under the cursor at every wait for a key while the cursor shows.
  void watch_places() {
    // Returning nullopt supplies no key from here, so the scripted keys still drive the entry.
    // Tests that assign their own on_wait replace this recorder, and asked then stays empty.
    watch_.on_wait = [this](std::int64_t deadline, bool) -> std::optional<std::uint16_t> {
      // Only waits without a time limit count as questions to the player; waits with a deadline
      // are passed over.
      if (deadline == kForever && screen().cursor != CursorShape::hidden) asked.push_back(test::cursor_on_card(g));
      return std::nullopt;
    };
  }

  // The character and attribute of a card cell.
  std::uint8_t card_char(int col, int row) { return char_at(g.card.left + col - 1, g.card.top + row - 1); }
  // Card columns and rows count from 1, hence the -1 when they are added to the card's corner.
  std::uint8_t card_attr(int col, int row) { return attr_at(g.card.left + col - 1, g.card.top + row - 1); }
  // The background goes in the high four bits and the foreground in the low ones: text colour 4 on
  // card colour 3 gives 0x34.
  int attr(int fg) { return (g.card.color << 4) | fg; }

  test::WatchingHost watch_{host};
  // One entry is added for each recorded wait, not for each new place, so a key that is ignored
  // makes the same cell appear twice in a row.
  std::vector<CardCell> asked;
};

// One scripted game card: the numbers, the keys and the cell the cursor must stand on when each
// key is awaited, so keys and cells have the same length.
struct EntryCase {
  const char* name;
  char op;
  int size;
  int lock;  // 0: none
  int first, second;
  std::vector<std::uint16_t> keys;
  std::vector<CardCell> cells;
  // The first is the number the typed digits make, the second the correct result kept in the
  // record. They differ when the player errs: 47+38 typed as 6, 1, 9 gives 96 against 85.
  int answer, total;
};

TEST_F(EntryTest, PlacesCarriesBorrowsAndBackspaceInOrder) {
  // Row 5 holds the answer, with ones in column 7, tens in 6 and hundreds in 5; row 1 holds the
  // small digits. A carry goes in column 6. A borrow uses column 5 for the lowered tens and
  // columns 8 and 9 for the raised ones: 52-17 takes 4, then 1 and 2, then the answer's 5 and 3.
  // Sums in 0-9 that need two digits ask the tens first, the other sums the ones first.
  const EntryCase cases[] = {
      {"47+38", '+', 100, 0, 47, 38, keys_of("518"), {{7, 5}, {6, 1}, {6, 5}}, 85, 85},
      {"99+99", '+', 100, 0, 99, 99, keys_of("8191"), {{7, 5}, {6, 1}, {6, 5}, {5, 5}}, 198, 198},
      {"7+8 in 0-9", '+', 10, 0, 7, 8, keys_of("15"), {{6, 5}, {7, 5}}, 15, 15},
      {"4+3 in 0-9", '+', 10, 0, 4, 3, keys_of("7"), {{7, 5}}, 7, 7},
      {"12+7 in 0-19", '+', 20, 0, 12, 7, keys_of("91"), {{7, 5}, {6, 5}}, 19, 19},
      {"7+15 locked at 7", '+', 20, 7, 7, 15, keys_of("22"), {{7, 5}, {6, 5}}, 22, 22},
      {"52-17", '-', 100, 0, 52, 17, keys_of("41253"), {{5, 1}, {8, 1}, {9, 1}, {7, 5}, {6, 5}}, 35, 35},
      {"15-7 in 0-19", '-', 20, 0, 15, 7, keys_of("8"), {{7, 5}}, 8, 8},
      {"12-17 exchanged", '-', 20, 0, 12, 17, keys_of("5"), {{7, 5}}, 5, 5},
      {"56-23 no borrow", '-', 100, 0, 56, 23, keys_of("33"), {{7, 5}, {6, 5}}, 33, 33},
      // Ones that make exactly 10 carry; equal ones digits borrow nothing.
      {"23+27 ones make 10", '+', 100, 0, 23, 27, keys_of("015"), {{7, 5}, {6, 1}, {6, 5}}, 50, 50},
      {"13+7 ones make 10 in 0-19", '+', 20, 0, 13, 7, keys_of("012"), {{7, 5}, {6, 1}, {6, 5}}, 20, 20},
      {"55-25 equal ones, no borrow", '-', 100, 0, 55, 25, keys_of("03"), {{7, 5}, {6, 5}}, 30, 30},
      {"47+38 Backspace at the carry",
       '+',
       100,
       0,
       47,
       38,
       keys_of("4B518"),
       {{7, 5}, {6, 1}, {7, 5}, {6, 1}, {6, 5}},
       85,
       85},
      {"47+38 Backspace at the tens",
       '+',
       100,
       0,
       47,
       38,
       keys_of("51B18"),
       {{7, 5}, {6, 1}, {6, 5}, {6, 1}, {6, 5}},
       85,
       85},
      {"99+99 Backspace at the hundreds",
       '+',
       100,
       0,
       99,
       99,
       keys_of("819B91"),
       {{7, 5}, {6, 1}, {6, 5}, {5, 5}, {6, 5}, {5, 5}},
       198,
       198},
      {"52-17 Backspace everywhere",
       '-',
       100,
       0,
       52,
       17,
       keys_of("B4B41B12B25B53"),
       {{5, 1}, {5, 1}, {8, 1}, {5, 1}, {8, 1}, {9, 1}, {8, 1}, {9, 1}, {7, 5}, {9, 1}, {7, 5}, {6, 5}, {7, 5}, {6, 5}},
       35,
       35},
      {"7+8 Backspace in 0-9", '+', 10, 0, 7, 8, keys_of("B1B15"), {{6, 5}, {6, 5}, {7, 5}, {6, 5}, {7, 5}}, 15, 15},
      {"12+7 Backspace at the tens", '+', 20, 0, 12, 7, keys_of("3B91"), {{7, 5}, {6, 5}, {7, 5}, {6, 5}}, 19, 19},
      {"15-7 Backspace at the only place", '-', 20, 0, 15, 7, keys_of("BB8"), {{7, 5}, {7, 5}, {7, 5}}, 8, 8},
      {"4+3 Backspace at the only place", '+', 10, 0, 4, 3, keys_of("B7"), {{7, 5}, {7, 5}}, 7, 7},
      {"33-21 tens after the ones", '-', 100, 0, 33, 21, keys_of("B21"), {{7, 5}, {7, 5}, {6, 5}}, 12, 12},
      {"wrong digits are handed on", '+', 100, 0, 47, 38, keys_of("619"), {{7, 5}, {6, 1}, {6, 5}}, 96, 85},
      {"letters, Enter, space and arrows change nothing",
       '+',
       20,
       0,
       12,
       7,
       {kw::ch('a'), kw::enter, kw::space, kw::up, kw::f(1), kw::ch('9'), kw::left, kw::ch('-'), kw::ch('1')},
       {{7, 5}, {7, 5}, {7, 5}, {7, 5}, {7, 5}, {7, 5}, {6, 5}, {6, 5}, {6, 5}},
       19,
       19},
      {"extended keys whose scan codes look like digits or Esc",
       '+',
       10,
       0,
       4,
       3,
       {kw::word(0x30, 0), kw::word(0x1B, 0), kw::word(0x08, 0), kw::ch('7')},
       {{7, 5}, {7, 5}, {7, 5}, {7, 5}},
       7,
       7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    new_run();
    con::attach(&watch_);
    // The list belongs to the fixture and outlives a case, so without this the cells of the case
    // before would be compared too.
    asked.clear();
    watch_places();
    lay_card(c.size);
    g.settings.lock_on = c.lock != 0 ? 1 : 0;
    g.settings.lock_value = static_cast<std::int16_t>(c.lock);
    for (auto k : c.keys) host.key(k);
    // No case expects -1, so a result that was never assigned cannot pass for an answer.
    std::int16_t result = -1;
    const RunResult r = test::run([&] {
      result =
          c.op == '+'
              ? read_addition_answer(g, static_cast<std::int16_t>(c.first), static_cast<std::int16_t>(c.second))
              : read_subtraction_answer(g, static_cast<std::int16_t>(c.first), static_cast<std::int16_t>(c.second));
    });
    ASSERT_EQ(r.end, RunResult::End::returned);
    EXPECT_EQ(test::to_string(asked), test::to_string(c.cells));
    EXPECT_EQ(result, c.answer);
    EXPECT_EQ(g.card.typed_answer, c.answer);
    EXPECT_EQ(g.card.answer, c.total);
    // No key may be left over: an entry that finished too early would otherwise go unnoticed.
    EXPECT_EQ(host.script_left(), 0u);
    EXPECT_EQ(screen().cursor, CursorShape::hidden) << "the cursor stays on after the answer";
    // The answer's digits stand in their places.
    const std::string answer = std::to_string(c.answer);
    // The answer is set flush with column 7: for 198 the digits fall in columns 5, 6 and 7, for 85
    // in 6 and 7, for 8 in 7 alone.
    for (std::size_t i = 0; i < answer.size(); ++i)
      EXPECT_EQ(card_char(8 - static_cast<int>(answer.size() - i), 5), answer[i]);
  }
}

TEST_F(EntryTest, TheCardShowsNumbersRuleCarryAndBorrowInTheirColours) {
  watch_places();
  lay_card(100);
  host.type("518");
  ASSERT_EQ(test::run([&] { read_addition_answer(g, 47, 38); }).end, RunResult::End::returned);
  // Screen row top + 1 is card row 2, and the expected texts are the full 12 columns wide, so
  // stray characters beside the numbers fail as well.
  EXPECT_EQ(row_text(g.card.top + 1, g.card.left, g.card.right), "     47     ");
  EXPECT_EQ(row_text(g.card.top + 2, g.card.left, g.card.right), "    +38     ");
  EXPECT_EQ(row_text(g.card.top + 3, g.card.left, g.card.right), "    \xC4\xC4\xC4     ");
  EXPECT_EQ(row_text(g.card.top + 4, g.card.left, g.card.right), "     85     ");
  EXPECT_EQ(row_text(g.card.top, g.card.left, g.card.right), "     1      ");
  for (int col = 6; col <= 7; ++col) {
    EXPECT_EQ(card_attr(col, 2), attr(g.card.text_color));
    EXPECT_EQ(card_attr(col, 3), attr(g.card.text_color));
    EXPECT_EQ(card_attr(col, 5), attr(g.card.text_color));
  }
  EXPECT_EQ(card_attr(5, 3), attr(g.card.text_color));
  EXPECT_EQ(card_attr(5, 4), attr(g.card.text_color));
  EXPECT_EQ(card_attr(6, 1), attr(g.card.carry_color)) << "the carry is not in the carry colour";
  EXPECT_EQ(row_text(g.card.top + 7, g.card.left, g.card.right), std::string(12, ' '))
      << "no bonus label on an ordinary card";
  EXPECT_EQ(g.card.first_ones, 7);
  EXPECT_EQ(g.card.first_tens, 4);
  EXPECT_EQ(g.card.second_ones, 8);
  EXPECT_EQ(g.card.second_tens, 3);
  // The record keeps a typed place twice, as the character pressed here and as its numeric value
  // in the digit fields below.
  EXPECT_EQ(g.card.ones_key, '5');
  EXPECT_EQ(g.card.tens_key, '8');
  EXPECT_EQ(g.card.ones_digit, 5);
  EXPECT_EQ(g.card.tens_digit, 8);

  new_run();
  con::attach(&watch_);
  lay_card(100);
  host.type("41253");
  ASSERT_EQ(test::run([&] { read_subtraction_answer(g, 52, 17); }).end, RunResult::End::returned);
  // The lowered tens digit 4 stands in column 5 and the raised ones, 12, in columns 8 and 9.
  EXPECT_EQ(row_text(g.card.top, g.card.left, g.card.right), "    4  12   ");
  for (int col : {5, 8, 9}) EXPECT_EQ(card_attr(col, 1), attr(g.card.carry_color));
  EXPECT_EQ(row_text(g.card.top + 2, g.card.left, g.card.right), "    -17     ");
  EXPECT_EQ(card_attr(7, 5), attr(g.card.text_color));

  new_run();
  con::attach(&watch_);
  lay_card(20);
  host.type("5");
  ASSERT_EQ(test::run([&] { read_subtraction_answer(g, 12, 17); }).end, RunResult::End::returned);
  EXPECT_EQ(row_text(g.card.top + 1, g.card.left, g.card.left + 6), "     17");
  EXPECT_EQ(row_text(g.card.top + 2, g.card.left, g.card.left + 6), "    -12");
  // The digit fields follow the exchanged card, not the order of the arguments: 12 and 17 were
  // passed, and the first number's ones digit is the 7 of 17.
  EXPECT_EQ(g.card.first_ones, 7);
  EXPECT_EQ(g.card.second_ones, 2);
}

TEST_F(EntryTest, BonusCardsCarryABlinkingLabel) {
  // The label appears here because the card's colour equals the bonus colour; in the test above
  // they are 3 and 1 and row 8 stays blank.
  lay_card(10, 4, 4);  // red card, red bonus colour
  host.type("7");
  ASSERT_EQ(test::run([&] { read_addition_answer(g, 4, 3); }).end, RunResult::End::returned);
  EXPECT_EQ(row_text(g.card.top + 7, g.card.left + 1, g.card.left + 10), "BONUS HERE");
  // Bit 0x80 is the blink bit. With text colour 1 on card colour 4 the label has attribute 0xC1,
  // while the answer must go back to 0x41.
  EXPECT_EQ(card_attr(2, 8), attr(g.card.text_color) | 0x80);
  EXPECT_EQ(card_attr(7, 5), attr(g.card.text_color)) << "the answer after the label is not in the text colour";
}

TEST_F(EntryTest, TheTensPlaceOfSmallSumsIsBlankedEachTimeItIsAsked) {
  lay_card(10);
  // Something under the tens cell that the blank must cover.
  gotoxy(6, 5);
  // The X makes the check meaningful: on a freshly cleared card the cell would be blank even if
  // the entry never wrote there.
  cprintf("X");
  std::vector<std::uint8_t> tens_cell;
  watch_.on_wait = [&](std::int64_t deadline, bool) -> std::optional<std::uint16_t> {
    if (deadline == kForever) tens_cell.push_back(card_char(6, 5));
    return std::nullopt;
  };
  host.keys({kw::ch('1'), BS, kw::ch('1'), kw::ch('5')});
  ASSERT_EQ(test::run([&] { read_addition_answer(g, 7, 8); }).end, RunResult::End::returned);
  // Asked at the tens (blank), at the ones ('1'), at the tens again (blank), at the ones ('1').
  EXPECT_EQ(tens_cell, (std::vector<std::uint8_t>{' ', '1', ' ', '1'}));
  EXPECT_EQ(g.card.typed_answer, 15);
}

TEST_F(EntryTest, EscapeThenContinueBlanksTheCellAndReadsOn) {
  lay_card(100);
  // Ones 4, Backspace at the carry: the cursor is back on the ones with the 4 showing.
  host.keys({kw::ch('4'), BS, kw::esc, kw::enter, kw::ch('5'), kw::ch('1'), kw::ch('8')});
  // The seven waits are ones, carry, ones again after Backspace, the prompt, ones after Continue,
  // carry and tens. Index 2 is thus the last picture before the prompt and index 4 the first one
  // after it.
  std::vector<ScreenModel> at_wait;
  std::vector<bool> prompt_up;
  watch_.on_wait = [&](std::int64_t deadline, bool) -> std::optional<std::uint16_t> {
    if (deadline == kForever) {
      at_wait.push_back(screen());
      prompt_up.push_back(host::screen_contains("SURE ?"));
    }
    return std::nullopt;
  };
  ASSERT_EQ(test::run([&] { read_addition_answer(g, 47, 38); }).end, RunResult::End::returned);
  ASSERT_EQ(at_wait.size(), 7u);
  EXPECT_EQ(prompt_up, (std::vector<bool>{false, false, false, true, false, false, false}));
  const ScreenModel& before = at_wait[2];  // waiting at the ones with the 4 showing
  const ScreenModel& after = at_wait[4];   // waiting again after Continue
  // The cells array counts from 0 while the card's corner counts from 1, so card cell (7, 5) is
  // row top + 3 and column left + 5.
  EXPECT_EQ(before.cells[g.card.top + 3][g.card.left + 5].ch, '4');
  EXPECT_EQ(after.cursor_col, before.cursor_col);
  EXPECT_EQ(after.cursor_row, before.cursor_row);
  EXPECT_EQ(after.cursor, CursorShape::underline);
  // Apart from the blanked cell, the whole screen must be as it was, so the prompt has to put back
  // what it covered, attributes included.
  for (int row = 0; row < kRows; ++row)
    for (int col = 0; col < kCols; ++col) {
      if (row == g.card.top + 3 && col == g.card.left + 5) continue;
      ASSERT_EQ(before.cells[row][col], after.cells[row][col]) << "column " << col + 1 << " row " << row + 1;
    }
  EXPECT_EQ(after.cells[g.card.top + 3][g.card.left + 5].ch, ' ') << "the cell is not blanked after Continue";
  EXPECT_EQ(after.cells[g.card.top + 3][g.card.left + 5].attr, attr(g.card.text_color));
  EXPECT_EQ(g.card.typed_answer, 85);
  EXPECT_EQ(card_char(7, 5), '5');
}

TEST_F(EntryTest, EscapeInTheCarryCellBlanksItInTheCarryColour) {
  lay_card(100);
  host.keys({kw::ch('5'), kw::ch('7'), BS, kw::esc, kw::enter});
  ScreenModel after{};
  int waits = 0;
  // The sixth wait is the first after Continue: ones, carry, tens, carry again after Backspace,
  // the prompt, then the carry once more.
  watch_.on_wait = [&](std::int64_t deadline, bool) -> std::optional<std::uint16_t> {
    if (deadline == kForever && ++waits == 6) after = screen();
    return std::nullopt;
  };
  host.keys({kw::ch('1'), kw::ch('8')});
  ASSERT_EQ(test::run([&] { read_addition_answer(g, 47, 38); }).end, RunResult::End::returned);
  // The carry cell held the 7 typed into it; after Continue it is blank, in the carry colour.
  EXPECT_EQ(after.cells[g.card.top - 1][g.card.left + 4].ch, ' ');
  EXPECT_EQ(after.cells[g.card.top - 1][g.card.left + 4].attr, attr(g.card.carry_color));
  // The cursor position counts from 1, unlike the cell indexes above, so the same carry cell is
  // column left + 5 here and left + 4 there.
  EXPECT_EQ(after.cursor_col, g.card.left + 5);
  EXPECT_EQ(after.cursor_row, g.card.top);
  EXPECT_EQ(g.card.typed_answer, 85);
}

TEST_F(EntryTest, EscapeThenQuitLeavesForTheEndOfGameScreen) {
  lay_card(100);
  // The lock is switched on first so that the last check can show that quitting releases it.
  g.settings.lock_on = 1;
  // Down moves the prompt's choice from Continue to Quit before Enter takes it.
  host.keys({kw::ch('5'), kw::esc, kw::down, kw::enter});
  const RunResult r = test::run([&] { read_addition_answer(g, 47, 38); });
  EXPECT_EQ(r.end, RunResult::End::navigated);
  EXPECT_EQ(r.navigated_to, Screen::end_of_game);
  EXPECT_EQ(g.settings.lock_on, 0);
}

TEST_F(EntryTest, SubtractionWithALockDrawsTheLowerNumberUpToTheLock) {
  // Every lower number lies in 0..7; the player types what the card shows.
  std::vector<int> lowers;
  for (std::uint32_t seed = 1; seed <= 60; ++seed) {
    new_run();
    con::attach(&watch_);
    lay_card(100);
    g.settings.lock_on = 1;
    g.settings.lock_value = 7;
    srnd(seed);
    // A lock of 7 leaves the eight values 0 to 7 for the lower number, hence the remainder by 8.
    const int expected_lower = rnd() % 8;
    // Seeding again makes the entry's first draw repeat the one just taken. The card is laid
    // before the seeding, so nothing else comes between the seed and that draw.
    srnd(seed);
    host.type("9");  // any digit completes a one-place answer
    // The 93 must not reach the card: the drawn number takes its place. With 7 on top and at most
    // 7 below there is no borrow and a single place to fill, so one key is enough.
    ASSERT_EQ(test::run([&] { read_subtraction_answer(g, 7, 93); }).end, RunResult::End::returned);
    EXPECT_EQ(test::card_number(g, 2), 7);
    EXPECT_EQ(test::card_number(g, 3), expected_lower);
    EXPECT_EQ(g.card.answer, 7 - expected_lower);
    lowers.push_back(expected_lower);
  }
  // Guards the test itself: if the seeds all led to the same lower number, the checks above would
  // not show that it is drawn.
  EXPECT_NE(*std::min_element(lowers.begin(), lowers.end()), *std::max_element(lowers.begin(), lowers.end()));
}

}  // namespace
