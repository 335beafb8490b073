// SPDX-License-Identifier: GPL-3.0-or-later
// The Weak Ones deck, a pure function, through fixture logs: which facts a
// game deals, how often and in what order, what the ranges allow, and when
// the game is offered at all. Each game here is played to its end by a player
// the test controls (a fact always missed, everything right), the rest cards
// drawn as the game's dealer draws them.
#include "practice/deck.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "practice/figures.h"
#include "practice/log_reader.h"
#include "tests/practice/log_text.h"

namespace {

using practice::DeckCard;
using practice::DeckFact;
using practice::DeckPlan;
using practice::DeckRequest;
using practice::PlayedCard;

// The day of a YYYY-MM-DD date, in days since 1970.
long day_of(const char* date) { return practice::days_from_date(date); }

// One card of a game as it was dealt and judged.
struct Dealt {
  Chosen chosen;
  int first, second;  // as dealt (the larger first in subtraction, as the entry shows it)
  DeckFact fact;
  bool right;
};

// Plays one game of the plan to its end: each deck card as the deck gives
// it; each rest card drawn as the game's dealer draws it for the range (drawn
// again while it would ask the fact of the card before); answered by `right`.
std::vector<Dealt> play(const DeckPlan& plan, const std::function<bool(const DeckFact&)>& right,
                        std::uint32_t rest_seed = 1) {
  const DeckRequest& r = plan.request;
  std::mt19937 draws(rest_seed);
  std::vector<PlayedCard> played;
  std::vector<Dealt> game;
  for (int i = 0; i < r.problems; ++i) {
    DeckCard card = practice::next_card(plan, played);
    if (card.chosen == Chosen::rest) {
      auto draw = [&] {
        if (r.range == 10) {
          card.first = static_cast<int>(draws() % 10), card.second = static_cast<int>(draws() % 10);
        } else if (r.range == 20) {
          card.first = static_cast<int>(draws() % 10 + 10), card.second = static_cast<int>(draws() % 20);
        } else {
          card.first = static_cast<int>(draws() % 90 + 10), card.second = static_cast<int>(draws() % 90 + 10);
        }
      };
      draw();
      for (int again = 0; again < 20 && !practice::rest_fits(plan, played, card.first, card.second); ++again) draw();
    }
    int upper = card.first, lower = card.second;
    if (r.op == Operation::subtract && upper < lower) std::swap(upper, lower);
    const DeckFact fact = practice::fact_of_card(r.op, r.range, upper, lower);
    const bool is_right = right(fact);
    game.push_back(Dealt{card.chosen, upper, lower, fact, is_right});
    played.push_back(PlayedCard{card.chosen, upper, lower, is_right});
  }
  return game;
}

// Whether a card lies within what the range's dealer deals (no lock): 0-9 both
// 0-9; 0-19 an upper number 10-19 and a lower 0-19; 10-99 both 10-99; the
// larger number on top in subtraction.
bool within_range(const DeckRequest& r, const Dealt& d) {
  if (r.op == Operation::subtract && d.first < d.second) return false;
  switch (r.range) {
    case 10:
      return d.first >= 0 && d.first <= 9 && d.second >= 0 && d.second <= 9;
    case 20:
      return d.first >= 10 && d.first <= 19 && d.second >= 0 && d.second <= 19;
    default:
      return d.first >= 10 && d.first <= 99 && d.second >= 10 && d.second <= 99;
  }
}

std::string fact_text(const DeckFact& f, char op) {
  return std::to_string(f.upper) + " " + op + " " + std::to_string(f.lower);
}

DeckRequest request(Operation op, int range, int problems, const char* today, std::uint64_t seed) {
  DeckRequest r;
  r.op = op;
  r.range = range;
  r.problems = problems;
  r.today = day_of(today);
  r.seed = seed;
  return r;
}

TEST(Deck, TheGameIsOfferedFromTenJudgedCardsOfTheOperationAndRange) {
  struct Case {
    int cards;
    char op;
    const char* range;
    Operation asked_op;
    int asked_range;
    bool offered;
  } cases[] = {
      {0, '+', "0-9", Operation::add, 10, false},         {9, '+', "0-9", Operation::add, 10, false},
      {10, '+', "0-9", Operation::add, 10, true},         {40, '+', "0-9", Operation::add, 10, true},
      {10, '+', "0-9", Operation::subtract, 10, false},   {10, '+', "0-9", Operation::add, 20, false},
      {10, '-', "10-99", Operation::subtract, 100, true}, {10, '+', "0-19", Operation::add, 100, false},
  };
  for (const Case& c : cases) {
    LogText log;
    for (int i = 0; i < c.cards; ++i) {
      const int upper = c.range[0] == '1' ? 40 + i : c.range[2] == '1' ? 12 : i % 10;
      const int lower = c.range[0] == '1' ? 13 : 3;
      log.add("2027-03-01", c.op, c.range, upper, lower, c.op == '+' ? upper + lower : upper - lower);
    }
    const practice::PracticeLog read = practice::read_practice_log(log.text);
    EXPECT_EQ(practice::offers_weak_ones(read, c.asked_op, c.asked_range), c.offered)
        << c.cards << " cards of " << c.op << " " << c.range;
  }
}

TEST(Deck, AFactMissedIsDealtOftenNeverTwiceRunningAndComesBackAfterAMiss) {
  // 7 + 8 wrong five times, twenty other facts right: the child's one weak fact.
  LogText log;
  for (int i = 0; i < 5; ++i) log.add("2027-03-01", '+', "0-9", 7, 8, 14, 2.0);
  for (int i = 0; i < 20; ++i) log.right("2027-03-02", '+', "0-9", i % 7, i % 3, 1, 2.0);
  const practice::PracticeLog read = practice::read_practice_log(log.text);
  const DeckFact seven_eight{7, 8};
  // In the game 7 + 8 is always missed, or missed every other time it comes.
  for (const bool always : {true, false})
    for (const int problems : {5, 10, 15, 20})
      for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(std::string(always ? "always" : "every other time") + ", " + std::to_string(problems) +
                     " problems, seed " + std::to_string(seed));
        const DeckPlan plan = practice::plan_deck(read, request(Operation::add, 10, problems, "2027-03-03", seed));
        ASSERT_EQ(plan.weak, std::vector<DeckFact>{seven_eight});
        ASSERT_EQ(plan.kinds.size(), static_cast<std::size_t>(problems));
        int asked = 0;
        const std::vector<Dealt> game = play(
            plan, [&](const DeckFact& f) { return !(f == seven_eight) || (!always && asked++ % 2 == 1); }, seed);
        std::vector<int> at;
        for (int i = 0; i < problems; ++i) {
          const Dealt& d = game[static_cast<std::size_t>(i)];
          EXPECT_TRUE(within_range(plan.request, d)) << d.first << " + " << d.second;
          if (d.fact == seven_eight) at.push_back(i);
          if (i > 0) {
            EXPECT_FALSE(d.fact == game[static_cast<std::size_t>(i) - 1].fact) << "card " << i;
          }
        }
        // Often: every third or fourth card (twice in 5, three times in 10, four in 15, five in 20).
        EXPECT_GE(static_cast<int>(at.size()), problems / 5 + 1);
        EXPECT_LE(static_cast<int>(at.size()), std::max(3, problems / 3));
        // Missed, it is held back two cards and is back within four (while the game lasts).
        for (std::size_t k = 0; k + 1 < at.size(); ++k) {
          if (game[static_cast<std::size_t>(at[k])].right) continue;
          EXPECT_GE(at[k + 1] - at[k], 3) << "back too soon after card " << at[k];
          EXPECT_LE(at[k + 1] - at[k], 4) << "not back after card " << at[k];
        }
        for (const Dealt& d : game) {
          if (d.fact == seven_eight) {
            EXPECT_EQ(d.chosen, Chosen::weak);
          }
        }
      }
}

