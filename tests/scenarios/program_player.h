// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for runs of the whole program: fast looks at the screen, a host
// that plays the answer entry of every card from what the card shows, and
// the key scripts of the usual road through the program.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "host/headless/headless.h"
#include "platform/conio.h"
#include "platform/host.h"
#include "platform/keywords.h"
#include "screens/screens.h"
#include "screens/trace.h"
#include "services/keys.h"
#include "state/record.h"

namespace scenario {

// Whether `text` (CP437) stands on the screen from column `col` of row `row`.
// Reads the cells in place, so it is cheap enough to ask at every wait.
inline bool text_at(int row, int col, const char* text) {
  const auto& cells = con::screen().cells[row - 1];
  for (int i = 0; text[i] != 0; ++i) {
    if (col + i > con::kCols || cells[col - 1 + i].ch != static_cast<unsigned char>(text[i])) return false;
  }
  return true;
}

// Whether `text` stands anywhere on the screen.
inline bool on_screen(const char* text) {
  const auto first = static_cast<unsigned char>(text[0]);
  for (int row = 1; row <= con::kRows; ++row)
    for (int col = 1; col <= con::kCols; ++col)
      if (con::screen().cells[row - 1][col - 1].ch == first && text_at(row, col, text)) return true;
  return false;
}

// A place of the answer entry under the cursor, in the card's own coordinates.
struct EntryPlace {
  int col = 0, row = 0;
  bool answer() const { return row == 5; }
};

// Whether the answer entry waits for a key at a place of the card: the game
// loop runs, no tutorial deal, the cursor is on (the entry shows it from its
// first step to its last; the escape prompt hides it while it is up) and it
// stands on an answer place (row 5, columns 5-7) or a carry or borrow cell
// (row 1, columns 5, 6, 8, 9).
inline bool entry_waits(GameRecord& g, EntryPlace* at) {
  if (running_screen() != Screen::game || g.modes.cursor_on != 1) return false;
  if (g.card.left < 1 || g.card.top < 1) return false;
  const int col = con::screen().cursor_col - g.card.left + 1;
  const int row = con::screen().cursor_row - g.card.top + 1;
  const bool answer = row == 5 && col >= 5 && col <= 7;
  const bool helper = row == 1 && (col == 5 || col == 6 || col == 8 || col == 9);
  if (!answer && !helper) return false;
  *at = {col, row};
  return true;
}

// The digit an answer place needs for the answer `total`; carry and borrow cells take a 1.
inline int place_digit(const EntryPlace& at, int total) {
  if (!at.answer()) return 1;
  if (at.col == 7) return total % 10;
  if (at.col == 6) return total / 10 % 10;
  return total / 100 % 10;
}

// How a card is answered.
enum class Answer {
  right,      // every place right
  wrong,      // the ones digit one too high
  corrected,  // a wrong digit first, Backspace at the next place, then every place right
};

// One card as the player met it.
struct CardSeen {
  int index = 0;  // 0 for the first card of the game
  int color = 0, upper = 0, lower = 0, total = 0;
  char sign = 0;
  bool bonus = false;
  Answer answer = Answer::right;
  std::vector<std::uint16_t> keys;  // what the player typed on it, Backspace included
  std::int16_t l1 = 0, t1 = 0;
  std::int16_t score = 0, right = 0, wrong = 0;  // the record when its first place was asked
  std::string board;                             // row 25 then
};

// Stands in front of the headless host. At every key wait of the answer entry
// it types what the plan asks for that card; at the "Hit  Enter" of a wrong
// answer it types Enter. Every other key comes from the headless host's script.
class AnswerHost final : public con::Host {
 public:
  // Answers the cards of the run on the state g.
  AnswerHost(GameRecord& state, host::HeadlessHost& inner) : g(state), inner_(inner) { con::attach(this); }
  ~AnswerHost() override { con::attach(&inner_); }
  AnswerHost(const AnswerHost&) = delete;
  AnswerHost& operator=(const AnswerHost&) = delete;

  std::vector<Answer> plan;     // by card index; cards past its end are answered right
  std::vector<CardSeen> cards;  // every card of every game, in order
  // Called at every wait before anything is typed (true for a key wait).
  std::function<void(bool key_wait)> on_wait;
  // True while the current wait is a wait for a key with no deadline.
  bool key_wait = false;

  // Presenting, the clocks and the speaker are the headless host's.
  void present(const con::ScreenModel& screen) override { inner_.present(screen); }
  std::int64_t now_us() override { return inner_.now_us(); }
  std::int64_t wall_seconds() override { return inner_.wall_seconds(); }
  std::uint32_t start_mix() override { return inner_.start_mix(); }
  void tone(double tone_hz) override { inner_.tone(tone_hz); }

