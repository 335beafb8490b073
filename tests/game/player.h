// SPDX-License-Identifier: GPL-3.0-or-later
// Test helpers for whole games: a host in front of the headless host that lets
// a test look at every wait, and a player that reads each card off the screen
// and types its answer place by place.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/headless/headless.h"
#include "platform/conio.h"
#include "platform/host.h"
#include "platform/keywords.h"
#include "state/record.h"

namespace test {

// Passes everything to the headless host, but first shows each wait to `on_wait`,
// which may look at the screen and, at a key wait, type a key of its own.
class WatchingHost final : public con::Host {
 public:
  // Called at every wait with its deadline and whether a key ends it; a key
  // returned at a wait that a key ends is typed at once.
  std::function<std::optional<std::uint16_t>(std::int64_t deadline_us, bool wake_on_key)> on_wait;

  explicit WatchingHost(host::HeadlessHost& inner) : inner_(inner) { con::attach(this); }
  ~WatchingHost() override { con::attach(&inner_); }
  WatchingHost(const WatchingHost&) = delete;
  WatchingHost& operator=(const WatchingHost&) = delete;

  void present(const con::ScreenModel& screen) override { inner_.present(screen); }
  void wait_until(std::int64_t deadline_us, bool wake_on_key) override {
    if (on_wait) {
      if (auto key = on_wait(deadline_us, wake_on_key); key && wake_on_key) {
        con::push_key(*key);
        return;
      }
    }
    inner_.wait_until(deadline_us, wake_on_key);
  }
  std::int64_t now_us() override { return inner_.now_us(); }
  std::int64_t wall_seconds() override { return inner_.wall_seconds(); }
  std::uint32_t start_mix() override { return inner_.start_mix(); }
  void tone(double tone_hz) override { inner_.tone(tone_hz); }

 private:
  host::HeadlessHost& inner_;
};

// A cell of the card, in the card's own coordinates.
struct CardCell {
  int col, row;
  friend bool operator==(const CardCell&, const CardCell&) = default;
};

inline std::string to_string(const std::vector<CardCell>& cells) {
  std::string out;
  for (const auto& c : cells) out += "(" + std::to_string(c.col) + "," + std::to_string(c.row) + ")";
  return out;
}

// The cursor's cell relative to the card g.card.left, g.card.top.
inline CardCell cursor_on_card(GameRecord& g) {
  return {con::screen().cursor_col - g.card.left + 1, con::screen().cursor_row - g.card.top + 1};
}

// The number written in card columns 6-7 of a card row (-1 when there is none).
inline int card_number(GameRecord& g, int row) {
  const std::string text = host::row_text(g.card.top + row - 1, g.card.left + 5, g.card.left + 6);
  int value = 0;
  bool any = false;
  for (char c : text) {
    if (c == ' ') continue;
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
    any = true;
  }
  return any ? value : -1;
}

// Whether a problem card stands at g.card.left, g.card.top: the rule under the two numbers.
inline bool card_on_screen(GameRecord& g) {
  if (g.card.left < 1 || g.card.top < 1) return false;
  return host::row_text(g.card.top + 3, g.card.left + 4, g.card.left + 6) == "\xC4\xC4\xC4";
}

// The answer a card shows: the two numbers and the sign under them.
inline int card_answer(GameRecord& g) {
  const int upper = card_number(g, 2);
  const int lower = card_number(g, 3);
  const char sign = static_cast<char>(host::char_at(g.card.left + 4, g.card.top + 2));
  return sign == '+' ? upper + lower : upper - lower;
}

// How the player answers a card.
enum class Play {
  right,      // every digit right
  wrong,      // the ones digit one too high (mod 10)
  corrected,  // a wrong first digit, Backspace at the second place, then right
};

// Plays the answer entry of every card: at each wait for a key with the cursor
// on an answer place, types the digit that place needs. Carry and borrow cells
// get a '1'. Keys anywhere else come from the headless host's script.
class Player {
 public:
  // One card as the player saw it when its first place was asked.
  struct Card {
    int index;  // 0 for the first card of the game
    int color;
    int upper, lower, answer;
    char sign;
    bool bonus;
    Play play;
    std::vector<CardCell> places;  // the cells asked, in order, Backspace included
    // The record and the scoreboard when this card was dealt (after the previous card's board).
    std::int16_t score, right, wrong, bonus_points, bonus_total;
    std::string board;
    int l[4], t[4];
  };

  std::vector<Play> plan;              // by card index; cards past its end are played right
  std::vector<Card> cards;             // every card seen
  std::function<void(Card&)> on_card;  // called when a new card's first place is asked
  // The key for the final score (typed at its first check for a key); nullopt leaves it to the script.
  std::optional<std::uint16_t> final_key = kw::enter;
  std::string final_board;  // row 25 when the final key was typed
  int honor_keys = 0;       // Enters typed on the honor roll (an empty name, then the last key)