TEST(Deck, AFactAnsweredRightComesEveryOtherCardAmongTheWeakOnesOfTheGame) {
  // Three weak facts, 7 + 8 the weakest; everything answered right in the game.
  LogText log;
  for (int i = 0; i < 5; ++i) log.add("2027-03-01", '+', "0-9", 7, 8, 14, 2.0);
  for (int i = 0; i < 3; ++i) log.add("2027-03-01", '+', "0-9", 6, 9, 14, 2.0);
  for (int i = 0; i < 2; ++i) log.add("2027-03-01", '+', "0-9", 4, 5, 9, 5.0);  // right but slow
  log.right("2027-03-01", '+', "0-9", 2, 2, 4, 2.0);
  const practice::PracticeLog read = practice::read_practice_log(log.text);
  struct Case {
    int problems;
    std::vector<DeckFact> weak;
    int weak_cards;
  } cases[] = {{5, {{7, 8}}, 3}, {10, {{7, 8}, {6, 9}}, 5}, {20, {{7, 8}, {6, 9}, {4, 5}}, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.problems) + " problems");
    const DeckPlan plan = practice::plan_deck(read, request(Operation::add, 10, c.problems, "2027-03-02", 7));
    EXPECT_EQ(plan.weak, c.weak);
    const std::vector<Dealt> game = play(plan, [](const DeckFact&) { return true; });
    std::map<std::string, int> times;
    int weak_cards = 0;
    for (std::size_t i = 0; i < game.size(); ++i) {
      if (game[i].chosen != Chosen::weak) continue;
      ++weak_cards;
      ++times[fact_text(game[i].fact, '+')];
      EXPECT_EQ(i % 2, static_cast<std::size_t>(c.problems % 2 == 0 ? 1 : 0)) << "a weak card out of its place";
    }
    EXPECT_EQ(weak_cards, c.weak_cards);
    // Shared out: no weak fact comes more than once more than another.
    int most = 0, fewest = 99;
    for (const auto& [fact, n] : times) most = std::max(most, n), fewest = std::min(fewest, n);
    EXPECT_EQ(times.size(), c.weak.size());
    EXPECT_LE(most - fewest, 1);
  }
}

