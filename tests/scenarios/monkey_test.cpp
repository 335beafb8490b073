// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program under long random key streams: it runs from its start-up
// through the dispatcher in the headless host, fed random keys at random
// virtual times, and is started again in the same directory whenever the
// player leaves it. Along the way it must never crash, never let an exception
// out but the end of the script, keep its stack flat, keep the score and the
// scoreboard consistent, sound only with the speaker on, show the cursor only
// where something is typed, and leave every record file sound: every change
// to a table is one ranked entry or a reset, and what the honor roll and the
// review show is what the files hold. A second run damages the record files
// between screens while the monkey plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>

#include "host/headless/headless.h"
#include "platform/conio.h"
#include "platform/keywords.h"
#include "screens/screens.h"
#include "screens/trace.h"
#include "services/keys.h"
#include "state/nav.h"
#include "state/record.h"
#include "tests/scenarios/program_player.h"
#include "tests/scenarios/records_check.h"
#include "tests/support/fixture.h"

namespace {

using scenario::HallWatch;

constexpr int kAllScreens = static_cast<int>(Screen::instructions) + 1;

// The integer in environment variable `key`, or `fallback` when it is not set.
int env_int(const char* key, int fallback) {
  const char* v = std::getenv(key);
  return v != nullptr && *v != 0 ? std::atoi(v) : fallback;
}

// The integer written in a text, ignoring blanks and any words after it (0 when none).
int number_in(const std::string& text) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string::npos) return 0;
  return std::atoi(text.c_str() + i);
}

using scenario::on_screen;
using scenario::text_at;

// What the monkey went through.
struct Tally {
  std::uint64_t keys = 0, runs = 0, exits = 0, screens = 0;
  std::uint64_t screens_by[kAllScreens] = {};
  std::uint64_t games = 0, answers_checked = 0, honor_rolls = 0, names = 0, reviews_d = 0;
  std::uint64_t reviews_checked = 0, honor_rolls_checked = 0, tutorial_runs = 0;
  std::uint64_t instructions_done = 0, stories_done = 0, prompts = 0;
  std::uintptr_t wait_low = UINTPTR_MAX, wait_high = 0;
  std::uintptr_t screen_low = UINTPTR_MAX, screen_high = 0;
};

// Stands in front of the headless host: at every wait it checks the program's
// state and, when the script has run dry, types the next random keys at
// random moments after now.
class MonkeyHost final : public con::Host {
 public:
  MonkeyHost(host::HeadlessHost& inner, std::uint32_t seed, int key_budget)
      : inner_(inner), rng_(seed), budget_(key_budget) {
    con::attach(this);
  }
  ~MonkeyHost() override { con::attach(&inner_); }
  MonkeyHost(const MonkeyHost&) = delete;
  MonkeyHost& operator=(const MonkeyHost&) = delete;

  GameRecord g;  // the state of the run the monkey plays
  Tally tally;
  HallWatch hall;
  std::string faults;  // every broken rule seen, with the key count where it was

  // Every key read presents first, even when the key is already typed:
  // the escape prompt is seen here even when the keys that answer it were
  // typed ahead and no wait happens while it is up.
  void present(const con::ScreenModel& screen) override {
    if (running_screen() == Screen::game && !prompt_after_name_ && screen.version != looked_version_) {
      looked_version_ = screen.version;
      if (!named_this_visit_ && on_screen("CONGRATULATIONS!")) {
        named_this_visit_ = true;
        ++tally.names;
      }
      if (named_this_visit_ && on_screen("SURE ?")) prompt_after_name_ = true;
    }
    inner_.present(screen);
  }
  // The headless host's clocks.
  std::int64_t now_us() override { return inner_.now_us(); }
  std::int64_t wall_seconds() override { return inner_.wall_seconds(); }
  std::uint32_t start_mix() override { return inner_.start_mix(); }
  // Every sound is made only while the speaker switch is on.
  void tone(double tone_hz) override {
    if (tone_hz > 0 && g.settings.speaker_on != 1)
      fault("a tone of " + std::to_string(tone_hz) + " Hz with the speaker off");
    inner_.tone(tone_hz);
  }

  // Checks the program at this wait, types what falls due, then lets the headless host wait.
  void wait_until(std::int64_t deadline_us, bool wake_on_key) override {
    const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    tally.wait_low = std::min(tally.wait_low, here);
    tally.wait_high = std::max(tally.wait_high, here);
    const bool key_wait = wake_on_key && deadline_us == con::kForever;
    observe(key_wait);
    feed(deadline_us, key_wait);
    inner_.wait_until(deadline_us, wake_on_key);
  }

