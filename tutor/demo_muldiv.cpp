// SPDX-License-Identifier: GPL-3.0-or-later
// The worked multiplication and division of the tutorial.
#include <cstdint>
#include <utility>

#include "game/game.h"
#include "platform/conio.h"
#include "platform/cp437.h"
#include "services/keys.h"
#include "state/record.h"
#include "tutor/demo_write.h"
#include "tutor/tutor.h"

using namespace con;
using tutor::write_at;

namespace {

// Writes value at (col, row) in the carry colour and goes back to the text colour.
void write_carry(GameRecord& g, int col, int row, int value) {
  textcolor(g.card.carry_color);
  write_at(col, row, value);
  pause_demo_step(g);
  textcolor(g.card.text_color);
}

// Long multiplication of two two-digit factors: two partial products and their sum.
void two_by_two(GameRecord& g, int first) {
  const int top_by_units = first * g.card.second_ones;
  write_at(8, 5, g.card.answer % 10);
  pause_demo_step(g);
  if (g.card.first_ones * g.card.second_ones >= 10) write_carry(g, 7, 1, (g.card.first_ones * g.card.second_ones) / 10);
  write_at(7, 5, (top_by_units / 10) % 10);
  pause_demo_step(g);
  // The hundreds step pauses whether or not it has a digit to write.
  if (top_by_units >= 100) write_at(6, 5, top_by_units / 100);
  pause_demo_step(g);

  // The first carry goes; the place-holder 0 opens the second partial product.
  gotoxy(7, 1);
  cprintf(" ");
  textcolor(g.card.carry_color);
  gotoxy(8, 6);
  cprintf("0");
  textcolor(g.card.text_color);
  pause_demo_step(g);

  write_at(7, 6, (g.card.second_tens * g.card.first_ones) % 10);
  pause_demo_step(g);
  int carry = 0;
  if (g.card.first_ones * g.card.second_tens >= 10) {
    carry = (g.card.first_ones * g.card.second_tens) / 10;
    write_carry(g, 7, 1, carry);
  }
  const int tens_product = g.card.second_tens * g.card.first_tens + carry;
  write_at(6, 6, tens_product % 10);
  pause_demo_step(g);
  // Likewise the thousands step of the second partial product.
  if (first * g.card.second_tens >= 100) write_at(5, 6, tens_product / 10);
  pause_demo_step(g);

  gotoxy(5, 7);
  cprintf("────"_cp);

  write_at(8, 8, g.card.answer % 10);
  pause_demo_step(g);
  write_at(7, 8, (g.card.answer / 10) % 10);
  pause_demo_step(g);
  write_at(6, 8, (g.card.answer / 100) % 10);
  pause_demo_step(g);
  if (g.card.answer >= 1000) {
    write_at(5, 8, g.card.answer / 1000);
    pause_demo_step(g);
  }
}

// A two-digit top factor times a one-digit bottom factor, on one row.
void two_by_one(GameRecord& g) {
  write_at(8, 5, g.card.answer % 10);
  pause_demo_step(g);
  if (g.card.answer < 10) pause_demo_step(g);
  if (g.card.first_ones * g.card.second_ones >= 10) write_carry(g, 7, 1, (g.card.first_ones * g.card.second_ones) / 10);
  // The tens digit stands even when it is 0, so a product of 0 reads "00".
  write_at(7, 5, (g.card.answer / 10) % 10);
  pause_demo_step(g);
  if (g.card.answer < 100) {
    pause_demo_step(g);
  } else {
    write_at(6, 5, g.card.answer / 100);
    pause_demo_step(g);
  }
}

// The one-digit quotient: its product, the rule and the remainder 0.
void one_digit_quotient(GameRecord& g, int quotient, int divisor, int dividend) {
  const int product = quotient * divisor;
  if (dividend >= 100) {
    write_at(9, 1, quotient);
    pause_demo_step(g);
    write_at(9, 4, product % 10);
    pause_demo_step(g);
    write_at(8, 4, (product / 10) % 10);
    pause_demo_step(g);
    write_at(7, 4, product / 100);
    pause_demo_step(g);
    gotoxy(7, 5);
    cprintf("───"_cp);
    write_at(9, 6, 0);
    pause_demo_step(g);
  } else if (dividend >= 10) {
    write_at(8, 1, quotient);
    pause_demo_step(g);
    write_at(8, 4, product % 10);
    pause_demo_step(g);
    write_at(7, 4, product / 10);
    pause_demo_step(g);
    gotoxy(7, 5);
    cprintf("──"_cp);
    write_at(8, 6, 0);
    pause_demo_step(g);
  } else {
    write_at(7, 1, quotient);
    pause_demo_step(g);
    write_at(7, 4, product);
    pause_demo_step(g);
    gotoxy(7, 5);
    cprintf("──"_cp);
    write_at(7, 6, 0);
    pause_demo_step(g);
  }
}

// A two-digit quotient under 100: every number has at most two digits.
void two_digit_quotient_small(GameRecord& g, int quotient, int divisor, int dividend) {
  write_at(7, 1, quotient / 10);
  pause_demo_step(g);
  const int tens_product = (quotient / 10) * divisor;
  write_at(7, 4, tens_product);
  pause_demo_step(g);
  gotoxy(7, 5);
  cprintf("──"_cp);
  write_at(7, 6, dividend / 10 - tens_product);
  pause_demo_step(g);
  write_at(8, 6, dividend % 10);
  pause_demo_step(g);
  write_at(8, 1, quotient % 10);
  pause_demo_step(g);
  const int ones_product = (quotient % 10) * divisor;
  write_at(8, 7, ones_product % 10);
  pause_demo_step(g);
  write_at(7, 7, ones_product / 10);
  pause_demo_step(g);
  gotoxy(7, 8);
  cprintf("──"_cp);
  write_at(8, 9, 0);
  pause_demo_step(g);
}

// The second quotient digit's product under the brought-down difference, then the remainder.
void work_second_product(GameRecord& g, int quotient, int divisor) {
  const int product = (quotient % 10) * divisor;
  write_at(9, 7, product % 10);
  pause_demo_step(g);
  if (product >= 10) {
    write_at(8, 7, (product / 10) % 10);
    pause_demo_step(g);
  }
  if (product >= 100) {
    write_at(7, 7, product / 100);
    pause_demo_step(g);
  }
  gotoxy(7, 8);
  cprintf("───"_cp);
  write_at(9, 9, 0);
  pause_demo_step(g);
}

// A two-digit quotient of a three-digit number.
void two_digit_quotient_hundreds(GameRecord& g, int quotient, int divisor, int dividend) {
  write_at(8, 1, quotient / 10);
  pause_demo_step(g);
  const int product = (quotient / 10) * divisor;
  write_at(8, 4, product % 10);
  pause_demo_step(g);
  if (product >= 10) {
    write_at(7, 4, product / 10);
    pause_demo_step(g);
  }
  gotoxy(7, 5);
  cprintf("───"_cp);
  const int remainder = dividend / 10 - product;
  write_at(8, 6, remainder % 10);
  pause_demo_step(g);
  if (remainder / 10 > 0) {
    write_at(7, 6, remainder / 10);
    pause_demo_step(g);
  }
  write_at(9, 6, dividend % 10);
  pause_demo_step(g);
  write_at(9, 1, quotient % 10);
  pause_demo_step(g);
  work_second_product(g, quotient, divisor);
}

// A two-digit quotient of a four-digit number.
void two_digit_quotient_thousands(GameRecord& g, int quotient, int divisor, int dividend) {
  write_at(8, 1, quotient / 10);
  pause_demo_step(g);
  const int product = (quotient / 10) * divisor;
  write_at(8, 4, product % 10);
  pause_demo_step(g);
  if (product >= 10) {
    write_at(7, 4, (product / 10) % 10);
    pause_demo_step(g);
  }
  if (product >= 100) {
    write_at(6, 4, product / 100);
    pause_demo_step(g);
  }
  gotoxy(6, 5);
  cprintf("────"_cp);
  const int remainder = dividend / 10 - product;
  write_at(8, 6, remainder % 10);
  pause_demo_step(g);
  if ((remainder / 10) % 10 > 0) {
    write_at(7, 6, (remainder / 10) % 10);
    pause_demo_step(g);
  }
  if ((remainder / 100) % 10 > 0) {
    write_at(6, 6, (remainder / 100) % 10);
    pause_demo_step(g);
  }
  // A last quotient digit of 0 ends the working with the 0 brought down.
  if (quotient % 10 == 0) {
    write_at(9, 6, 0);
    pause_demo_step(g);
    write_at(9, 1, 0);
    pause_demo_step(g);
    return;
  }
  write_at(9, 6, dividend % 10);
  pause_demo_step(g);
  write_at(9, 1, quotient % 10);
  pause_demo_step(g);
  work_second_product(g, quotient, divisor);
}

}  // namespace

