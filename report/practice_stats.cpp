// The report's figures.
#include "report/practice_stats.h"

#include <algorithm>

namespace report {

// Times of 12, 30, 20 and 18 tenths put 20 at the middle index; the mean with 18 below it is 19,
// so 1.9 seconds.
double median_seconds(std::vector<int> tenths) {
  if (tenths.empty()) return 0;
  const std::size_t mid = tenths.size() / 2;
  std::nth_element(tenths.begin(), tenths.begin() + static_cast<std::ptrdiff_t>(mid), tenths.end());
  double value = tenths[mid];
  if (tenths.size() % 2 == 0) {
    // nth_element leaves nothing larger before `mid`, so the largest there is the lower middle
    // value without a full sort.
    const int below = *std::max_element(tenths.begin(), tenths.begin() + static_cast<std::ptrdiff_t>(mid));
    value = (value + below) / 2;
  }
  return value / 10;
}

// Only ones digits count: 47+25 carries (7+5 is 12), 52-38 borrows (2 is under 8).
bool regroups(const Card& c) {
  if (c.op == '+') return c.upper % 10 + c.lower % 10 >= 10;
  return c.upper % 10 < c.lower % 10;
}

Figures work_out(const PracticeLog& log) {
  Figures f;
  f.games = static_cast<int>(log.games.size());
  f.unreadable = log.unreadable;
  std::map<std::pair<char, int>, std::vector<int>> kind_tenths;
  std::map<std::string, std::pair<Tally, std::vector<int>>> by_day;
  for (const Card& c : log.cards) {
    f.tally.add(c.right);
    f.total_tenths += c.tenths;
    // The start time's first ten characters are its date; as map keys, YYYY-MM-DD texts sort in
    // date order.
    const std::string day = log.games[static_cast<std::size_t>(c.game)].substr(0, 10);
    auto& d = by_day[day];
    d.first.add(c.right);
    d.second.push_back(c.tenths);
    f.kinds[{c.op, c.size}].tally.add(c.right);
    kind_tenths[{c.op, c.size}].push_back(c.tenths);
    // Two-digit facts are pooled by ones digits: 47+25 is tallied under 7 and 5.
    if (c.size == 100) {
      f.facts[{c.op, c.size, c.upper % 10, c.lower % 10}].add(c.right);
      (regroups(c) ? f.regrouped : f.plain)[c.op].add(c.right);
    } else {
      f.facts[{c.op, c.size, c.upper, c.lower}].add(c.right);
    }
    ++f.mistakes[static_cast<std::size_t>(c.mistake)];
  }
  for (auto& [key, kind] : f.kinds) kind.median_seconds = median_seconds(std::move(kind_tenths[key]));
  for (auto& [day, d] : by_day) f.days.push_back({day, d.first, median_seconds(std::move(d.second))});
  // An empty log has no front or back day, so both dates stay blank.
  if (!f.days.empty()) {
    f.first_day = f.days.front().day;
    f.last_day = f.days.back().day;
  }
  for (auto it = log.cards.rbegin(); it != log.cards.rend() && f.last_wrong.size() < 20; ++it)
    if (!it->right) f.last_wrong.push_back(&*it);
  return f;
}

}  // namespace report
