// SPDX-License-Identifier: GPL-3.0-or-later
// Both pause variants, called by name: their durations on the virtual clock,
// which keys they answer and when, the escape prompt inside a pause, and the
// event wait left running by Quit.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/conio.h"
#include "screens/screens.h"
#include "services/keys.h"
#include "services/pause.h"
#include "state/record.h"
#include "tests/support/fixture.h"

using namespace con;
using namespace std::chrono_literals;
using test::RunResult;

namespace {

class PauseTest : public test::ProgramTest {
 protected:
  char answered_key = 0;  // what the last key-answering pause answered

  // The virtual time at which the escape prompt first waits for a key.
  std::function<bool()> prompt_seen_at(std::int64_t& when) {
    return [this, &when] {
      if (!host::screen_contains("SURE ?")) return false;
      when = host.now_us();
      return true;
    };
  }
};

TEST_F(PauseTest, DelayVariantPausesInWholeMilliseconds) {
  const struct {
    std::uint32_t us;
    std::int64_t waited_us;
  } cases[] = {{0, 0},       {1, 0},         {999, 0},         {1000, 1000},        {1999, 1000},
               {2500, 2000}, {40000, 40000}, {500000, 500000}, {65535999, 65535000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.us);
    for (auto pause : {pause_delay::pause,
                       +[](GameRecord&r, std::chrono::microseconds d) { pause_delay::pause_answering_keys(r, d); }}) {
      const std::int64_t start = host.now_us();
      pause(g, std::chrono::microseconds(c.us));
      EXPECT_EQ(host.now_us() - start, c.waited_us);
    }
  }
}

TEST_F(PauseTest, EventVariantPausesForTheExactMicroseconds) {
  for (const std::uint32_t us : {0u, 1u, 999u, 1999u, 40000u, 150001u, 70000000u}) {
    SCOPED_TRACE(us);
    for (auto pause : {pause_event::pause,
                       +[](GameRecord&r, std::chrono::microseconds d) { pause_event::pause_answering_keys(r, d); }}) {
      const std::int64_t start = host.now_us();
      pause(g, std::chrono::microseconds(us));
      EXPECT_EQ(host.now_us() - start, us);
      EXPECT_EQ(g.timer.done & 0x80, 0x80);
    }
  }
}

TEST_F(PauseTest, PlainPausesNeverTakeAKey) {
  for (auto pause : {pause_delay::pause, pause_event::pause}) {
    host.key_now(kw::esc);
    host.key_at(host.now_us() + 2000, kw::ch('a'));
    host.key(kw::ch('b'));  // a key for a blocking read is not typed during a pause
    pause(g, 10ms);
    EXPECT_EQ(queued_keys(), 2);
    EXPECT_FALSE(host::screen_contains("SURE ?"));
    EXPECT_EQ(getch(), 27);
    EXPECT_EQ(getch(), 'a');
    EXPECT_EQ(getch(), 'b');
  }
}

TEST_F(PauseTest, DelayVariantAnswersOneWaitingKeyBeforeThePause) {
  host.key_now(kw::ch('x'));
  host.key_now(kw::ch('y'));
  host.key_at(3000, kw::ch('z'));
  answered_key = pause_delay::pause_answering_keys(g, 10ms);
  EXPECT_EQ(answered_key, 'x');
  EXPECT_EQ(host.now_us(), 10000);
  EXPECT_EQ(queued_keys(), 2);  // y, and z typed during the pause
  answered_key = pause_delay::pause_answering_keys(g, 10ms);
  EXPECT_EQ(answered_key, 'y');
  EXPECT_EQ(getch(), 'z');
}

TEST_F(PauseTest, DelayVariantLeavesAnEscTypedDuringThePauseForTheNextOne) {
  host.key_at(3000, kw::esc);
  answered_key = pause_delay::pause_answering_keys(g, 10ms);
  EXPECT_FALSE(host::screen_contains("SURE ?"));
  EXPECT_EQ(queued_keys(), 1);
  std::int64_t prompt_at = -1;
  host.key_when(prompt_seen_at(prompt_at), kw::enter);
  answered_key = pause_delay::pause_answering_keys(g, 10ms);
  EXPECT_EQ(prompt_at, 10000);  // answered at once, before the second pause
  EXPECT_EQ(answered_key, 27);
  EXPECT_EQ(host.now_us(), 20000);
}

TEST_F(PauseTest, EventVariantAnswersEveryKeyAsItArrives) {
  host.key_at(2000, kw::ch('a'));
  host.key_at(5000, kw::ch('b'));
  host.key_at(7000, kw::esc);
  std::int64_t prompt_at = -1;
  host.key_when(prompt_seen_at(prompt_at), kw::enter);
  host.key_at(9000, kw::ch('c'));
  answered_key = pause_event::pause_answering_keys(g, 10ms);
  EXPECT_EQ(prompt_at, 7000);
  EXPECT_EQ(answered_key, 'c');
  EXPECT_EQ(queued_keys(), 0);
  EXPECT_EQ(host.now_us(), 10000);
}

TEST_F(PauseTest, AnArrowKeyIsAnsweredInTwoReads) {
  // Delay variant: 0 now, the scan code at the next pause.
  host.key_now(kw::up);
  answered_key = pause_delay::pause_answering_keys(g, 1ms);
  EXPECT_EQ(answered_key, 0);
  EXPECT_EQ(queued_keys(), 1);
  answered_key = pause_delay::pause_answering_keys(g, 1ms);
  EXPECT_EQ(answered_key, 72);
  EXPECT_EQ(queued_keys(), 0);
  // Event variant: both reads within the one pause.
  host.key_now(kw::down);
  answered_key = pause_event::pause_answering_keys(g, 1ms);
  EXPECT_EQ(answered_key, 80);
  EXPECT_EQ(queued_keys(), 0);
}

TEST_F(PauseTest, EscInAPauseOpensThePromptAndContinueFinishesThePause) {
  const struct {
    const char* name;
    char (*pause_answering_keys)(GameRecord&, std::chrono::microseconds);
    std::int64_t esc_at, continue_at, ends_at;
  } cases[] = {
      // The delay variant answers before its pause, which then runs in full.
      {"delay, short prompt", pause_delay::pause_answering_keys, 0, 3000, 13000},
      {"delay, long prompt", pause_delay::pause_answering_keys, 0, 50000, 60000},
      // The event variant's interval keeps running while the prompt is up.
      {"event, short prompt", pause_event::pause_answering_keys, 2000, 4000, 10000},
      {"event, prompt outlasting the pause", pause_event::pause_answering_keys, 2000, 50000, 50000},
      {"event, Esc at once", pause_event::pause_answering_keys, 0, 0, 10000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    new_run();
    host::HeadlessHost h;  // a fresh clock from 0 for each case
    window(1, 1, 80, 25);
    textattr(0x2E);
    gotoxy(5, 5);
    cprintf("busy");
    const ScreenModel before = screen();
    if (c.esc_at == 0)
      h.key_now(kw::esc);
    else
      h.key_at(c.esc_at, kw::esc);
    std::int64_t prompt_at = -1;
    h.key_when(
        [&] {
          if (!host::screen_contains("SURE ?")) return false;
          prompt_at = h.now_us();
          return true;
        },
        kw::left);  // a key the menu ignores, then Continue at its time
    h.key_at(c.continue_at, kw::enter);
    answered_key = c.pause_answering_keys(g, 10ms);
    EXPECT_EQ(prompt_at, c.esc_at);
    EXPECT_EQ(h.now_us(), c.ends_at);
    EXPECT_EQ(answered_key, 27);
    for (int row = 0; row < kRows; ++row)
      for (int col = 0; col < kCols; ++col) ASSERT_EQ(screen().cells[row][col], before.cells[row][col]);
    EXPECT_EQ(wherex(), 9);
    EXPECT_EQ(wherey(), 5);
  }
}

TEST_F(PauseTest, QuitInAPauseGoesToTheEndOfGameScreen) {
  for (auto pause_answering_keys : {pause_delay::pause_answering_keys, pause_event::pause_answering_keys}) {
    g.settings.lock_on = 1;
    host.key_now(kw::esc);
    host.keys({kw::down, kw::enter});
    const RunResult r = test::run([&] { pause_answering_keys(g, 10ms); });
    ASSERT_EQ(r.end, RunResult::End::navigated);
    EXPECT_EQ(r.navigated_to, Screen::end_of_game);
    EXPECT_EQ(g.settings.lock_on, 0);
    delay(100);  // let an interval the event pause left behind run out
  }
}

TEST_F(PauseTest, AnIntervalLeftRunningByQuitEndsTheNextPauseInsideIt) {
  // Quit at 10 ms out of a 100 ms event pause: its interval runs on to 100 ms.
  host.key_at(10000, kw::esc);
  host.keys({kw::down, kw::enter});
  const RunResult r = test::run([&] { pause_event::pause_answering_keys(g, 100ms); });
  ASSERT_EQ(r.end, RunResult::End::navigated);
  EXPECT_EQ(host.now_us(), 10000);
  // A pause started inside the old interval ends with it, whatever it asked.
  pause_event::pause(g, 5ms);
  EXPECT_EQ(host.now_us(), 100000);
  pause_event::pause(g, 5ms);
  EXPECT_EQ(host.now_us(), 105000);
  // Also for a longer pause, and for the pause that answers keys.
  host.key_at(110000, kw::esc);
  host.keys({kw::down, kw::enter});
  ASSERT_EQ(test::run([&] {
              pause_event::pause(g, 0ms);
              answered_key = pause_event::pause_answering_keys(g, 100ms);
            }).end,
            RunResult::End::navigated);
  answered_key = pause_event::pause_answering_keys(g, 500ms);
  EXPECT_EQ(host.now_us(), 205000);
}

TEST_F(PauseTest, AnIntervalThatRanOutBeforeTheNextPauseDoesNotCutItShort) {
  host.key_at(10000, kw::esc);
  host.keys({kw::down, kw::enter});
  ASSERT_EQ(test::run([&] { pause_event::pause_answering_keys(g, 100ms); }).end, RunResult::End::navigated);
  delay(200);  // the end-of-game screen, well past the old interval's end
  const std::int64_t start = host.now_us();
  pause_event::pause(g, 5ms);
  EXPECT_EQ(host.now_us() - start, 5000);
  answered_key = pause_event::pause_answering_keys(g, 7ms);
  EXPECT_EQ(host.now_us() - start, 12000);
}

TEST_F(PauseTest, TheServiceRefusesWhileAnIntervalRuns) {
  std::uint8_t a = 0x55, b = 0x55;
  EXPECT_EQ(start_interval(g, 1000, &a), 0u);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(start_interval(g, 1000, &b), 1u);
  EXPECT_EQ(b, 0);
  delay(1);
  EXPECT_EQ(start_interval(g, 1000, &b), 0u);  // a's interval has ended
  EXPECT_EQ(a, 0x80);
  cancel_interval(g);
  EXPECT_EQ(start_interval(g, 1000, &a), 0u);  // cancelled: free again
  cancel_interval(g);
}

}  // namespace
