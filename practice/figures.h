// SPDX-License-Identifier: GPL-3.0-or-later
// The figures of the report, worked out from the cards of a practice log:
// tallies, the fact grids, times, days and the progress lines, the mistake
// kinds, the last wrong cards, and what to practise next (practice/advice.h).
//
// Pure: no file calls.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "practice/advice.h"
#include "practice/deck.h"
#include "practice/log_reader.h"
#include "state/operation.h"

namespace practice {

// A card open longer than this counts as idle: left out of the time figures.
inline constexpr int kIdleTenths = 5 * 60 * 10;

// Cards asked and answered right.
struct Tally {
  int cards = 0, right = 0;
  void add(bool is_right) {
    ++cards;
    right += is_right ? 1 : 0;
  }
};

// One operation and range.
struct KindFigures {
  Tally tally;
  double median_seconds = 0;
  int fluent = 0;  // cards right and quick (practice/advice.h: is_fluent)
};

// One day (or week, or month) played, overall or for one operation and range.
struct DayFigures {
  std::string day;  // YYYY-MM-DD: the local date the games started (the first day of a week or month)
  Tally tally;
  double median_seconds = 0;
  int period = 0;  // days, weeks or months from the first
};

// How the progress chart groups the days.
enum class Period { day, week, month };

// The carry or borrow of 10-99 cards of one operation: the cards that needed
// it and those whose tens were typed with it made; the cards labelled with
// the step forgotten ("carry forgotten", "borrow forgotten") and, for a
// borrow, "smaller from larger", counted as the kinds of mistakes count them.
struct StepFigures {
  int needed = 0, made = 0, forgotten = 0, smaller_from_larger = 0;
};

struct Figures {
  int games = 0;
  Tally tally;
  long long total_tenths = 0;  // seconds spent answering, in tenths, idle cards left out
  int idle_cards = 0;
  std::string first_day, last_day;
  bool spans_years = false;
  std::map<std::pair<Operation, int>, KindFigures> kinds;  // by (operation, size)
  // Facts of 0-9 and 0-19 by (operation, size, upper, lower); for 10-99
  // (size 100) by the ones digits, judged by the ones digit typed.
  std::map<std::tuple<Operation, int, int, int>, Tally> facts;
  // 10-99 by the tens digits, judged by the tens place typed (a forgotten
  // carry or borrow is the step's, not the tens fact's).
  std::map<std::tuple<Operation, int, int, int>, Tally> tens_facts;
  // 10-99 cards with and without a carry (addition) or borrow (subtraction), by operation.
  std::map<Operation, Tally> regrouped, plain;
  std::map<Operation, StepFigures> steps;  // 10-99, by operation
  std::vector<DayFigures> days;            // every day played, in order
  Period period = Period::day;
  std::map<std::pair<Operation, int>, std::vector<DayFigures>> lines;  // by (operation, size), per period
  std::array<int, kMistakeNames.size()> mistakes{};
  std::vector<const Card*> last_wrong;  // the last 20 wrong cards, the newest first
  int unreadable = 0;
  std::array<ProblemLines, kLineProblemCount> problems{};
  int repeated = 0;       // lines of a card that stood before, counted once
  std::string made_from;  // the logs the figures were worked out from, in words ("" for practice.csv)
  Advice advice;
  WeakOnesFigures weak_ones;  // the Weak Ones games (practice/deck.h)
};

// The operations and ranges as one index, 0 to kKinds - 1: each operation a
// game deals, with its three ranges.
inline constexpr int kKinds = static_cast<int>(kGameOperations.size()) * 3;
// The index of a card's operation and range.
int kind_of(const Card& card);
// The (operation, size) of an index.
std::pair<Operation, int> kind_key(int kind);

// Works out the figures and the advice; `log` must outlive them (last_wrong points into it).
Figures work_out(const PracticeLog& log);
// The median of tenths of seconds, in seconds (0 for none).
double median_seconds(std::vector<int> tenths);
double median_seconds(std::vector<std::uint16_t> tenths);
// Days since 1970-01-01 of a YYYY-MM-DD date.
long days_from_date(const std::string& iso_day);
// The YYYY-MM-DD date of a day counted from 1970-01-01.
std::string date_from_days(long days);

}  // namespace practice