  // Notes the start of a fresh program run (state was reset by the caller).
  void new_run() {
    seen_runs_ = 0;
    answers_this_visit_ = 0;
    named_this_visit_ = false;
    prompt_after_name_ = false;
    last_screen_ = Screen::title;
    last_card_ = -1;
    for (auto& v : run_marks_) v = ~0ULL;
  }

  // Off: the record files are not judged (someone else damages them on purpose).
  bool watch_records = true;
  // Called at every change of screen, after the checks.
  std::function<void()> on_screen_change;

  // Adds a broken rule found by someone else.
  void report(const std::string& what) { fault(what); }

  // Looks at the record files now.
  void check_files(const char* when) {
    if (!watch_records) return;
    const std::string f = hall.look() + scenario::setup_fault();
    if (!f.empty()) fault(std::string(when) + ": " + f);
  }

 private:
  enum Mark { kHonorRoll, kDelete, kTutorialRun, kPageEight, kStoryEnd, kPrompt, kMarks };

  // Notes a broken rule (the first few thousand characters of them).
  void fault(const std::string& what) {
    if (faults.size() < 4000) faults += "[key " + std::to_string(tally.keys) + "] " + what + "\n";
  }

  // Counts a place once per visit of the screen that shows it.
  void mark(Mark m, Screen s, std::uint64_t& counter) {
    const std::uint64_t visit = screens_run(s);
    if (run_marks_[m] == visit) return;
    run_marks_[m] = visit;
    ++counter;
  }

  // Screens the dispatcher has started in this run.
  std::uint64_t screens_now() const {
    std::uint64_t n = 0;
    for (int s = 0; s < kAllScreens; ++s) n += screens_run(static_cast<Screen>(s));
    return n;
  }

  // Whether the answer entry waits for a key on a place of the card.
  bool answer_entry_waits(bool key_wait, scenario::EntryPlace* at) { return key_wait && scenario::entry_waits(g, at); }

  // The review shows the three addition tables as the files held them when it
  // began (a reset made from it shows only on the next visit).
  void check_review() {
    if (!text_at(25, 15, "Hit 'D' for menu") || on_screen("SURE ?") || on_screen("DELETE ?")) return;
    struct Shown {
      const char* file;
      int left, first_row;
    };
    for (const Shown& t : {Shown{"hallfame.a09", 3, 15}, Shown{"hallfame.a19", 49, 15}, Shown{"hallfame.a99", 26, 3}}) {
      const scenario::Table table = hall.table(t.file);
      for (int i = 0; i < scenario::kPlaces; ++i) {
        const scenario::Place& p = table[static_cast<std::size_t>(i)];
        char want[64];
        std::snprintf(want, sizeof want, "  %13s  %2d/%2d  %3d", p.name.c_str(), p.rights, p.problems, p.points);
        if (!text_at(t.first_row + i, t.left, want)) {
          fault(std::string("the review shows '") + host::row_utf8(t.first_row + i, t.left, t.left + 29) + "' for " +
                t.file + " place " + std::to_string(i) + " '" + want + "'");
          return;
        }
      }
    }
    ++tally.reviews_checked;
  }

  // The honor roll shows the table of the game's operation and range as its
  // file held it, with the new entry ranked in below every equal score.
  void check_honor_roll() {
    const char op = g.settings.operation == Operation::add        ? 'a'
                    : g.settings.operation == Operation::subtract ? 's'
                                                                  : '?';
    const char* range = g.settings.range == 10 ? "09" : g.settings.range == 20 ? "19" : "99";
    const std::string file = std::string("hallfame.") + op + range;
    scenario::Table table = hall.table(file);
    int place = 0;
    while (place < scenario::kPlaces && table[static_cast<std::size_t>(place)].points >= g.score.points) ++place;
    if (place == scenario::kPlaces) {
      fault("an honor roll for a score of " + std::to_string(g.score.points) + " that earns no place in " + file);
      return;
    }
    for (int i = scenario::kPlaces - 1; i > place; --i)
      table[static_cast<std::size_t>(i)] = table[static_cast<std::size_t>(i - 1)];
    table[static_cast<std::size_t>(place)] = {g.score.points, g.score.right_answers, g.settings.problem_count, "    "};
    for (int i = 0; i < scenario::kPlaces; ++i) {
      const scenario::Place& p = table[static_cast<std::size_t>(i)];
      char want[64];
      std::snprintf(want, sizeof want, "  %13s  %2d/%2d  %3d", p.name.c_str(), p.rights, p.problems, p.points);
      if (!text_at(6 + i, 26, want)) {
        fault("the honor roll shows '" + host::row_utf8(6 + i, 26, 55) + "' for place " + std::to_string(i) + " of " +
              file + ", not '" + want + "'");
        return;
      }
    }
    if ((con::screen().cells[5 + place][25].attr & 0x70) != 0x30) fault("the new entry is not highlighted");
    ++tally.honor_rolls_checked;
  }

