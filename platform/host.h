// SPDX-License-Identifier: GPL-3.0-or-later
// What the console needs of a host: a place where the screen is shown, keys
// come from, time passes and tones sound.
//
// The console owns the screen model and the key queue; a host presents the
// model, feeds key words into the queue (con::push_key) and keeps time.
//
// The contract every host keeps (terminal, headless, window, browser), proved
// by one table of cases run against each (tests/host/contract):
//
// - present(screen): the console calls it before every wait (kbhit, bioskey0,
//   getch, delay, sleep_until, wait_key_until), so the picture shown while
//   the program waits is always its newest. A present of an unchanged model
//   (same version) may cost nothing; what was presented stays shown until the
//   next present.
// - wait_until(deadline_us, false), a pause: returns when now_us() has
//   reached deadline_us, never before, and as soon after as the host can
//   (a terminal too small for the screen holds the game in any wait until it
//   is large enough again).
//   Keys typed meanwhile are queued (con::push_key) in the order typed but do
//   not end it; keys already in the buffer do not end it either.
// - wait_until(deadline_us, true), a key wait: as a pause, but it also returns
//   as soon as the type-ahead buffer holds a key word (con::buffered_keys() >
//   0): at once if it already does, else when a key arrives. It never takes a
//   key out of the buffer. deadline_us may be kForever only here.
// - A scan code getch still owes after an extended key is not in the buffer
//   (it counts in con::queued_keys(), not in con::buffered_keys()): a key wait
//   over it sleeps until its deadline or a new key, as bioskey0 does, and the
//   owed scan code stays for the next getch.
// - A deadline that has come or passed (deadline_us <= now_us()) returns at
//   once, after taking in the keys already typed; kbhit relies on it
//   (wait_until(now_us(), true)).
// - tone(hz) starts a tone, tone(0) stops it; neither blocks, and the speaker
//   being on or off (or missing) changes no timing.
// - now_us() is monotonic (never goes back; after a wait until t it is at
//   least t); wall_seconds() is the date in whole seconds.
// - start_mix() is one value for the whole run: the same at every call.
#pragma once

#include <cstdint>
#include <limits>

namespace con {

struct ScreenModel;

// Deadline meaning "no deadline": wait until a key arrives.
inline constexpr std::int64_t kForever = std::numeric_limits<std::int64_t>::max();

class Host {
 public:
  virtual ~Host() = default;

  // Shows the model. Called before every wait; the model may be unchanged.
  virtual void present(const ScreenModel& screen) = 0;

  // Blocks until the monotonic clock reaches deadline_us; with wake_on_key
  // also until the type-ahead buffer holds a key word (see the contract
  // above). Keys that arrive meanwhile are queued with con::push_key.
  virtual void wait_until(std::int64_t deadline_us, bool wake_on_key) = 0;

  // Monotonic time in microseconds.
  virtual std::int64_t now_us() = 0;

  // Wall-clock time in whole seconds (seeds the random generator).
  virtual std::int64_t wall_seconds() = 0;

  // Starts a continuous square wave of tone_hz (already PIT-quantised);
  // 0 stops the tone.
  virtual void tone(double tone_hz) = 0;

  // A value drawn once per start of the program, which the deal mixes into
  // the clock's seconds when it reseeds the generator, so that two devices
  // started in the same second deal different cards. By default drawn from
  // the system's random source at the first call (platform/host.cpp); the
  // headless host gives a fixed one, 0 unless a test sets another.
  virtual std::uint32_t start_mix();
};

}  // namespace con

// Thrown to end the program with exit code `code` once the stack has unwound:
// by the program's exit path, or by a host whose terminal went away or that
// caught a signal. The dispatcher returns `code` from the program.
struct ExitProgram {
  int code;
};