// Works first x second on the card in the long-multiplication layout.
void demonstrate_multiplication(GameRecord& g, int first, int second) {
  show_cursor(g);
  // With a lock below 10 the two-digit factor goes on top.
  if (g.settings.lock_on == 1 && first < 10 && second >= 10) std::swap(first, second);
  split_card_numbers(g, first, second);
  g.card.answer = static_cast<std::int16_t>(first * second);

  textcolor(g.card.text_color);
  gotoxy(7, 2);
  cprintf("%2d", first);
  gotoxy(6, 3);
  cprintf("x%2d", second);
  gotoxy(6, 4);
  cprintf("───"_cp);
  pause_demo_step(g);
  pause_demo_step(g);

  if (g.card.answer == 0) {
    write_at(8, 5, 0);
    pause_demo_step(g);
    pause_demo_step(g);
  }

  if (g.settings.range == 10) {
    if (g.card.answer >= 10) write_at(7, 5, g.card.answer / 10);
    write_at(8, 5, g.card.answer % 10);
    pause_demo_step(g);
    pause_demo_step(g);
  } else if (first < 10) {
    // Reached only through a lock below 10 with a one-digit second number.
    if (g.card.answer != 0) {
      write_at(8, 5, g.card.answer % 10);
      pause_demo_step(g);
      if (g.card.answer < 10) {
        pause_demo_step(g);
      } else {
        write_at(7, 5, g.card.answer / 10);
        pause_demo_step(g);
        pause_demo_step(g);
      }
    }
  } else if (second < 10) {
    two_by_one(g);
  } else {
    two_by_two(g, first);
  }

  pause_demo_step(g);
  hide_cursor(g);
}