  // The card under the answer entry: its numbers lie in the range (the upper
  // one held at the lock value while a lock is set), and the answer asked
  // for is the sum or the difference that it shows.
  void check_card() {
    const int upper = std::atoi(host::row_text(g.card.top + 1, g.card.left + 5, g.card.left + 6).c_str());
    const int lower = std::atoi(host::row_text(g.card.top + 2, g.card.left + 5, g.card.left + 6).c_str());
    const char sign = static_cast<char>(host::char_at(g.card.left + 4, g.card.top + 2));
    const std::string card = std::to_string(upper) + std::string(1, sign) + std::to_string(lower);
    if (sign != sign_of(g.settings.operation))
      fault("a card " + card + " in a game of " + std::string(1, sign_of(g.settings.operation)));
    if (g.card.answer != (sign == '+' ? upper + lower : upper - lower))
      fault("the card " + card + " asks for " + std::to_string(g.card.answer));
    if (g.settings.lock_on == 1 && sign == '+' && upper != g.settings.lock_value)
      fault("the card " + card + " with the lock at " + std::to_string(g.settings.lock_value));
    if (g.settings.lock_on == 1 && sign == '-' && (upper != g.settings.lock_value || lower > g.settings.lock_value))
      fault("the card " + card + " with the lock at " + std::to_string(g.settings.lock_value));
    // With a lock on subtraction the lower number is drawn from 0 to the lock value.
    const int low = g.settings.range == 100 ? 10 : 0, high = g.settings.range == 100 ? 99 : g.settings.range - 1;
    const int lower_low = g.settings.lock_on == 1 && sign == '-' ? 0 : low;
    if (upper < low || upper > high || lower < lower_low || lower > high)
      fault("the card " + card + " in the range of size " + std::to_string(g.settings.range));
    if (g.settings.lock_on == 0 && sign == '+' && g.settings.range == 20 && upper < 10)
      fault("the card " + card + " in the range 0-19 without a lock");
  }

  // The settings file holds the switch in force (once the program has loaded it).
  void check_speaker_file() {
    if (!watch_records || !test::file_exists("setup.dat")) return;
    const std::vector<unsigned char> bytes = test::read_file("setup.dat");
    if (!bytes.empty() && bytes[0] != static_cast<unsigned char>(g.settings.speaker_on))
      fault("setup.dat holds " + std::to_string(bytes[0]) + " with the switch at " +
            std::to_string(g.settings.speaker_on));
  }

  // Counts a game played to its end when a visit of the game loop is over:
  // one visit holds one game, its counters reset before the first card, so
  // answers typed in this visit and no problem left mean every card was
  // answered and judged. The counters must then add up.
  //
  // A table gains an entry only in a game whose player typed a name on the
  // honor roll; such a game, left with no escape prompt after the name, must
  // have put its entry into the file.
  void end_of_visit(int new_entries) {
    const bool game = last_screen_ == Screen::game;
    if (watch_records && new_entries != 0 && (!game || !named_this_visit_))
      fault(std::to_string(new_entries) + " entries ranked in without an honor roll");
    if (watch_records && game && named_this_visit_ && !prompt_after_name_ && new_entries != 1)
      fault("a named entry was not stored");
    named_this_visit_ = false;
    prompt_after_name_ = false;
    if (game && answers_this_visit_ > 0 && g.score.problems_left == 0) {
      ++tally.games;
      if (g.score.right_answers + g.score.wrong_answers != g.settings.problem_count ||
          g.score.points != 5 * (g.score.right_answers - g.score.wrong_answers) + g.score.bonus_total)
        fault("game over with score " + std::to_string(g.score.points) + ", right " +
              std::to_string(g.score.right_answers) + ", wrong " + std::to_string(g.score.wrong_answers) + ", bonus " +
              std::to_string(g.score.bonus_total));
    }
    answers_this_visit_ = 0;
    last_card_ = -1;
  }

