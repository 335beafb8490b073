// SPDX-License-Identifier: GPL-3.0-or-later
// The answer entry: the player types the answer into the card place by place,
// with carries and borrows in their own cells.
#include <utility>

#include "game/game.h"
#include "platform/colors.h"
#include "platform/conio.h"
#include "platform/keywords.h"
#include "records/practice_log.h"
#include "services/keys.h"
#include "state/record.h"

using namespace con;

// Writes the upper number, the sign with the lower number and the rule on rows 2-4 of the card.
void write_problem(GameRecord& g, int first, Operation op, int second) {
  textcolor(g.card.text_color);
  gotoxy(1, 2);
  cprintf("     %2d\r\n", first);
  cprintf("    %c%2d\r\n", sign_of(op), second);
  cprintf("    \xC4\xC4\xC4");
}

namespace {

// One cell of the card the entry asks for, in the card's own coordinates.
struct Place {
  int col, row;
  bool helper;       // a carry or borrow cell, shown in the carry colour and not kept
  char* keep;        // where the typed digit character goes (nullptr: not kept)
  bool blank_first;  // blanked before it is read
};

// Asks for the places in order; Backspace goes back to the place before (the
// first place reads itself again). Returns when the last place has been typed.
void run_places(GameRecord& g, const Place* places, int count) {
  practice_entry_started();
  int i = 0;
  while (i < count) {
    const Place& p = places[i];
    textcolor(p.helper ? g.card.carry_color : g.card.text_color);
    gotoxy(p.col, p.row);
    if (p.blank_first) {
      cprintf(" ");
      gotoxy(p.col, p.row);
    }
    const char key = read_answer_key(g);
    practice_key_typed(key, p.helper);
    if (key == kw::character(kw::backspace)) {
      if (i > 0) --i;
      continue;
    }
    if (p.keep != nullptr) *p.keep = key;
    ++i;
  }
  textcolor(g.card.text_color);
}

// Writes the two numbers, the sign and the rule on the card, and the bonus label on a bonus card.
void draw_problem(GameRecord& g, int first, Operation op, int second) {
  write_problem(g, first, op, second);
  if (g.card.color == g.settings.bonus_color) {
    gotoxy(2, 8);
    textcolor(g.card.text_color + kBlink);
    cprintf("BONUS HERE");
    textcolor(g.card.text_color);
  }
}

}  // namespace

// Splits the card's two numbers into their ones and tens digits.
void split_card_numbers(GameRecord& g, int first, int second) {
  g.card.first_ones = static_cast<std::int16_t>(first % 10);
  g.card.first_tens = static_cast<std::int16_t>(first / 10);
  g.card.second_ones = static_cast<std::int16_t>(second % 10);
  g.card.second_tens = static_cast<std::int16_t>(second / 10);
}

// Reads one answer key: a digit, echoed at the cursor, or Backspace (8);
// Esc opens the escape prompt and, after Continue, blanks the cell and reads on.
char read_answer_key(GameRecord& g) {
  for (;;) {
    const int key = getch();
    if (key == 0) {
      getch();  // an extended key: its scan code follows and is dropped too
      continue;
    }
    if (key >= '0' && key <= '9') {
      putch(key);
      return static_cast<char>(key);
    }
    if (key == kw::character(kw::backspace)) return kw::character(kw::backspace);
    if (key == kw::character(kw::esc)) {
      run_escape_prompt(g);
      const int x = wherex();
      const int y = wherey();
      putch(' ');
      gotoxy(x, y);
    }
  }
}

// The addition entry on the current card; returns the typed answer.
std::int16_t read_addition_answer(GameRecord& g, std::int16_t first, std::int16_t second) {
  split_card_numbers(g, first, second);
  show_cursor(g);
  g.card.answer = static_cast<std::int16_t>(answer_of(Operation::add, first, second));
  draw_problem(g, first, Operation::add, second);
  Place places[4];
  int count = 0;
  if (g.settings.range == 10) {
    // Small sums are written left to right: tens first.
    if (g.card.answer > 9) places[count++] = {6, 5, false, &g.card.tens_key, true};
    places[count++] = {7, 5, false, &g.card.ones_key, false};
  } else {
    places[count++] = {7, 5, false, &g.card.ones_key, false};
    if (first > 9 && ones_regroup(Operation::add, first, second)) places[count++] = {6, 1, true, nullptr, false};
    if (g.card.answer > 9) places[count++] = {6, 5, false, &g.card.tens_key, false};
    if (g.card.answer > 99) places[count++] = {5, 5, false, &g.card.hundreds_key, false};
  }
  run_places(g, places, count);
  combine_answer_digits(g);
  hide_cursor(g);
  return g.card.typed_answer;
}

// The subtraction entry on the current card (larger number on top); returns the typed answer.
std::int16_t read_subtraction_answer(GameRecord& g, std::int16_t first, std::int16_t second) {
  show_cursor(g);
  if (g.settings.lock_on == 1) second = static_cast<std::int16_t>(rnd() % (first + 1));
  if (first < second) std::swap(first, second);
  split_card_numbers(g, first, second);
  g.card.answer = static_cast<std::int16_t>(answer_of(Operation::subtract, first, second));
  draw_problem(g, first, Operation::subtract, second);
  Place places[5];
  int count = 0;
  if (second > 9 && ones_regroup(Operation::subtract, first, second)) {
    places[count++] = {5, 1, true, nullptr, false};
    places[count++] = {8, 1, true, nullptr, false};
    places[count++] = {9, 1, true, nullptr, false};
  }
  places[count++] = {7, 5, false, &g.card.ones_key, false};
  if (g.card.answer > 9) places[count++] = {6, 5, false, &g.card.tens_key, false};
  run_places(g, places, count);
  combine_answer_digits(g);
  hide_cursor(g);
  return g.card.typed_answer;
}

// Turns the typed digit characters into g.card.typed_answer, as many places as the right answer has.
void combine_answer_digits(GameRecord& g) {
  g.card.ones_digit = static_cast<std::int16_t>(g.card.ones_key - '0');
  g.card.typed_answer = g.card.ones_digit;
  if (g.card.answer > 9) {
    g.card.tens_digit = static_cast<std::int16_t>(g.card.tens_key - '0');
    g.card.typed_answer = static_cast<std::int16_t>(g.card.typed_answer + 10 * g.card.tens_digit);
  }
  if (g.card.answer > 99) {
    g.card.hundreds_digit = static_cast<std::int16_t>(g.card.hundreds_key - '0');
    g.card.typed_answer = static_cast<std::int16_t>(g.card.typed_answer + 100 * g.card.hundreds_digit);
  }
}
