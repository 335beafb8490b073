// SPDX-License-Identifier: GPL-3.0-or-later
// The practice log written by whole runs of the program: two scripted games
// whose every card is typed on purpose (each mistake kind once, a corrected
// digit, carries and borrows, time taken), a game left by Quit, and the same
// game played beside logs that cannot be written or are damaged, which must
// change nothing the child sees or the records keep.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "host/headless/headless.h"
#include "platform/conio.h"
#include "platform/keywords.h"
#include "screens/screens.h"
#include "screens/trace.h"
#include "state/record.h"
#include "tests/scenarios/program_player.h"
#include "tests/support/fixture.h"

namespace {

using Bytes = std::vector<unsigned char>;
using scenario::EntryPlace;

std::string text_of(const std::string& name) {
  const Bytes b = test::read_file(name);
  return {b.begin(), b.end()};
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// A hall-of-fame table of ten places of 999 points: no game of ours earns a place.
Bytes full_hall() {
  Bytes b(270, 0);
  for (int i = 0; i < 10; ++i) {
    b[2 * i] = 999 & 0xFF, b[2 * i + 1] = 999 >> 8;
    b[20 + 2 * i] = 10, b[40 + 2 * i] = 10;
    b[60 + 21 * i] = 'Z';
  }
  return b;
}

// Sets the time zone for as long as it lives.
struct TimeZone {
  explicit TimeZone(const char* tz) {
    setenv("TZ", tz, 1);
    tzset();
  }
  ~TimeZone() {
    unsetenv("TZ");
    tzset();
  }
};

// What the player means to type on a card.
enum class Intent { right, corrected, carry, borrow, smaller, swapped, off_by_one, other };

const char* mistake_text(Intent i) {
  switch (i) {
    case Intent::carry:
      return "carry forgotten";
    case Intent::borrow:
      return "borrow forgotten";
    case Intent::smaller:
      return "smaller from larger";
    case Intent::swapped:
      return "digits swapped";
    case Intent::off_by_one:
      return "off by one";
    case Intent::other:
      return "other";
    default:
      return "";
  }
}

int places_of(int n) { return n > 99 ? 3 : n > 9 ? 2 : 1; }

// The number to type for `intent` on upper `op` lower, or -1 when the card does not allow it.
int typed_for(Intent intent, char op, int u, int l) {
  const int a = op == '+' ? u + l : u - l;
  const bool carries = op == '+' && u % 10 + l % 10 >= 10;
  const bool borrows = op == '-' && u % 10 < l % 10;
  const auto fits = [a](int t) { return t >= 0 && places_of(t) <= places_of(a) ? t : -1; };
  switch (intent) {
    case Intent::right:
    case Intent::corrected:
      return a;
    case Intent::carry:
      return carries ? fits(a - 10) : -1;
    case Intent::borrow:
      return borrows && a >= 10 ? fits(a + 10) : -1;
    case Intent::smaller:
      // The larger ones digit less the smaller, and the tens not reduced.
      return borrows && l % 10 - u % 10 != 5 ? (a >= 10 ? (u / 10 - l / 10) * 10 : 0) + (l % 10 - u % 10) : -1;
    case Intent::swapped:
      return a >= 10 && a <= 99 && a % 10 != 0 && a % 10 != a / 10 ? a % 10 * 10 + a / 10 : -1;
    case Intent::off_by_one:
      return fits(a + 1) >= 0 ? a + 1 : a - 1;
    case Intent::other:
      return fits(a + 3) >= 0 ? a + 3 : a - 3;
  }
  return -1;
}

// One card as the player typed it, and the line it should leave.
struct Typed {
  int game = 0, card = 0;
  char op = 0;
  int upper = 0, lower = 0, typed = 0;
  bool bonus = false;
  Intent intent = Intent::right;
  std::int64_t typing_us = 0;
  int backspaces = 0;
  std::string carries;
  std::int64_t ready_wall_s = 0;
};

// Stands in front of the headless host and types each card's answer with the
// intents of `wanted` (the first one the card allows), taking time over every
// key: 1.2 s plus 0.1 s per card before the first, 0.4 s before each other.
// "Hit  Enter" gets Enter, or Esc on the card `quit_at_card`.
class TypingHost final : public con::Host {
 public:
  // Types the cards of the run on the state g.
  TypingHost(GameRecord& state, host::HeadlessHost& inner) : g(state), inner_(inner) { con::attach(this); }
  ~TypingHost() override { con::attach(&inner_); }

  std::vector<std::vector<Intent>> wanted;  // by game: intents still to type, in order
  std::vector<Typed> cards;
  int quit_at_card = -1;  // index into cards

  void present(const con::ScreenModel& s) override { inner_.present(s); }
  std::int64_t now_us() override { return inner_.now_us() + offset_us_; }
  std::int64_t wall_seconds() override { return inner_.wall_seconds() + offset_us_ / 1000000; }
  std::uint32_t start_mix() override { return inner_.start_mix(); }
  void tone(double hz) override { inner_.tone(hz); }
  void wait_until(std::int64_t deadline_us, bool wake_on_key) override {
    if (wake_on_key && deadline_us == con::kForever) {
      if (const auto key = answer_key()) {
        con::push_key(key);
        return;
      }
    }
    inner_.wait_until(deadline_us == con::kForever ? deadline_us : deadline_us - offset_us_, wake_on_key);
  }

 private:
  std::uint16_t answer_key() {
    EntryPlace at;
    if (scenario::entry_waits(g, &at)) return entry_key(at);
    if (con::screen().cursor == con::CursorShape::hidden && running_screen() == Screen::game && g.card.left >= 1 &&
        scenario::text_at(g.card.top + 8, g.card.left, " Hit  Enter")) {
      if (static_cast<int>(cards.size()) - 1 != quit_at_card) return kw::enter;
      if (quit_sent_) return 0;  // the escape prompt is up: its keys come from the script
      quit_sent_ = true;
      return kw::esc;
    }
    return 0;
  }

  std::uint16_t entry_key(const EntryPlace& at) {
    const int game = static_cast<int>(screens_run(Screen::game)) - 1;
    const int card = g.settings.problem_count - g.score.problems_left + 1;
    if (cards.empty() || cards.back().card != card || cards.back().game != game) start_card(game, card);
    Typed& c = cards.back();
    offset_us_ += keys_ == 0 ? 1200000 + 100000 * (card - 1) : 400000;
    c.typing_us += keys_ == 0 ? 1200000 + 100000 * (card - 1) : 400000;
    const int answer = c.op == '+' ? c.upper + c.lower : c.upper - c.lower;
    int digit = 0;
    if (!at.answer()) {
      digit = (3 + keys_) % 10;  // something in the carry or borrow cell
    } else {
      const int place = 7 - at.col;  // 0 ones, 1 tens, 2 hundreds
      digit = c.typed / (place == 0 ? 1 : place == 1 ? 10 : 100) % 10;
    }
    std::uint16_t key = kw::ch(static_cast<char>('0' + digit));
    if (c.intent == Intent::corrected && keys_ == 0 && at.answer()) {
      key = kw::ch(static_cast<char>('0' + (digit + 5) % 10));  // a slip, taken back at the next place
    } else if (c.intent == Intent::corrected && keys_ == 1) {
      key = kw::backspace;
      ++c.backspaces;
    }
    if (!at.answer() && key != kw::backspace) c.carries += static_cast<char>('0' + digit);
    (void)answer;
    ++keys_;
    return key;
  }

  void start_card(int game, int card) {
    Typed c;
    c.game = game;
    c.card = card;
    c.op = static_cast<char>(host::char_at(g.card.left + 4, g.card.top + 2));
    c.upper = std::atoi(host::row_text(g.card.top + 1, g.card.left + 5, g.card.left + 6).c_str());
    c.lower = std::atoi(host::row_text(g.card.top + 2, g.card.left + 5, g.card.left + 6).c_str());
    c.bonus = scenario::text_at(g.card.top + 7, g.card.left + 1, "BONUS HERE");
    c.ready_wall_s = wall_seconds();
    if (static_cast<std::size_t>(game) < wanted.size()) {
      auto& list = wanted[static_cast<std::size_t>(game)];
      for (auto it = list.begin(); it != list.end(); ++it) {
        if (typed_for(*it, c.op, c.upper, c.lower) < 0) continue;
        c.intent = *it;
        list.erase(it);
        break;
      }
    }
    c.typed = typed_for(c.intent, c.op, c.upper, c.lower);
    keys_ = 0;
    cards.push_back(c);
  }

  GameRecord& g;
  host::HeadlessHost& inner_;
  std::int64_t offset_us_ = 0;
  int keys_ = 0;
  bool quit_sent_ = false;
};

// The set-up panel's keys for one game (the lock always "No, Thanks").
void script_panel(host::HeadlessHost& h, const scenario::Setup& s) {
  for (const int downs : {s.op, s.range, s.problems, s.bonus, 0, s.tablecloth}) {
    for (int i = 0; i < downs; ++i) h.key(kw::down);
    h.key(kw::enter);
  }
  h.key(kw::enter);  // the key that starts the game
}

// The line a card should leave, worked out from what the player saw and typed.
std::string expected_line(const std::string& started, const Typed& c) {
  const int answer = c.op == '+' ? c.upper + c.lower : c.upper - c.lower;
  const long tenths = static_cast<long>((c.typing_us + 50000) / 100000);
  char text[256];
  std::snprintf(text, sizeof text, "%s,%d,%c,10-99,,%d,%d,%d,%d,%d,%d,%ld.%ld,%d,%s,%s\r", started.c_str(), c.card,
                c.op, c.upper, c.lower, answer, c.typed, c.typed == answer ? 1 : 0, c.bonus ? 1 : 0, tenths / 10,
                tenths % 10, c.backspaces, c.carries.c_str(), mistake_text(c.intent));
  return text;
}

// Whether `started` names a local time from `earliest` to `latest` (wall seconds).
bool started_between(const std::string& started, std::int64_t earliest, std::int64_t latest) {
  for (std::int64_t s = earliest; s <= latest; ++s) {
    const std::time_t t = static_cast<std::time_t>(s);
    std::tm local{};
    localtime_r(&t, &local);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S+05:30", &local);
    if (started == text) return true;
  }
  return false;
}

const char* kHeaderLine =
    "started,card,operation,range,lock,first,second,answer,typed,right,bonus,seconds,backspaces,carries,mistake\r";

TEST(PracticeGame, TwoScriptedGamesWriteExactlyTheirLinesWithEveryMistakeKind) {
  const TimeZone zone("XST-05:30");
  test::TempDir dir;
  host::HeadlessHost h;
  GameRecord g;  // the state of the run
  test::start_new_run();
  test::write_file("hallfame.a99", full_hall());
  test::write_file("hallfame.s99", full_hall());
  TypingHost typing(g, h);
  typing.wanted = {{Intent::carry, Intent::swapped, Intent::off_by_one, Intent::other, Intent::corrected},
                   {Intent::borrow, Intent::smaller, Intent::corrected}};
  scenario::script_into_game(h, {0, 2, 1, 0, 0});  // addition 10-99, 10 problems
  h.key_when(scenario::final_board_up, kw::enter);
  h.key(kw::enter);                  // " More, more! "
  script_panel(h, {1, 2, 1, 0, 0});  // subtraction 10-99, 10 problems
  h.key_when(scenario::final_board_up, kw::enter);
  scenario::script_quit(h);
  int code = -1;
  const test::RunResult r = test::run([&] { code = run_program(g); });
  ASSERT_EQ(r.end, test::RunResult::End::returned) << host::screen_utf8();
  EXPECT_EQ(code, 0);
  for (const auto& left : typing.wanted) EXPECT_TRUE(left.empty()) << left.size() << " intents found no card";

  ASSERT_EQ(typing.cards.size(), 20u);
  const std::vector<std::string> lines = lines_of(text_of("practice.csv"));
  ASSERT_EQ(lines.size(), 21u);
  EXPECT_EQ(lines[0], kHeaderLine);
  std::map<int, std::string> started;  // by game
  for (std::size_t i = 0; i < typing.cards.size(); ++i) {
    const Typed& c = typing.cards[i];
    const std::string& line = lines[i + 1];
    const std::string game_start = line.substr(0, line.find(','));
    if (!started.count(c.game)) {
      started[c.game] = game_start;
      // The game starts after the set-up panel, before its first card is ready (the cloth and the card's growth).
      EXPECT_TRUE(started_between(game_start, c.ready_wall_s - 3, c.ready_wall_s)) << game_start;
    }
    EXPECT_EQ(line, expected_line(started[c.game], c)) << "card " << i;
  }
  EXPECT_NE(started[0], started[1]);
  // Every mistake kind stands in the log once.
  for (const char* kind : {",carry forgotten\r", ",borrow forgotten\r", ",smaller from larger\r", ",digits swapped\r",
                           ",off by one\r", ",other\r"}) {
    int count = 0;
    for (const std::string& line : lines) count += line.size() > std::strlen(kind) && line.ends_with(kind);
    EXPECT_EQ(count, 1) << kind;
  }
}

TEST(PracticeGame, QuitAtAWrongCardsHitEnterKeepsEveryCardJudged) {
  test::TempDir dir;
  host::HeadlessHost h;
  GameRecord g;  // the state of the run
  test::start_new_run();
  TypingHost typing(g, h);
  typing.wanted = {{Intent::right, Intent::other}};
  typing.quit_at_card = 1;
  scenario::script_into_game(h, {0, 2, 0, 0, 0});  // addition 10-99, 5 problems
  h.keys({kw::down, kw::enter});                   // "   Quit   " in the escape prompt
  scenario::script_quit(h);
  const test::RunResult r = test::run([&] { run_program(g); });
  ASSERT_EQ(r.end, test::RunResult::End::returned) << host::screen_utf8();
  ASSERT_EQ(typing.cards.size(), 2u);
  const std::vector<std::string> lines = lines_of(text_of("practice.csv"));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[1].find(",1,+,10-99,"), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find(",2,+,10-99,"), std::string::npos) << lines[2];
  EXPECT_TRUE(lines[2].ends_with(",other\r")) << lines[2];
}

// Esc from an instruction page leaves the pages' try-out mode on until they
// are next left through their own menus; the game played after it is a real
// game all the same, and every card of it is kept.
TEST(PracticeGame, AGameAfterEscFromTheInstructionPagesIsKept) {
  test::TempDir dir;
  host::HeadlessHost h;
  GameRecord g;  // the state of the run
  test::start_new_run();
  test::write_file("hallfame.a09", full_hall());
  scenario::AnswerHost answers(g, h);
  h.key(kw::enter);  // the notice screen
  h.key(kw::enter);  // the finished title
  h.key(kw::enter);  // "Yes, Please": the instruction pages
  h.key_when([] { return scenario::on_screen("Continue Instructions"); }, kw::esc);  // straight to the end-of-game menu
  h.key_when([] { return scenario::on_screen(" More, more! "); }, kw::enter);
  script_panel(h, {});  // addition 0-9, 5 problems
  h.key_when(scenario::final_board_up, kw::enter);
  scenario::script_quit(h);
  const test::RunResult r = test::run([&] { run_program(g); });
  ASSERT_EQ(r.end, test::RunResult::End::returned) << host::screen_utf8();
  ASSERT_EQ(answers.cards.size(), 5u);
  const std::vector<std::string> lines = lines_of(text_of("practice.csv"));
  ASSERT_EQ(lines.size(), 6u);
  for (int card = 1; card <= 5; ++card)
    EXPECT_NE(lines[card].find("," + std::to_string(card) + ",+,0-9,"), std::string::npos) << lines[card];
}

// Everything a run of the program shows, sounds and keeps.
struct Played {
  std::vector<std::string> frames;
  std::vector<host::HeadlessHost::Tone> tones;
  Bytes hall;
  int code = -1;
  bool honor_roll = false;
};

// Plays one game of five (right, wrong, corrected, right, right) with the
// honor roll, in a fresh directory prepared by `prepare`; `check` looks at
// the directory afterwards.
Played play(const std::function<void()>& prepare, const std::function<void()>& check) {
  test::TempDir dir;
  host::HeadlessHost h;
  GameRecord g;  // the state of the run
  test::start_new_run();
  prepare();
  Played run;
  h.on_frame = [&] {
    const con::ScreenModel& s = con::screen();
    std::string f(reinterpret_cast<const char*>(s.cells), sizeof s.cells);
    f += std::to_string(s.cursor_col) + "," + std::to_string(s.cursor_row) + "," +
         std::to_string(static_cast<int>(s.cursor));
    run.frames.push_back(std::move(f));
  };
  {
    scenario::AnswerHost answers(g, h);
    answers.plan = {scenario::Answer::right, scenario::Answer::wrong, scenario::Answer::corrected};
    answers.on_wait = [&](bool) { run.honor_roll = run.honor_roll || scenario::on_screen("HONOR * ROLL"); };
    scenario::script_into_game(h, {});
    scenario::script_after_game(h, "KIM");
    scenario::script_quit(h);
    test::run([&] { run.code = run_program(g); });
  }
  run.tones = h.tones();
  run.hall = test::read_file("hallfame.a09");
  check();
  return run;
}

TEST(PracticeGame, ALogThatCannotBeWrittenOrIsDamagedChangesNothingTheChildSeesOrTheRecordsKeep) {
  namespace fs = std::filesystem;
  const Played fresh = play([] {}, [] { EXPECT_EQ(lines_of(text_of("practice.csv")).size(), 6u); });
  ASSERT_EQ(fresh.code, 0);
  ASSERT_TRUE(fresh.honor_roll);
  ASSERT_EQ(fresh.hall.size(), 270u);

  std::mt19937 rng(13);
  std::string garbage(3000, 0);
  for (char& c : garbage) c = static_cast<char>(rng());
  const std::string cut = std::string(kHeaderLine) + "\n2027-01-15T13:30:00+05:30,1,+,0-9,,3,";
  struct Case {
    const char* why;
    std::function<void()> prepare, check;
  };
  const std::vector<Case> cases = {
      {"read-only log",
       [&] {
         test::write_file("practice.csv", Bytes(cut.begin(), cut.end()));
         chmod("practice.csv", 0444);
       },
       [&] { EXPECT_EQ(text_of("practice.csv"), cut); }},
      {"a directory in its place", [] { fs::create_directory("practice.csv"); },
       [] { EXPECT_TRUE(fs::is_empty("practice.csv")); }},
      {"a pipe in its place", [] { mkfifo("practice.csv", 0644); }, [] {}},
      {"random bytes", [&] { test::write_file("practice.csv", Bytes(garbage.begin(), garbage.end())); },
       [&] {
         const std::string now = text_of("practice.csv");
         EXPECT_EQ(now.substr(0, garbage.size()), garbage) << "never rewritten";
         EXPECT_EQ(lines_of(now.substr(garbage.size())).size(), 6u) << "a line end, then the five cards";
       }},
      {"a line cut short", [&] { test::write_file("practice.csv", Bytes(cut.begin(), cut.end())); },
       [&] {
         const std::vector<std::string> lines = lines_of(text_of("practice.csv"));
         ASSERT_EQ(lines.size(), 7u);
         EXPECT_EQ(lines[1], cut.substr(std::strlen(kHeaderLine) + 1) + "\r") << "the cut line gets its line end";
         EXPECT_TRUE(lines[2].starts_with("20")) << lines[2];
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Played run = play(c.prepare, c.check);
    EXPECT_EQ(run.code, 0);
    EXPECT_TRUE(run.frames == fresh.frames) << "the screens differ";
    EXPECT_EQ(run.frames.size(), fresh.frames.size());
    EXPECT_EQ(run.tones.size(), fresh.tones.size());
    EXPECT_EQ(run.hall, fresh.hall);
  }
}

}  // namespace
