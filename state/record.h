// SPDX-License-Identifier: GPL-3.0-or-later
// The game record: the whole state of one run of the program, made by
// run_program and passed down by reference to every routine that reads or
// changes it, first among its parameters. A new run gets a new record.
//
// Its parts: the settings chosen before a game, the modes that tell which
// screen is using the shared menus and entry, the score of the current game,
// the card on the table, the hall-of-fame table in memory, the pauses'
// interval timer and the screen as the program found it.
#pragma once

#include <cstdint>

#include "platform/conio.h"
#include "state/chosen.h"
#include "state/fame_table.h"
#include "state/operation.h"

// A rectangle of screen cells, 1-based, corners included.
struct CellRect {
  std::int16_t left = 0, top = 0, right = 0, bottom = 0;
};

// Settings chosen before a game (and the tutorial's speed).
struct Settings {
  Operation operation = Operation::none;  // add, subtract, and in the tutorial multiply, divide
  std::int16_t range = 0;                 // 10 = 0-9, 20 = 0-19, 100 = 10-99
  std::int16_t problem_count = 0;
  std::int16_t bonus_color = 0;  // 1-7
  char tablecloth = 0;           // 0-5
  std::int16_t lock_on = 0;      // 1 while the lock holds the first number
  std::int16_t lock_value = 0;
  std::int16_t weak_ones = 0;            // 1 while the game deals the Weak Ones deck from the practice log
  char speaker_on = 1;                   // 1 = sounds on
  std::int16_t tutorial_step_100us = 0;  // the tutorial's step pause, in units of 100 us
};

// Which screen is using the menus and the answer entry they share.
struct Modes {
  char showing_instructions = 0;  // 1 while the instruction pages try out menus
  char cursor_on = 0;             // 1 after show_cursor, 0 after hide_cursor
};

// The score of the current game.
struct GameScore {
  std::int16_t problems_left = 0;
  std::int16_t points = 0;
  std::int16_t right_answers = 0;
  std::int16_t wrong_answers = 0;
  std::int16_t bonus_points = 0;  // what the next bonus card wins or loses
  std::int16_t bonus_total = 0;
};

// The problem card on the table.
struct Card {
  std::int16_t first = 0, second = 0;  // the two numbers, as dealt
  std::int16_t answer = 0;             // the right answer
  Chosen chosen = Chosen::ordinary;    // how the deal chose the two numbers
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

// The event-wait service of the microsecond pauses: one interval at a time,
// whose end sets bit 7 of a flag byte.
struct IntervalTimer {
  bool running = false;
  std::int64_t deadline_us = 0;
  std::uint8_t* flag = nullptr;
  std::uint8_t done = 0;  // the pauses' own flag byte
};

struct GameRecord {
  Settings settings;
  Modes modes;
  GameScore score;
  Card card;
  FameTable fame;
  IntervalTimer timer;
  con::text_info startup_text{};  // the screen's text information as the program found it
};
