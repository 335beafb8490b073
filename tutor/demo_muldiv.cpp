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

// A working value as the record holds it.
std::int16_t i16(int v) { return static_cast<std::int16_t>(v); }

// Writes value at (col, row) in the carry colour and goes back to the text colour.
void write_carry(int col, int row, int value) {
  textcolor(g.card.carry_color);
  write_at(col, row, value);
  pause_demo_step();
  textcolor(g.card.text_color);
}

// Long multiplication of two two-digit factors: two partial products and their sum.
void two_by_two(int first) {
  const int top_by_units = first * g.card.second_ones;
  write_at(8, 5, g.card.answer % 10);
  pause_demo_step();
  if (g.card.first_ones * g.card.second_ones >= 10) write_carry(7, 1, (g.card.first_ones * g.card.second_ones) / 10);
  write_at(7, 5, (top_by_units / 10) % 10);
  pause_demo_step();
  // The hundreds step pauses whether or not it has a digit to write.
  if (top_by_units >= 100) write_at(6, 5, top_by_units / 100);
  pause_demo_step();

  // The first carry goes; the place-holder 0 opens the second partial product.
  gotoxy(7, 1);
  cprintf(" ");
  textcolor(g.card.carry_color);
  gotoxy(8, 6);
  cprintf("0");
  textcolor(g.card.text_color);
  pause_demo_step();

  write_at(7, 6, (g.card.second_tens * g.card.first_ones) % 10);
  pause_demo_step();
  g.carry = 0;
  if (g.card.first_ones * g.card.second_tens >= 10) {
    g.carry = i16((g.card.first_ones * g.card.second_tens) / 10);
    write_carry(7, 1, g.carry);
  }
  g.partial_product = i16(g.card.second_tens * g.card.first_tens + g.carry);
  write_at(6, 6, g.partial_product % 10);
  pause_demo_step();
  // Likewise the thousands step of the second partial product.
  if (first * g.card.second_tens >= 100) write_at(5, 6, g.partial_product / 10);
  pause_demo_step();

  gotoxy(5, 7);
  cprintf("────"_cp);

  write_at(8, 8, g.card.answer % 10);
  pause_demo_step();
  write_at(7, 8, (g.card.answer / 10) % 10);
  pause_demo_step();
  write_at(6, 8, (g.card.answer / 100) % 10);
  pause_demo_step();
  if (g.card.answer >= 1000) {
    write_at(5, 8, g.card.answer / 1000);
    pause_demo_step();
  }
}

// A two-digit top factor times a one-digit bottom factor, on one row.
void two_by_one() {
  write_at(8, 5, g.card.answer % 10);
  pause_demo_step();
  if (g.card.answer < 10) pause_demo_step();
  if (g.card.first_ones * g.card.second_ones >= 10) write_carry(7, 1, (g.card.first_ones * g.card.second_ones) / 10);
  // The tens digit stands even when it is 0, so a product of 0 reads "00".
  write_at(7, 5, (g.card.answer / 10) % 10);
  pause_demo_step();
  if (g.card.answer < 100) {
    pause_demo_step();
  } else {
    write_at(6, 5, g.card.answer / 100);
    pause_demo_step();
  }
}

// The one-digit quotient: its product, the rule and the remainder 0.
void one_digit_quotient(int q, int d, int t) {
  g.partial_product = i16(q * d);
  const int h = g.partial_product;
  if (t >= 100) {
    write_at(9, 1, q);
    pause_demo_step();
    write_at(9, 4, h % 10);
    pause_demo_step();
    write_at(8, 4, (h / 10) % 10);
    pause_demo_step();
    write_at(7, 4, h / 100);
    pause_demo_step();
    gotoxy(7, 5);
    cprintf("───"_cp);
    write_at(9, 6, 0);
    pause_demo_step();
  } else if (t >= 10) {
    write_at(8, 1, q);
    pause_demo_step();
    write_at(8, 4, h % 10);
    pause_demo_step();
    write_at(7, 4, h / 10);
    pause_demo_step();
    gotoxy(7, 5);
    cprintf("──"_cp);
    write_at(8, 6, 0);
    pause_demo_step();
  } else {
    write_at(7, 1, q);
    pause_demo_step();
    write_at(7, 4, h);
    pause_demo_step();
    gotoxy(7, 5);
    cprintf("──"_cp);
    write_at(7, 6, 0);
    pause_demo_step();
  }
}

// A two-digit quotient under 100: every number has at most two digits.
void two_digit_quotient_small(int q, int d, int t) {
  write_at(7, 1, q / 10);
  pause_demo_step();
  g.partial_product = i16((q / 10) * d);
  write_at(7, 4, g.partial_product);
  pause_demo_step();
  gotoxy(7, 5);
  cprintf("──"_cp);
  write_at(7, 6, t / 10 - g.partial_product);
  pause_demo_step();
  write_at(8, 6, t % 10);
  pause_demo_step();
  write_at(8, 1, q % 10);
  pause_demo_step();
  g.partial_product = i16((q % 10) * d);
  write_at(8, 7, g.partial_product % 10);
  pause_demo_step();
  write_at(7, 7, g.partial_product / 10);
  pause_demo_step();
  gotoxy(7, 8);
  cprintf("──"_cp);
  write_at(8, 9, 0);
  pause_demo_step();
}

// The second quotient digit's product under the brought-down difference, then the remainder.
void second_product(int q, int d) {
  g.partial_product = i16((q % 10) * d);
  const int h = g.partial_product;
  write_at(9, 7, h % 10);
  pause_demo_step();
  if (h >= 10) {
    write_at(8, 7, (h / 10) % 10);
    pause_demo_step();
  }
  if (h >= 100) {
    write_at(7, 7, h / 100);
    pause_demo_step();
  }
  gotoxy(7, 8);
  cprintf("───"_cp);
  write_at(9, 9, 0);
  pause_demo_step();
}