  // Checks what must hold at this wait and counts the places reached.
  void observe(bool key_wait) {
    const std::uint64_t screens = screens_now();
    const Screen now = running_screen();
    if (screens != seen_runs_) {
      tally.screens += screens - seen_runs_;
      seen_runs_ = screens;
      const int rankings = hall.rankings(), resets = hall.resets();
      check_files("screen change");
      if (hall.resets() != resets && last_screen_ != Screen::score_review) fault("a table reset outside the review");
      check_speaker_file();
      end_of_visit(hall.rankings() - rankings);
      last_screen_ = now;
      if (on_screen_change) on_screen_change();
    }
    // Each hub shows itself while its menu waits, the speaker entry telling the switch.
    if (key_wait && !on_screen("SURE ?")) {
      if (now == Screen::end_of_game && !text_at(7, 28, "Want to quit now....") && !on_screen(" Thanks for Trying:"))
        fault("the end-of-game menu waits without its screen");
      if (now == Screen::main_menu && !text_at(1, 3, "SHIRE WISE (TM) v. 1.21"))
        fault("the main menu waits without its screen");
      if (now == Screen::main_menu && on_screen("Where to?") &&
          !text_at(21, 54, g.settings.speaker_on == 1 ? "Speaker is ON" : "Speaker's OFF"))
        fault("the speaker entry does not tell the switch " + std::to_string(g.settings.speaker_on));
    }
    if (key_wait && now == Screen::score_review && watch_records) check_review();
    if (key_wait && now == Screen::game && watch_records && on_screen("YOUR NAME:") && !on_screen("SURE ?"))
      check_honor_roll();
    scenario::EntryPlace at;
    if (key_wait) {
      // Nothing sounds on while the program waits for a key, and the cursor
      // shows only where something is typed: the answer entry and the name.
      if (con::sounding_hz() != 0) fault("a tone sounds on at a key wait");
      if (con::screen().cursor != con::CursorShape::hidden && !scenario::entry_waits(g, &at) &&
          !(now == Screen::game && on_screen("YOUR NAME:")))
        fault("the cursor shows at a key wait of screen " + std::to_string(static_cast<int>(now)));
    }
    if (answer_entry_waits(key_wait, &at)) {
      // The answer entry runs after the game loop has reset the counters and
      // after the previous card was judged in full (judging changes right or
      // wrong, then score and bonus_total, with no key read in between), so
      // the score rule holds at every one of its key waits.
      ++tally.answers_checked;
      ++answers_this_visit_;
      // A new card never has the colour of the card before it.
      const std::int16_t card = static_cast<std::int16_t>(g.settings.problem_count - g.score.problems_left);
      if (card != last_card_) {
        if (card > 0 && card == last_card_ + 1 && g.card.color == last_card_color_)
          fault("two cards in a row of colour " + std::to_string(g.card.color) + " (cards " +
                std::to_string(last_card_) + " and " + std::to_string(card) + " of " +
                std::to_string(g.settings.problem_count) + ", bonus colour " + std::to_string(g.settings.bonus_color) +
                ")");
        last_card_ = card;
        last_card_color_ = g.card.color;
      }
      check_card();
      if (g.score.points != 5 * (g.score.right_answers - g.score.wrong_answers) + g.score.bonus_total)
        fault("score " + std::to_string(g.score.points) + " != 5*(" + std::to_string(g.score.right_answers) + "-" +
              std::to_string(g.score.wrong_answers) + ")+" + std::to_string(g.score.bonus_total));
      if (g.score.problems_left < 1 || g.score.problems_left > g.settings.problem_count ||
          g.score.right_answers + g.score.wrong_answers != g.settings.problem_count - g.score.problems_left)
        fault("counters: problems " + std::to_string(g.score.problems_left) + " of " +
              std::to_string(g.settings.problem_count) + ", right " + std::to_string(g.score.right_answers) +
              ", wrong " + std::to_string(g.score.wrong_answers));
      const std::string board = host::row_text(25);
      if (board.substr(49, 10) != "   Score: " || number_in(board.substr(59, 6)) != g.score.points)
        fault("scoreboard '" + host::row_utf8(25) + "' for score " + std::to_string(g.score.points));
    }
    if (now == Screen::game && text_at(25, 1, " Your Final Score: ") &&
        number_in(host::row_text(25, 20, 23)) != g.score.points)
      fault("final board '" + host::row_utf8(25) + "' for score " + std::to_string(g.score.points));
    if (now == Screen::game && on_screen("HONOR * ROLL")) mark(kHonorRoll, now, tally.honor_rolls);
    if (now == Screen::score_review && on_screen("DELETE ?")) mark(kDelete, now, tally.reviews_d);
    if (now == Screen::tutorial && on_screen("Set  Lock?")) mark(kTutorialRun, now, tally.tutorial_runs);
    if (now == Screen::instructions && on_screen(" 8. REVIEW YOUR PAST SCORES"))
      mark(kPageEight, now, tally.instructions_done);
    if (now == Screen::story && on_screen("born to satisfy all of us.")) mark(kStoryEnd, now, tally.stories_done);
    if (on_screen("SURE ?")) {
      if (!prompt_up_) ++tally.prompts;
      prompt_up_ = true;
    } else {
      prompt_up_ = false;
    }
  }

