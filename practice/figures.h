// The figures of the report, worked out from the cards of a practice log.
//
// Pure: no file calls.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "practice/log_reader.h"

namespace report {

// A card open longer than this counts as idle: left out of the time figures.
inline constexpr int kIdleTenths = 5 * 60 * 10;
// Tries of a fact that count as its recent ones, and the last tries that must
// be right and quick for it to count as learned.
inline constexpr int kRecentTries = 5;
inline constexpr int kLearnedTries = 3;
// Fewer cards than this and the report does not suggest what to practise.
inline constexpr int kFewestCardsToSuggest = 10;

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
  int slow_tenths = 0;  // a card slower than this is slow for this child here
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

// A fact that goes wrong or slowly, as the page suggests it.
struct PracticeItem {
  char op = '+';
  int upper = 0, lower = 0;                          // the fact: 7 + 8, 12 - 7
  int tries = 0;                                     // recent tries (at most kRecentTries)
  int wrong = 0, slow = 0;                           // of those
  int range = 10;                                    // the range to play it in (10, 20) ...
  int lock = 0;                                      // ... with this lock
  bool from_places = false;                          // seen in the places of 10-99 cards
  practice::Mistake step = practice::Mistake::none;  // the kind of most of its wrong tries
};

// A step (a carry, a borrow) that goes wrong, with what to play for it.
struct StepItem {
  practice::Mistake mistake = practice::Mistake::carry_forgotten;
  char op = '+';
  int needed = 0, missed = 0;  // of the last cards that needed the step
  int range = 100, lock = 0;
};

// What to practise next.
struct Advice {
  bool too_few_cards = true;
  std::vector<PracticeItem> facts;  // at most ten, most missed first
  std::vector<StepItem> steps;
  std::vector<PracticeItem> learned_lately;  // learned in the last week of play
  std::string week_from;                     // the first day of that week
};

// The carry or borrow of 10-99 cards of one operation: needed, made, left out.
struct StepFigures {
  int needed = 0, made = 0, forgotten = 0;
};

struct Figures {
  int games = 0;
  Tally tally;
  long long total_tenths = 0;  // seconds spent answering, in tenths, idle cards left out
  int idle_cards = 0;
  std::string first_day, last_day;
  bool spans_years = false;
  std::map<std::pair<char, int>, KindFigures> kinds;  // by (operation, size)
  // Facts of 0-9 and 0-19 by (operation, size, upper, lower); for 10-99
  // (size 100) by the ones digits, judged by the ones digit typed.
  std::map<std::tuple<char, int, int, int>, Tally> facts;
  // 10-99 by the tens digits, judged by the tens place typed (a forgotten
  // carry or borrow is the step's, not the tens fact's).
  std::map<std::tuple<char, int, int, int>, Tally> tens_facts;
  // 10-99 cards with and without a carry (addition) or borrow (subtraction), by operation.
  std::map<char, Tally> regrouped, plain;
  std::map<char, StepFigures> steps;  // 10-99, by operation
  std::vector<DayFigures> days;       // every day played, in order
  Period period = Period::day;
  std::map<std::pair<char, int>, std::vector<DayFigures>> lines;  // by (operation, size), per period
  std::array<int, practice::kMistakeNames.size()> mistakes{};
  std::vector<const Card*> last_wrong;  // the last 20 wrong cards, the newest first
  int unreadable = 0;
  std::array<ProblemLines, kLineProblemCount> problems{};
  Advice advice;
};

// Works out the figures; `log` must outlive them (last_wrong points into it).
Figures work_out(const PracticeLog& log);
// The median of tenths of seconds, in seconds (0 for none).
double median_seconds(std::vector<int> tenths);
double median_seconds(std::vector<std::uint16_t> tenths);
// Whether a card needs a carry (addition) or a borrow (subtraction) in its ones.
bool regroups(const Card& card);
// Days since 1970-01-01 of a YYYY-MM-DD date.
long days_from_date(const std::string& iso_day);
// The YYYY-MM-DD date of a day counted from 1970-01-01.
std::string date_from_days(long days);

}  // namespace report
