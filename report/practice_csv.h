// Reading the practice log: every line that holds a whole, consistent card
// becomes a Card; every other line is counted and skipped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "records/practice_columns.h"

namespace report {

// One card as the log holds it.
struct Card {
  int game = 0;  // index into PracticeLog::games
  int card = 0;
  char op = '+';
  int size = 10;  // 10 (0-9), 20 (0-19) or 100 (10-99)
  int lock = -1;  // -1: no lock
  int upper = 0, lower = 0, answer = 0, typed = 0;
  bool right = false, bonus = false;
  int tenths = 0;  // seconds, in tenths
  int backspaces = 0;
  std::string carries;
  practice::Mistake mistake = practice::Mistake::none;
};

struct PracticeLog {
  std::vector<std::string> games;  // the `started` value of each game, in order of first appearance
  std::vector<Card> cards;         // in the order of the file
  int unreadable = 0;              // lines that could not be read
};

// Splits one line into its fields, RFC 4180 quoting; false when the quoting is broken.
bool split_csv_line(std::string_view line, std::vector<std::string>* fields);
// Reads a whole log. Any bytes are safe: nothing is assumed of them.
PracticeLog read_practice_log(std::string_view text);

}  // namespace report
