// SPDX-License-Identifier: GPL-3.0-or-later
// What to practise next.
#include "practice/advice.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>

#include "practice/figures.h"
#include "practice/places.h"
#include "state/lock_bounds.h"

namespace practice {
namespace {

// Cards that needed a step kept for it, the newest last.
constexpr int kStepCards = 10;

// The last cards that needed a step, and which of them missed it.
struct StepRing {
  std::array<bool, kStepCards> missed{};
  int count = 0;
  int last_size = 100, last_upper = 0;  // the last card that missed it
  // Adds the newest card that needed the step.
  void add(bool miss) {
    missed[static_cast<std::size_t>(count % kStepCards)] = miss;
    ++count;
  }
  // The cards held (at most kStepCards).
  int held() const { return std::min(count, kStepCards); }
  // Those of them that missed the step.
  int misses() const {
    int n = 0;
    for (int i = 0; i < held(); ++i) n += missed[static_cast<std::size_t>(i)] ? 1 : 0;
    return n;
  }
};

// The game that drills a step: its cards need the step and ask the step's
// cells. The game asks a carry cell only when the upper number has tens, and
// borrow cells only when the lower number has tens, so:
// - a carry: the upper number locked at one ending in 9 (19 in 0-19; in
//   10-99 the tens of the card that missed it): every lower number but those
//   ending in 0 carries (18 of 20 cards, 81 of 90);
// - a borrow: 10-99 (the only range whose cards ask the borrow cells), the
//   upper number locked at one ending in 0, 50 or more (the tens of the card
//   that missed it): every lower number from 11 up not ending in 0 borrows
//   and asks the cells (36 of 51 cards at 50, 72 of 91 at 90).
void drill_step(StepItem* step, int upper) {
  if (step->mistake == Mistake::carry_forgotten) {
    step->range = step->missed_in == 100 ? 100 : 20;
    step->lock = step->range == 100 ? std::max(1, upper / 10) * 10 + 9 : 19;
  } else {
    step->range = 100;
    step->lock = std::max(5, step->missed_in == 100 ? upper / 10 : 0) * 10;
  }
}

// The last cards of 0-19 (addition) and 10-99 that needed each step, by
// (step, operation), in the order played. A 0-19 subtraction is a basic
// fact (its cards never ask the borrow cells): its slips count on the fact.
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
        if (c.size != 100) break;
        step(Mistake::borrow_forgotten);
        step(Mistake::smaller_from_larger);
        break;
      case Regrouping::none:
        break;
    }
  }
  return steps;
}

// The game that drills a basic fact: its range, and the lock that holds its
// upper number when the padlock can be set to it (-1 when not).
void drill_fact(PracticeItem* item) {
  item->range = item->upper <= 9 && item->lower <= 9 ? 10 : 20;
  item->lock = lock_settable(item->op, item->range, item->upper) ? item->upper : -1;
}

// A fact's recent tries as the page suggests it.
PracticeItem item_of(int slot, const FactTries& s) {
  PracticeItem item;
  const Fact fact = fact_of_slot(slot);
  item.op = fact.op;
  item.upper = fact.upper;
  item.lower = fact.lower;
  drill_fact(&item);
  item.learned_day = s.all.learned_since();
  item.tries = s.all.held();
  std::array<int, kMistakeNames.size()> kinds{};
  for (int i = 0; i < item.tries; ++i) {
    const Try& t = s.all.recent(i);
    item.wrong += t.wrong ? 1 : 0;
    item.slow += t.slow ? 1 : 0;
    if (t.wrong) ++kinds[static_cast<std::size_t>(t.mistake)];
    item.from_cards = item.from_cards || t.source == TrySource::card;
    item.from_ones = item.from_ones || t.source == TrySource::ones;
    item.from_tens = item.from_tens || t.source == TrySource::tens;
  }
  item.from_places = item.from_ones || item.from_tens;
  int most = 0;
  for (std::size_t k = 1; k < kinds.size(); ++k)
    if (kinds[k] > most && static_cast<Mistake>(k) != Mistake::other) {
      most = kinds[k];
      item.step = static_cast<Mistake>(k);
    }
  return item;
}