TEST(Deck, AnAllLearnedLogGivesReviewAndNewFactsOnly) {
  // Twelve facts, each wrong twice on 1 March, then right and quick three
  // times on 2 March: learned on 2 March, none weak. On 10 March all are due.
  LogText log;
  std::vector<DeckFact> learned;
  for (int i = 0; i < 12; ++i) learned.push_back({i % 4 + 2, i / 4 + 3});
  for (const DeckFact& f : learned) {
    log.add("2027-03-01", '+', "0-9", f.upper, f.lower, f.upper + f.lower + 1, 2.0);
    log.add("2027-03-01", '+', "0-9", f.upper, f.lower, f.upper + f.lower + 1, 2.0);
  }
  for (const DeckFact& f : learned) log.right("2027-03-02", '+', "0-9", f.upper, f.lower, 3, 2.0);
  const practice::PracticeLog read = practice::read_practice_log(log.text);
  for (const int problems : {5, 10, 20})
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
      SCOPED_TRACE(std::to_string(problems) + " problems, seed " + std::to_string(seed));
      const DeckPlan plan = practice::plan_deck(read, request(Operation::add, 10, problems, "2027-03-10", seed));
      EXPECT_TRUE(plan.weak.empty());
      const std::vector<Dealt> game = play(
          plan, [](const DeckFact&) { return true; }, seed);
      std::set<std::string> seen;
      for (const Dealt& d : game) {
        EXPECT_TRUE(d.chosen == Chosen::review || d.chosen == Chosen::untried || d.chosen == Chosen::rest)
            << static_cast<int>(d.chosen);
        const bool was_learned = std::find(learned.begin(), learned.end(), d.fact) != learned.end();
        if (d.chosen == Chosen::review) {
          EXPECT_TRUE(was_learned) << fact_text(d.fact, '+');
        }
        if (d.chosen == Chosen::untried) {
          EXPECT_FALSE(was_learned) << fact_text(d.fact, '+');
        }
        if (d.chosen != Chosen::rest) {
          EXPECT_TRUE(seen.insert(fact_text(d.fact, '+')).second) << "twice in a game";
        }
      }
      // The weak half goes to review as far as facts are due (twelve are), then to new facts.
      const auto count = [&](Chosen k) {
        return std::count_if(game.begin(), game.end(), [k](const Dealt& d) { return d.chosen == k; });
      };
      const int review = std::min(12, (problems + 1) / 2 + (problems + 4) / 5);
      EXPECT_EQ(count(Chosen::review), review);
      EXPECT_EQ(count(Chosen::untried), (problems >= 20 ? 2 : 1) + (problems + 1) / 2 + (problems + 4) / 5 - review);
      EXPECT_EQ(count(Chosen::weak), 0);
    }
}

