// The figures of the report, worked out from the cards of a practice log.
#pragma once

#include <array>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "report/practice_csv.h"

namespace report {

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
};

// One day played.
struct DayFigures {
  std::string day;  // YYYY-MM-DD, the local date the games started
  Tally tally;
  double median_seconds = 0;
};

struct Figures {
  int games = 0;
  Tally tally;
  int total_tenths = 0;  // seconds spent typing answers, in tenths
  std::string first_day, last_day;
  std::map<std::pair<char, int>, KindFigures> kinds;  // by (operation, size)
  // Facts of 0-9 and 0-19 by (operation, size, upper, lower); for 10-99
  // (size 100) by the ones digits of the two numbers.
  std::map<std::tuple<char, int, int, int>, Tally> facts;
  // 10-99 cards with and without a carry (addition) or borrow (subtraction), by operation.
  std::map<char, Tally> regrouped, plain;
  std::vector<DayFigures> days;  // in order
  std::array<int, practice::kMistakeNames.size()> mistakes{};
  std::vector<const Card*> last_wrong;  // the last 20 wrong cards, the newest first
  int unreadable = 0;
};

// Works out the figures; `log` must outlive them (last_wrong points into it).
Figures work_out(const PracticeLog& log);
// The median of tenths of seconds, in seconds (0 for none).
double median_seconds(std::vector<int> tenths);
// Whether a card needs a carry (addition) or a borrow (subtraction) in its ones.
bool regroups(const Card& card);

}  // namespace report