// Whether fact a goes before fact b in the list: the larger share of its
// recent tries wrong (all of 2 before 3 of 5), then the larger share wrong or
// slow (time nudges, it does not decide), more misses, the later last miss.
bool ranks_before(const std::pair<long, PracticeItem>& a, const std::pair<long, PracticeItem>& b) {
  const PracticeItem &x = a.second, &y = b.second;
  // x.wrong / x.tries against y.wrong / y.tries, in whole numbers.
  if (x.wrong * y.tries != y.wrong * x.tries) return x.wrong * y.tries > y.wrong * x.tries;
  const int misses_x = x.wrong + x.slow, misses_y = y.wrong + y.slow;
  if (misses_x * y.tries != misses_y * x.tries) return misses_x * y.tries > misses_y * x.tries;
  if (misses_x != misses_y) return misses_x > misses_y;
  return a.first > b.first;
}

// The number most single slips share (at least 3 of them), with a game that drills it.
SharedNumber shared_number(const std::vector<PracticeItem>& slips) {
  SharedNumber best;
  for (const Operation op : kGameOperations)
    for (int n = 0; n < 20; ++n) {
      int count = 0, on_top = 0, range = 10;
      for (const PracticeItem& s : slips) {
        if (s.op != op || (s.upper != n && s.lower != n)) continue;
        ++count;
        on_top += s.upper == n ? 1 : 0;
        range = std::max(range, s.range);
      }
      if (count < 3 || count <= best.slips) continue;
      best = SharedNumber{op, n, count, range, -1};
      // Addition turns either number to the top; a subtraction's lock holds the upper one.
      const bool lockable = op == Operation::add || on_top == count;
      if (lockable && lock_settable(op, range, n)) best.lock = n;
    }
  return best;
}

}  // namespace

std::string slow_rule_words() {
  char text[320];
  std::snprintf(text, sizeof text,
                "A right answer is slow when it took more than %d seconds for each basic fact on the card (the ones, "
                "and the tens too when both numbers have tens) and %s second for each cell typed after the first "
                "(a second digit, a carry, a borrow).",
                kTenthsPerFact / 10, kTenthsPerFurtherCell == 5 ? "half a" : "a further");
  return text;
}

std::string weak_rule_words() {
  char text[200];
  std::snprintf(text, sizeof text, "A fact is weak when it went wrong or was slow in at least %d of its last %d tries.",
                kMissesToDrill, kRecentTries);
  return text;
}

std::string learned_rule_words() {
  char text[200];
  std::snprintf(text, sizeof text,
                "A fact is learned when it once went wrong or was slow and its last %d tries were right and quick; "
                "it counts as learned from the day of the last of those %d.",
                kLearnedTries, kLearnedTries);
  return text;
}

std::string digits_rule_words() {
  return "In 10\xE2\x80\x93"
         "99 each digit is judged on its own, as a try of its basic fact: 36 + 29 answered 55 "
         "has the ones (6 + 9) right and the carry forgotten. The time of a card cannot be split between its "
         "digits, so the digits of a slow card are neither slow nor quick. An answer with its digits swapped is "
         "a slip of the whole answer: the advice counts it against none of its facts.";
}

int facts_on_card(const Card& c) { return c.upper >= 10 && c.lower >= 10 ? 2 : 1; }

int cells_typed(const Card& c) {
  // As the game's answer entry asks them.
  const int places = 1 + (c.answer > 9 ? 1 : 0) + (c.answer > 99 ? 1 : 0);
  if (c.size == 10) return places;  // 0-9: no carry cell
  switch (regrouping_of(c.op)) {
    case Regrouping::carry:  // a carry cell when the upper number has tens
      return places + (c.upper > 9 && ones_regroup(c.op, c.upper, c.lower) ? 1 : 0);
    case Regrouping::borrow:  // three borrow cells when the lower number has tens
      return places + (c.lower > 9 && ones_regroup(c.op, c.upper, c.lower) ? 3 : 0);
    case Regrouping::none:
      break;
  }
  return places;
}

int quick_tenths(const Card& c) {
  return kTenthsPerFact * facts_on_card(c) + kTenthsPerFurtherCell * (cells_typed(c) - 1);
}

bool is_idle(const Card& c) { return c.tenths > kIdleTenths; }

bool is_slow(const Card& c) { return c.right && !is_idle(c) && c.tenths > quick_tenths(c); }

bool is_fluent(const Card& c) { return c.right && !is_idle(c) && !is_slow(c); }

int fact_slot(Operation op, int upper, int lower) {
  return static_cast<int>(game_operation_index(op)) * 400 + upper * 20 + lower;
}

Fact fact_of_slot(int slot) {
  return Fact{kGameOperations[static_cast<std::size_t>(slot / 400)], slot % 400 / 20, slot % 20};
}