// A two-digit quotient of a three-digit number.
void two_digit_quotient_hundreds(int q, int d, int t) {
  write_at(8, 1, q / 10);
  pause_demo_step();
  g.partial_product = i16((q / 10) * d);
  const int h = g.partial_product;
  write_at(8, 4, h % 10);
  pause_demo_step();
  if (h >= 10) {
    write_at(7, 4, h / 10);
    pause_demo_step();
  }
  gotoxy(7, 5);
  cprintf("───"_cp);
  const int r = t / 10 - h;
  write_at(8, 6, r % 10);
  pause_demo_step();
  if (r / 10 > 0) {
    write_at(7, 6, r / 10);
    pause_demo_step();
  }
  write_at(9, 6, t % 10);
  pause_demo_step();
  write_at(9, 1, q % 10);
  pause_demo_step();
  second_product(q, d);
}

// A two-digit quotient of a four-digit number.
void two_digit_quotient_thousands(int q, int d, int t) {
  write_at(8, 1, q / 10);
  pause_demo_step();
  g.partial_product = i16((q / 10) * d);
  const int h = g.partial_product;
  write_at(8, 4, h % 10);
  pause_demo_step();
  if (h >= 10) {
    write_at(7, 4, (h / 10) % 10);
    pause_demo_step();
  }
  if (h >= 100) {
    write_at(6, 4, h / 100);
    pause_demo_step();
  }
  gotoxy(6, 5);
  cprintf("────"_cp);
  const int r = t / 10 - h;
  write_at(8, 6, r % 10);
  pause_demo_step();
  if ((r / 10) % 10 > 0) {
    write_at(7, 6, (r / 10) % 10);
    pause_demo_step();
  }
  if ((r / 100) % 10 > 0) {
    write_at(6, 6, (r / 100) % 10);
    pause_demo_step();
  }
  // A last quotient digit of 0 ends the working with the 0 brought down.
  if (q % 10 == 0) {
    write_at(9, 6, 0);
    pause_demo_step();
    write_at(9, 1, 0);
    pause_demo_step();
    return;
  }
  write_at(9, 6, t % 10);
  pause_demo_step();
  write_at(9, 1, q % 10);
  pause_demo_step();
  second_product(q, d);
}

}  // namespace

// Works first x second on the card in the long-multiplication layout.
void demonstrate_multiplication(int first, int second) {
  show_cursor();
  // With a lock below 10 the two-digit factor goes on top.
  if (g.lock_on == 1 && first < 10 && second >= 10) std::swap(first, second);
  split_card_numbers(first, second);
  g.card.answer = i16(first * second);

  textcolor(g.card.text_color);
  gotoxy(7, 2);
  cprintf("%2d", first);
  gotoxy(6, 3);
  cprintf("x%2d", second);
  gotoxy(6, 4);
  cprintf("───"_cp);
  pause_demo_step();
  pause_demo_step();

  if (g.card.answer == 0) {
    write_at(8, 5, 0);
    pause_demo_step();
    pause_demo_step();
  }

  if (g.range == 10) {
    if (g.card.answer >= 10) write_at(7, 5, g.card.answer / 10);
    write_at(8, 5, g.card.answer % 10);
    pause_demo_step();
    pause_demo_step();
  } else if (first < 10) {
    // Reached only through a lock below 10 with a one-digit second number.
    if (g.card.answer != 0) {
      write_at(8, 5, g.card.answer % 10);
      pause_demo_step();
      if (g.card.answer < 10) {
        pause_demo_step();
      } else {
        write_at(7, 5, g.card.answer / 10);
        pause_demo_step();
        pause_demo_step();
      }
    }
  } else if (second < 10) {
    two_by_one();
  } else {
    two_by_two(first);
  }

  pause_demo_step();
  hide_cursor();
}

// Divides the product of the two numbers by one of them, in the long-division layout.
void demonstrate_division(int first, int second) {
  show_cursor();
  g.card.answer = i16(first * second);
  g.divisor_pick = i16(rnd() % 100);
  if (g.divisor_pick < 50) {
    g.divisor = i16(first);
    g.dividend = i16(second);
  } else {
    g.divisor = i16(second);
    g.dividend = i16(first);
  }
  // A card never divides by zero. When the pick makes 0 the divisor the
  // product is 0 as well: the other factor becomes the divisor (0 / 7 = 0),
  // and when both factors are 0 the divisor is 1 (0 / 1 = 0).
  if (g.divisor == 0) {
    g.divisor = g.dividend != 0 ? g.dividend : i16(1);
    g.dividend = 0;
  }
  g.division_column = i16(g.card.answer >= 1000 ? 2 : 3);

  textcolor(g.card.text_color);
  gotoxy(g.division_column, 3);
  cprintf("%3d│%d"_cp, g.divisor, g.card.answer);
  gotoxy(g.division_column + 3, 2);
  cprintf(g.card.answer >= 1000 ? "┌────"_cp : "┌───"_cp);
  pause_demo_step();
  pause_demo_step();

  const int q = g.dividend;
  const int d = g.divisor;
  const int t = g.card.answer;
  if (t == 0) {
    write_at(7, 1, 0);
    pause_demo_step();
  } else if (q <= 9) {
    one_digit_quotient(q, d, t);
  } else if (t < 100) {
    two_digit_quotient_small(q, d, t);
  } else if (t < 1000) {
    two_digit_quotient_hundreds(q, d, t);
  } else {
    two_digit_quotient_thousands(q, d, t);
  }

  pause_demo_step();
  hide_cursor();
}
