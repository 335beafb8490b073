// The game record: the one set of program-wide settings, mode switches,
// counters and values of the current card that every screen reads and writes.
#pragma once

#include <cstdint>

struct GameRecord {
  // Settings chosen before a game.
  char type = 0;               // '+', '-', and in the tutorial 'x', '/'
  std::int16_t size = 0;       // 10 = 0-9, 20 = 0-19, 100 = 10-99
  std::int16_t max_problems = 0;
  std::int16_t bonus_color = 0;  // 1-7
  char fabric = 0;               // tablecloth 0-5
  std::int16_t lock_flag = 0;
  std::int16_t lock_value = 0;
  char pcspkr = 1;  // 1 = sounds on

  // Mode switches.
  std::int16_t demo = 0;         // 1 while the tutorial deals its examples
  std::int16_t study_pause = 0;  // tutorial step, in units of 100 us
  std::int16_t review_flag = 0;  // 1 while the score review runs
  char inst_flag = 0;            // 1 while the instruction pages try out menus
  std::int16_t first_sb = 0;     // colour of the plain cloth and the review background

  // Counters of the current game.
  std::int16_t problems = 0;
  std::int16_t score = 0;
  std::int16_t right = 0;
  std::int16_t wrong = 0;
  std::int16_t bonus_value = 0;
  std::int16_t bonus_total = 0;

  // Values of the current problem.
  std::int16_t first = 0, second = 0;
  std::int16_t total = 0;
  std::int16_t ans_num = 0;
  std::int16_t this_color = 0, last_color = 0;
  std::int16_t tc = 0, tcC = 0;
  std::int16_t rdf = 0, ldf = 0, rds = 0, lds = 0;
  char ones = 0, tens = 0, hundreds = 0;
  std::int16_t digit1 = 0, digit10 = 0, digit100 = 0;
  std::int16_t width = 11;
  std::int16_t height = 8;
  std::int16_t l1 = 0, t1 = 0, r1 = 0, b1 = 0;
  std::int16_t l2 = 0, t2 = 0, r2 = 0, b2 = 0;
  std::int16_t l3 = 0, t3 = 0, r3 = 0, b3 = 0;
  std::int16_t l4 = 0, t4 = 0;
  char tried_str[5] = {};
  char right_str[5] = {};
  char score_str[10] = {};

  // Working values of the multiplication and division demonstrations.
  std::int16_t carry = 0;
  std::int16_t hold_it = 0;
  std::int16_t digit = 0;
  std::int16_t divisor = 0;
  std::int16_t dividend = 0;
  std::int16_t reverse = 0;
  std::int16_t x = 0;
};

// The game record of the run.
extern GameRecord g;

// Puts every field back to its start value.
void reset_game_record();
