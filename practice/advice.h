// SPDX-License-Identifier: GPL-3.0-or-later
// What to practise next: the tries of each basic fact and of each carry or
// borrow, in the order played, and the rules that read them ("slow",
// "fluent", "weak", "learned"), with the game's settings that drill it.
// The one copy of the rules: the report's page states them in the words
// below, and whatever deals cards from the log judges by the same calls.
//
// Pure: no file calls.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "practice/log_reader.h"
#include "practice/mistake.h"
#include "state/operation.h"

namespace practice {

struct Figures;

// Tries of a fact that count as its recent ones, and the last tries that must
// be right and quick for it to count as learned.
inline constexpr int kRecentTries = 5;
inline constexpr int kLearnedTries = 3;
// Recent tries wrong or slow that make a fact weak, one to drill (and recent
// cards that missed a step, a step to drill): one slip is no fact to drill.
inline constexpr int kMissesToDrill = 2;
// Fewer cards than this and the report does not suggest what to practise.
inline constexpr int kFewestCardsToSuggest = 10;
// The facts suggested at most.
inline constexpr std::size_t kMostFactsSuggested = 10;

// The time a right answer may take and still be quick: this much for each
// basic fact on the card (school fluency programs count an answer within
// about 3 seconds as fluent) ...
inline constexpr int kTenthsPerFact = 30;
// ... and this much for each cell typed after the first, as typing a second
// digit, a carry or a borrow takes time of its own.
inline constexpr int kTenthsPerFurtherCell = 5;

// The slow rule in words, as the page states it.
std::string slow_rule_words();
// The weak rule in words.
std::string weak_rule_words();
// The learned rule in words.
std::string learned_rule_words();
// How a 10-99 card counts for the facts of its digits, in words.
std::string digits_rule_words();

// The basic facts on a card: the ones, and the tens too when both numbers
// have tens (a 10-99 card has two, 7 + 8 one, 17 + 5 one, 17 + 15 two).
int facts_on_card(const Card& card);
// The cells the game's answer entry asks of a card: the answer's places and
// the carry or borrow cells (47 + 38: ones, carry, tens).
int cells_typed(const Card& card);
// The tenths of seconds a right answer to the card may take and still be
// quick: kTenthsPerFact for each basic fact, kTenthsPerFurtherCell for each
// cell after the first.
int quick_tenths(const Card& card);
// Whether the card was left open so long that its time says nothing of the
// child (over 5 minutes: kIdleTenths).
bool is_idle(const Card& card);
// The one slow rule, for every range: the card was answered right, not left
// idle, and took longer than quick_tenths(card). A pure function of the card
// (its seconds, its range, its numbers and answer), not of the child's usual
// time: fluency is judged by the clock, as schools judge it.
bool is_slow(const Card& card);
// Right and quick: right, not slow and not idle.
bool is_fluent(const Card& card);

// Where a try of a basic fact was asked: a card of 0-9 or 0-19 that showed
// it, or the ones or the tens digits of a 10-99 card.
enum class TrySource : unsigned char { card, ones, tens };

// One try of a basic fact: wrong, slow, quick, the kind of mistake, when.
struct Try {
  bool wrong = false, slow = false;
  Mistake mistake = Mistake::none;
  // Right within the time allowed. A right try can be neither slow nor quick:
  // an idle card, or a digit of a 10-99 card answered slowly (the time of a
  // card cannot be split between its digits).
  bool quick = false;
  long day = 0;    // the day it was played, in days since 1970-01-01
  long order = 0;  // the card's place in the log (the first card is 1)
  TrySource source = TrySource::card;
  // Wrong or slow: a miss.
  bool missed() const { return wrong || slow; }
  // Right and quick.
  bool fluent() const { return !wrong && quick; }
};

// The tries of a fact: the last kRecentTries, oldest first, and what the
// whole run of them says (ever missed, right and quick since when).
struct RecentTries {
  std::array<Try, kRecentTries> tries{};
  int count = 0;        // all tries seen
  long last_miss = -1;  // order of the last wrong or slow try (the first card is 1)
  bool ever_missed = false;
  int fluent_run = 0;     // tries right and quick in a row, the newest last
  long learned_day = -1;  // the day of the try that made the fact learned (-1: not learned)
  // Adds the newest try.
  void add(const Try& t) {
    tries[static_cast<std::size_t>(count % kRecentTries)] = t;
    ++count;
    if (t.missed()) {
      last_miss = t.order;
      ever_missed = true;
    }
    fluent_run = t.fluent() ? fluent_run + 1 : 0;
    if (fluent_run == 0) learned_day = -1;
    if (ever_missed && fluent_run == kLearnedTries) learned_day = t.day;
  }
  // The i-th most recent try (0: the newest).
  const Try& recent(int i) const { return tries[static_cast<std::size_t>((count - 1 - i) % kRecentTries)]; }
  // The recent tries held (at most kRecentTries).
  int held() const { return count < kRecentTries ? count : kRecentTries; }
  // The recent tries wrong or slow.
  int recent_misses() const {
    int n = 0;
    for (int i = 0; i < held(); ++i) n += recent(i).missed() ? 1 : 0;
    return n;
  }
  // Weak: wrong or slow in at least kMissesToDrill of its last kRecentTries tries.
  bool weak() const { return recent_misses() >= kMissesToDrill; }
  // A fact to drill: weak and not learned (missed twice, then right and quick
  // three times in a row, it is learned, its misses still among the last five).
  bool to_drill() const { return weak() && !learned(); }
  // Learned: once wrong or slow, and its last kLearnedTries tries right and quick.
  bool learned() const { return ever_missed && fluent_run >= kLearnedTries; }
  // The day (since 1970-01-01) of the try that made it learned; -1 when it is not learned.
  long learned_since() const { return learned() ? learned_day : -1; }
};

// A basic fact's tries, and where they came from: cards of 0-9 and 0-19
// that asked the fact, the ones or the tens of 10-99 cards.
struct FactTries {
  RecentTries all;
  bool from_cards = false;                    // a 0-9 or 0-19 card asked it
  bool from_ones = false, from_tens = false;  // the ones or tens digits of a 10-99 card
  bool from_places() const { return from_ones || from_tens; }
};

// The basic facts, one slot each: each operation a game deals, upper and lower 0-19.
inline constexpr int kFactSlots = static_cast<int>(kGameOperations.size()) * 20 * 20;
// The slot of the fact upper op lower.
int fact_slot(Operation op, int upper, int lower);
// The fact of a slot.
struct Fact {
  Operation op = Operation::add;
  int upper = 0, lower = 0;
};
Fact fact_of_slot(int slot);
// The tries of every basic fact in the log, by slot, each fact's in the order
// played. A card of 0-9 or 0-19 is one try of its fact; a 10-99 card a try of
// the fact of its ones digits (after a borrow, 10 more on top: 52 - 17 asks
// 12 - 7) and one of its tens digits, each judged by its own digit. A whole
// answer with its digits swapped is a slip, not counted against the facts of
// its digits; nor is a 10-99 ones digit worked smaller from larger (that is
// the borrow's, and counted there).
std::vector<FactTries> fact_tries(const PracticeLog& log);

// A fact that goes wrong or slowly, as the page suggests it.
struct PracticeItem {
  Operation op = Operation::add;
  int upper = 0, lower = 0;                   // the fact: 7 + 8, 12 - 7
  int tries = 0;                              // recent tries (at most kRecentTries)
  int wrong = 0, slow = 0;                    // of those
  int range = 10;                             // the range to play it in (10, 20) ...
  int lock = 0;                               // ... with this lock (-1: none can hold it)
  bool from_places = false;                   // seen in the digits of 10-99 cards
  bool from_cards = false;                    // seen on 0-9 or 0-19 cards
  bool from_ones = false, from_tens = false;  // which digits of 10-99 cards
  Mistake step = Mistake::none;               // the kind of most of its wrong tries
  long learned_day = -1;                      // for a learned fact: the day it was learned (days since 1970)
};

// A step (a carry, a borrow) that goes wrong, with what to play for it.
struct StepItem {
  Mistake mistake = Mistake::carry_forgotten;
  Operation op = Operation::add;
  int needed = 0, missed = 0;  // of the last cards that needed the step
  int missed_in = 100;         // the range of the last card that missed it
  int range = 100, lock = 0;   // the game that drills it: its cards need the step and ask its cells
};

// A number that several single slips share (6 + 7, 0 + 7, 7 + 2, 7 + 4: 7).
struct SharedNumber {
  Operation op = Operation::add;
  int number = -1;            // -1: none
  int slips = 0;              // the slips it stands in
  int range = 10, lock = -1;  // a game that drills it (lock -1: none)
};

// What to practise next.
struct Advice {
  bool too_few_cards = true;
  std::vector<PracticeItem> facts;   // weak facts: at most kMostFactsSuggested, most missed first
  std::size_t facts_left_out = 0;    // weak facts beyond those
  std::vector<StepItem> steps;       // missed on at least kMissesToDrill of the last cards that needed them
  std::vector<StepItem> step_slips;  // missed on one of them
  // Facts wrong or slow once in their recent tries: too few to drill, but
  // "every fact right and quick" would not be true.
  std::vector<PracticeItem> slips;
  SharedNumber shared;                       // a number common to several slips
  std::vector<PracticeItem> learned_lately;  // learned in the last week of play, the latest first
  int learned_with_misses = 0;               // learned facts whose misses are still among their recent tries
  std::string week_from;                     // the first day of that week
  int last_range = 10;                       // the range of the last card played
};

// What to practise next, from the log and its figures.
Advice advise(const PracticeLog& log, const Figures& figures);

}  // namespace practice