  // A key of the random mix: a bias to Enter and the arrows moves through
  // the menus; digits, letters, Backspace, space, F-keys and keypad digits
  // feed the answer entry, the name entry and the review; Esc is rarer, so
  // that screens are often seen to their end.
  std::uint16_t random_key() {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZdDdD.,-+=?!";
    static const std::uint16_t extended[] = {kw::left, kw::right, kw::home, kw::end,
                                             kw::pgup, kw::pgdn,  kw::ins,  kw::del};
    const int r = static_cast<int>(rng_() % 1000);
    if (r < 200) return kw::enter;
    if (r < 450) return kw::down;
    if (r < 580) return kw::up;
    if (r < 670) return kw::ch(static_cast<char>('0' + rng_() % 10));
    if (r < 692) return kw::esc;
    if (r < 730) return kw::backspace;
    if (r < 830) return kw::ch(letters[rng_() % (sizeof letters - 1)]);
    if (r < 855) return kw::space;
    if (r < 885) return kw::f(static_cast<int>(rng_() % 12) + 1);
    if (r < 925) return kw::keypad(static_cast<char>('0' + rng_() % 10));
    if (r < 965) return extended[rng_() % 8];
    if (r < 975) return kw::tab;
    return kw::enter;
  }

  // A gap before the next key: mostly a human pace, often a quick burst that
  // lands inside an animation, now and then a long wait.
  std::int64_t random_gap_us() {
    const int r = static_cast<int>(rng_() % 100);
    if (r < 30) return static_cast<std::int64_t>(rng_() % 40000);           // under 40 ms
    if (r < 85) return 40000 + static_cast<std::int64_t>(rng_() % 600000);  // a human pace
    return 600000 + static_cast<std::int64_t>(rng_() % 4000000);            // up to 4.6 s
  }

  // Types the keys that fall due in this wait. Their moments come from
  // random gaps; what they are is decided now, from the screen they will
  // meet: mostly random, but at the answer entry mostly the digit the place
  // needs (so games score well enough for the honor roll), in the main
  // menu's two menus and in the delete menu often a walk to an entry picked
  // at random (so that every entry is taken), at the review often 'd'.
  void feed(std::int64_t deadline_us, bool key_wait) {
    if (inner_.script_left() > 0) return;
    const std::int64_t now = inner_.now_us();
    if (next_us_ < now) next_us_ = now;
    while (budget_ > 0 && (key_wait || next_us_ <= deadline_us)) {
      choose(key_wait);
      if (key_wait) return;
    }
  }

  // Types one key, or a short run of keys, from next_us_ on.
  void choose(bool key_wait) {
    auto type = [&](std::uint16_t key) {
      inner_.key_at(next_us_, key);
      next_us_ += static_cast<std::int64_t>(rng_() % 30000);
      --budget_;
      ++tally.keys;
    };
    scenario::EntryPlace at;
    const bool answering = answer_entry_waits(key_wait, &at);
    const bool in_main = key_wait && running_screen() == Screen::main_menu && !on_screen("SURE ?");
    const bool reviewing =
        key_wait && running_screen() == Screen::score_review && !on_screen("DELETE ?") && !on_screen("SURE ?");
    const bool deleting =
        key_wait && running_screen() == Screen::score_review && on_screen("DELETE ?") && !on_screen("SURE ?");
    if (answering && rng_() % 100 < 80) {
      type(kw::ch(static_cast<char>('0' + scenario::place_digit(at, g.card.answer))));
    } else if (reviewing && rng_() % 100 < 50) {
      type(kw::ch(rng_() % 2 == 0 ? 'd' : 'D'));
    } else if (deleting && rng_() % 100 < 60) {
      // The delete menu: an entry picked at random; its confirmation: "Yes" half the time.
      const int downs = on_screen("Sure ?") ? static_cast<int>(rng_() % 2) : static_cast<int>(rng_() % 5);
      for (int i = 0; i < downs && budget_ > 1; ++i) type(kw::down);
      type(kw::enter);
    } else if (in_main && rng_() % 100 < 60) {
      // The instructions question mostly answered "No, Let's Go"; any "Where to?" entry alike.
      const int pick = static_cast<int>(rng_() % 20);
      const int downs = on_screen("Where to?") ? pick % 5 : pick < 12 ? 1 : pick < 17 ? 0 : 2;
      for (int i = 0; i < downs && budget_ > 1; ++i) type(kw::down);
      type(kw::enter);
    } else {
      const int burst = rng_() % 8 == 0 ? 2 + static_cast<int>(rng_() % 5) : 1;
      for (int i = 0; i < burst && budget_ > 0; ++i) type(random_key());
    }
    next_us_ += random_gap_us();
  }

  host::HeadlessHost& inner_;
  std::mt19937 rng_;
  int budget_;
  std::int64_t next_us_ = 0;
  std::uint64_t seen_runs_ = 0;
  std::uint64_t run_marks_[kMarks] = {};
  bool prompt_up_ = false;
  Screen last_screen_ = Screen::title;
  int answers_this_visit_ = 0;
  bool named_this_visit_ = false;
  bool prompt_after_name_ = false;
  std::int16_t last_card_ = -1, last_card_color_ = -1;
  std::uint64_t looked_version_ = ~0ULL;
};

