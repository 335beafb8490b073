// SPDX-License-Identifier: GPL-3.0-or-later
// Both pause variants and the event-wait service they rest on.
#include "services/pause.h"

#include "platform/conio.h"
#include "services/keys.h"

using namespace con;

namespace {

// Lets the service notice that its interval has ended, as its timer would.
void service_tick(IntervalTimer& service) {
  if (service.running && now_us() >= service.deadline_us) {
    *service.flag |= 0x80;
    service.running = false;
  }
}

// The microseconds of a duration as the pause services take them (32 bits).
std::uint32_t us_of(std::chrono::microseconds duration) { return static_cast<std::uint32_t>(duration.count()); }

// Whole milliseconds of a duration, as the calibrated delay takes them.
unsigned whole_ms(std::chrono::microseconds duration) { return static_cast<std::uint16_t>(us_of(duration) / 1000); }

}  // namespace

// Starts an event-wait interval, or refuses while one runs.
unsigned start_interval(GameRecord& g, std::uint32_t duration_us, std::uint8_t* done_flag) {
  IntervalTimer& service = g.timer;
  // An earlier interval that has run out by now ended before this call: let
  // it set its flag first, so clearing the flag below is not undone by it.
  service_tick(service);
  *done_flag = 0;
  if (service.running) return 1;
  service.running = true;
  service.deadline_us = now_us() + duration_us;
  service.flag = done_flag;
  return 0;
}

// Cancels the running interval.
void cancel_interval(GameRecord& g) { g.timer.running = false; }

namespace pause_delay {

// Pauses whole milliseconds.
void pause(GameRecord&, std::chrono::microseconds duration) { delay(whole_ms(duration)); }

// Answers one waiting key, then pauses whole milliseconds.
char pause_answering_keys(GameRecord& g, std::chrono::microseconds duration) {
  const unsigned ms = whole_ms(duration);
  char answered = 0;
  if (kbhit()) answered = read_key(g);
  delay(ms);
  return answered;
}

}  // namespace pause_delay

namespace pause_event {

// The loops end when the flag is set, or when no interval is left that could
// set it (a refused request whose earlier interval went elsewhere): a pause
// never waits forever.
// Pauses on an event-wait interval.
void pause(GameRecord& g, std::chrono::microseconds duration) {
  IntervalTimer& service = g.timer;
  start_interval(g, us_of(duration), &service.done);
  for (;;) {
    service_tick(service);
    if (service.done != 0 || !service.running) break;
    sleep_until(service.deadline_us);
  }
  cancel_interval(g);
}

// Pauses on an event-wait interval, answering keys as they arrive.
char pause_answering_keys(GameRecord& g, std::chrono::microseconds duration) {
  IntervalTimer& service = g.timer;
  char answered = 0;
  start_interval(g, us_of(duration), &service.done);
  for (;;) {
    service_tick(service);
    if (service.done != 0 || !service.running) break;
    if (kbhit()) {
      answered = read_key(g);
      continue;
    }
    wait_key_until(service.deadline_us);
  }
  cancel_interval(g);
  return answered;
}

}  // namespace pause_event