  // Plays the game of the state g as the host waits.
  Player(GameRecord& state, WatchingHost& watch) : g(state) {
    watch.on_wait = [this](std::int64_t deadline_us, bool wake_on_key) -> std::optional<std::uint16_t> {
      if (!wake_on_key) return std::nullopt;
      if (deadline_us != con::kForever) return final_score_key();
      if (auto key = type_answer()) return key;
      if (auto key = hit_enter()) return key;
      return honor_roll();
    };
  }

 private:
  GameRecord& g;

  std::optional<std::uint16_t> type_answer() {
    if (con::screen().cursor == con::CursorShape::hidden || !card_on_screen(g)) return std::nullopt;
    const CardCell at = cursor_on_card(g);
    const bool answer_row = at.row == 5 && at.col >= 5 && at.col <= 7;
    const bool helper_row = at.row == 1 && (at.col == 5 || at.col == 6 || at.col == 8 || at.col == 9);
    if (!answer_row && !helper_row) return std::nullopt;
    const int index = g.settings.problem_count - g.score.problems_left;
    if (cards.empty() || cards.back().index != index) start_card(index);
    Card& card = cards.back();
    card.places.push_back(at);
    ++keys_on_card_;
    int digit = helper_row ? 1 : place_digit(card.answer, at.col);
    if (card.play == Play::wrong && answer_row && at.col == 7) digit = (digit + 1) % 10;
    if (card.play == Play::corrected) {
      if (keys_on_card_ == 1) return kw::ch(static_cast<char>('0' + (digit + 3) % 10));
      if (keys_on_card_ == 2) return kw::backspace;
    }
    return kw::ch(static_cast<char>('0' + digit));
  }

  // Enter at the "Hit  Enter" of a wrong answer.
  std::optional<std::uint16_t> hit_enter() {
    if (con::screen().cursor != con::CursorShape::hidden || g.card.left < 1) return std::nullopt;
    if (host::row_text(g.card.top + 8, g.card.left, g.card.left + 10) != " Hit  Enter") return std::nullopt;
    return kw::enter;
  }

  // Enter at every key wait of the honor roll: an empty name, then the key that ends it.
  std::optional<std::uint16_t> honor_roll() {
    if (!host::screen_contains("HONOR * ROLL")) return std::nullopt;
    ++honor_keys;
    return kw::enter;
  }

  // The key for the final score once its board stands on row 25.
  std::optional<std::uint16_t> final_score_key() {
    if (!final_key || host::row_text(25, 1, 19) != " Your Final Score: ") return std::nullopt;
    final_board = host::row_text(25);
    return final_key;
  }

  static int place_digit(int answer, int col) {
    // A card showing a negative difference is already a fault; type a digit all the same
    // so that the game goes on and the checks report it instead of waiting for ever.
    if (answer < 0) answer = -answer;
    if (col == 7) return answer % 10;
    if (col == 6) return answer / 10 % 10;
    return answer / 100 % 10;
  }

  void start_card(int index) {
    Card c{};
    c.index = index;
    c.color = g.card.color;
    c.upper = card_number(g, 2);
    c.lower = card_number(g, 3);
    c.sign = static_cast<char>(host::char_at(g.card.left + 4, g.card.top + 2));
    c.answer = card_answer(g);
    c.bonus = g.card.color == g.settings.bonus_color;
    c.play = index < static_cast<int>(plan.size()) ? plan[static_cast<std::size_t>(index)] : Play::right;
    c.score = g.score.points;
    c.right = g.score.right_answers;
    c.wrong = g.score.wrong_answers;
    c.bonus_points = g.score.bonus_points;
    c.bonus_total = g.score.bonus_total;
    c.board = host::row_text(25);
    const std::int16_t ls[4] = {g.card.left, g.card.flight[0].left, g.card.flight[1].left, g.card.flight[2].left};
    const std::int16_t ts[4] = {g.card.top, g.card.flight[0].top, g.card.flight[1].top, g.card.flight[2].top};
    for (int k = 0; k < 4; ++k) {
      c.l[k] = ls[k];
      c.t[k] = ts[k];
    }
    cards.push_back(c);
    keys_on_card_ = 0;
    if (on_card) on_card(cards.back());
  }

  int keys_on_card_ = 0;
};

// The keys of the set-up panel: Down presses before Enter in each menu, the
// lock (nullopt: "No, Thanks"; otherwise Up (+) or Down (-) presses from the
// start value), and the key that starts the game.
struct SetupChoice {
  int op = 0, range = 0, problems = 0, bonus = 0, tablecloth = 0;
  std::optional<int> lock;
};

inline void script_setup(host::HeadlessHost& h, const SetupChoice& c) {
  auto menu = [&h](int downs) {
    for (int i = 0; i < downs; ++i) h.key(kw::down);
    h.key(kw::enter);
  };
  menu(c.op);
  menu(c.range);
  menu(c.problems);
  menu(c.bonus);
  if (c.lock) {
    menu(1);
    for (int i = 0; i < (*c.lock < 0 ? -*c.lock : *c.lock); ++i) h.key(*c.lock < 0 ? kw::down : kw::up);
    h.key(kw::enter);
  } else {
    menu(0);
  }
  menu(c.tablecloth);
  h.key(kw::enter);
}

}  // namespace test