// Divides the product of the two numbers by one of them, in the long-division layout.
void demonstrate_division(GameRecord& g, int first, int second) {
  show_cursor(g);
  g.card.answer = static_cast<std::int16_t>(first * second);
  // Below 50 the first number divides, and the second is the quotient.
  const int divisor_pick = rnd() % 100;
  int divisor = divisor_pick < 50 ? first : second;
  int quotient = divisor_pick < 50 ? second : first;
  // A card never divides by zero. When the pick makes 0 the divisor the
  // product is 0 as well: the other factor becomes the divisor (0 / 7 = 0),
  // and when both factors are 0 the divisor is 1 (0 / 1 = 0).
  if (divisor == 0) {
    divisor = quotient != 0 ? quotient : 1;
    quotient = 0;
  }
  const int divisor_column = g.card.answer >= 1000 ? 2 : 3;

  textcolor(g.card.text_color);
  gotoxy(divisor_column, 3);
  cprintf("%3d│%d"_cp, divisor, g.card.answer);
  gotoxy(divisor_column + 3, 2);
  cprintf(g.card.answer >= 1000 ? "┌────"_cp : "┌───"_cp);
  pause_demo_step(g);
  pause_demo_step(g);

  const int dividend = g.card.answer;
  if (dividend == 0) {
    write_at(7, 1, 0);
    pause_demo_step(g);
  } else if (quotient <= 9) {
    one_digit_quotient(g, quotient, divisor, dividend);
  } else if (dividend < 100) {
    two_digit_quotient_small(g, quotient, divisor, dividend);
  } else if (dividend < 1000) {
    two_digit_quotient_hundreds(g, quotient, divisor, dividend);
  } else {
    two_digit_quotient_thousands(g, quotient, divisor, dividend);
  }

  pause_demo_step(g);
  hide_cursor(g);
}