// Keeps the lowest and highest dispatcher frames over program runs (a reset clears them).
void note_screen_frames(Tally& t) {
  if (lowest_screen_frame() == UINTPTR_MAX) return;
  t.screen_low = std::min(t.screen_low, lowest_screen_frame());
  t.screen_high = std::max(t.screen_high, highest_screen_frame());
}

// Adds one seed's tally to the sum.
void add_up(Tally& sum, const Tally& t) {
  sum.keys += t.keys;
  sum.runs += t.runs;
  sum.exits += t.exits;
  sum.screens += t.screens;
  for (int s = 0; s < kAllScreens; ++s) sum.screens_by[s] += t.screens_by[s];
  sum.games += t.games;
  sum.answers_checked += t.answers_checked;
  sum.honor_rolls += t.honor_rolls;
  sum.names += t.names;
  sum.reviews_d += t.reviews_d;
  sum.tutorial_runs += t.tutorial_runs;
  sum.reviews_checked += t.reviews_checked;
  sum.honor_rolls_checked += t.honor_rolls_checked;
  sum.instructions_done += t.instructions_done;
  sum.stories_done += t.stories_done;
  sum.prompts += t.prompts;
  sum.wait_low = std::min(sum.wait_low, t.wait_low);
  sum.wait_high = std::max(sum.wait_high, t.wait_high);
}

// One line of figures.
void print_tally(const char* what, const Tally& t, int rankings, int resets, double virtual_s) {
  std::printf("%s: %" PRIu64 " keys, %" PRIu64 " program runs (%" PRIu64 " exits), %" PRIu64 " screens [title %" PRIu64
              ", main %" PRIu64 ", end %" PRIu64 ", game %" PRIu64 ", tutorial %" PRIu64 ", review %" PRIu64
              ", story %" PRIu64 ", instructions %" PRIu64 "], %" PRIu64 " games to the end, %" PRIu64
              " answer waits checked, %" PRIu64 " honor rolls (%" PRIu64 " named; %" PRIu64
              " name-entry waits checked against the files), %d rankings, %d resets, %" PRIu64
              " review waits checked against the files, %" PRIu64 " reviews with D, %" PRIu64 " tutorial runs, %" PRIu64
              " instructions to page 8, %" PRIu64 " stories to the end, %" PRIu64 " escape prompts, %.0f virtual s\n",
              what, t.keys, t.runs, t.exits, t.screens, t.screens_by[0], t.screens_by[1], t.screens_by[2],
              t.screens_by[3], t.screens_by[4], t.screens_by[5], t.screens_by[6], t.screens_by[7], t.games,
              t.answers_checked, t.honor_rolls, t.names, t.honor_rolls_checked, rankings, resets, t.reviews_checked,
              t.reviews_d, t.tutorial_runs, t.instructions_done, t.stories_done, t.prompts, virtual_s);
}

// Runs the program again and again in the current directory, as a player
// who starts it anew after every exit, until the monkey's keys are used up.
void run_until_the_script_ends(MonkeyHost& monkey) {
  bool script_done = false;
  while (!script_done) {
    ++monkey.tally.runs;
    monkey.new_run();
    try {
      const int code = run_program(monkey.g);
      EXPECT_EQ(code, 0);
      ++monkey.tally.exits;
    } catch (const host::ScriptExhausted&) {
      script_done = true;  // the end of the script: the only way out but the exit
    } catch (const std::exception& e) {
      ADD_FAILURE() << "an exception escaped the program: " << e.what();
      script_done = true;
    } catch (const Navigate& n) {
      ADD_FAILURE() << "a navigation to screen " << static_cast<int>(n.to) << " escaped the dispatcher";
      script_done = true;
    } catch (const ExitProgram&) {
      ADD_FAILURE() << "the exit escaped the dispatcher";
      script_done = true;
    }
    note_screen_frames(monkey.tally);
    for (int s = 0; s < kAllScreens; ++s) monkey.tally.screens_by[s] += screens_run(static_cast<Screen>(s));
    monkey.check_files("end of run");
    // A new start in the same directory, as a new process would have.
    monkey.g = GameRecord{};
    test::start_new_run();
  }
}

class MonkeyTest : public test::ProgramTest {};

