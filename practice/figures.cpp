// SPDX-License-Identifier: GPL-3.0-or-later
// The figures of a practice log.
#include "practice/figures.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "practice/places.h"

namespace practice {
namespace {

// Puts the median of `tenths` in `median`, taking the tenths.
void keep_median_tenths(std::vector<std::uint16_t>* tenths, double* median) {
  *median = median_seconds(std::move(*tenths));
}

}  // namespace

// Reads the year, month and day at fixed places, so anything after the tenth character, such as a
// time of day, is ignored. Text shorter than ten characters gives day 0, the same as 1970-01-01.
long days_from_date(const std::string& iso_day) {
  if (iso_day.size() < 10) return 0;
  const long y0 = std::atol(iso_day.substr(0, 4).c_str());
  const long m = std::atol(iso_day.substr(5, 2).c_str());
  const long d = std::atol(iso_day.substr(8, 2).c_str());
  // Days from civil (proleptic Gregorian), after H. Hinnant.
  const long y = y0 - (m <= 2 ? 1 : 0);
  // Division truncates towards zero, so a negative year is first moved down by 399 to land in the
  // right 400-year era.
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  // The year is counted from March, which puts the leap day last and leaves the month offsets
  // fixed. 1970-01-01 is month 10 of 1969: doy 306, yoe 369, doe 135080, and 4 * 146097 + 135080 -
  // 719468 = 0.
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// The inverse of days_from_date, by the same March-based years and 400-year eras.
std::string date_from_days(long z) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  // Taking out the leap days before dividing keeps the last day of a leap cycle in its own year:
  // doe 146096 gives 145999 / 365 = 399, not 400.
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  const long d = doy - (153 * mp + 2) / 5 + 1;
  const long m = mp < 10 ? mp + 3 : mp - 9;
  const long y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  char text[64];
  std::snprintf(text, sizeof text, "%04ld-%02ld-%02ld", y, m, d);
  return text;
}

// Works on its own copy, since nth_element reorders it. The input is in tenths of a second, the
// result in seconds, and an empty list gives 0.
template <typename T>
double median_of(std::vector<T> tenths) {
  if (tenths.empty()) return 0;
  const std::size_t mid = tenths.size() / 2;
  std::nth_element(tenths.begin(), tenths.begin() + static_cast<std::ptrdiff_t>(mid), tenths.end());
  double value = tenths[mid];
  // After nth_element nothing before mid is larger than it, so the lower middle value is the
  // maximum of the front part. For 12, 30, 18, 20 that is 20 and 18, giving 1.9 seconds.
  if (tenths.size() % 2 == 0) {
    const double below = *std::max_element(tenths.begin(), tenths.begin() + static_cast<std::ptrdiff_t>(mid));
    value = (value + below) / 2;
  }
  return value / 10;
}

double median_seconds(std::vector<int> tenths) { return median_of(std::move(tenths)); }
double median_seconds(std::vector<std::uint16_t> tenths) { return median_of(std::move(tenths)); }

// Numbers operation and size as one table index, three sizes to an operation; a size other than 10
// or 20 counts as 100. kind_key undoes it and must keep the same order.
int kind_of(const Card& c) {
  return static_cast<int>(game_operation_index(c.op)) * 3 + (c.size == 10 ? 0 : c.size == 20 ? 1 : 2);
}

std::pair<Operation, int> kind_key(int kind) {
  constexpr std::array<int, 3> kSizes = {10, 20, 100};
  return {kGameOperations[static_cast<std::size_t>(kind / 3)], kSizes[static_cast<std::size_t>(kind % 3)]};
}

// Goes over the cards twice, because the length of a chart period depends on the first and last
// day, known only after the first pass.
Figures work_out(const PracticeLog& log) {
  Figures f;
  f.games = static_cast<int>(log.games.size());
  f.unreadable = log.unreadable;
  f.problems = log.problems;
  f.repeated = log.repeated;
  std::vector<long> game_day(log.games.size());
  for (std::size_t g = 0; g < log.games.size(); ++g) game_day[g] = days_from_date(log.games[g]);

  // First pass: the tallies, the grids and the times. The grids are
  // counted in flat tables first: a long log has a million cards.
  std::vector<Tally> fact_table(kKinds * 20 * 20), tens_table(kGameOperations.size() * 10 * 10);
  std::array<Tally, kKinds> kind_tally{};
  std::array<int, kKinds> kind_fluent{};
  std::array<std::vector<std::uint16_t>, kKinds> kind_tenths;
  std::map<long, std::pair<Tally, std::vector<std::uint16_t>>> by_day;
  long cached_day = 0;
  // Neighbouring cards mostly share a day, so the last entry is kept to save a lookup. Map entries
  // stay in place when others are added, which keeps the pointer valid.
  std::pair<Tally, std::vector<std::uint16_t>>* day_entry = nullptr;
  for (const Card& c : log.cards) {
    // An idle card still counts as right or wrong, but its time is left out of the total and the
    // medians.
    const bool idle = c.tenths > kIdleTenths;
    const int kind = kind_of(c);
    f.tally.add(c.right);
    if (idle)
      ++f.idle_cards;
    else
      f.total_tenths += c.tenths;
    const long day = game_day[static_cast<std::size_t>(c.game)];
    if (day_entry == nullptr || day != cached_day) {
      day_entry = &by_day[day];
      cached_day = day;
    }
    day_entry->first.add(c.right);
    if (!idle) day_entry->second.push_back(static_cast<std::uint16_t>(c.tenths));
    kind_tally[static_cast<std::size_t>(kind)].add(c.right);
    kind_fluent[static_cast<std::size_t>(kind)] += is_fluent(c) ? 1 : 0;
    if (!idle) kind_tenths[static_cast<std::size_t>(kind)].push_back(static_cast<std::uint16_t>(c.tenths));
    if (c.size == 100) {
      // A 10-99 card is tallied as two facts, each judged by its own digits: 47 + 38 counts for 7
      // and 8 in the ones and 4 and 3 in the tens. The ones stay plain digits here, so 52 - 17 is
      // filed under 2 and 7, not 12 and 7 as in the deck.
      const Places p = judge_places(c);
      fact_table[static_cast<std::size_t>(kind * 400 + c.upper % 10 * 20 + c.lower % 10)].add(p.ones_right);
      tens_table[game_operation_index(c.op) * 100 + static_cast<std::size_t>(c.upper / 10 * 10 + c.lower / 10)].add(
          p.tens_right);
      (ones_regroup(c.op, c.upper, c.lower) ? f.regrouped : f.plain)[c.op].add(c.right);
      StepFigures& s = f.steps[c.op];
      if (p.step_needed) {
        ++s.needed;
        s.made += p.step_made ? 1 : 0;
      }
      s.forgotten += c.mistake == Mistake::carry_forgotten || c.mistake == Mistake::borrow_forgotten ? 1 : 0;
      s.smaller_from_larger += c.mistake == Mistake::smaller_from_larger ? 1 : 0;
    } else {
      fact_table[static_cast<std::size_t>(kind * 400 + c.upper * 20 + c.lower)].add(c.right);
    }
    ++f.mistakes[static_cast<std::size_t>(c.mistake)];
  }
  for (int kind = 0; kind < kKinds; ++kind) {
    const auto [op, size] = kind_key(kind);
    if (kind_tally[static_cast<std::size_t>(kind)].cards > 0) {
      KindFigures& k = f.kinds[{op, size}];
      k.tally = kind_tally[static_cast<std::size_t>(kind)];
      k.fluent = kind_fluent[static_cast<std::size_t>(kind)];
      k.median_seconds = median_seconds(std::move(kind_tenths[static_cast<std::size_t>(kind)]));
    }
    for (int a = 0; a < 20; ++a)
      for (int b = 0; b < 20; ++b) {
        const Tally& t = fact_table[static_cast<std::size_t>(kind * 400 + a * 20 + b)];
        // Only facts that were asked get an entry, so a missing key means no cards.
        if (t.cards > 0) f.facts[{op, size, a, b}] = t;
      }
  }
  for (std::size_t slot = 0; slot < tens_table.size(); ++slot) {
    const Tally& t = tens_table[slot];
    if (t.cards > 0)
      f.tens_facts[{kGameOperations[slot / 100], 100, static_cast<int>(slot % 100 / 10), static_cast<int>(slot % 10)}] =
          t;
  }
  for (auto& [day, d] : by_day) {
    DayFigures figures{date_from_days(day), d.first, 0, 0};
    keep_median_tenths(&d.second, &figures.median_seconds);
    f.days.push_back(figures);
  }
  // Without cards there is no first or last day to take; the lines, the advice and the Weak Ones
  // figures then keep their defaults.
  if (f.days.empty()) return f;
  f.first_day = f.days.front().day;
  f.last_day = f.days.back().day;
  f.spans_years = f.first_day.substr(0, 4) != f.last_day.substr(0, 4);
  // Keeps pointers into the log's cards, latest first, so the log must outlive the figures and its
  // cards must not move.
  for (auto it = log.cards.rbegin(); it != log.cards.rend() && f.last_wrong.size() < 20; ++it)
    if (!it->right) f.last_wrong.push_back(&*it);

  // The progress chart's periods: days for up to four months, weeks for up
  // to about two years, months beyond.
  const long first = days_from_date(f.first_day), last = days_from_date(f.last_day);
  // Either limit keeps a line to at most 120 points: 839 days apart is week 119, counted from 0.
  f.period = last - first < 120 ? Period::day : last - first < 840 ? Period::week : Period::month;
  // Months are numbered through the years, so 2024-03 is 24290; period_start gets the year back by
  // / 12 and the month by % 12 + 1.
  const long first_month =
      std::atol(f.first_day.substr(0, 4).c_str()) * 12 + std::atol(f.first_day.substr(5, 2).c_str()) - 1;
  auto period_of = [&](long day) -> long {
    if (f.period == Period::day) return day - first;
    if (f.period == Period::week) return (day - first) / 7;
    const std::string date = date_from_days(day);
    return std::atol(date.substr(0, 4).c_str()) * 12 + std::atol(date.substr(5, 2).c_str()) - 1 - first_month;
  };
  auto period_start = [&](long period) -> std::string {
    if (f.period == Period::day) return date_from_days(first + period);
    if (f.period == Period::week) return date_from_days(first + 7 * period);
    const long month = first_month + period;
    char text[64];
    std::snprintf(text, sizeof text, "%04ld-%02ld-01", month / 12, month % 12 + 1);
    return text;
  };
  std::map<std::pair<std::pair<Operation, int>, long>, std::pair<Tally, std::vector<std::uint16_t>>> by_line;
  std::pair<std::pair<Operation, int>, long> cached_line{};
  std::pair<Tally, std::vector<std::uint16_t>>* line_entry = nullptr;
  std::vector<long> game_period(log.games.size());
  for (std::size_t g = 0; g < log.games.size(); ++g) game_period[g] = period_of(game_day[g]);

  // Second pass: the progress lines.
  for (const Card& c : log.cards) {
    const bool idle = c.tenths > kIdleTenths;
    const std::pair<std::pair<Operation, int>, long> line_key{{c.op, c.size},
                                                              game_period[static_cast<std::size_t>(c.game)]};
    if (line_entry == nullptr || line_key != cached_line) {
      line_entry = &by_line[line_key];
      cached_line = line_key;
    }
    line_entry->first.add(c.right);
    if (!idle) line_entry->second.push_back(static_cast<std::uint16_t>(c.tenths));
  }
  // The map's order gives each line its periods from early to late. A period without cards has no
  // point, so the period number is stored along with its start date.
  for (auto& [key, line] : by_line) {
    DayFigures d{period_start(key.second), line.first, 0, static_cast<int>(key.second)};
    keep_median_tenths(&line.second, &d.median_seconds);
    f.lines[key.first].push_back(d);
  }

  // The advice is handed these figures, so it comes after they are filled.
  f.advice = advise(log, f);
  f.weak_ones = weak_ones_figures(log);
  return f;
}

}  // namespace practice
