// What to practise next: the tries of each basic fact and of each carry or
// borrow, in the order played, and the rules that read them ("slow",
// "learned", a fact worth drilling), with the game's settings that drill it.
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
// Recent tries wrong or slow that make a fact one to drill (and recent cards
// that missed a step, a step to drill): one slip is no fact to drill.
inline constexpr int kMissesToDrill = 2;
// Fewer cards than this and the report does not suggest what to practise.
inline constexpr int kFewestCardsToSuggest = 10;
// The facts suggested at most.
inline constexpr std::size_t kMostFactsSuggested = 10;

// A fact that goes wrong or slowly, as the page suggests it.
struct PracticeItem {
  Operation op = Operation::add;
  int upper = 0, lower = 0;      // the fact: 7 + 8, 12 - 7
  int tries = 0;                 // recent tries (at most kRecentTries)
  int wrong = 0, slow = 0;       // of those
  int range = 10;                // the range to play it in (10, 20) ...
  int lock = 0;                  // ... with this lock
  bool from_places = false;      // seen in the places of 10-99 cards
  Mistake step = Mistake::none;  // the kind of most of its wrong tries
};

// A step (a carry, a borrow) that goes wrong, with what to play for it.
struct StepItem {
  Mistake mistake = Mistake::carry_forgotten;
  Operation op = Operation::add;
  int needed = 0, missed = 0;  // of the last cards that needed the step
  int range = 100, lock = 0;
};

// What to practise next.
struct Advice {
  bool too_few_cards = true;
  std::vector<PracticeItem> facts;  // at most kMostFactsSuggested, most missed first
  std::vector<StepItem> steps;
  std::vector<PracticeItem> learned_lately;  // learned in the last week of play
  std::string week_from;                     // the first day of that week
};

// One try of a fact: wrong, slow, the kind of mistake.
struct Try {
  bool wrong = false, slow = false;
  Mistake mistake = Mistake::none;
};

// The last tries of a fact, oldest first.
struct RecentTries {
  std::array<Try, kRecentTries> tries{};
  int count = 0;        // all tries seen
  long last_miss = -1;  // order of the last wrong or slow try (the first card is 1)
  // Adds the newest try.
  void add(const Try& t) {
    tries[static_cast<std::size_t>(count % kRecentTries)] = t;
    ++count;
  }
  // The i-th most recent try (0: the newest).
  const Try& recent(int i) const { return tries[static_cast<std::size_t>((count - 1 - i) % kRecentTries)]; }
  // The recent tries held (at most kRecentTries).
  int held() const { return count < kRecentTries ? count : kRecentTries; }
  // Whether the last kLearnedTries tries were right and quick.
  bool learned() const {
    if (count < kLearnedTries) return false;
    for (int i = 0; i < kLearnedTries; ++i)
      if (recent(i).wrong || recent(i).slow) return false;
    return true;
  }
};

// A basic fact as the page names and drills it: all its tries, those before
// the last week of play, and whether some came from the places of 10-99 cards.
struct FactTries {
  RecentTries all, before_week;
  bool from_places = false;
};

// The basic facts, one slot each: each operation a game deals, upper and lower 0-19.
inline constexpr int kFactSlots = static_cast<int>(kGameOperations.size()) * 20 * 20;
// The slot of the fact upper op lower.
int fact_slot(Operation op, int upper, int lower);
// The tenths of seconds beyond which a right try is slow, for a child whose
// median time in an operation and range is `median_seconds`.
int slow_tenths(double median_seconds);
// The tries of every basic fact in the log, by slot, in the order played; a
// try before `week_from` (days since 1970) counts before the last week too.
std::vector<FactTries> fact_tries(const PracticeLog& log, const Figures& figures, long week_from);
// What to practise next, from the log and its figures.
Advice advise(const PracticeLog& log, const Figures& figures);

}  // namespace practice
