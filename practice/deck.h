// SPDX-License-Identifier: GPL-3.0-or-later
// The "Weak Ones" game's deck: which cards a game deals from what the
// practice log shows of the child, by the rules of practice/advice.h
// ("weak", "learned", fact_tries), one copy for the report and the game.
//
// A pure function, in two steps so that the game can ask for each card once
// the card before it is judged:
//   plan_deck(log, request)   the operation, range, number of problems, the day
//                             and a seed → the facts of the game and the kind of
//                             each card (weak, new, review, step, rest);
//   next_card(plan, played)   the plan and the cards judged so far → the next
//                             card: how it was chosen and its two numbers.
//
// The rules of the deck:
// - Weak facts: facts to drill (RecentTries::to_drill: wrong or slow in at
//   least two of the last five tries, not learned since) that the range deals,
//   the most wrong first; one in a game of 5, two in 10 or 15, three in 20,
//   on every other card (about half the game), each at most max(3,
//   problems / 3) times.
// - New facts: facts of the range never tried, one a game (two in 20).
// - Review: learned facts (RecentTries::learned) that are due: their last try
//   (right and quick, as a learned fact's last tries are) at least 1, 3, 7 or
//   14 days ago as they have been reviewed on 0, 1, 2 or more later days; a
//   fact learned today is not due. One a game of 5, up to four in 20.
// - With no weak fact the weak half of the game goes to review, then to new
//   facts (then, where the step is drilled, to the step).
// - Step (0-19 and 10-99 addition, 10-99 subtraction): when the carry or the
//   borrow was forgotten on at least kMissesToDrill of the last ten cards that
//   needed it, a quarter of the game are cards that need it.
// - The rest: dealt as in an ordinary game, but drawn again (from the game's
//   generator, up to 20 times) while it would ask a weak fact of the game or
//   the fact of the card before.
// - A weak fact never comes twice in a row (nor any card of the deck the fact
//   of the card before); after a miss it is held back two cards and comes back
//   on the first weak, step or rest card after them, or a card later on any
//   card (the new or review fact of that card then comes on the next rest
//   card); a fact comes at most max(3, problems / 3) times a game.
// - When the kinds ask for more cards than the game has, the step cards give
//   way first, then the new facts, then the review.
// - In 10-99 a fact is the ones digits of the card (7 + 8: 47 + 38, 12 - 7:
//   52 - 17), its tens drawn from the seed so that the upper number is the larger.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "practice/advice.h"
#include "practice/log_reader.h"
#include "state/chosen.h"
#include "state/operation.h"

