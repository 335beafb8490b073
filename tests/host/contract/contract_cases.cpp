// SPDX-License-Identifier: GPL-3.0-or-later
// The cases of the Host contract (console/host.h), one promise each.
#include "tests/host/contract/contract_cases.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/conio.h"
#include "platform/keywords.h"

namespace contract {
namespace {

constexpr std::int64_t kMs = 1000;

void expect(Failures& f, bool holds, const std::string& what) {
  if (!holds) f.push_back(what);
}

std::string ms(std::int64_t us) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f ms", static_cast<double>(us) / 1000.0);
  return buf;
}

// Checks that a wait begun at t0 with deadline `deadline` ended at `end`:
// not before the deadline, and no later than the host may be late.
void expect_ended_at_deadline(Rig& rig, Failures& f, std::int64_t t0, std::int64_t deadline, std::int64_t end,
                              const char* what) {
  expect(f, end >= deadline, std::string(what) + ": ended " + ms(deadline - end) + " before its deadline");
  expect(f, end <= deadline + rig.late_us(),
         std::string(what) + ": ended " + ms(end - deadline) + " after its deadline (waited " + ms(end - t0) + ")");
}

// Takes a key into the buffer: typed at once, the program busy a moment, then kbhit.
void type_ahead(Rig& rig, Failures& f, std::uint16_t word) {
  rig.type(word, 0);
  rig.busy(50);
  expect(f, con::kbhit(), "a key typed ahead was not seen by kbhit");
}

// wait_until(deadline, false): ends at its deadline, not before, with no key.
void timed_wait_ends_at_its_deadline(Rig& rig, Failures& f) {
  con::Host& h = rig.host();
  for (const std::int64_t length : {1 * kMs, 20 * kMs, 80 * kMs}) {
    const std::int64_t t0 = h.now_us();
    h.wait_until(t0 + length, false);
    expect_ended_at_deadline(rig, f, t0, t0 + length, h.now_us(), "a pause");
  }
}

// Without wake-on-key, keys typed during the wait neither end it nor are lost:
// they are queued, in order.
void timed_wait_queues_keys_and_goes_on(Rig& rig, Failures& f) {
  con::Host& h = rig.host();
  rig.type(kw::ch('a'), 10);
  rig.type(kw::ch('b'), 30);
  // Long enough that the keys land inside it even from a rig whose timers run late.
  const std::int64_t pause_us = 150 * kMs + rig.late_us();
  const std::int64_t t0 = h.now_us();
  h.wait_until(t0 + pause_us, false);
  expect_ended_at_deadline(rig, f, t0, t0 + pause_us, h.now_us(), "a pause with keys typed");
  expect(f, con::buffered_keys() == 2,
         "keys typed during a pause: " + std::to_string(con::buffered_keys()) + " queued, want 2");
  if (con::buffered_keys() == 2) {
    expect(f, con::bioskey0() == kw::ch('a'), "the first key typed is not read first");
    expect(f, con::bioskey0() == kw::ch('b'), "the second key typed is not read second");
  }
  // Keys already buffered do not end a pause either.
  type_ahead(rig, f, kw::ch('c'));
  const std::int64_t t1 = h.now_us();
  h.wait_until(t1 + 40 * kMs, false);
  expect_ended_at_deadline(rig, f, t1, t1 + 40 * kMs, h.now_us(), "a pause over a buffered key");
}

// With wake-on-key and a key already in the buffer: ends at once, the key stays.
void key_wait_with_a_key_buffered_ends_at_once(Rig& rig, Failures& f) {
  con::Host& h = rig.host();
  type_ahead(rig, f, kw::ch('a'));
  for (const std::int64_t deadline : {std::int64_t{2000} * kMs, con::kForever}) {
    const std::int64_t t0 = h.now_us();
    h.wait_until(deadline == con::kForever ? deadline : t0 + deadline, true);
    expect(f, h.now_us() - t0 <= rig.late_us(), "a key wait over a buffered key took " + ms(h.now_us() - t0));
    expect(f, con::buffered_keys() == 1, "a key wait took the buffered key away");
  }
  expect(f, con::bioskey0() == kw::ch('a'), "the buffered key changed");
}

// With wake-on-key: ends when a key arrives, before the deadline, and the key
// is in the buffer; with no key, at the deadline.
void key_wait_ends_on_a_key_or_at_its_deadline(Rig& rig, Failures& f) {
  con::Host& h = rig.host();
  for (const bool forever : {false, true}) {
    const std::string what = forever ? "a key wait without deadline" : "a key wait";
    const std::int64_t t0 = h.now_us();
    rig.type(kw::ch('b'), 60);
    h.wait_until(forever ? con::kForever : t0 + 3000 * kMs, true);
    const std::int64_t took = h.now_us() - t0;
    expect(f, took <= 60 * kMs + rig.late_us(), what + " ended " + ms(took) + " after it began, the key came at 60 ms");
    expect(f, con::buffered_keys() == 1, what + " ended without the key in the buffer");
    if (con::buffered_keys() > 0) expect(f, con::bioskey0() == kw::ch('b'), what + ": another key was read");
  }
  const std::int64_t t0 = h.now_us();
  h.wait_until(t0 + 50 * kMs, true);
  expect_ended_at_deadline(rig, f, t0, t0 + 50 * kMs, h.now_us(), "a key wait with no key");
}

// A scan code getch still owes is not in the buffer: a key wait over it
// sleeps until its deadline or a new key (the menu after an arrow at "hit a
// key" relies on it), and the owed scan code stays for the next getch.
void owed_scan_code_is_no_key_waiting(Rig& rig, Failures& f) {
  con::Host& h = rig.host();
  rig.type(kw::up, 0);
  expect(f, con::getch() == 0, "getch of an arrow did not give 0 first");
  expect(f, con::buffered_keys() == 0 && con::queued_keys() == 1, "the arrow's scan code is not owed");
  const std::int64_t t0 = h.now_us();
  h.wait_until(t0 + 80 * kMs, true);
  expect_ended_at_deadline(rig, f, t0, t0 + 80 * kMs, h.now_us(), "a key wait over an owed scan code");
  if (!f.empty()) return;  // bioskey0 would spin for ever over it
  // bioskey0 sleeps over it until a new key comes.
  rig.type(kw::ch('c'), 60);
  const std::int64_t t1 = h.now_us();
  const std::uint16_t w = con::bioskey0();
  expect(f, w == kw::ch('c'), "bioskey0 over an owed scan code did not wait for the new key");
  expect(f, h.now_us() - t1 >= (rig.late_us() == 0 ? 60 * kMs : 30 * kMs),
         "bioskey0 over an owed scan code came back after " + ms(h.now_us() - t1));
  expect(f, con::getch() == 72, "the owed scan code was lost");
  // An F-key too.
  rig.type(kw::f(1), 0);
  expect(f, con::getch() == 0, "getch of F1 did not give 0 first");
  const std::int64_t t2 = h.now_us();
  h.wait_until(t2 + 40 * kMs, true);
  expect_ended_at_deadline(rig, f, t2, t2 + 40 * kMs, h.now_us(), "a key wait over F1's owed scan code");
  expect(f, con::getch() == 59, "F1's owed scan code was lost");
}

// A deadline that has come or passed ends the wait at once, after taking in
// the keys already typed.
void deadline_passed_ends_at_once_and_takes_in_typed_keys(Rig& rig, Failures& f) {
  con::Host& h = rig.host();
  for (const bool wake : {false, true}) {
    const std::string what = wake ? "a key wait" : "a pause";
    for (const std::int64_t back : {std::int64_t{0}, std::int64_t{1}, 500 * kMs}) {
      const std::int64_t t0 = h.now_us();
      h.wait_until(t0 - back, wake);
      expect(f, h.now_us() - t0 <= rig.late_us(),
             what + " with its deadline " + ms(back) + " past took " + ms(h.now_us() - t0));
    }
    rig.type(kw::ch('d'), 0);
    rig.busy(50);
    const std::int64_t t1 = h.now_us();
    h.wait_until(t1 - 10 * kMs, wake);
    expect(f, con::buffered_keys() == 1, what + " past its deadline did not take in the key typed before it");
    if (con::buffered_keys() > 0) con::bioskey0();
  }
}

// The console presents before every wait, and what was presented is what the
// screen shows while the program waits.
void presented_picture_stands_during_waits(Rig& rig, Failures& f) {
  con::gotoxy(5, 3);
  con::cputs("HOST CONTRACT 1");
  con::delay(1);
  expect(f, rig.shows(5, 3, "HOST CONTRACT 1"), "the picture before a pause was not shown");
  con::gotoxy(5, 3);
  con::cputs("HOST CONTRACT 2");
  rig.type(kw::ch('a'), 50);
  con::bioskey0();
  expect(f, rig.shows(5, 3, "HOST CONTRACT 2"), "the picture before a key wait was not shown");
  con::gotoxy(70, 25);
  con::cputs("LAST");
  expect(f, !con::kbhit(), "a key came from nowhere");
  expect(f, rig.shows(70, 25, "LAST"), "the picture before kbhit was not shown (bottom right corner)");
}

// Tones start and stop without blocking and leave time as it is.
void tones_neither_block_nor_shift_time(Rig& rig, Failures& f) {
  con::Host& h = rig.host();
  const std::int64_t t0 = h.now_us();
  h.tone(440.0);
  h.wait_until(t0 + 60 * kMs, false);
  h.tone(1193182.0 / 2000.0);
  h.wait_until(t0 + 90 * kMs, false);
  h.tone(0);
  h.tone(0);  // stopping twice is harmless
  h.wait_until(t0 + 120 * kMs, false);
  expect_ended_at_deadline(rig, f, t0, t0 + 120 * kMs, h.now_us(), "pauses with tones");
  const std::int64_t t1 = h.now_us();
  for (int i = 0; i < 50; ++i) h.tone(i % 2 == 0 ? 523.25 : 0);
  expect(f, h.now_us() - t1 <= rig.late_us(), "50 tone changes took " + ms(h.now_us() - t1));
  // Through the console: sound and nosound reach the host, and a key wait still answers.
  con::sound(880);
  rig.type(kw::ch('a'), 20);
  expect(f, con::bioskey0() == kw::ch('a'), "a key wait during a tone");
  con::nosound();
}

// now_us never goes back; a wait until t leaves it at t or later; wall time is
// whole seconds of a plausible date, never going back; the start value stays.
void clock_is_monotonic(Rig& rig, Failures& f) {
  con::Host& h = rig.host();
  std::int64_t last = h.now_us();
  bool back = false;
  for (int i = 0; i < 10000; ++i) {
    const std::int64_t now = h.now_us();
    back = back || now < last;
    last = now;
  }
  expect(f, !back, "now_us went back");
  const std::int64_t wall0 = h.wall_seconds();
  for (int i = 0; i < 5; ++i) {
    const std::int64_t t = h.now_us() + 3 * kMs;
    h.wait_until(t, i % 2 == 0);
    expect(f, h.now_us() >= t, "now_us after a wait is before its deadline");
  }
  expect(f, wall0 > 1'500'000'000 && wall0 < 5'000'000'000, "wall_seconds is no date: " + std::to_string(wall0));
  expect(f, h.wall_seconds() >= wall0, "wall_seconds went back");
  // The deal's start value is one value for the whole run.
  const std::uint32_t mix = h.start_mix();
  for (int i = 0; i < 3; ++i) expect(f, h.start_mix() == mix, "start_mix changed within a run");
}

constexpr Case kCases[] = {
    {"TimedWaitEndsAtItsDeadline", timed_wait_ends_at_its_deadline},
    {"TimedWaitQueuesKeysAndGoesOn", timed_wait_queues_keys_and_goes_on},
    {"KeyWaitWithAKeyBufferedEndsAtOnce", key_wait_with_a_key_buffered_ends_at_once},
    {"KeyWaitEndsOnAKeyOrAtItsDeadline", key_wait_ends_on_a_key_or_at_its_deadline},
    {"OwedScanCodeIsNoKeyWaiting", owed_scan_code_is_no_key_waiting},
    {"DeadlinePassedEndsAtOnceAndTakesInTypedKeys", deadline_passed_ends_at_once_and_takes_in_typed_keys},
    {"PresentedPictureStandsDuringWaits", presented_picture_stands_during_waits},
    {"TonesNeitherBlockNorShiftTime", tones_neither_block_nor_shift_time},
    {"ClockIsMonotonic", clock_is_monotonic},
};

}  // namespace

std::span<const Case> cases() { return kCases; }

const Case* find(const std::string& name) {
  for (const Case& c : kCases)
    if (name == c.name) return &c;
  return nullptr;
}

}  // namespace contract