TEST(Deck, ALearnedFactIsDueAfterOneThreeSevenAndFourteenDays) {
  // 7 + 8 wrong twice, then right and quick on the days given; asked on `today`.
  struct Case {
    std::vector<const char*> fluent_days;  // the days of its right and quick tries, in order
    const char* today;
    bool due;
    const char* why;
  } cases[] = {
      {{"2027-03-05", "2027-03-05", "2027-03-05"}, "2027-03-05", false, "learned today: not due"},
      {{"2027-03-05", "2027-03-05", "2027-03-05"}, "2027-03-06", true, "learned yesterday: due after 1 day"},
      {{"2027-03-01", "2027-03-01", "2027-03-01", "2027-03-02"}, "2027-03-04", false, "reviewed once: 3 days"},
      {{"2027-03-01", "2027-03-01", "2027-03-01", "2027-03-02"}, "2027-03-05", true, "reviewed once, 3 days on"},
      {{"2027-03-01", "2027-03-01", "2027-03-01", "2027-03-02", "2027-03-05"}, "2027-03-11", false, "twice: 7"},
      {{"2027-03-01", "2027-03-01", "2027-03-01", "2027-03-02", "2027-03-05"}, "2027-03-12", true, "7 days on"},
      {{"2027-03-01", "2027-03-01", "2027-03-01", "2027-03-02", "2027-03-05", "2027-03-12"},
       "2027-03-25",
       false,
       "three times: 14"},
      {{"2027-03-01", "2027-03-01", "2027-03-01", "2027-03-02", "2027-03-05", "2027-03-12"},
       "2027-03-26",
       true,
       "14 days on"},
  };
  for (const Case& c : cases) {
    LogText log;
    log.add("2027-02-28", '+', "0-9", 7, 8, 14, 2.0);
    log.add("2027-02-28", '+', "0-9", 7, 8, 14, 2.0);
    for (const char* day : c.fluent_days) log.add(day, '+', "0-9", 7, 8, 15, 2.0);
    log.right("2027-02-28", '+', "0-9", 3, 3, 10, 2.0);  // so that the game is offered
    const practice::PracticeLog read = practice::read_practice_log(log.text);
    const DeckPlan plan = practice::plan_deck(read, request(Operation::add, 10, 10, c.today, 3));
    const bool reviewed = std::find(plan.review.begin(), plan.review.end(), DeckFact{7, 8}) != plan.review.end();
    EXPECT_EQ(reviewed, c.due) << c.why;
    EXPECT_TRUE(plan.weak.empty()) << c.why;
  }
}

