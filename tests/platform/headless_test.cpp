// SPDX-License-Identifier: GPL-3.0-or-later
// The headless host: when scripted keys arrive, running out of script, the
// virtual clocks and the tone log.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/conio.h"
#include "tests/support/fixture.h"

using namespace con;
using host::ScriptExhausted;

namespace {

class HeadlessTest : public test::ProgramTest {};

TEST_F(HeadlessTest, AKeyArrivesOnlyWhenTheProgramBlocksForOne) {
  host.key(kw::ch('a'));
  EXPECT_FALSE(kbhit());
  delay(500);
  wait_key_until(now_us() + 1000);  // a wait that also ends at a deadline is no blocking read
  EXPECT_EQ(queued_keys(), 0);
  EXPECT_EQ(host.script_left(), 1u);
  const std::int64_t t = now_us();
  EXPECT_EQ(getch(), 'a');
  EXPECT_EQ(now_us(), t);  // delivered without time passing
}

TEST_F(HeadlessTest, KeyAtTypesAtItsVirtualTime) {
  host.key_at(5000, kw::ch('a'));
  delay(3);
  EXPECT_FALSE(kbhit());
  EXPECT_EQ(getch(), 'a');  // the read waits until the key is typed
  EXPECT_EQ(now_us(), 5000);
  host.key_at(1000, kw::ch('b'));  // a moment already past: typed at the next check
  EXPECT_TRUE(kbhit());
  EXPECT_EQ(now_us(), 5000);
  EXPECT_EQ(getch(), 'b');
  // During a pause the key is typed and waits; the pause runs to its end.
  host.key_at(7000, kw::ch('c'));
  delay(10);
  EXPECT_EQ(now_us(), 15000);
  EXPECT_EQ(queued_keys(), 1);
  // A wait that ends at a key or a deadline ends at the key.
  getch();
  host.key_at(16000, kw::ch('d'));
  wait_key_until(30000);
  EXPECT_EQ(now_us(), 16000);
}

TEST_F(HeadlessTest, KeyWhenTypesAtTheFirstCheckWhereItHolds) {
  bool ready = false;
  host.key_when([&] { return ready; }, kw::ch('w'));
  EXPECT_FALSE(kbhit());
  delay(1);
  EXPECT_EQ(queued_keys(), 0);
  ready = true;
  delay(1);  // a pause is a check too; the key waits in the buffer
  EXPECT_EQ(queued_keys(), 1);
  EXPECT_EQ(getch(), 'w');
  // On the screen: typed once the text appears.
  host.key_when([] { return host::screen_contains("GO"); }, kw::ch('g'));
  EXPECT_FALSE(kbhit());
  cprintf("GO");
  EXPECT_TRUE(kbhit());
  EXPECT_EQ(getch(), 'g');
}

TEST_F(HeadlessTest, ScriptEntriesArriveInOrder) {
  host.key(kw::ch('1'));
  host.key_at(1000, kw::ch('2'));  // waits behind the blocking key
  delay(5);
  EXPECT_EQ(queued_keys(), 0);
  EXPECT_EQ(getch(), '1');
  EXPECT_EQ(getch(), '2');
  EXPECT_EQ(now_us(), 5000);
}

TEST_F(HeadlessTest, KeyNowIsTypedAhead) {
  host.key_now(kw::ch('n'));
  EXPECT_EQ(queued_keys(), 1);
  EXPECT_TRUE(kbhit());
  EXPECT_EQ(getch(), 'n');
}

TEST_F(HeadlessTest, BlockingOnAnEmptyScriptThrowsScriptExhausted) {
  EXPECT_THROW(getch(), ScriptExhausted);
  EXPECT_THROW(bioskey0(), ScriptExhausted);
  // A key whose condition can never come true while the program waits.
  host.key_when([] { return false; }, kw::enter);
  EXPECT_THROW(getch(), ScriptExhausted);
  EXPECT_EQ(test::run([] { getch(); }).end, test::RunResult::End::script_exhausted);
  // Pauses and polls on an empty script are fine.
  delay(10);
  EXPECT_FALSE(kbhit());
}

TEST_F(HeadlessTest, TimeRunningOnWithoutAKeyStopsTheRun) {
  host.set_idle_limit_us(1000000);
  delay(900);
  host.key_now(kw::ch('x'));  // typed ahead: not taken from the script
  EXPECT_THROW(delay(200), ScriptExhausted);
  host.key(kw::ch('y'));
  getch();
  EXPECT_EQ(getch(), 'y');  // a delivery restarts the count
  delay(900);
}

TEST_F(HeadlessTest, WallClockFollowsTheVirtualClock) {
  host.set_wall_base(1000);
  EXPECT_EQ(time_now(), 1000);
  delay(1999);
  EXPECT_EQ(time_now(), 1001);
  delay(1);
  EXPECT_EQ(time_now(), 1002);
}

TEST_F(HeadlessTest, SoundIsQuantisedToTheTimerDivisor) {
  for (const unsigned hz : {19u, 100u, 440u, 523u, 1000u, 2400u, 5000u, 20000u, 1193182u, 5000000u}) {
    SCOPED_TRACE(hz);
    sound(hz);
    const double expect = 1193182.0 / std::max(1.0, std::round(1193182.0 / hz));
    EXPECT_DOUBLE_EQ(sounding_hz(), expect);
    ASSERT_FALSE(host.tones().empty());
    EXPECT_DOUBLE_EQ(host.tones().back().hz, expect);
  }
  sound(440);
  EXPECT_NEAR(sounding_hz(), 439.9638, 1e-3);  // divisor 2712
}

TEST_F(HeadlessTest, TheToneLogKeepsVirtualTimes) {
  sound(440);
  delay(50);
  sound(18);  // 18 Hz or less changes nothing: the tone goes on
  sound(0);
  delay(10);
  sound(1000);
  delay(40);
  nosound();
  const auto& log = host.tones();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].t_us, 0);
  EXPECT_DOUBLE_EQ(log[0].hz, 1193182.0 / 2712);
  EXPECT_EQ(log[1].t_us, 60000);
  EXPECT_DOUBLE_EQ(log[1].hz, 1193182.0 / 1193);
  EXPECT_EQ(log[2].t_us, 100000);
  EXPECT_EQ(log[2].hz, 0);
  EXPECT_EQ(sounding_hz(), 0);
  sound(5);
  EXPECT_EQ(sounding_hz(), 0);  // nor does a low frequency start one
  EXPECT_EQ(log.size(), 3u);
}

TEST_F(HeadlessTest, PresentsCountOnlyChangedScreens) {
  delay(1);
  const auto frames = host.frames();
  delay(1);
  kbhit();
  EXPECT_EQ(host.frames(), frames);
  cprintf("x");
  delay(1);
  EXPECT_EQ(host.frames(), frames + 1);
  // A reset screen is a change too.
  con::reset();
  delay(1);
  EXPECT_EQ(host.frames(), frames + 2);
}

}  // namespace
