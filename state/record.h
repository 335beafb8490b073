// The game record: the one set of program-wide settings, mode switches,
// counters and values of the current card that every screen reads and writes.
#pragma once

#include <cstdint>

// A rectangle of screen cells, 1-based, corners included.
struct CellRect {
  std::int16_t left = 0, top = 0, right = 0, bottom = 0;
};

// The problem card on the table.
struct Card {
  std::int16_t first = 0, second = 0;  // the two numbers, as dealt
  std::int16_t answer = 0;             // the right answer
  std::int16_t typed_answer = 0;       // the answer the player typed
  std::int16_t color = 0, previous_color = 0;
  std::int16_t text_color = 0, carry_color = 0;  // digits; carries, borrows and place-holders
  // Ones and tens digits of the two numbers as written on the card.
  std::int16_t first_ones = 0, first_tens = 0, second_ones = 0, second_tens = 0;
  // The digit keys typed for the answer's places, and their values.
  char ones_key = 0, tens_key = 0, hundreds_key = 0;
  std::int16_t ones_digit = 0, tens_digit = 0, hundreds_digit = 0;
  std::int16_t width = 11;
  std::int16_t height = 8;
  // Where the card lies: its rectangle is left..right, top..bottom.
  std::int16_t left = 0, top = 0, right = 0, bottom = 0;
  // The three places a right answer's card flies to, one after another
  // (only left and top of the last one are used).
  CellRect flight[3];
};

struct GameRecord {
  // Settings chosen before a game.
  char operation = 0;      // '+', '-', and in the tutorial 'x', '/'
  std::int16_t range = 0;  // 10 = 0-9, 20 = 0-19, 100 = 10-99
  std::int16_t problem_count = 0;
  std::int16_t bonus_color = 0;  // 1-7
  char tablecloth = 0;           // 0-5
  std::int16_t lock_on = 0;      // 1 while the lock holds the first number
  std::int16_t lock_value = 0;
  char speaker_on = 1;  // 1 = sounds on

  // Mode switches.
  std::int16_t demonstrating = 0;        // 1 while the tutorial deals its examples
  std::int16_t tutorial_step_100us = 0;  // the tutorial's step pause, in units of 100 us
  std::int16_t reviewing_scores = 0;     // 1 while the score review runs
  char showing_instructions = 0;         // 1 while the instruction pages try out menus
  std::int16_t backdrop_color = 0;       // colour of the plain cloth and the review background

  // Counters of the current game.
  std::int16_t problems_left = 0;
  std::int16_t score = 0;
  std::int16_t right_answers = 0;
  std::int16_t wrong_answers = 0;
  std::int16_t bonus_points = 0;  // what the next bonus card wins or loses
  std::int16_t bonus_total = 0;
  // The scoreboard's numbers as text.
  char left_to_go_text[5] = {};
  char right_answers_text[5] = {};
  char score_text[10] = {};

  // The current problem.
  Card card;

  // Working values of the multiplication and division demonstrations.
  std::int16_t carry = 0;
  std::int16_t partial_product = 0;
  std::int16_t digit = 0;
  std::int16_t divisor = 0;
  std::int16_t dividend = 0;
  std::int16_t divisor_pick = 0;     // below 50 the first number divides
  std::int16_t division_column = 0;  // column of the division's divisor
};

// The game record of the run.
extern GameRecord g;

// Puts every field back to its start value.
void reset_game_record();