TEST(Deck, TenToNinetyNineDealsTheOnesFactsAndTheStepsAsCardsThatNeedThem) {
  struct Case {
    const char* why;
    LogText log;
    Operation op;
    std::function<bool(const Dealt&)> holds;  // of every card the deck chose as weak or step
    Chosen kind;
  };
  LogText ones_add;  // the ones 7 + 8 wrong in 10-99 cards (the tens right)
  for (int i = 0; i < 4; ++i) ones_add.add("2027-03-01", '+', "10-99", 27 + 10 * i, 18, 27 + 10 * i + 18 - 1, 5.0);
  ones_add.right("2027-03-01", '+', "10-99", 21, 12, 8, 4.0);
  LogText borrow_fact;  // 12 - 7 wrong in the ones of 10-99 cards: 52 - 17 answered 36
  for (int i = 0; i < 3; ++i) borrow_fact.add("2027-03-01", '-', "10-99", 52 + 10 * i, 17, 35 + 10 * i + 1, 5.0);
  borrow_fact.right("2027-03-01", '-', "10-99", 58, 21, 8, 4.0);
  LogText carry;  // the carry forgotten: 47 + 38 answered 75, three times, every fact right
  for (int i = 0; i < 3; ++i) carry.add("2027-03-01", '+', "10-99", 47, 38, 75, 5.0);
  carry.right("2027-03-01", '+', "10-99", 21, 12, 8, 4.0);
  LogText borrow;  // the borrow forgotten: 52 - 17 answered 45, three times
  for (int i = 0; i < 3; ++i) borrow.add("2027-03-01", '-', "10-99", 52, 17, 45, 5.0);
  borrow.right("2027-03-01", '-', "10-99", 58, 21, 8, 4.0);
  std::vector<Case> cases;
  cases.push_back({"ones 7 + 8", ones_add, Operation::add,
                   [](const Dealt& d) { return d.first % 10 == 7 && d.second % 10 == 8; }, Chosen::weak});
  cases.push_back(
      {"ones 12 - 7", borrow_fact, Operation::subtract,
       [](const Dealt& d) { return d.first % 10 == 2 && d.second % 10 == 7 && d.first / 10 > d.second / 10; },
       Chosen::weak});
  cases.push_back({"carry", carry, Operation::add, [](const Dealt& d) { return d.first % 10 + d.second % 10 >= 10; },
                   Chosen::step});
  cases.push_back({"borrow", borrow, Operation::subtract,
                   [](const Dealt& d) { return d.first % 10 < d.second % 10 && d.first / 10 > d.second / 10; },
                   Chosen::step});
  for (const Case& c : cases)
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
      SCOPED_TRACE(std::string(c.why) + ", seed " + std::to_string(seed));
      const practice::PracticeLog read = practice::read_practice_log(c.log.text);
      const DeckPlan plan = practice::plan_deck(read, request(c.op, 100, 10, "2027-03-02", seed));
      EXPECT_EQ(plan.step, c.kind == Chosen::step);
      const std::vector<Dealt> game = play(
          plan, [](const DeckFact&) { return true; }, seed);
      int chosen = 0;
      for (const Dealt& d : game) {
        EXPECT_TRUE(within_range(plan.request, d)) << d.first << " " << d.second;
        if (d.chosen != c.kind) continue;
        ++chosen;
        EXPECT_TRUE(c.holds(d)) << d.first << " " << sign_of(c.op) << " " << d.second;
      }
      EXPECT_GE(chosen, 3);
    }
}

