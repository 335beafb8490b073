// SPDX-License-Identifier: GPL-3.0-or-later
// The practice log: one CSV line for every card judged in a real game,
// appended to practice.csv beside the other records as the card is judged.
#pragma once

#include <cstdint>
#include <string>

#include "practice/log_columns.h"
#include "practice/mistake.h"
#include "state/record.h"

// What the answer entry saw while the current card was typed.
struct CardFigures {
  bool typing = false;        // the entry of a game's card has begun and not yet been judged
  std::int64_t ready_us = 0;  // the card ready for its first digit
  std::int64_t last_digit_us = 0;
  std::int64_t prompt_us_at_ready = 0;  // the escape prompt's total time then, and at the last digit
  std::int64_t prompt_us_at_last_digit = 0;
  int backspaces = 0;
  std::string carries;  // digits typed into carry and borrow cells, in typing order
};

// One judged card as it goes into the log.
struct PracticeLine {
  std::string started;  // the game's start, ISO 8601 local time with offset
  int card = 0;         // 1 for the first card of the game
  Operation operation = Operation::add;
  int size = 10;  // 10, 20 or 100, as in the game record
  bool locked = false;
  int lock_value = 0;
  int upper = 0, lower = 0, answer = 0, typed = 0;
  bool bonus = false;
  std::int64_t typing_us = 0;
  int backspaces = 0;
  std::string carries;
  Chosen chosen = Chosen::ordinary;  // a Weak Ones game's card gets the column `chosen`
};

// The line for a card, without its line end.
std::string format_practice_line(const PracticeLine& line);
// A wall-clock time as ISO 8601 local time with the offset, e.g. 2027-01-15T13:30:00+05:30.
std::string local_iso8601(std::int64_t seconds);
// Appends one line (the header first when the file is empty, naming the
// column `chosen` too when `chosen_column`) in one write; returns false,
// having changed nothing, when the log cannot be written.
bool append_practice_line(const char* path, const std::string& line, bool chosen_column = false);

// Hooks of the game: the game loop's start of a game, the answer entry's card
// ready and keys, the judging of the card.
void practice_game_started();
void practice_entry_started();
void practice_key_typed(char key, bool helper_cell);
void practice_card_judged(GameRecord& g);

// The figures of the card being typed (for tests).
const CardFigures& practice_card_figures();
// Forgets the game and the card in progress.
void reset_practice_log_state();
