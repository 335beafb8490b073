// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the practice log: every line that holds a whole, consistent card
// becomes a Card; every other line is counted by what is wrong with it and
// its line number kept.
//
// Pure: no file calls, so the page build can read the log text it keeps.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "practice/log_columns.h"
#include "practice/mistake.h"

namespace practice {

// The longest line read; the game's lines are under 200 bytes, a spreadsheet's
// extra columns may add some. A longer line is skipped unread.
inline constexpr std::size_t kMaxLineBytes = 4096;

// One card as the log holds it (kept small: a long log holds a million).
struct Card {
  std::int32_t game = 0;    // index into PracticeLog::games
  std::int32_t tenths = 0;  // seconds, in tenths
  std::uint32_t backspaces = 0;
  std::uint32_t carries = 0;  // index into PracticeLog::carries_texts
  std::int16_t card = 0;
  std::int16_t answer = 0, typed = 0;
  std::int8_t upper = 0, lower = 0;
  std::int8_t lock = -1;  // -1: no lock
  Operation op = Operation::add;
  std::uint8_t size = 10;  // 10 (0-9), 20 (0-19) or 100 (10-99)
  bool right = false, bonus = false;
  Mistake mistake = Mistake::none;
  Chosen chosen = Chosen::ordinary;  // how a Weak Ones game chose it (the last column)
};

// What is wrong with a line that was not read, in the order the page lists them.
// `unsure_date`: a date that a spreadsheet wrote with slashes (01/02/2027),
// where the day and the month could stand either way round.
enum class LineProblem : unsigned char {
  cut_short,
  unknown_form,
  does_not_add_up,
  too_long,
  unknown_header,
  unsure_date
};
inline constexpr std::size_t kLineProblemCount = 6;

// The lines of one kind of problem: how many, and the first line numbers.
struct ProblemLines {
  int count = 0;
  std::vector<std::size_t> first_lines;  // at most kKeptLineNumbers, counted from 1
  std::string file;  // the log the line numbers are of, when several were joined ("" for the one log)
};
inline constexpr std::size_t kKeptLineNumbers = 12;

struct PracticeLog {
  std::vector<std::string> games;              // the `started` value of each game, in order of first appearance
  std::vector<Card> cards;                     // in the order of the file
  std::vector<std::string> carries_texts{""};  // the distinct carries fields
  int unreadable = 0;                          // lines that could not be read
  int repeated = 0;  // lines of a card that stood in the log before (or in another log joined), counted once
  std::array<ProblemLines, kLineProblemCount> problems{};
  // The carries digits of a card.
  const std::string& carries_of(const Card& c) const { return carries_texts[c.carries]; }
};

// Reads a log line by line into a PracticeLog (a file streamed in pieces, or a
// text held whole). Any bytes are safe: nothing is assumed of them.
class LogReader {
 public:
  explicit LogReader(PracticeLog* log) : log_(log) {}
  // The next line, without its line end.
  void read_line(std::string_view line);
  // The next line was longer than kMaxLineBytes and was skipped.
  void skip_long_line();

 private:
  void note(LineProblem problem);
  bool read_header(const std::vector<std::string_view>& fields);
  bool split(std::string_view line);
  // Takes the fields split from a line as a card, the columns where `where`
  // says (and how it was chosen from `chosen_at`, when the line has it);
  // false with the problem when they are no card.
  bool take_card(const std::array<std::size_t, kColumns.size()>& where, std::size_t chosen_at, std::size_t width,
                 std::array<std::string_view, kColumns.size()>* ordered, Card* card, LineProblem* problem);

  PracticeLog* log_;
  std::size_t line_number_ = 0;
  char separator_ = 0;  // found on the first line that is not blank
  std::array<std::size_t, kColumns.size()> where_{};
  std::size_t chosen_at_ = SIZE_MAX;  // the field of the `chosen` column (SIZE_MAX: none)
  std::size_t width_ = 0;             // fields in a line: 0 until a header or the game's order is set
  std::vector<std::string_view> fields_;
  std::string unquoted_;
  std::string started_;                                // a `started` date a spreadsheet rewrote, in the game's own form
  std::unordered_map<std::uint64_t, int> game_index_;  // by the key of the `started` text
  std::unordered_map<std::string, std::uint32_t> carries_index_;
  std::string last_game_, last_carries_;
  std::uint32_t last_carries_index_ = 0;
  int last_game_index_ = -1;
};

// Splits one line into its fields at `separator`, RFC 4180 quoting; false when
// the quoting is broken. Quoted fields are unquoted into `scratch`.
bool split_csv_line(std::string_view line, char separator, std::vector<std::string_view>* fields, std::string* scratch);
// Reads a whole log held in memory.
PracticeLog read_practice_log(std::string_view text);

}  // namespace practice
