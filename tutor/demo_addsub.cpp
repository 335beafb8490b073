// SPDX-License-Identifier: GPL-3.0-or-later
// The step pause of the demonstrations and the worked addition and subtraction.
#include <cstdint>
#include <utility>

#include "game/game.h"
#include "platform/conio.h"
#include "platform/cp437.h"
#include "services/keys.h"
#include "services/pause.h"
#include "state/record.h"
#include "tutor/demo_write.h"
#include "tutor/tutor.h"

using namespace con;

// One step pause of the demonstrations, answering keys (Esc opens the prompt).
void pause_demo_step(GameRecord& g) {
  // tutorial_step_100us counts units of 100 us; the product is formed in 32 bits.
  const std::int32_t us = static_cast<std::int32_t>(g.settings.tutorial_step_100us) * 100;
  pause_answering_keys(g, std::chrono::microseconds(us));
}

namespace tutor {

// Writes value at (col, row) and leaves the cursor on its last digit.
void write_at(int col, int row, int value) {
  gotoxy(col, row);
  cprintf("%d\b", value);
}

}  // namespace tutor

// Writes the two numbers, the sign and the rule of an addition or subtraction card.
static void frame(GameRecord& g, int first, int second, Operation op) { write_problem(g, first, op, second); }

// Works first + second on the card: units, carry, tens, hundreds.
void demonstrate_addition(GameRecord& g, int first, int second) {
  using tutor::write_at;
  show_cursor(g);
  split_card_numbers(g, first, second);
  g.card.answer = static_cast<std::int16_t>(answer_of(Operation::add, first, second));

  frame(g, first, second, Operation::add);
  pause_demo_step(g);
  pause_demo_step(g);

  // In the range 0-9 the whole sum appears at once.
  if (g.settings.range == 10) {
    if (g.card.answer >= 10) {
      write_at(6, 5, g.card.answer / 10);
      write_at(7, 5, g.card.answer % 10);
    } else {
      write_at(7, 5, g.card.answer);
    }
    pause_demo_step(g);
  }

  write_at(7, 5, g.card.answer % 10);
  pause_demo_step(g);

  // The carry into the tens column, shown only above a two-digit top number.
  if (ones_regroup(Operation::add, first, second) && first >= 10) {
    textcolor(g.card.carry_color);
    write_at(6, 1, (g.card.first_ones + g.card.second_ones) / 10);
    pause_demo_step(g);
    textcolor(g.card.text_color);
  }

  if (g.card.answer >= 10 && g.settings.range != 10) {
    write_at(6, 5, (g.card.answer / 10) % 10);
    pause_demo_step(g);
  }

  if (g.card.answer >= 100) {
    write_at(5, 5, g.card.answer / 100);
    pause_demo_step(g);
  }

  pause_demo_step(g);
  hide_cursor(g);
}

// Works the larger minus the smaller number on the card, with its borrow.
void demonstrate_subtraction(GameRecord& g, int first, int second) {
  using tutor::write_at;
  show_cursor(g);
  // With a lock the bottom number is drawn anew so that it never exceeds the top one.
  if (g.settings.lock_on == 1) second = rnd() % (first + 1);
  if (first < second) std::swap(first, second);
  split_card_numbers(g, first, second);
  g.card.answer = static_cast<std::int16_t>(answer_of(Operation::subtract, first, second));

  frame(g, first, second, Operation::subtract);
  pause_demo_step(g);
  pause_demo_step(g);

  // The borrow: one ten taken from the tens digit and added to the units.
  if (second >= 10 && ones_regroup(Operation::subtract, first, second)) {
    textcolor(g.card.carry_color);
    write_at(5, 1, g.card.first_tens - 1);
    pause_demo_step(g);
    write_at(8, 1, g.card.first_ones + 10);
    pause_demo_step(g);
    textcolor(g.card.text_color);
  }

  write_at(7, 5, g.card.answer % 10);
  pause_demo_step(g);

  if (g.card.answer >= 10) {
    write_at(6, 5, g.card.answer / 10);
    pause_demo_step(g);
    pause_demo_step(g);
  }

  pause_demo_step(g);
  hide_cursor(g);
}