TEST(Deck, EveryRangeAndOperationDealsWithinTheDealersBounds) {
  // A log of every kind of fact, weak, learned and untried, in every range.
  LogText log;
  std::mt19937 rng(5);
  const char* ranges[3] = {"0-9", "0-19", "10-99"};
  for (int i = 0; i < 600; ++i) {
    const char op = i % 2 == 0 ? '+' : '-';
    const int range = i / 2 % 3;
    int upper = range == 0   ? static_cast<int>(rng() % 10)
                : range == 1 ? static_cast<int>(rng() % 10 + 10)
                             : static_cast<int>(rng() % 90 + 10);
    int lower = range == 0   ? static_cast<int>(rng() % 10)
                : range == 1 ? static_cast<int>(rng() % 20)
                             : static_cast<int>(rng() % 90 + 10);
    if (op == '-' && upper < lower) std::swap(upper, lower);
    const int answer = op == '+' ? upper + lower : upper - lower;
    const int typed = rng() % 3 == 0 ? (answer + 1) % 10 + answer / 10 * 10 : answer;
    log.add(i < 300 ? "2027-03-01" : "2027-03-04", op, ranges[range], upper, lower, typed,
            static_cast<double>(rng() % 60) / 10.0);
  }
  const practice::PracticeLog read = practice::read_practice_log(log.text);
  for (const Operation op : {Operation::add, Operation::subtract})
    for (const int range : {10, 20, 100})
      for (const int problems : {5, 10, 15, 20})
        for (std::uint64_t seed = 1; seed <= 12; ++seed) {
          SCOPED_TRACE(std::string(1, sign_of(op)) + " " + std::to_string(range) + " " + std::to_string(problems) +
                       " seed " + std::to_string(seed));
          const DeckPlan plan = practice::plan_deck(read, request(op, range, problems, "2027-03-09", seed));
          ASSERT_EQ(plan.kinds.size(), static_cast<std::size_t>(problems));
          for (const DeckFact& f : plan.weak) EXPECT_TRUE(practice::range_deals(op, range, f));
          const std::vector<Dealt> game = play(
              plan, [&](const DeckFact& f) { return f.upper % 2 == 0; }, seed);
          ASSERT_EQ(game.size(), static_cast<std::size_t>(problems));
          for (std::size_t i = 0; i < game.size(); ++i) {
            EXPECT_TRUE(within_range(plan.request, game[i])) << game[i].first << " " << game[i].second;
            if (i > 0 && game[i].chosen == Chosen::weak) {
              EXPECT_FALSE(game[i].fact == game[i - 1].fact);
            }
          }
          // Pure: the same log, request and cards judged give the same game.
          const std::vector<Dealt> again = play(
              practice::plan_deck(read, request(op, range, problems, "2027-03-09", seed)),
              [&](const DeckFact& f) { return f.upper % 2 == 0; }, seed);
          for (std::size_t i = 0; i < game.size(); ++i) {
            EXPECT_EQ(game[i].first, again[i].first);
            EXPECT_EQ(game[i].second, again[i].second);
            EXPECT_EQ(game[i].chosen, again[i].chosen);
          }
        }
}

TEST(Deck, AFactOfARangeIsTheCardsNumbersOrInTenToNinetyNineItsOnesDigits) {
  struct Case {
    Operation op;
    int range, upper, lower;
    DeckFact fact;
    bool dealt;  // whether the range deals it again as a fact
  } cases[] = {
      {Operation::add, 10, 7, 8, {7, 8}, true},          {Operation::subtract, 10, 3, 8, {8, 3}, true},
      {Operation::add, 20, 17, 5, {17, 5}, true},        {Operation::add, 20, 7, 15, {7, 15}, false},
      {Operation::subtract, 20, 12, 17, {17, 12}, true}, {Operation::add, 100, 47, 38, {7, 8}, true},
      {Operation::subtract, 100, 52, 17, {12, 7}, true}, {Operation::subtract, 100, 57, 12, {7, 2}, true},
      {Operation::subtract, 100, 40, 40, {0, 0}, true},
  };
  for (const Case& c : cases) {
    const DeckFact f = practice::fact_of_card(c.op, c.range, c.upper, c.lower);
    EXPECT_EQ(f, c.fact) << c.upper << sign_of(c.op) << c.lower;
    EXPECT_EQ(practice::range_deals(c.op, c.range, f), c.dealt) << c.upper << sign_of(c.op) << c.lower;
  }
  EXPECT_FALSE(practice::range_deals(Operation::subtract, 100, {15, 3}));  // 5 - 3 needs no borrow
  EXPECT_FALSE(practice::range_deals(Operation::subtract, 10, {3, 8}));
}

}  // namespace