  // Types the player's key at a key wait of the answer entry; otherwise the headless host waits.
  void wait_until(std::int64_t deadline_us, bool wake_on_key) override {
    key_wait = wake_on_key && deadline_us == con::kForever;
    if (on_wait) on_wait(key_wait);
    if (key_wait) {
      if (const auto key = answer_key()) {
        con::push_key(key);
        return;
      }
    }
    inner_.wait_until(deadline_us, wake_on_key);
  }

 private:
  GameRecord& g;

  // The key the player types now, or 0 to leave the wait to the script.
  std::uint16_t answer_key() {
    EntryPlace at;
    if (entry_waits(g, &at)) return entry_key(at);
    if (con::screen().cursor == con::CursorShape::hidden && running_screen() == Screen::game && g.card.left >= 1 &&
        text_at(g.card.top + 8, g.card.left, " Hit  Enter"))
      return kw::enter;
    return 0;
  }

  // The key for an answer place of the current card.
  std::uint16_t entry_key(const EntryPlace& at) {
    const int index = g.settings.problem_count - g.score.problems_left;
    if (cards.empty() || cards.back().index != index || game_ != screens_run(Screen::game)) start_card(index);
    CardSeen& card = cards.back();
    int digit = place_digit(at, card.total);
    std::uint16_t key = 0;
    if (card.answer == Answer::wrong && at.answer() && at.col == 7) digit = (digit + 1) % 10;
    if (card.answer == Answer::corrected && card.keys.size() == 0) {
      key = kw::ch(static_cast<char>('0' + (digit + 3) % 10));
    } else if (card.answer == Answer::corrected && card.keys.size() == 1) {
      key = kw::backspace;
    } else {
      key = kw::ch(static_cast<char>('0' + digit));
    }
    card.keys.push_back(key);
    return key;
  }

  // Notes a new card when its first place is asked.
  void start_card(int index) {
    game_ = screens_run(Screen::game);
    CardSeen c;
    c.index = index;
    c.color = g.card.color;
    c.total = g.card.answer;
    c.sign = static_cast<char>(host::char_at(g.card.left + 4, g.card.top + 2));
    c.upper = std::atoi(host::row_text(g.card.top + 1, g.card.left + 5, g.card.left + 6).c_str());
    c.lower = std::atoi(host::row_text(g.card.top + 2, g.card.left + 5, g.card.left + 6).c_str());
    c.bonus = g.card.color == g.settings.bonus_color;
    c.answer = index < static_cast<int>(plan.size()) ? plan[static_cast<std::size_t>(index)] : Answer::right;
    c.l1 = g.card.left;
    c.t1 = g.card.top;
    c.score = g.score.points;
    c.right = g.score.right_answers;
    c.wrong = g.score.wrong_answers;
    c.board = host::row_text(25);
    cards.push_back(c);
  }

  host::HeadlessHost& inner_;
  std::uint64_t game_ = 0;
};

// The set-up panel's choices: Down presses before Enter in each menu (the
// lock question always "No, Thanks").
struct Setup {
  int op = 0, range = 0, problems = 0, bonus = 0, tablecloth = 0;
};

// Keys from the start of the program into a game: the notice screen, the
// title's last wait, "No, Let's Go", " Start  Game ", then the set-up panel.
inline void script_into_game(host::HeadlessHost& h, const Setup& s = {}) {
  h.key(kw::enter);               // the notice screen
  h.key(kw::enter);               // the finished title
  h.keys({kw::down, kw::enter});  // "No, Let's Go"
  h.key(kw::enter);               // " Start  Game "
  auto menu = [&h](int downs) {
    for (int i = 0; i < downs; ++i) h.key(kw::down);
    h.key(kw::enter);
  };
  menu(s.op);
  menu(s.range);
  menu(s.problems);
  menu(s.bonus);
  menu(0);  // "No, Thanks"
  menu(s.tablecloth);
  h.key(kw::enter);  // the key that starts the game
}

// Whether the final score board stands on row 25.
inline bool final_board_up() { return text_at(25, 1, " Your Final Score: "); }

// Keys from the final score on: Enter at the final board; with a name, the
// name and Enter on the honor roll and a key after it.
inline void script_after_game(host::HeadlessHost& h, const char* typed_name) {
  h.key_when(final_board_up, kw::enter);
  if (typed_name == nullptr) return;
  h.type(typed_name);
  h.key(kw::enter);
  h.key(kw::enter);  // the key that ends the honor roll
}

// Keys of the way out from the end-of-game menu: " Whew! Quit! " and a key on the closing screen.
inline void script_quit(host::HeadlessHost& h) {
  h.keys({kw::down, kw::down, kw::down, kw::enter});
  h.key(kw::enter);
}

}  // namespace scenario