std::vector<FactTries> fact_tries(const PracticeLog& log) {
  std::vector<long> game_day(log.games.size());
  for (std::size_t g = 0; g < log.games.size(); ++g) game_day[g] = days_from_date(log.games[g]);
  std::vector<FactTries> facts(kFactSlots);
  long order = 0;
  for (const Card& c : log.cards) {
    ++order;
    if (c.mistake == Mistake::digits_swapped) continue;  // a slip of the whole answer
    const long day = game_day[static_cast<std::size_t>(c.game)];
    auto add_try = [&](int a, int b, bool wrong, Mistake mistake, bool slow, bool quick, TrySource source) {
      FactTries& s = facts[static_cast<std::size_t>(fact_slot(c.op, a, b))];
      s.all.add(Try{wrong, slow, wrong ? mistake : Mistake::none, quick && !wrong, day, order, source});
      s.from_cards = s.from_cards || source == TrySource::card;
      s.from_ones = s.from_ones || source == TrySource::ones;
      s.from_tens = s.from_tens || source == TrySource::tens;
    };
    if (c.size == 100) {
      // Each digit by its own: never slow (the card's time is not the digit's), quick when the card was.
      const Places p = judge_places(c);
      const bool quick = !is_idle(c) && c.tenths <= quick_tenths(c);
      const int u1 = c.upper % 10, l1 = c.lower % 10, u10 = c.upper / 10, l10 = c.lower / 10;
      // After a borrow the ones fact is (10 + u) - l and the tens fact (u - 1) - l, digit by digit.
      const bool borrowed = regrouping_of(c.op) == Regrouping::borrow && ones_regroup(c.op, c.upper, c.lower);
      if (c.mistake != Mistake::smaller_from_larger)  // the borrow's, not the ones fact's
        add_try(borrowed ? 10 + u1 : u1, l1, !p.ones_right, c.mistake, false, quick, TrySource::ones);
      const int tens_upper = borrowed ? u10 - 1 : u10;
      if (tens_upper > 0 || l10 > 0)
        add_try(tens_upper, l10, !p.tens_right, Mistake::other, false, quick, TrySource::tens);
    } else {
      add_try(c.upper, c.lower, !c.right, c.mistake, is_slow(c), is_fluent(c), TrySource::card);
    }
  }
  return facts;
}

Advice advise(const PracticeLog& log, const Figures& f) {
  Advice advice;
  if (f.days.empty()) return advice;
  const long week_from = days_from_date(f.last_day) - 6;
  advice.week_from = date_from_days(week_from);
  if (!log.cards.empty()) advice.last_range = log.cards.back().size;
  advice.too_few_cards = f.tally.cards < kFewestCardsToSuggest;
  if (advice.too_few_cards) return advice;
  const std::vector<FactTries> facts = fact_tries(log);
  std::vector<std::pair<long, PracticeItem>> ranked;  // with the order of its last miss
  std::vector<std::pair<long, PracticeItem>> learned;
  for (int slot = 0; slot < kFactSlots; ++slot) {
    const FactTries& s = facts[static_cast<std::size_t>(slot)];
    if (s.all.count == 0) continue;
    const PracticeItem item = item_of(slot, s);
    if (s.all.learned()) {
      if (s.all.learned_since() >= week_from) learned.push_back({s.all.learned_since(), item});
      if (s.all.recent_misses() > 0) ++advice.learned_with_misses;
    } else if (s.all.to_drill()) {
      ranked.push_back({s.all.last_miss, item});
    } else if (s.all.recent_misses() > 0) {
      advice.slips.push_back(item);
    }
  }
  std::sort(ranked.begin(), ranked.end(), ranks_before);
  for (std::size_t i = 0; i < ranked.size() && i < kMostFactsSuggested; ++i) advice.facts.push_back(ranked[i].second);
  advice.facts_left_out = ranked.size() > kMostFactsSuggested ? ranked.size() - kMostFactsSuggested : 0;
  std::stable_sort(learned.begin(), learned.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [day, item] : learned) advice.learned_lately.push_back(item);
  advice.shared = shared_number(advice.slips);
  for (const auto& [key, ring] : step_tries(log)) {
    if (ring.misses() == 0) continue;
    StepItem step;
    step.mistake = key.first;
    step.op = key.second;
    step.needed = ring.held();
    step.missed = ring.misses();
    step.missed_in = ring.last_size;
    drill_step(&step, ring.last_upper);
    (ring.misses() >= kMissesToDrill ? advice.steps : advice.step_slips).push_back(step);
  }
  std::stable_sort(advice.steps.begin(), advice.steps.end(),
                   [](const StepItem& a, const StepItem& b) { return a.missed > b.missed; });
  return advice;
}

}  // namespace practice
