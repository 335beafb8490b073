// What to practise next.
#include "practice/advice.h"

#include <algorithm>
#include <map>
#include <utility>

#include "practice/figures.h"
#include "practice/places.h"

namespace practice {
namespace {

// The last cards that needed a step, and which of them missed it.
struct StepRing {
  std::array<bool, 10> missed{};
  int count = 0;
  int last_size = 100, last_upper = 0;  // the last card that missed it
  // Adds the newest card that needed the step.
  void add(bool miss) {
    missed[static_cast<std::size_t>(count % 10)] = miss;
    ++count;
  }
  // The cards held (at most ten).
  int held() const { return std::min(count, 10); }
  // Those of them that missed the step.
  int misses() const {
    int n = 0;
    for (int i = 0; i < held(); ++i) n += missed[static_cast<std::size_t>(i)] ? 1 : 0;
    return n;
  }
};

// The lock that drills a step in a range: a first number whose ones digit
// makes nearly every card need it (9 for a carry, 0 for a borrow).
int step_lock(Mistake m, int size, int upper) {
  const bool carry = m == Mistake::carry_forgotten;
  if (size == 100) return std::max(1, upper / 10) * 10 + (carry ? 9 : 0);
  return carry ? 9 : 10;
}

// The last cards of 0-19 and 10-99 that needed each step, by (step, operation), in the order played.
std::map<std::pair<Mistake, Operation>, StepRing> step_tries(const PracticeLog& log) {
  std::map<std::pair<Mistake, Operation>, StepRing> steps;
  for (const Card& c : log.cards) {
    if (c.size == 10 || !ones_regroup(c.op, c.upper, c.lower)) continue;
    auto step = [&](Mistake m) {
      StepRing& r = steps[{m, c.op}];
      const bool miss = c.mistake == m;
      r.add(miss);
      if (miss) r.last_size = c.size, r.last_upper = c.upper;
    };
    switch (regrouping_of(c.op)) {
      case Regrouping::carry:
        step(Mistake::carry_forgotten);
        break;
      case Regrouping::borrow:
        step(Mistake::borrow_forgotten);
        step(Mistake::smaller_from_larger);
        break;
      case Regrouping::none:
        break;
    }
  }
  return steps;
}

// A fact's recent tries as the page suggests it.
PracticeItem item_of(int slot, const FactTries& s) {
  PracticeItem item;
  item.op = kGameOperations[static_cast<std::size_t>(slot / 400)];
  item.upper = slot % 400 / 20;
  item.lower = slot % 20;
  item.range = item.upper <= 9 && item.lower <= 9 ? 10 : 20;
  item.lock = item.upper;
  item.from_places = s.from_places;
  item.tries = s.all.held();
  std::array<int, kMistakeNames.size()> kinds{};
  for (int i = 0; i < item.tries; ++i) {
    const Try& t = s.all.recent(i);
    item.wrong += t.wrong ? 1 : 0;
    item.slow += t.slow ? 1 : 0;
    if (t.wrong) ++kinds[static_cast<std::size_t>(t.mistake)];
  }
  int most = 0;
  for (std::size_t k = 1; k < kinds.size(); ++k)
    if (kinds[k] > most && static_cast<Mistake>(k) != Mistake::other) {
      most = kinds[k];
      item.step = static_cast<Mistake>(k);
    }
  return item;
}

}  // namespace

int fact_slot(Operation op, int upper, int lower) {
  return static_cast<int>(game_operation_index(op)) * 400 + upper * 20 + lower;
}

int slow_tenths(double median_seconds) {
  const int median_tenths = static_cast<int>(median_seconds * 10 + 0.5);
  return std::max(2 * median_tenths, median_tenths + 30);
}

std::vector<FactTries> fact_tries(const PracticeLog& log, const Figures& f, long week_from) {
  std::vector<long> game_day(log.games.size());
  for (std::size_t g = 0; g < log.games.size(); ++g) game_day[g] = days_from_date(log.games[g]);
  // The slow mark of each operation and range, by the kind index of the figures.
  std::array<int, kKinds> slow_after{};
  for (int kind = 0; kind < kKinds; ++kind) {
    const auto it = f.kinds.find(kind_key(kind));
    slow_after[static_cast<std::size_t>(kind)] = it == f.kinds.end() ? 0 : slow_tenths(it->second.median_seconds);
  }
  std::vector<FactTries> facts(kFactSlots);
  long order = 0;
  for (const Card& c : log.cards) {
    ++order;
    const bool idle = c.tenths > kIdleTenths;
    const bool before = game_day[static_cast<std::size_t>(c.game)] < week_from;
    auto add_try = [&](int a, int b, const Try& t, bool places) {
      FactTries& s = facts[static_cast<std::size_t>(fact_slot(c.op, a, b))];
      s.all.add(t);
      if (t.wrong || t.slow) s.all.last_miss = order;
      if (before) s.before_week.add(t);
      s.from_places = s.from_places || places;
    };
    if (c.size == 100) {
      const Places p = judge_places(c);
      const int u1 = c.upper % 10, l1 = c.lower % 10, u10 = c.upper / 10, l10 = c.lower / 10;
      const Try ones{!p.ones_right, false, p.ones_right ? Mistake::none : c.mistake};
      // After a borrow the ones fact is (10 + u) - l and the tens fact (u - 1) - l, digit by digit.
      const bool borrowed = regrouping_of(c.op) == Regrouping::borrow && ones_regroup(c.op, c.upper, c.lower);
      add_try(borrowed ? 10 + u1 : u1, l1, ones, true);
      const int tens_upper = borrowed ? u10 - 1 : u10;
      if (tens_upper > 0 || l10 > 0) add_try(tens_upper, l10, Try{!p.tens_right, false, Mistake::other}, true);
    } else {
      const int slow = slow_after[static_cast<std::size_t>(kind_of(c))];
      add_try(c.upper, c.lower, Try{!c.right, !idle && c.right && c.tenths > slow, c.mistake}, false);
    }
  }
  return facts;
}

Advice advise(const PracticeLog& log, const Figures& f) {
  Advice advice;
  if (f.days.empty()) return advice;
  const long week_from = days_from_date(f.last_day) - 6;
  advice.week_from = date_from_days(week_from);
  advice.too_few_cards = f.tally.cards < kFewestCardsToSuggest;
  if (advice.too_few_cards) return advice;
  const std::vector<FactTries> facts = fact_tries(log, f, week_from);
  std::vector<std::pair<long, PracticeItem>> ranked;  // with the order of its last miss
  for (int slot = 0; slot < kFactSlots; ++slot) {
    const FactTries& s = facts[static_cast<std::size_t>(slot)];
    if (s.all.count == 0) continue;
    const PracticeItem item = item_of(slot, s);
    if (s.all.learned()) {
      // Tried before the last week of play and not learned then.
      if (s.before_week.count > 0 && !s.before_week.learned()) advice.learned_lately.push_back(item);
      continue;
    }
    if (item.wrong + item.slow >= kMissesToDrill) ranked.push_back({s.all.last_miss, item});
  }
  std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
    const int misses_a = a.second.wrong + a.second.slow, misses_b = b.second.wrong + b.second.slow;
    if (misses_a != misses_b) return misses_a > misses_b;
    if (a.second.wrong != b.second.wrong) return a.second.wrong > b.second.wrong;
    return a.first > b.first;
  });
  for (std::size_t i = 0; i < ranked.size() && i < kMostFactsSuggested; ++i) advice.facts.push_back(ranked[i].second);
  for (const auto& [key, ring] : step_tries(log)) {
    if (ring.misses() < kMissesToDrill) continue;
    StepItem step;
    step.mistake = key.first;
    step.op = key.second;
    step.needed = ring.held();
    step.missed = ring.misses();
    step.range = ring.last_size;
    step.lock = step_lock(key.first, ring.last_size, ring.last_upper);
    advice.steps.push_back(step);
  }
  std::stable_sort(advice.steps.begin(), advice.steps.end(),
                   [](const StepItem& a, const StepItem& b) { return a.missed > b.missed; });
  return advice;
}

}  // namespace practice