// Each seed plays in a fresh directory with a fresh host; the program is
// started again there after every exit. SW_MONKEY_SEEDS, SW_MONKEY_KEYS and
// SW_MONKEY_FIRST_SEED make longer runs or replay one seed.
TEST_F(MonkeyTest, RandomKeyStreamsOverManySeeds) {
  const int first_seed = env_int("SW_MONKEY_FIRST_SEED", 1);
  const int seeds = env_int("SW_MONKEY_SEEDS", 16);
  const int keys = env_int("SW_MONKEY_KEYS", 3000);
  Tally sum;
  int rankings = 0, resets = 0;
  double virtual_s = 0;
  for (int seed = first_seed; seed < first_seed + seeds; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    test::TempDir seed_dir;
    host::HeadlessHost seed_host;
    seed_host.set_wall_base(1800000000 + static_cast<std::int64_t>(seed) * 3600);
    MonkeyHost monkey(seed_host, static_cast<std::uint32_t>(seed) * 7919U + 17U, keys);
    new_run();

    run_until_the_script_ends(monkey);

    const Tally& t = monkey.tally;
    EXPECT_EQ(monkey.faults, "");
    ASSERT_NE(t.screen_low, UINTPTR_MAX);
    EXPECT_LT(t.screen_high - t.screen_low, 4096U) << "dispatcher frames spread";
    // Key waits sit at different depths in different screens, but never
    // deeper than one screen's own chain of calls.
    EXPECT_LT(t.wait_high - t.wait_low, 16U * 1024U) << "key-wait frames spread";
    EXPECT_GT(t.games, 0U);
    add_up(sum, t);
    rankings += monkey.hall.rankings();
    resets += monkey.hall.resets();
    virtual_s += static_cast<double>(seed_host.now_us()) / 1e6;
    if (env_int("SW_MONKEY_VERBOSE", 0) != 0) {
      const std::string what = "monkey seed " + std::to_string(seed);
      print_tally(what.c_str(), t, monkey.hall.rankings(), monkey.hall.resets(),
                  static_cast<double>(seed_host.now_us()) / 1e6);
    }
  }

  RecordProperty("seeds", seeds);
  RecordProperty("keys", static_cast<int>(sum.keys));
  RecordProperty("program_runs", static_cast<int>(sum.runs));
  RecordProperty("screens", static_cast<int>(sum.screens));
  RecordProperty("games", static_cast<int>(sum.games));
  RecordProperty("honor_rolls_named", static_cast<int>(sum.names));
  RecordProperty("rankings", rankings);
  RecordProperty("resets", resets);
  const std::string what = "monkey, " + std::to_string(seeds) + " seeds";
  print_tally(what.c_str(), sum, rankings, resets, virtual_s);
  std::printf("monkey: key-wait frames spread over %zu bytes\n",
              static_cast<std::size_t>(sum.wait_high - sum.wait_low));
  // The random mix reaches every deep place of the program (short runs, as
  // under valgrind, are not asked to).
  const bool full_length = static_cast<long>(seeds) * keys >= 16L * 3000;
  if (!full_length) return;
  EXPECT_GT(sum.exits, 0U);
  EXPECT_GT(sum.games, 0U);
  EXPECT_GT(sum.names, 0U);
  EXPECT_GT(rankings, 0);
  EXPECT_GT(sum.reviews_d, 0U);
  EXPECT_GT(sum.reviews_checked, 0U);
  EXPECT_GT(sum.honor_rolls_checked, 0U);
  EXPECT_GT(resets, 0);
  EXPECT_GT(sum.tutorial_runs, 0U);
  EXPECT_GT(sum.instructions_done, 0U);
  EXPECT_GT(sum.stories_done, 0U);
  EXPECT_GT(sum.prompts, 0U);
}

// Damages the record files while the program runs, between two screens: a
// file turns into random bytes of a random length, is cut short, has bytes
// flipped, becomes a directory or disappears. Whatever the program writes
// afterwards must be sound again: a hall-of-fame file it wrote holds at
// least the whole table with every name terminated (or is empty, created
// where none was), and setup.dat starts with 0 or 1 with its tail untouched.
class FileChaos {
 public:
  FileChaos(MonkeyHost& monkey, std::uint32_t seed) : monkey_(monkey), rng_(seed) {
    files_ = scenario::hall_files();
    files_.emplace_back("setup.dat");
    for (const std::string& f : files_) known_[f] = look(f);
  }

  int faults = 0;             // damages done
  int repaired = 0;           // damaged files the program later wrote sound
  std::set<std::string> hit;  // files damaged at least once

  // Judges what the program wrote since the last look, then perhaps strikes.
  void at_screen_change() {
    judge();
    if (rng_() % 4 == 0) strike();
  }

  // Judges what the program wrote since the last look.
  void judge() {
    for (const std::string& f : files_) {
      const State now = look(f);
      State& before = known_[f];
      if (now.kind == Kind::file && (before.kind != Kind::file || now.bytes != before.bytes)) {
        const std::string why = fault_in(f, before, now);
        if (!why.empty()) monkey_.report(f + ": " + why);
        if (before.damaged && why.empty()) ++repaired;
      } else if (now.kind != before.kind && now.kind != Kind::file) {
        monkey_.report(f + ": the program turned a file into " +
                       std::string(now.kind == Kind::directory ? "a directory" : "nothing"));
      }
      const bool damaged = before.damaged && now.bytes == before.bytes && now.kind == before.kind;
      before = now;
      before.damaged = damaged;
    }
  }