namespace practice {

// The most of the log's file read before a game: its header and the lines in
// its last 1 MB (about 16,000 cards, months of daily play: a fact's recent
// tries and its reviews go back weeks, not years). Read before the lock
// question, it takes some 5 ms here, some 50 ms in the page.
inline constexpr std::size_t kDeckLogBytes = std::size_t{1} << 20;
// Judged cards of the operation and range the log must hold to offer the game.
inline constexpr int kFewestCardsForWeakOnes = kFewestCardsToSuggest;
// The days after which a learned fact is due again, by the later days it was reviewed on.
inline constexpr long kReviewDays[4] = {1, 3, 7, 14};
// Cards a fact is held back after a miss before it comes back.
inline constexpr int kHeldBackAfterMiss = 2;

// The practice log as the game reads it before a game (deck_log.cpp, the one
// call here that opens a file): at most its header and its last
// kDeckLogBytes; a log that cannot be read (missing, a directory, a pipe, a
// link, no permission) reads as empty, at once.
PracticeLog read_log_for_deck(const std::string& path);
// The judged cards of an operation and range in the log.
int judged_cards(const PracticeLog& log, Operation op, int range);
// Whether the log offers the Weak Ones game of an operation and range: at
// least kFewestCardsForWeakOnes judged cards of them.
bool offers_weak_ones(const PracticeLog& log, Operation op, int range);

// What the game asks of the deck.
struct DeckRequest {
  Operation op = Operation::add;
  int range = 10;  // 10 = 0-9, 20 = 0-19, 100 = 10-99
  int problems = 5;
  long today = 0;  // the local day, in days since 1970-01-01
  std::uint64_t seed = 0;
};

// A fact as the deck deals it: upper op lower as a card of 0-9 or 0-19 shows
// it (the larger on top in subtraction), in 10-99 the card's ones digits
// (10 more on top when the ones borrow: 12 - 7 for 52 - 17).
struct DeckFact {
  int upper = 0, lower = 0;
  friend bool operator==(const DeckFact&, const DeckFact&) = default;
};

// The fact a card of the range asks: its numbers as the card shows them, or
// in 10-99 its ones digits.
DeckFact fact_of_card(Operation op, int range, int upper, int lower);
// Whether a card of the range can ask the fact (0-19: an upper number 10-19).
bool range_deals(Operation op, int range, const DeckFact& fact);

// The plan of one game.
struct DeckPlan {
  DeckRequest request;
  std::vector<DeckFact> weak;     // the weak facts of the game, the weakest first
  std::vector<DeckFact> untried;  // facts never tried, each dealt once
  std::vector<DeckFact> review;   // learned facts due, the longest overdue first
  bool step = false;              // the carry or borrow is forgotten: the step cards need it
  std::vector<Chosen> kinds;      // the kind of each card of the game, in order
};

// Plans a game from the log.
DeckPlan plan_deck(const PracticeLog& log, const DeckRequest& request);
// Plans a game from the facts' tries (fact_tries) and whether the step is
// forgotten (step_forgotten).
DeckPlan plan_deck(const std::vector<FactTries>& facts, bool step, const DeckRequest& request);
// Whether the log shows the carry (addition, 0-19 and 10-99) or the borrow
// (subtraction, 10-99) forgotten on at least kMissesToDrill of the last ten
// cards that needed it.
bool step_forgotten(const PracticeLog& log, Operation op);

// A card of the game as it was judged: how it was chosen, its numbers as it
// showed them (the larger on top in subtraction), right or not.
struct PlayedCard {
  Chosen chosen = Chosen::rest;
  int upper = 0, lower = 0;
  bool right = false;
};

// The next card of the game: how it was chosen, and but for a rest card the
// two numbers to deal (the first on top).
struct DeckCard {
  Chosen chosen = Chosen::rest;
  int first = 0, second = 0;
};

// The next card, from the plan and the cards judged so far.
DeckCard next_card(const DeckPlan& plan, const std::vector<PlayedCard>& played);
// Whether a rest card of `first` and `second` (as dealt, before the larger is
// put on top) fits the game: it asks neither a weak fact of the game (their
// places are the deck's) nor the fact of the card before it.
bool rest_fits(const DeckPlan& plan, const std::vector<PlayedCard>& played, int first, int second);

// What the Weak Ones games of a log did, for the report: the facts they
// practised, each fact's tries before the first Weak Ones game and since, the
// facts learned since, and the carry or borrow of the step cards.

// A fact the Weak Ones games dealt as weak.
struct PractisedFact {
  Operation op = Operation::add;
  int range = 10;  // the range it was practised in (in 10-99 the fact is the ones digits)
  DeckFact fact;
  int cards = 0;  // weak cards of it in the Weak Ones games
  // Its last tries (at most kRecentTries) before the first Weak Ones game, and since then.
  int before_right = 0, before_tries = 0;
  int since_right = 0, since_tries = 0;
  long learned_day = -1;  // learned since the first Weak Ones game: the day (days since 1970), else -1
};

// The carry or borrow of an operation, which step cards drilled: made on how
// many of the last ten cards that needed it, before the first Weak Ones game and since.
struct PractisedStep {
  Operation op = Operation::add;
  int cards = 0;  // step cards dealt
  int before_made = 0, before_needed = 0;
  int since_made = 0, since_needed = 0;
};

struct WeakOnesFigures {
  int games = 0;  // games with cards the deck chose
  long first_day = 0, last_day = 0;
  int weak_cards = 0, untried_cards = 0, review_cards = 0, step_cards = 0, rest_cards = 0;
  std::vector<PractisedFact> facts;  // the most dealt first
  std::vector<PractisedStep> steps;
};

// The figures of the log's Weak Ones games (none: games 0).
WeakOnesFigures weak_ones_figures(const PracticeLog& log);

}  // namespace practice
