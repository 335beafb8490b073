// SPDX-License-Identifier: GPL-3.0-or-later
// The Weak Ones game's deck.
#include "practice/deck.h"

#include <algorithm>
#include <array>
#include <tuple>
#include <utility>

#include "practice/figures.h"

namespace practice {
namespace {

// SplitMix64: the deck's own draws, so that the game's generator is left to the game.
std::uint64_t mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// A stream of draws from a seed.
struct Draws {
  std::uint64_t state;
  // A number from 0 to n - 1.
  int below(int n) {
    state = mix(state);
    return static_cast<int>(state % static_cast<std::uint64_t>(n));
  }
};

// The draws of card `index` of a game: the same card, the same numbers.
Draws draws_of_card(const DeckRequest& r, std::size_t index) { return Draws{mix(r.seed ^ mix(index + 1))}; }

// Whether the operation and range have a step the game asks cells for: the
// carry in 0-19 and 10-99 addition, the borrow in 10-99 subtraction.
bool range_has_step(Operation op, int range) {
  switch (regrouping_of(op)) {
    case Regrouping::carry:
      return range != 10;
    case Regrouping::borrow:
      return range == 100;
    case Regrouping::none:
      break;
  }
  return false;
}

// The number of weak facts a game of `problems` practises: 1 in 5, 2 in 10 or 15, 3 in 20.
std::size_t weak_facts_for(int problems) { return static_cast<std::size_t>(std::min(3, 1 + problems / 8)); }

// The most times one fact comes in a game.
int most_times(int problems) { return std::max(3, problems / 3); }

// Whether a learned fact is due for review on `today`; `overdue` gets the
// days past its due day.
bool review_due(const RecentTries& r, long today, long* overdue) {
  if (!r.learned() || r.count == 0) return false;
  const long learned = r.learned_since();
  // The later days it was tried on (all right and quick: it is still learned).
  std::array<long, kRecentTries> days{};
  int later_days = 0;
  for (int i = 0; i < r.held(); ++i) {
    const long day = r.recent(i).day;
    if (day <= learned || std::find(days.begin(), days.begin() + later_days, day) != days.begin() + later_days)
      continue;
    days[static_cast<std::size_t>(later_days++)] = day;
  }
  const long wait = kReviewDays[std::min(later_days, 3)];
  const long since = today - r.recent(0).day;
  if (since < wait) return false;
  *overdue = since - wait;
  return true;
}

// The two numbers of a card that asks `fact`, as the game deals them (the
// larger first in subtraction); in 10-99 the fact's ones digits with tens drawn.
DeckCard card_for(const DeckRequest& r, const DeckFact& fact, Chosen chosen, std::size_t index) {
  if (r.range != 100) return DeckCard{chosen, fact.upper, fact.lower};
  Draws d = draws_of_card(r, index);
  int upper_tens = 1 + d.below(9), lower_tens = 1 + d.below(9);
  int upper_ones = fact.upper;
  if (r.op == Operation::subtract) {
    if (fact.upper >= 10) {  // the ones borrow: the upper tens the larger
      upper_ones = fact.upper - 10;
      upper_tens = 2 + d.below(8);
      lower_tens = 1 + d.below(upper_tens - 1);
    } else {
      lower_tens = 1 + d.below(upper_tens);
    }
  }
  return DeckCard{chosen, upper_tens * 10 + upper_ones, lower_tens * 10 + fact.lower};
}

// A card that needs the step of the operation, as the range deals it.
DeckCard step_card(const DeckRequest& r, std::size_t index) {
  Draws d = draws_of_card(r, index);
  if (r.op == Operation::subtract) {
    const int upper_ones = d.below(9);
    const int lower_ones = upper_ones + 1 + d.below(9 - upper_ones);
    const int upper_tens = 2 + d.below(8);
    const int lower_tens = 1 + d.below(upper_tens - 1);
    return DeckCard{Chosen::step, upper_tens * 10 + upper_ones, lower_tens * 10 + lower_ones};
  }
  const int upper_ones = 1 + d.below(9);
  const int lower_ones = 10 - upper_ones + d.below(upper_ones);
  if (r.range == 20) return DeckCard{Chosen::step, 10 + upper_ones, 10 * d.below(2) + lower_ones};
  const int upper_tens = 1 + d.below(9), lower_tens = 1 + d.below(9);
  return DeckCard{Chosen::step, upper_tens * 10 + upper_ones, lower_tens * 10 + lower_ones};
}

// A step card whose ones are not the fact of the card before.
DeckCard step_card_after(const DeckRequest& r, std::size_t index, bool has_last, const DeckFact& last) {
  DeckCard card = step_card(r, index);
  for (std::size_t again = 1; has_last && again < 8 && fact_of_card(r.op, r.range, card.first, card.second) == last;
       ++again)
    card = step_card(r, index + 1000 * again);
  return card;
}

// The kind of every card: the weak cards every other card, the others in an
// order drawn from the seed.
std::vector<Chosen> order_kinds(const DeckRequest& r, int weak, int untried, int review, int step) {
  const int n = r.problems;
  std::vector<Chosen> kinds(static_cast<std::size_t>(n), Chosen::rest);
  std::vector<bool> taken(static_cast<std::size_t>(n), false);
  for (int k = 0; k < weak; ++k) {
    const auto at = static_cast<std::size_t>((2 * k + 1) * n / (2 * weak));
    kinds[at] = Chosen::weak;
    taken[at] = true;
  }
  std::vector<Chosen> others;
  others.insert(others.end(), static_cast<std::size_t>(untried), Chosen::untried);
  others.insert(others.end(), static_cast<std::size_t>(review), Chosen::review);
  others.insert(others.end(), static_cast<std::size_t>(step), Chosen::step);
  others.resize(static_cast<std::size_t>(n - weak), Chosen::rest);
  Draws d{mix(r.seed ^ 0x4B494E44ull)};
  for (std::size_t i = others.size(); i > 1; --i)
    std::swap(others[i - 1], others[static_cast<std::size_t>(d.below(static_cast<int>(i)))]);
  std::size_t next = 0;
  for (std::size_t i = 0; i < kinds.size(); ++i)
    if (!taken[i]) kinds[i] = others[next++];
  return kinds;
}

// The fact of a card as it was judged.
DeckFact fact_played(const DeckRequest& r, const PlayedCard& c) {
  return fact_of_card(r.op, r.range, c.upper, c.lower);
}

}  // namespace

int judged_cards(const PracticeLog& log, Operation op, int range) {
  int n = 0;
  for (const Card& c : log.cards) n += c.op == op && c.size == range ? 1 : 0;
  return n;
}

bool offers_weak_ones(const PracticeLog& log, Operation op, int range) {
  return judged_cards(log, op, range) >= kFewestCardsForWeakOnes;
}

DeckFact fact_of_card(Operation op, int range, int upper, int lower) {
  if (op == Operation::subtract && upper < lower) std::swap(upper, lower);
  if (range != 100) return DeckFact{upper, lower};
  const bool borrow = regrouping_of(op) == Regrouping::borrow && ones_regroup(op, upper, lower);
  return DeckFact{upper % 10 + (borrow ? 10 : 0), lower % 10};
}

bool range_deals(Operation op, int range, const DeckFact& f) {
  const bool subtract = op == Operation::subtract;
  if (f.upper < 0 || f.lower < 0) return false;
  switch (range) {
    case 10:
      return f.upper <= 9 && f.lower <= 9 && (!subtract || f.lower <= f.upper);
    case 20:
      return f.upper >= 10 && f.upper <= 19 && f.lower <= 19 && (!subtract || f.lower <= f.upper);
    case 100:
      if (!subtract) return f.upper <= 9 && f.lower <= 9;
      if (f.upper <= 9) return f.lower <= f.upper;
      return f.upper <= 19 && f.lower <= 9 && f.upper - 10 < f.lower;  // the ones borrow
    default:
      return false;
  }
}

bool step_forgotten(const PracticeLog& log, Operation op) {
  // The misses of each kind among the last ten cards that needed the step, oldest first.
  constexpr std::size_t kCards = 10;
  std::array<Mistake, kCards> last{};
  std::size_t count = 0;
  for (const Card& c : log.cards) {
    if (c.op != op || !range_has_step(c.op, c.size) || !ones_regroup(c.op, c.upper, c.lower)) continue;
    last[count++ % kCards] = c.mistake;
  }
  const Mistake kinds[2] = {
      regrouping_of(op) == Regrouping::carry ? Mistake::carry_forgotten : Mistake::borrow_forgotten,
      regrouping_of(op) == Regrouping::carry ? Mistake::none : Mistake::smaller_from_larger};
  for (const Mistake kind : kinds) {
    if (kind == Mistake::none) continue;
    int misses = 0;
    for (std::size_t i = 0; i < std::min(count, kCards); ++i) misses += last[i] == kind ? 1 : 0;
    if (misses >= kMissesToDrill) return true;
  }
  return false;
}

DeckPlan plan_deck(const PracticeLog& log, const DeckRequest& request) {
  const bool step = range_has_step(request.op, request.range) && step_forgotten(log, request.op);
  return plan_deck(fact_tries(log), step, request);
}

DeckPlan plan_deck(const std::vector<FactTries>& facts, bool step, const DeckRequest& request) {
  DeckPlan plan;
  plan.request = request;
  plan.step = step && range_has_step(request.op, request.range);
  const int n = std::max(0, request.problems);
  struct Weak {
    DeckFact fact;
    int wrong, misses;
    long last_miss;
  };
  std::vector<Weak> weak;
  std::vector<std::pair<long, DeckFact>> due;  // with the days overdue
  std::vector<DeckFact> untried;
  for (int upper = 0; upper < 20; ++upper)
    for (int lower = 0; lower < 20; ++lower) {
      const DeckFact fact{upper, lower};
      if (!range_deals(request.op, request.range, fact)) continue;
      const std::size_t slot = static_cast<std::size_t>(fact_slot(request.op, upper, lower));
      if (slot >= facts.size()) continue;
      const RecentTries& r = facts[slot].all;
      long overdue = 0;
      if (r.count == 0) {
        untried.push_back(fact);
      } else if (r.to_drill()) {
        int wrong = 0;
        for (int i = 0; i < r.held(); ++i) wrong += r.recent(i).wrong ? 1 : 0;
        weak.push_back(Weak{fact, wrong, r.recent_misses(), r.last_miss});
      } else if (review_due(r, request.today, &overdue)) {
        due.push_back({overdue, fact});
      }
    }
  std::stable_sort(weak.begin(), weak.end(), [](const Weak& a, const Weak& b) {
    if (a.wrong != b.wrong) return a.wrong > b.wrong;
    if (a.misses != b.misses) return a.misses > b.misses;
    return a.last_miss > b.last_miss;
  });
  std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  Draws d{mix(request.seed ^ 0x4E4557ull)};
  for (std::size_t i = untried.size(); i > 1; --i)
    std::swap(untried[i - 1], untried[static_cast<std::size_t>(d.below(static_cast<int>(i)))]);

  const std::size_t weak_facts = std::min(weak.size(), weak_facts_for(n));
  for (std::size_t i = 0; i < weak_facts; ++i) plan.weak.push_back(weak[i].fact);
  const int weak_cards = weak_facts == 0 ? 0 : std::min((n + 1) / 2, most_times(n) * static_cast<int>(weak_facts));
  int untried_cards = std::min(static_cast<int>(untried.size()), n >= 20 ? 2 : 1);
  int review_cards = std::min(static_cast<int>(due.size()), (n + 4) / 5);
  int step_cards = plan.step ? (n + 3) / 4 : 0;
  if (weak_facts == 0) {
    // The weak half of the game goes to review, new facts, then the step.
    int free = (n + 1) / 2;
    const int more_review = std::min(static_cast<int>(due.size()) - review_cards, free);
    review_cards += more_review;
    free -= more_review;
    const int more_untried = std::min(static_cast<int>(untried.size()) - untried_cards, free);
    untried_cards += more_untried;
    free -= more_untried;
    if (plan.step) step_cards += free;
  }
  while (weak_cards + untried_cards + review_cards + step_cards > n) {
    if (step_cards > 0)
      --step_cards;
    else if (untried_cards > 0)
      --untried_cards;
    else
      --review_cards;
  }
  plan.untried.assign(untried.begin(), untried.begin() + untried_cards);
  for (int i = 0; i < review_cards; ++i) plan.review.push_back(due[static_cast<std::size_t>(i)].second);
  plan.kinds = order_kinds(request, weak_cards, untried_cards, review_cards, step_cards);
  return plan;
}

DeckCard next_card(const DeckPlan& plan, const std::vector<PlayedCard>& played) {
  const DeckRequest& r = plan.request;
  const std::size_t i = played.size();
  if (i >= plan.kinds.size()) return DeckCard{};
  const bool has_last = i > 0;
  const DeckFact last = has_last ? fact_played(r, played.back()) : DeckFact{-1, -1};
  // Each weak fact in this game so far: the times it came, when last, missed then.
  const std::size_t w = plan.weak.size();
  std::vector<int> times(w, 0);
  std::vector<long> last_at(w, -1);
  std::vector<bool> missed(w, false);
  for (std::size_t j = 0; j < i; ++j) {
    if (played[j].chosen != Chosen::weak) continue;
    const DeckFact f = fact_played(r, played[j]);
    for (std::size_t k = 0; k < w; ++k)
      if (plan.weak[k] == f) {
        ++times[k];
        last_at[k] = static_cast<long>(j);
        missed[k] = !played[j].right;
      }
  }
  const int most = most_times(r.problems);
  auto usable = [&](std::size_t k) { return times[k] < most && !(has_last && plan.weak[k] == last); };
  auto held_back = [&](std::size_t k) { return missed[k] && static_cast<long>(i) - last_at[k] <= kHeldBackAfterMiss; };
  const Chosen kind = plan.kinds[i];
  // A fact missed comes back once it has been held back: on the first weak,
  // step or rest card, or a card later on any card.
  std::size_t back = w;
  for (std::size_t k = 0; k < w; ++k) {
    const bool late = static_cast<long>(i) - last_at[k] > kHeldBackAfterMiss + 1;
    const bool slot = kind == Chosen::weak || kind == Chosen::step || kind == Chosen::rest || late;
    if (missed[k] && !held_back(k) && usable(k) && slot && (back == w || last_at[k] < last_at[back])) back = k;
  }
  if (back < w) return card_for(r, plan.weak[back], Chosen::weak, i);
  // The new and review facts in their order; one whose card a fact coming
  // back took is dealt on the next rest card.
  auto dealt_of_kind = [&](Chosen c) {
    return static_cast<std::size_t>(
        std::count_if(played.begin(), played.end(), [c](const PlayedCard& p) { return p.chosen == c; }));
  };
  auto planned_before = [&](Chosen c) {
    return static_cast<std::size_t>(std::count(plan.kinds.begin(), plan.kinds.begin() + static_cast<long>(i), c));
  };
  auto from_list = [&](Chosen c) -> DeckCard {
    const std::vector<DeckFact>& list = c == Chosen::untried ? plan.untried : plan.review;
    const std::size_t at = dealt_of_kind(c);
    if (at >= list.size() || (has_last && list[at] == last)) return DeckCard{};
    return card_for(r, list[at], c, i);
  };
  if (kind == Chosen::rest)
    for (const Chosen c : {Chosen::review, Chosen::untried})
      if (dealt_of_kind(c) < planned_before(c)) {
        const DeckCard card = from_list(c);
        if (card.chosen != Chosen::rest) return card;
      }
  switch (kind) {
    case Chosen::weak: {
      std::size_t pick = w;
      for (std::size_t k = 0; k < w; ++k)
        if (usable(k) && !held_back(k) && (pick == w || times[k] < times[pick])) pick = k;
      if (pick < w) return card_for(r, plan.weak[pick], Chosen::weak, i);
      if (plan.step) return step_card_after(r, i, has_last, last);
      return DeckCard{};
    }
    case Chosen::untried:
    case Chosen::review:
      return from_list(kind);
    case Chosen::step:
      return step_card_after(r, i, has_last, last);
    case Chosen::rest:
    case Chosen::ordinary:
      break;
  }
  return DeckCard{};
}

bool rest_fits(const DeckPlan& plan, const std::vector<PlayedCard>& played, int first, int second) {
  const DeckRequest& r = plan.request;
  const DeckFact fact = fact_of_card(r.op, r.range, first, second);
  if (std::find(plan.weak.begin(), plan.weak.end(), fact) != plan.weak.end()) return false;
  return played.empty() || !(fact == fact_played(r, played.back()));
}

namespace {

// The cards of a log from `from` to `to`, as a log of their own.
PracticeLog part_of(const PracticeLog& log, std::size_t from, std::size_t to) {
  PracticeLog part;
  part.games = log.games;
  part.cards.assign(log.cards.begin() + static_cast<long>(from), log.cards.begin() + static_cast<long>(to));
  return part;
}

// The right tries among a fact's last tries, and how many they are.
std::pair<int, int> right_of(const RecentTries& r) {
  int right = 0;
  for (int i = 0; i < r.held(); ++i) right += r.recent(i).wrong ? 0 : 1;
  return {right, r.held()};
}

// Whether a card needed the step its operation's column method has, in a range whose cards ask its cells.
bool needs_step(const Card& c) { return range_has_step(c.op, c.size) && ones_regroup(c.op, c.upper, c.lower); }

// Whether a card that needed the step made it (its mistake is not the step's).
bool step_made(const Card& c) {
  return c.mistake != Mistake::carry_forgotten && c.mistake != Mistake::borrow_forgotten &&
         c.mistake != Mistake::smaller_from_larger;
}

}  // namespace

WeakOnesFigures weak_ones_figures(const PracticeLog& log) {
  WeakOnesFigures w;
  std::size_t first = log.cards.size();
  for (std::size_t i = 0; i < log.cards.size(); ++i)
    if (log.cards[i].chosen != Chosen::ordinary) {
      first = i;
      break;
    }
  if (first == log.cards.size()) return w;
  std::vector<long> game_day(log.games.size());
  for (std::size_t g = 0; g < log.games.size(); ++g) game_day[g] = days_from_date(log.games[g]);
  w.first_day = game_day[static_cast<std::size_t>(log.cards[first].game)];
  // The games, the kinds of card, the facts practised and the step cards.
  std::vector<int> games_seen;
  std::vector<std::pair<int, PractisedFact>> by_slot;  // with the slot
  for (std::size_t i = first; i < log.cards.size(); ++i) {
    const Card& c = log.cards[i];
    if (c.chosen == Chosen::ordinary) continue;
    if (std::find(games_seen.begin(), games_seen.end(), c.game) == games_seen.end()) games_seen.push_back(c.game);
    w.last_day = std::max(w.last_day, game_day[static_cast<std::size_t>(c.game)]);
    switch (c.chosen) {
      case Chosen::weak: {
        ++w.weak_cards;
        const DeckFact fact = fact_of_card(c.op, c.size, c.upper, c.lower);
        const int slot = fact_slot(c.op, fact.upper, fact.lower);
        auto it = std::find_if(by_slot.begin(), by_slot.end(), [&](const auto& p) { return p.first == slot; });
        if (it == by_slot.end()) {
          PractisedFact p;
          p.op = c.op;
          p.range = c.size;
          p.fact = fact;
          by_slot.push_back({slot, p});
          it = by_slot.end() - 1;
        }
        ++it->second.cards;
        break;
      }
      case Chosen::untried:
        ++w.untried_cards;
        break;
      case Chosen::review:
        ++w.review_cards;
        break;
      case Chosen::step: {
        ++w.step_cards;
        auto it = std::find_if(w.steps.begin(), w.steps.end(), [&](const PractisedStep& s) { return s.op == c.op; });
        if (it == w.steps.end()) {
          w.steps.push_back(PractisedStep{c.op});
          it = w.steps.end() - 1;
        }
        ++it->cards;
        break;
      }
      case Chosen::rest:
      case Chosen::ordinary:
        ++w.rest_cards;
        break;
    }
  }
  w.games = static_cast<int>(games_seen.size());
  // Each fact before the first Weak Ones game and since, and learned since.
  {
    const std::vector<FactTries> before = fact_tries(part_of(log, 0, first));
    for (auto& [slot, p] : by_slot)
      std::tie(p.before_right, p.before_tries) = right_of(before[static_cast<std::size_t>(slot)].all);
  }
  {
    const std::vector<FactTries> since = fact_tries(part_of(log, first, log.cards.size()));
    for (auto& [slot, p] : by_slot)
      std::tie(p.since_right, p.since_tries) = right_of(since[static_cast<std::size_t>(slot)].all);
  }
  const std::vector<FactTries> all = fact_tries(log);
  for (auto& [slot, p] : by_slot) {
    const long day = all[static_cast<std::size_t>(slot)].all.learned_since();
    if (day >= w.first_day) p.learned_day = day;
  }
  std::stable_sort(by_slot.begin(), by_slot.end(),
                   [](const auto& a, const auto& b) { return a.second.cards > b.second.cards; });
  for (const auto& [slot, p] : by_slot) w.facts.push_back(p);
  // The step: the last ten cards that needed it, before and since.
  for (PractisedStep& s : w.steps) {
    std::array<bool, 10> ring{};
    std::size_t count = 0;
    auto tally = [&](std::size_t from, std::size_t to, int* made, int* needed) {
      count = 0;
      for (std::size_t i = from; i < to; ++i) {
        const Card& c = log.cards[i];
        if (c.op == s.op && needs_step(c)) ring[count++ % ring.size()] = step_made(c);
      }
      *needed = static_cast<int>(std::min(count, ring.size()));
      *made = static_cast<int>(std::count(ring.begin(), ring.begin() + *needed, true));
    };
    tally(0, first, &s.before_made, &s.before_needed);
    tally(first, log.cards.size(), &s.since_made, &s.since_needed);
  }
  return w;
}

}  // namespace practice