 private:
  enum class Kind { missing, file, directory };
  struct State {
    Kind kind = Kind::missing;
    std::vector<unsigned char> bytes;
    bool damaged = false;
  };

  static State look(const std::string& f) {
    std::error_code ec;
    State st;
    if (std::filesystem::is_directory(f, ec)) {
      st.kind = Kind::directory;
    } else if (std::filesystem::is_regular_file(f, ec)) {
      st.kind = Kind::file;
      st.bytes = test::read_file(f);
    }
    return st;
  }

  // What is wrong with a file the program has just written.
  static std::string fault_in(const std::string& f, const State& before, const State& now) {
    if (f == "setup.dat") {
      if (now.bytes.empty()) return before.kind == Kind::file ? "setup.dat emptied" : "";
      if (now.bytes[0] > 1) return "first byte " + std::to_string(now.bytes[0]);
      if (before.kind == Kind::file && !before.bytes.empty() &&
          !std::equal(before.bytes.begin() + 1, before.bytes.end(), now.bytes.begin() + 1, now.bytes.end()))
        return "the bytes behind the first changed";
      return "";
    }
    if (now.bytes.empty()) return before.kind == Kind::file && !before.bytes.empty() ? "a table emptied" : "";
    if (now.bytes.size() < scenario::kHallBytes) return "written short: " + std::to_string(now.bytes.size());
    return scenario::hall_bytes_fault(now.bytes, false);
  }

  // One damage to one file.
  void strike() {
    const std::string& f = files_[rng_() % files_.size()];
    std::error_code ec;
    const int what = static_cast<int>(rng_() % 5);
    if (what == 3) {
      std::filesystem::remove_all(f, ec);
      std::filesystem::create_directory(f, ec);
    } else if (what == 4) {
      std::filesystem::remove_all(f, ec);
    } else {
      std::vector<unsigned char> bytes = known_[f].bytes;
      if (what == 0 || bytes.empty()) {
        bytes.assign(rng_() % 400, 0);
        for (auto& b : bytes) b = static_cast<unsigned char>(rng_());
      } else if (what == 1) {
        bytes.resize(rng_() % bytes.size());
      } else {
        for (int k = 0; k < 5; ++k) bytes[rng_() % bytes.size()] ^= static_cast<unsigned char>(1 + rng_() % 255);
      }
      std::filesystem::remove_all(f, ec);
      test::write_file(f, bytes);
    }
    ++faults;
    hit.insert(f);
    known_[f] = look(f);
    known_[f].damaged = true;
  }

  MonkeyHost& monkey_;
  std::mt19937 rng_;
  std::vector<std::string> files_;
  std::map<std::string, State> known_;
};

TEST_F(MonkeyTest, RecordFilesDamagedWhileTheProgramRuns) {
  const int seeds = env_int("SW_CHAOS_SEEDS", 6);
  const int keys = env_int("SW_MONKEY_KEYS", 3000);
  Tally sum;
  int faults = 0, repaired = 0;
  std::set<std::string> hit;
  for (int seed = 101; seed < 101 + seeds; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    test::TempDir seed_dir;
    host::HeadlessHost seed_host;
    seed_host.set_wall_base(1800000000 + static_cast<std::int64_t>(seed) * 3600);
    MonkeyHost monkey(seed_host, static_cast<std::uint32_t>(seed) * 7919U + 17U, keys);
    monkey.watch_records = false;
    FileChaos chaos(monkey, static_cast<std::uint32_t>(seed));
    monkey.on_screen_change = [&chaos] { chaos.at_screen_change(); };
    new_run();
    run_until_the_script_ends(monkey);
    chaos.judge();
    EXPECT_EQ(monkey.faults, "");
    EXPECT_GT(monkey.tally.games, 0U);
    add_up(sum, monkey.tally);
    faults += chaos.faults;
    repaired += chaos.repaired;
    hit.insert(chaos.hit.begin(), chaos.hit.end());
  }
  EXPECT_GT(faults, 0);
  EXPECT_GT(repaired, 0);
  RecordProperty("faults_injected", faults);
  RecordProperty("files_damaged", static_cast<int>(hit.size()));
  RecordProperty("damaged_files_written_sound", repaired);
  std::printf("file chaos, %d seeds: %" PRIu64 " keys, %" PRIu64 " program runs, %" PRIu64 " screens, %" PRIu64
              " games; %d faults injected into %zu files, %d damaged files written sound again\n",
              seeds, sum.keys, sum.runs, sum.screens, sum.games, faults, hit.size(), repaired);
}

}  // namespace
